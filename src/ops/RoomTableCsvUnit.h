#pragma once
// The room table as CSV, with the header row
// RoomAddr,UserCode,UserName,RouterID,GatewayID (the room table's column
// names). The columns may come in any order; other columns are ignored.

#include "DeviceDataUnit.h"
#include "NameListRecordUnit.h"

#include <QByteArray>
#include <QStringList>

// The column names, in the order written.
QStringList RoomTableCsvHeader();
// One room's fields in that order; the blanks that pad a user code or a name
// are left out (a record pads them again).
QStringList RoomCsvFields(const TNameListItem &room);
// The header row and one row per room, in list order.
QByteArray RoomTableToCsv(const TNameList &rooms);
// True and `rooms` filled when every row is good; else false, `rooms` left
// empty and one message per bad row ("Line 7: RouterID 9 is out of range
// (0 to 8)"). Limits: address 0..MaxRoomAddress(layout), user code up to 8
// characters, name up to 20, router 0..8, gateway 0..255; numbers decimal, an
// empty number cell is 0.
bool RoomTableFromCsv(const QByteArray &bytes, TNameListLayout layout, TNameList &rooms, QStringList &errors);
