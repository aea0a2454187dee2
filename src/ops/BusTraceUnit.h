#pragma once
// Switching the door station's bus trace on and off. While the trace is on,
// the link captures the 0x91 records the station forwards; the caller drains
// them with FetchTraceItems. Used by the trace page and `zan64ctl trace`.

#include "DeviceOpsUnit.h"

#include <QString>

// Sends 0x90. Only when the station acknowledged it are earlier captured
// records dropped and capturing switched on; returns whether it was.
bool StartBusTrace(const TDeviceOps &ops);

// Switches capturing off at once, then sends 0x92 (500 ms time-out). Returns
// whether the station acknowledged the stop. Records captured before the
// switch stay in the link's queue for the caller to drain.
bool StopBusTrace(const TDeviceOps &ops);
