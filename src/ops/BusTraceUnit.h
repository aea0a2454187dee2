#pragma once
// Switching the door station's bus trace on and off. While the trace is on,
// the link captures the 0x91 records the station forwards; the caller drains
// them with FetchTraceItems. Used by the trace page and `zan64ctl trace`.

#include "DeviceOpsUnit.h"
#include "TraceTableUnit.h"

#include <QString>
#include <QStringList>

class TDeviceCmd_91_R;

// Sends 0x90. Only when the station acknowledged it are earlier captured
// records dropped and capturing switched on; returns whether it was.
bool StartBusTrace(const TDeviceOps &ops);

// Switches capturing off at once, then sends 0x92 (500 ms time-out). Returns
// whether the station acknowledged the stop. Records captured before the
// switch stay in the link's queue for the caller to drain.
bool StopBusTrace(const TDeviceOps &ops);

// A captured record as a row of the trace; the status text is the success
// or test text of the language in use now.
TTraceRow TraceRowOf(const TDeviceCmd_91_R &record);

// The captions of the trace's seven columns in the language in use: the
// header line of its exports.
QStringList TraceCaptions();
