#pragma once
// The reads of "Upload" and of a newly linked device. Each sends its queries,
// copies the replies into the device record and abandons the user action with
// its failure message when a query fails; what was stored before stays stored.

#include "DeviceOpsUnit.h"

#include <QStringList>

#include <memory>

class TDevice_ZAN64S;
class TDeviceCmd_C0_R;

// Identity and basic parameters (0x31) into the record; marks the record changed.
void ReadDeviceProperty(const TDeviceOps &ops, TDevice_ZAN64S &device);
// The same for a read-modify-write, which sends every basic parameter back:
// only a complete reply is taken, a short one abandons the action before
// anything is stored.
void ReadDevicePropertyComplete(const TDeviceOps &ops, TDevice_ZAN64S &device);
// Identity only (0x31): versions, serial number, voltages and model.
void ReadDeviceIdentity(const TDeviceOps &ops, TDevice_ZAN64S &device);
// The names of the device's tones / display languages, in the device's order.
QStringList ReadToneList(const TDeviceOps &ops);
QStringList ReadLanguageList(const TDeviceOps &ops);
// Advanced parameters and counters (0x39) into the record; marks it changed.
void ReadAdvParams(const TDeviceOps &ops, TDevice_ZAN64S &device);
// The access-card summary (0xC0); "Communication Failure,Please try again!" on failure.
std::unique_ptr<TDeviceCmd_C0_R> ReadAccessInfo(const TDeviceOps &ops);
// The access-card summary into the record's access fields.
void ReadAccessSummary(const TDeviceOps &ops, TDevice_ZAN64S &device);
// The installer tags (0x36 frame types '0' and '1') into the record; each
// marks the record changed.
void ReadProjectName(const TDeviceOps &ops, TDevice_ZAN64S &device);
void ReadDeviceName(const TDeviceOps &ops, TDevice_ZAN64S &device);
