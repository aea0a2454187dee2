#pragma once
// A tick clock that runs at the pace of the monotonic clock from a chosen
// start value, so a test can begin just before the 32-bit wrap.

#include "TickClockUnit.h"

class TShiftedTickClock : public TTickClock
{
public:
    explicit TShiftedTickClock(quint32 startTick) : FOffset(startTick - FMonotonic.Ticks()) {}
    quint32 Ticks() const override { return FMonotonic.Ticks() + FOffset; }

private:
    TMonotonicTickClock FMonotonic;
    quint32 FOffset;
};

// Installs a clock for one scope.
class TTickClockScope
{
public:
    explicit TTickClockScope(const TTickClock &clock) { SetTickClock(&clock); }
    ~TTickClockScope() { SetTickClock(nullptr); }
    TTickClockScope(const TTickClockScope &) = delete;
    TTickClockScope &operator=(const TTickClockScope &) = delete;
};
