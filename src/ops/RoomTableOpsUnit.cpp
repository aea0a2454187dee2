/*
 * Runs the room table's exchanges with the station. UploadNameList counts the room records, reads
 * each one, and stores the list in the device only after every read returned. DownloadRoomTable
 * validates the rooms, clears the station's list, then writes the named rooms numbered from 1.
 * Progress and the tip text go through the TUserInterface that ops supplies.
 */
#include "RoomTableOpsUnit.h"

#include "DeviceCmdParamUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceWriteUnit.h"
#include "LanguageStringsUnit.h"

namespace
{

// Name frame type of the room records (0x33, 0x34, 0x36).
constexpr char RoomRecordFrame = '3';
// Clearing the list and writing a record may take the station a while.
constexpr int RoomWriteTimeOutMs = 5000;

// A room is sent only when it has a name; a name of blanks is none (the room
// table's text field drops blanks).
bool IsNamedRoom(const TNameListItem &room)
{
    return !room.OwnerName().trimmed().isEmpty();
}

// The upload tip with the record index in place of "%d"; index 0 (while
// counting) leaves the number out.
QString NameListTip(int index)
{
    // Index 0 is used while counting; in that case both " %d" and a bare "%d" are removed, so no
    // placeholder is shown.
    if (index > 0)
        return Texts::WithNumber(Texts::APP_UploadingNameList, index);
    return QString(Texts::APP_UploadingNameList).remove(QLatin1String(" %d")).remove(QLatin1String("%d"));
}

int CountRecords(const TDeviceOps &ops)
{
    TDeviceCmd_34_S query;
    query.SetReadType(RoomRecordFrame);
    return ops.Query<TDeviceCmd_34_R>(query, Texts::APP_UploadFail)->RetCount();
}

std::unique_ptr<TNameListItem> ReadRecord(const TDeviceOps &ops, int index, TNameListLayout layout)
{
    TDeviceCmd_36_S query;
    query.SetParamVer(ops.ParamVer());
    query.SetFrameType(RoomRecordFrame);
    query.SetReadIndex(index);
    const auto reply = ops.Query<TDeviceCmd_36_R>(query, Texts::APP_UploadFail);
    auto room = std::make_unique<TNameListItem>();
    ParseNameListRecord(reply->NameStr(), layout, *room);
    return room;
}

void WriteRecord(const TDeviceOps &ops, int index, const TNameListItem &room, TNameListLayout layout)
{
    TDeviceCmd_33_S command;
    command.SetParamVer(ops.ParamVer());
    command.SetTimeOutLen(RoomWriteTimeOutMs);
    command.SetFrameType(RoomRecordFrame);
    command.SetNameListAddr(index);
    command.SetNameStr(PackNameListRecord(room, layout));
    ops.Write(command, Texts::APP_DownloadFail);
}

} // namespace

void UploadNameList(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    UploadNameList(ops, device, TNameCountObserver());
}

void UploadNameList(const TDeviceOps &ops, TDevice_ZAN64S &device, const TNameCountObserver &onCount)
{
    TUserInterface &ui = ops.Ui();
    ui.SetProgressTip(NameListTip(0));
    const int count = CountRecords(ops);
    if (onCount)
        onCount(count);

    const TNameListLayout layout = NameListLayoutOf(ops.ParamVer());
    TNameList rooms;
    // Record indexes are 1-based; a count of 0 or below skips the loop and stores an empty list.
    for (int index = 1; index <= count; ++index) {
        ui.SetProgressTip(NameListTip(index));
        rooms.AddObject(QString(), ReadRecord(ops, index, layout));
        ui.StepProgress(-1);
    }
    // This is reached only when every read returned, so an exception from a read leaves the
    // device's list unchanged.
    device.SetNameList(rooms);
    ui.StepProgress(-1);
}

void CheckRoomAddresses(const TNameList &rooms, TNameListLayout layout)
{
    const int highest = MaxRoomAddress(layout);
    for (int row = 0; row < rooms.Count(); ++row) {
        const int address = rooms.Objects(row)->RoomAddr();
        if (address < 0 || address > highest)
            ShowErrorAndAbort(QStringLiteral("Row %1: room address %2 is out of range (0 to %3)")
                                  .arg(row + 1)
                                  .arg(address)
                                  .arg(highest));
    }
}

int CountNamelessRooms(const TNameList &rooms)
{
    int count = 0;
    for (int row = 0; row < rooms.Count(); ++row) {
        const TNameListItem &room = *rooms.Objects(row);
        // A row counts only when it has no name but some other field set; a fully empty row
        // (address 0, blank user code, router 0, gateway 0) is not counted.
        if (!IsNamedRoom(room) && (room.RoomAddr() != 0 || !room.UserCode().trimmed().isEmpty() ||
                                   room.RouterID() != 0 || room.GatewayID() != 0))
            ++count;
    }
    return count;
}

QString NamelessRoomsNote(int count)
{
    return Texts::WithNumber(Texts::APP_NamelessRoomsNotSent, count);
}

void DownloadRoomTable(const TDeviceOps &ops, const TNameList &rooms)
{
    const TNameListLayout layout = NameListLayoutOf(ops.ParamVer());
    // This runs before anything is sent, so an out-of-range address abandons the action with the
    // station's list untouched.
    CheckRoomAddresses(rooms, layout);

    QList<const TNameListItem *> named;
    for (int row = 0; row < rooms.Count(); ++row)
        if (IsNamedRoom(*rooms.Objects(row)))
            named.append(rooms.Objects(row));
    // Layout A carries the texts in the 8-bit code page; B carries UTF-16.
    if (layout == TNameListLayout::A)
        for (const TNameListItem *room : named) {
            RequirePayloadText(room->UserCode());
            RequirePayloadText(room->OwnerName());
        }

    TUserInterface &ui = ops.Ui();
    {
        const TBusyCursor busy(ui);
        const TProgressGuard progress(ui);
        // The rows taken, the clearing, one step per room and the end.
        ui.SetProgressMax(int(named.size()) + 3);
        ui.StepProgress(0);
        ui.StepProgress(-1);

        TDeviceCmd_35_S clear;
        // The clear uses parameter version '0' rather than the device's, unlike the record writes.
        clear.SetParamVer('0');
        clear.SetTimeOutLen(RoomWriteTimeOutMs);
        ops.Write(clear, Texts::APP_DownloadFail);
        ui.StepProgress(-1);

        int index = 0;
        for (const TNameListItem *room : named) {
            // Only named rooms are numbered, so skipped rows leave no gaps in the record numbers:
            // the first named room is record 1.
            WriteRecord(ops, ++index, *room, layout);
            ui.StepProgress(-1);
        }
        ui.StepProgress(-1);
    }
    ui.ShowInfo(Texts::APP_DownloadSucc);
}
