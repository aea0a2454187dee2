#include "BusTraceUnit.h"

#include "DeviceCmdDebugUnit.h"
#include "RS485CommThreadUnit.h"

namespace
{

// A stop that is not acknowledged within this time has failed; the user
// (or the command-line tool) may repeat it.
constexpr int StopTraceTimeOutMs = 500;

} // namespace

bool StartBusTrace(const TDeviceOps &ops)
{
    TDeviceCmd_90_S start;
    if (!ops.TryWrite(start))
        return false;
    ClearTraceItems();
    ops.SetTracing(true);
    return true;
}

bool StopBusTrace(const TDeviceOps &ops)
{
    ops.SetTracing(false);
    TDeviceCmd_92_S stop;
    stop.SetTimeOutLen(StopTraceTimeOutMs);
    return ops.TryWrite(stop);
}
