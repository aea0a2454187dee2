#pragma once
// The commands of zan64ctl. Each checks its arguments, starts the link, waits
// for the door station and runs the device operations of the pages (src/ops)
// against it, printing its result on standard output. A failure ends the
// command through the operations' abort (EAbort with the pages' message); a
// bad argument found on the way throws ECliUsageError.

#include "CliLinkUnit.h"
#include "CliOptionsUnit.h"
#include "DeviceOpsUnit.h"
#include "UserInterfaceUnit.h"

#include <QTextStream>

struct TCliContext {
    const TCliOptions &Options;
    TUserInterface &Ui;
    TCliLink &Link;
    QTextStream &Out;
};

// Runs Options.Command.
void RunCliCommand(const TCliContext &context);

// Starts the link and waits for a valid door station; abandons the command
// with the main window's message when none appears in time.
TDeviceOps ConnectDevice(const TCliContext &context);
