#pragma once
// The two questions every device operation asks the owner of the link (the
// main window, or the command-line tool): is a valid door station linked, and
// which parameter version did it announce. The owner fills both functions.

#include <functional>

struct TDeviceLinkState {
    // True while a door station of the right model is linked.
    std::function<bool()> DeviceLinked;
    // The linked device's parameter version ('0' when none is linked).
    std::function<char()> ParamVer;
};
