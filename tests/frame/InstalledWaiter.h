#pragma once
// The window program's way of waiting for a device exchange (events run,
// input is discarded), installed for the test's thread while it lives.

#include "CommandWaiterUnit.h"

class TInstalledWaiter
{
public:
    TInstalledWaiter() { SetCommandWaiter(&FWaiter); }
    ~TInstalledWaiter() { SetCommandWaiter(nullptr); }
    TInstalledWaiter(const TInstalledWaiter &) = delete;
    TInstalledWaiter &operator=(const TInstalledWaiter &) = delete;

private:
    TGuiCommandWaiter FWaiter;
};
