/*
 * Serves tick counts through an atomically swappable clock pointer that starts at a process-wide
 * monotonic clock, which SetTickClock restores when given nullptr.
 */
#include "TickClockUnit.h"

#include <atomic>
#include <chrono>

namespace
{

const TMonotonicTickClock MonotonicClock;
std::atomic<const TTickClock *> CurrentClock{&MonotonicClock};

} // namespace

quint32 TMonotonicTickClock::Ticks() const
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

quint32 GetTickCount()
{
    return CurrentClock.load()->Ticks();
}

quint32 TickSince(quint32 startTick)
{
    // Unsigned subtraction wraps: start 0xFFFFFFF0 and now 0x10 give 0x20, that is 32 ms.
    return GetTickCount() - startTick;
}

void SetTickClock(const TTickClock *clock)
{
    CurrentClock.store(clock ? clock : &MonotonicClock);
}
