/*
 * Converts the room table to and from CSV text. Writing builds a header row and one row of fields
 * per room, then hands them to WriteCsv. Reading passes each parsed row's values to ReadRoom
 * through a callback given to ReadCsvTable, and collects the rooms in a separate list. The column
 * enum, its name table and the header stay in step, so a column's index picks both its name and
 * its cell in a row.
 */
#include "RoomTableCsvUnit.h"

#include "CsvUnit.h"

#include <optional>

namespace
{

// ColumnCount ends the enum, so it sizes ColumnNames and bounds every loop over the columns.
enum TColumn { RoomAddrColumn, UserCodeColumn, UserNameColumn, RouterIDColumn, GatewayIDColumn, ColumnCount };

const char *const ColumnNames[ColumnCount] = {"RoomAddr", "UserCode", "UserName", "RouterID", "GatewayID"};

QString ColumnName(int column)
{
    return QLatin1String(ColumnNames[column]);
}

// Trailing blanks are left out: the record pads its texts with blanks again.
QString WithoutTrailingBlanks(const QString &text)
{
    // Only spaces are removed, and only from the end: "Ann   " becomes "Ann", while leading blanks
    // stay.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// A row's problem, or none.
using TRowError = std::optional<QString>;

// A number cell: blanks around it are ignored, an empty cell is 0.
TRowError ReadNumber(const QString &cell, int column, int highest, int &value)
{
    const QString text = cell.trimmed();
    if (text.isEmpty()) {
        value = 0;
        return std::nullopt;
    }
    bool ok = true;
    // Every character must be a digit, so "-1", "+3" and "1e2" are rejected before toLongLong. A
    // digit string too long for a qlonglong still fails in toLongLong and gets the same message.
    for (QChar c : text)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qlonglong number = ok ? text.toLongLong(&ok) : 0;
    if (!ok)
        return QStringLiteral("%1 '%2' is not a decimal number").arg(ColumnName(column), text);
    // No lower bound is needed because only digits get here; with highest 8, "9" gives "RouterID 9
    // is out of range (0 to 8)".
    if (number > highest)
        return QStringLiteral("%1 %2 is out of range (0 to %3)").arg(ColumnName(column), text).arg(highest);
    value = int(number);
    return std::nullopt;
}

TRowError ReadText(const QString &cell, int column, int longest, QString &value)
{
    // The length is measured on the untrimmed cell, so surrounding blanks count toward the limit.
    if (cell.size() > longest)
        return QStringLiteral("%1 '%2' is longer than %3 characters")
            .arg(ColumnName(column), cell)
            .arg(longest);
    value = cell;
    return std::nullopt;
}

// The values of a row, in the order of the columns.
TRowError ReadRoom(const QStringList &values, TNameListLayout layout, TNameListItem &room)
{
    int roomAddr = 0, routerID = 0, gatewayID = 0;
    QString userCode, name;
    // All five cells are read before the loop looks at the results; the first problem in column
    // order is returned and the others are dropped.
    for (const TRowError &error :
         {ReadNumber(values[RoomAddrColumn], RoomAddrColumn, MaxRoomAddress(layout), roomAddr),
          ReadText(values[UserCodeColumn], UserCodeColumn, RoomUserCodeLength, userCode),
          ReadText(values[UserNameColumn], UserNameColumn, RoomNameLength, name),
          ReadNumber(values[RouterIDColumn], RouterIDColumn, MaxRoomRouterID, routerID),
          ReadNumber(values[GatewayIDColumn], GatewayIDColumn, MaxRoomGatewayID, gatewayID)})
        if (error)
            return error;
    // The room is assigned only when every cell was good.
    room = TNameListItem(name, roomAddr, userCode, routerID, gatewayID);
    return std::nullopt;
}

} // namespace

QStringList RoomTableCsvHeader()
{
    QStringList header;
    for (int column = 0; column < ColumnCount; ++column)
        header.append(ColumnName(column));
    return header;
}

QStringList RoomCsvFields(const TNameListItem &room)
{
    return {QString::number(room.RoomAddr()), WithoutTrailingBlanks(room.UserCode()),
            WithoutTrailingBlanks(room.OwnerName()), QString::number(room.RouterID()),
            QString::number(room.GatewayID())};
}

QByteArray RoomTableToCsv(const TNameList &rooms)
{
    QList<QStringList> records{RoomTableCsvHeader()};
    for (int row = 0; row < rooms.Count(); ++row)
        records.append(RoomCsvFields(*rooms.Objects(row)));
    return WriteCsv(records);
}

bool RoomTableFromCsv(const QByteArray &bytes, TNameListLayout layout, TNameList &rooms, QStringList &errors)
{
    // The list is cleared first, so a failed read leaves rooms empty. Rows are collected in read
    // and appended only after ReadCsvTable returns true, so one bad row keeps every room out.
    rooms.Clear();
    TNameList read;
    const auto readRoom = [layout, &read](const TCsvRow &row) {
        auto room = std::make_unique<TNameListItem>();
        const TRowError error = ReadRoom(row.Values, layout, *room);
        // A nonempty text is the row's problem; the empty text returned below marks the row as
        // taken.
        if (error)
            return *error;
        read.AddObject(QString(), std::move(room));
        return QString();
    };
    if (!ReadCsvTable(bytes, RoomTableCsvHeader(), readRoom, errors))
        return false;
    rooms.AppendFrom(read);
    return true;
}
