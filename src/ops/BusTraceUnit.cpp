#include "BusTraceUnit.h"

#include "DeviceCmdDebugUnit.h"
#include "LanguageStringsUnit.h"
#include "RS485CommThreadUnit.h"

namespace
{

// A stop that is not acknowledged within this time has failed; the user
// (or the command-line tool) may repeat it.
constexpr int StopTraceTimeOutMs = 500;
// The status byte of a transfer that succeeded.
constexpr int TransferSucceeded = 0x30;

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

TTraceRow TraceRowOf(const TDeviceCmd_91_R &record)
{
    TTraceRow row;
    row.Time = record.CmdTime();
    row.Success = record.TransSucc() == TransferSucceeded;
    row.Status = row.Success ? Texts::APP_Succ : Texts::APP_Test;
    row.SrcAddr = record.SrcAddr();
    row.DestAddr = record.DestAddr();
    row.TransCode = record.TransCode();
    row.TransData = record.TransData();
    return row;
}

QStringList TraceCaptions()
{
    return {Texts::Field_Query_TraceNo,        Texts::Field_Query_TraceTraceTime,
            Texts::Field_Query_TraceTransSucc, Texts::Field_Query_TraceSrcAddr,
            Texts::Field_Query_TraceDestAddr,  Texts::Field_Query_TraceTransCode,
            Texts::Field_Query_TraceTransData};
}
