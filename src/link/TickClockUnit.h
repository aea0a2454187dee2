#pragma once
// The program's 32-bit millisecond tick counter. Every time-out of the link is
// measured as the ticks since a start tick, modulo 2^32, so it stays right
// across the counter's wrap. Tests replace the clock to cross the wrap.

#include <QtGlobal>

class TTickClock
{
public:
    virtual ~TTickClock() = default;
    virtual quint32 Ticks() const = 0;
};

// Milliseconds of a monotonic clock, truncated to 32 bits.
class TMonotonicTickClock : public TTickClock
{
public:
    quint32 Ticks() const override;
};

quint32 GetTickCount();
// Milliseconds since startTick, modulo 2^32.
quint32 TickSince(quint32 startTick);

// Makes `clock` the program's tick clock; nullptr restores the monotonic
// clock. The caller keeps the clock alive while it is in use and switches
// clocks only while no link thread runs and no command is executing.
void SetTickClock(const TTickClock *clock);
