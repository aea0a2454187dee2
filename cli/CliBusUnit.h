#pragma once
// The bus commands of zan64ctl: "bus scan" (the debug page's Online Check or
// Diagnose over a range of addresses) and "trace" (the trace page's live
// trace, printed as it arrives and optionally saved as a capture file).

#include "CliCommandsUnit.h"

void RunBusScanCommand(const TCliContext &context);

// Runs until --seconds have passed or SIGINT/SIGTERM arrives, then stops the
// station's trace and prints what was captured before the stop.
void RunTraceCommand(const TCliContext &context);
