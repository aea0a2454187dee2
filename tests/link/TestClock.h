#pragma once
// Tick clocks for the link tests: one that runs at the pace of the monotonic
// clock from a chosen start value, so a test can begin just before the 32-bit
// wrap, and one that stands still until the test moves it, so every wait of
// the link ends exactly when the test says.

#include "TickClockUnit.h"

#include <atomic>

class TShiftedTickClock : public TTickClock
{
public:
    explicit TShiftedTickClock(quint32 startTick) : FOffset(startTick - FMonotonic.Ticks()) {}
    quint32 Ticks() const override { return FMonotonic.Ticks() + FOffset; }

private:
    TMonotonicTickClock FMonotonic;
    quint32 FOffset;
};

// While this clock is in use, every wait of the link thread lasts until a byte
// arrives or the test advances the clock past the wait's end.
class TSteppedTickClock : public TTickClock
{
public:
    explicit TSteppedTickClock(quint32 startTick) : FTicks(startTick) {}
    quint32 Ticks() const override
    {
        if (WatchedThread)
            FWatchedThreadRead = true;
        else
            ++FOtherReads;
        return FTicks;
    }
    void Advance(quint32 ms) { FTicks += ms; }

    // Notes when the calling thread next reads the clock: ExecuteCommand first
    // reads it as it places its command, so a test running ExecuteCommand on
    // its own thread learns when the command has been placed.
    void WatchThisThread() { WatchedThread = true; }
    bool WatchedThreadRead() const { return FWatchedThreadRead; }
    // How often threads other than the watched one have read the clock: with
    // the command on the watched thread, these are the link thread's reads.
    quint64 OtherReads() const { return FOtherReads; }

private:
    static inline thread_local bool WatchedThread = false;
    mutable std::atomic<bool> FWatchedThreadRead = false;
    mutable std::atomic<quint64> FOtherReads = 0;
    std::atomic<quint32> FTicks;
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
