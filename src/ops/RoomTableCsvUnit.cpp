#include "RoomTableCsvUnit.h"

#include "CsvUnit.h"

#include <optional>

namespace
{

enum TColumn { RoomAddrColumn, UserCodeColumn, UserNameColumn, RouterIDColumn, GatewayIDColumn, ColumnCount };

const char *const ColumnNames[ColumnCount] = {"RoomAddr", "UserCode", "UserName", "RouterID", "GatewayID"};

QString ColumnName(int column)
{
    return QLatin1String(ColumnNames[column]);
}

// Trailing blanks are left out: the record pads its texts with blanks again.
QString WithoutTrailingBlanks(const QString &text)
{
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
    for (QChar c : text)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qlonglong number = ok ? text.toLongLong(&ok) : 0;
    if (!ok)
        return QStringLiteral("%1 '%2' is not a decimal number").arg(ColumnName(column), text);
    if (number > highest)
        return QStringLiteral("%1 %2 is out of range (0 to %3)").arg(ColumnName(column), text).arg(highest);
    value = int(number);
    return std::nullopt;
}

TRowError ReadText(const QString &cell, int column, int longest, QString &value)
{
    if (cell.size() > longest)
        return QStringLiteral("%1 '%2' is longer than %3 characters")
            .arg(ColumnName(column), cell)
            .arg(longest);
    value = cell;
    return std::nullopt;
}

// Where each column is in the header row; a message for a missing or repeated one.
TRowError FindColumns(const QStringList &header, int (&position)[ColumnCount])
{
    for (int column = 0; column < ColumnCount; ++column) {
        position[column] = -1;
        for (int field = 0; field < header.size(); ++field) {
            if (header[field].trimmed().compare(ColumnName(column), Qt::CaseInsensitive) != 0)
                continue;
            if (position[column] >= 0)
                return QStringLiteral("the header has the column %1 twice").arg(ColumnName(column));
            position[column] = field;
        }
        if (position[column] < 0)
            return QStringLiteral("the header lacks the column %1").arg(ColumnName(column));
    }
    return std::nullopt;
}

TRowError ReadRoom(const QStringList &fields, const int (&position)[ColumnCount], TNameListLayout layout,
                   TNameListItem &room)
{
    int roomAddr = 0, routerID = 0, gatewayID = 0;
    QString userCode, name;
    for (const TRowError &error :
         {ReadNumber(fields[position[RoomAddrColumn]], RoomAddrColumn, MaxRoomAddress(layout), roomAddr),
          ReadText(fields[position[UserCodeColumn]], UserCodeColumn, RoomUserCodeLength, userCode),
          ReadText(fields[position[UserNameColumn]], UserNameColumn, RoomNameLength, name),
          ReadNumber(fields[position[RouterIDColumn]], RouterIDColumn, MaxRoomRouterID, routerID),
          ReadNumber(fields[position[GatewayIDColumn]], GatewayIDColumn, MaxRoomGatewayID, gatewayID)})
        if (error)
            return error;
    room = TNameListItem(name, roomAddr, userCode, routerID, gatewayID);
    return std::nullopt;
}

bool AllEmpty(const QStringList &fields)
{
    for (const QString &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

QString LineMessage(int line, const QString &reason)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(reason);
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
    rooms.Clear();
    const qsizetype errorsBefore = errors.size();
    QList<TCsvRecord> records;
    try {
        records = ReadCsv(bytes);
    } catch (const EConvertError &error) {
        errors.append(error.Message());
        return false;
    }
    if (records.isEmpty()) {
        errors.append(LineMessage(1, QStringLiteral("the header row is missing")));
        return false;
    }

    const TCsvRecord &header = records.first();
    int position[ColumnCount];
    if (const TRowError error = FindColumns(header.Fields, position)) {
        errors.append(LineMessage(header.LineNumber, *error));
        return false;
    }

    TNameList read;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const TCsvRecord &record = records[i];
        if (record.Fields.size() != header.Fields.size()) {
            errors.append(LineMessage(record.LineNumber, QStringLiteral("%1 fields where the header has %2")
                                                             .arg(record.Fields.size())
                                                             .arg(header.Fields.size())));
            continue;
        }
        if (AllEmpty(record.Fields)) // a spreadsheet's empty row
            continue;
        auto room = std::make_unique<TNameListItem>();
        if (const TRowError error = ReadRoom(record.Fields, position, layout, *room))
            errors.append(LineMessage(record.LineNumber, *error));
        else
            read.AddObject(QString(), std::move(room));
    }
    if (errors.size() > errorsBefore)
        return false;
    rooms.AppendFrom(read);
    return true;
}
