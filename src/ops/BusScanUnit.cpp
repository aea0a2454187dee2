/*
 * Scans a range of bus addresses one by one and builds one result row per address, from either an
 * online query or a diagnose query. RunBusScan drives the loop and calls the caller's hooks before
 * each address, after each row and to ask whether to stop. A guard object switches the link's
 * presence checks off for the whole loop. Both queries go out with the wire form of the address
 * and the short scan time-out.
 */
#include "BusScanUnit.h"

#include "DeviceCmdDebugUnit.h"

namespace
{

// Presence checks of the link are off while it lives.
class TDetectDevOff
{
public:
    // The destructor turns detection back on, so a query or hook that throws still restores it.
    // Copying is deleted so only one object switches it back on.
    explicit TDetectDevOff(const TDeviceOps &ops) : FOps(ops) { FOps.SetDetectDev(false); }
    ~TDetectDevOff() { FOps.SetDetectDev(true); }
    TDetectDevOff(const TDetectDevOff &) = delete;
    TDetectDevOff &operator=(const TDetectDevOff &) = delete;

private:
    const TDeviceOps &FOps;
};

template <typename TSend> void PrepareAddressQuery(TSend &query, int address)
{
    // Address 32 goes out as 0; addresses 1 to 31 go out unchanged.
    query.SetFDAddr(BusScanWireAddress(address));
    query.SetTimeOutLen(BusScanTimeOutMs);
}

TBusScanRow CheckOnline(const TDeviceOps &ops, int address)
{
    TDeviceCmd_95_S query;
    PrepareAddressQuery(query, address);
    TBusScanRow row;
    row.Address = address;
    // TryQuery gives null for a failed exchange or a reply of another class, and the row then
    // keeps its default BusError.
    if (const auto reply = ops.TryQuery<TDeviceCmd_95_R>(query))
        row.Online = reply->Online() ? BusOnline : BusOffline;
    return row;
}

TBusScanRow Diagnose(const TDeviceOps &ops, int address)
{
    TDeviceCmd_97_S query;
    PrepareAddressQuery(query, address);
    TBusScanRow row;
    row.Address = address;
    if (const auto reply = ops.TryQuery<TDeviceCmd_97_R>(query)) {
        row.Online = reply->Online() ? BusOnline : BusOffline;
        // The voltages are filled only for an online device; an offline or failed row leaves both
        // optionals empty.
        if (reply->Online()) {
            row.WorkVoltage = double(reply->WorkVoltage());
            row.StandbyVoltage = double(reply->StandByVoltage());
        }
    }
    return row;
}

} // namespace

int BusScanWireAddress(int address)
{
    return address == LastBusAddress ? 0 : address;
}

TBusScanResult RunBusScan(const TDeviceOps &ops, TBusScanKind kind, int from, int to,
                          const TBusScanHooks &hooks)
{
    TBusScanResult result;
    // With no link the result is empty and not marked cancelled.
    if (!ops.DeviceLinked())
        return result;
    const TDetectDevOff detectDevOff(ops);
    // count is used only for the hooks: from 5 to 8 gives count 4 and indexes 0 to 3.
    const int count = to - from + 1;
    for (int address = from; address <= to; ++address) {
        if (hooks.BeforeAddress)
            hooks.BeforeAddress(address, address - from, count);
        result.Rows.push_back(kind == TBusScanKind::Diagnose ? Diagnose(ops, address)
                                                             : CheckOnline(ops, address));
        if (hooks.RowRead)
            hooks.RowRead(result.Rows.back());
        if (hooks.CancelRequested && hooks.CancelRequested()) {
            // A cancel at the last address is not reported as cancelled, because no address was
            // left unread.
            result.Cancelled = address < to;
            break;
        }
    }
    return result;
}
