#pragma once
// The two questions every device operation asks the owner of the link (the
// main window, or the command-line tool): is a valid door station linked, and
// which parameter version did it announce. The owner fills the functions.

#include <QString>

#include <functional>

// Whether a model the device reports names the door station this program
// configures: the model starts with "ZAN64S".
bool IsValidDeviceModel(const QString &model);

class TRS485CommThread;
// Waits up to `seconds` for the link to find a door station of the right
// model; ends early once a station of another model has reported itself.
// True when linked.
bool WaitForValidStation(const TRS485CommThread &link, double seconds);

struct TDeviceLinkState {
    // True while a door station of the right model is linked.
    std::function<bool()> DeviceLinked;
    // The linked device's parameter version ('0' when none is linked).
    std::function<char()> ParamVer;
    // Switches of the link: presence checking of the device (on by default)
    // and capturing of bus-trace records (off by default). Either may be left
    // empty by an owner whose link has none.
    std::function<void(bool)> SetDetectDev;
    std::function<void(bool)> SetTracing;
};
