#pragma once
// Command line of zan64sim.

#include "SimDeviceStateUnit.h"
#include "SimFaultsUnit.h"

#include <QString>
#include <QStringList>

struct TSimOptions {
    QString DevicePath; // serve this serial device instead of a pseudo-terminal
    QString LinkPath;   // symbolic link to the pseudo-terminal
    TSimDeviceState State = TSimDeviceState::DemoStation();
    TSimFaults Faults;
    int UnplugEveryMs = 0;  // close the line this often ...
    int UnplugForMs = 1000; // ... for this long
    unsigned Seed = 1;
    bool LogFrames = false;
    bool Help = false;
};

// Reads the arguments (without the program name); false with a message on a bad one.
bool SimParseOptions(const QStringList &arguments, TSimOptions *options, QString *error);
QString SimHelpText();
