#pragma once
// A trace row made in one call, for the trace table and trace file tests.

#include "TraceTableUnit.h"

inline TTraceRow TraceRow(const QTime &time, const QString &status, bool success, const QString &src,
                          const QString &dest, const QString &code, const QString &data = QString())
{
    TTraceRow row;
    row.Time = time;
    row.Status = status;
    row.Success = success;
    row.SrcAddr = src;
    row.DestAddr = dest;
    row.TransCode = code;
    row.TransData = data;
    return row;
}
