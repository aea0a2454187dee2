/*
 * Wraps a non-blocking eventfd. Wake adds one to its counter, which makes it readable; Drain reads
 * the counter and resets it; Wait polls it and drains it once it is readable.
 */
#include "LinkWakeUpUnit.h"

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

TLinkWakeUp::TLinkWakeUp() : FFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TLinkWakeUp::~TLinkWakeUp()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TLinkWakeUp::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(FFd, &one, sizeof one);
}

void TLinkWakeUp::Drain()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(FFd, &count, sizeof count);
}

TLinkWakeUp &LinkWakeUp()
{
    static TLinkWakeUp wakeUp;
    return wakeUp;
}

bool TLinkWakeUp::Wait(int timeoutMs)
{
    pollfd wake{FFd, POLLIN, 0};
    // A timeout and a poll error both report no wake-up.
    if (::poll(&wake, 1, timeoutMs) <= 0)
        return false;
    Drain();
    return true;
}
