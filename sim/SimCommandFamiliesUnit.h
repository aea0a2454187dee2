#pragma once
// The station's command families, one handler each; SimHandleCommand picks one.

#include "SimStationUnit.h"

inline TSimAnswer SimRefused()
{
    return TSimAnswer{true, false, false, {}};
}

inline TSimAnswer SimAccepted()
{
    return TSimAnswer{true, true, false, {}};
}

inline TSimAnswer SimReply(const QByteArray &payload)
{
    return TSimAnswer{true, true, true, payload};
}

// Parameters, identity and name frames, 0x30-0x40.
TSimAnswer SimParamCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload);
// Call table, 0x82-0x85.
TSimAnswer SimCallTableCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload);
// Bus diagnostics and trace, 0x90-0x97.
TSimAnswer SimBusCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload);
// Access cards, 0xC0-0xC9.
TSimAnswer SimCardCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload);
