#pragma once
// The self-check of the serial link, for a user whose door station does not
// appear: in order, that the device exists, that this user may open it, that
// no other program holds it, that it takes 9615 bit/s, that low latency is on
// where the driver has the setting, and that a door station answers the bus
// request and reports its model and parameter version. Each check gives one
// line, with a hint how to fix it when it fails. A failed check ends the run:
// the later checks need what it found missing.

#include <QString>

#include <functional>

struct TDoctorLine {
    bool Passed = false;
    QString Text;
    QString Hint; // how to fix it; empty for a passed check
};

// Checks the device at path, handing each line to report as soon as it is
// known; waits up to waitSeconds for the door station. True when every check
// passed.
bool RunPortDoctor(const QString &path, double waitSeconds,
                   const std::function<void(const TDoctorLine &)> &report);
