/*
 * Serves the trace grid from a TTraceTable held by reference. Each grid row maps to a table row,
 * either one to one or through FShown, the list of matching row indices a filter builds. The owner
 * must call RowsAppended after the table grows and TableReset after it is cleared or replaced,
 * because the model reads the table's count only then; FSeen marks how far it has looked. Cells
 * are built only when asked for. CachedRow keeps the last row read, so one painted row costs one
 * table read, and RoomsAt keeps each address's rooms until ForgetRooms clears them.
 */
#include "TraceTableModelUnit.h"

#include "BusTraceUnit.h"
#include "LanguageStringsUnit.h"

// FSeen starts at the table's current count, so rows already in the table appear at once when no
// filter is set.
TTraceTableModel::TTraceTableModel(const TTraceTable &table, const TNameList &rooms,
                                   QMap<QString, QString> codeNames, QObject *parent)
    : QAbstractTableModel(parent), FTable(table), FRooms(rooms), FCodeNames(std::move(codeNames)),
      FSeen(table.Count())
{
}

void TTraceTableModel::RowsAppended()
{
    const qsizetype count = FTable.Count();
    if (count <= FSeen)
        return;
    // With no filter every row is shown, so the new table rows go straight in. For example, FSeen
    // 100 and count 105 insert grid rows 100 to 104. FSeen changes between begin and end so that
    // rowCount already reports the new total when endInsertRows runs.
    if (!FShown) {
        beginInsertRows(QModelIndex(), int(FSeen), int(count - 1));
        FSeen = count;
        endInsertRows();
        return;
    }
    // Only the new rows are matched: a copy of them goes through the filter.
    TTraceTable added;
    for (qsizetype index = FSeen; index < count; ++index)
        added.Append(FTable.Row(index));
    // Filter returns indices into the copy, not into FTable. Each match is therefore offset by
    // FSeen: with FSeen 100, match 2 is table row 102.
    const std::vector<qsizetype> matches = added.Filter(FFilterText, FCodeNames);
    if (!matches.empty()) {
        // The matches are placed after the rows already shown, so their grid positions start at
        // FShown's current size.
        const int first = int(FShown->size());
        beginInsertRows(QModelIndex(), first, first + int(matches.size()) - 1);
        for (const qsizetype match : matches)
            FShown->push_back(FSeen + match);
        endInsertRows();
    }
    // Rows the filter rejected count as seen too, so no later call matches them again.
    FSeen = count;
}

void TTraceTableModel::TableReset()
{
    beginResetModel();
    FSeen = FTable.Count();
    if (FShown)
        *FShown = FTable.Filter(FFilterText, FCodeNames);
    // After a reset a table index may name a different row, so the cached row is dropped.
    FCachedIndex = -1;
    endResetModel();
}

void TTraceTableModel::SetFilter(const QString &text)
{
    // Text made only of spaces clears the filter. A non-empty text starts an empty list, which
    // TableReset then fills from the whole table.
    FFilterText = text.trimmed();
    if (FFilterText.isEmpty())
        FShown.reset();
    else
        FShown.emplace();
    TableReset();
}

void TTraceTableModel::CaptionsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

qsizetype TTraceTableModel::TableRow(int row) const
{
    // row must be below rowCount(), because the filtered list is indexed without a check.
    return FShown ? (*FShown)[size_t(row)] : qsizetype(row);
}

int TTraceTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(FShown ? qsizetype(FShown->size()) : FSeen);
}

int TTraceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TTraceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == TransDataColumn || index.column() >= SrcRoomsColumn
                        ? Qt::AlignLeft
                        : Qt::AlignHCenter) |
                   Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    return CellText(CachedRow(TableRow(index.row())), index.column());
}

const TTraceRow &TTraceTableModel::CachedRow(qsizetype tableRow) const
{
    if (tableRow != FCachedIndex) {
        FCachedRow = FTable.Row(tableRow);
        FCachedIndex = tableRow;
    }
    return FCachedRow;
}

QString TTraceTableModel::CellText(const TTraceRow &row, int column) const
{
    switch (column) {
    case NoColumn:
        return QString::number(row.No);
    case TimeColumn:
        return TraceTimeText(row.Time);
    case StatusColumn:
        return row.Status;
    case SrcAddrColumn:
        return row.SrcAddr;
    case DestAddrColumn:
        return row.DestAddr;
    case TransCodeColumn:
        return row.TransCode;
    case TransDataColumn:
        return row.TransData;
    case SrcRoomsColumn:
        return RoomsAt(row.SrcAddr);
    case DestRoomsColumn:
        return RoomsAt(row.DestAddr);
    case CodeNameColumn:
        return FCodeNames.value(row.TransCode);
    default:
        return QString();
    }
}

QString TTraceTableModel::RoomsAt(const QString &address) const
{
    // FRoomsAt is mutable, so const data() can fill it; each address is looked up only once until
    // ForgetRooms.
    auto known = FRoomsAt.constFind(address);
    if (known == FRoomsAt.cend())
        known = FRoomsAt.insert(address, TraceRoomsAt(FRooms, address));
    return *known;
}

QVariant TTraceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case SrcRoomsColumn:
        return Texts::Field_Query_TraceSrcRooms;
    case DestRoomsColumn:
        return Texts::Field_Query_TraceDestRooms;
    case CodeNameColumn:
        return Texts::Field_Query_TraceCodeName;
    default:
        // Only the trace's own seven columns take their captions from TraceCaptions; any other
        // section has no header.
        return section >= 0 && section < TraceColumnCount ? TraceCaptions().at(section) : QVariant();
    }
}
