#pragma once
// Scans of the bus through the door station, one address after another:
// "Online Check" asks each address whether a device answers (0x95), "Diagnose"
// reads each address's working and standby voltage (0x97). Used by the debug
// page and by `zan64ctl bus scan`.

#include "DeviceOpsUnit.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

enum class TBusScanKind { OnlineCheck, Diagnose };

// The Online field of a result row.
enum TBusOnlineState { BusOnline = 0, BusOffline = 1, BusError = 2 };

inline constexpr int FirstBusAddress = 1;
inline constexpr int LastBusAddress = 32;
// Reply time-out of one scan command.
inline constexpr int BusScanTimeOutMs = 3000;

struct TBusScanRow {
    int Address = 0;                      // 1-32 as the user gave it
    int Online = BusError;                // TBusOnlineState
    std::optional<double> WorkVoltage;    // Diagnose of an online device only
    std::optional<double> StandbyVoltage; // Diagnose of an online device only
};

// The address a scan command carries: 32 travels as 0.
int BusScanWireAddress(int address);

struct TBusScanHooks {
    // Before the command for `address` is sent; index counts from 0 of count.
    std::function<void(int address, int index, int count)> BeforeAddress;
    // After each row has been read.
    std::function<void(const TBusScanRow &row)> RowRead;
    // Asked after each address; true ends the scan there (the rows read stay).
    std::function<bool()> CancelRequested;
};

struct TBusScanResult {
    std::vector<TBusScanRow> Rows;
    bool Cancelled = false; // a cancel left addresses of the range unread
};

// Scans `from` to `to` (nothing when to < from; the caller keeps both within
// 1-32). Device presence checks are off for the scan's duration and on again
// whatever way it ends. A missing, failed or foreign reply gives the row
// BusError and the scan goes on. Does nothing when no device is linked.
TBusScanResult RunBusScan(const TDeviceOps &ops, TBusScanKind kind, int from, int to,
                          const TBusScanHooks &hooks = {});
