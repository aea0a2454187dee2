#pragma once
// The link of one zan64ctl run: the link thread on the chosen port (a COM
// number, a device path or the built-in simulated door station) and the two
// answers every device operation asks for, given as the main window gives them.

#include "CliOptionsUnit.h"
#include "DeviceLinkStateUnit.h"

#include <QString>

#include <memory>

class TDoorStationSim;
class TRS485CommThread;

class TCliLink
{
public:
    explicit TCliLink(const TCliOptions &options);
    // Stops the link thread (closing the port), then the simulated station.
    ~TCliLink();
    TCliLink(const TCliLink &) = delete;
    TCliLink &operator=(const TCliLink &) = delete;

    // Starts the simulated station when asked for, then the link thread.
    // Throws EAbort when the simulated station cannot open its line.
    void Start();
    // Only the first half of Start: the simulated station when asked for.
    // Returns the device path of the station's line (PortPath).
    QString StartStation();

    // Waits up to `seconds` for a door station of the right model; ends early
    // once a station of another model has reported itself. True when linked.
    bool WaitForDevice(double seconds) const;
    // The message the main window gives when no valid station is linked:
    // "Invalid device model,..." for a station of another maker's model,
    // else "The device not connected".
    QString NotLinkedMessage() const;

    // A door station whose model starts with "ZAN64S" is linked.
    bool DeviceLinked() const;
    // The linked station's parameter version, '0' when none is linked.
    char ParamVer() const;
    TDeviceLinkState LinkState() const;

    // The device the link opens.
    QString PortPath() const;
    bool PortOpen() const;
    // The model the station last reported; empty while none did.
    QString DeviceType() const;

private:
    TCliOptions FOptions;
    std::unique_ptr<TDoorStationSim> FDemoStation;
    std::unique_ptr<TRS485CommThread> FThread;
};
