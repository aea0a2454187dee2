#pragma once
// The trace page's grid model: the rows of a TTraceTable (all of them, or
// those a filter lets through) in the seven columns of the trace with, beside
// them, the rooms at the source and at the destination address and the name
// of the transfer's code. Made for very long traces: nothing is kept per
// row but its index, rows are read from the table only when the view paints
// them, and rows appended to the table arrive in one insertion per batch.
// The rooms are looked up in the room table once per address and painting
// (ForgetRooms), so they follow every change of the table.

#include "DeviceDataUnit.h"
#include "TraceTableUnit.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>

#include <optional>
#include <vector>

class TTraceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn {
        NoColumn,
        TimeColumn,
        StatusColumn,
        SrcAddrColumn,
        DestAddrColumn,
        TransCodeColumn,
        TransDataColumn,
        SrcRoomsColumn,
        DestRoomsColumn,
        CodeNameColumn,
        ColumnCount
    };
    // The columns of the trace itself (the export's and the report's).
    static constexpr int TraceColumnCount = SrcRoomsColumn;

    // rooms: the room table whose rooms the room columns name; codeNames:
    // transfer code (two hexadecimal digits) to name.
    TTraceTableModel(const TTraceTable &table, const TNameList &rooms, QMap<QString, QString> codeNames,
                     QObject *parent = nullptr);

    // After rows were appended to the table: shows those that pass the filter.
    void RowsAppended();
    // After the table was cleared or replaced: shows it anew.
    void TableReset();
    // Shows only the rows that match text (TTraceTable::Filter); empty: all.
    void SetFilter(const QString &text);
    const QString &FilterText() const { return FFilterText; }
    // The captions of the current language.
    void CaptionsChanged();
    // Called as the view starts to paint: rooms are looked up anew.
    void ForgetRooms() { FRoomsAt.clear(); }
    const QMap<QString, QString> &CodeNames() const { return FCodeNames; }

    // The table row shown in a grid row.
    qsizetype TableRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString CellText(const TTraceRow &row, int column) const;
    const TTraceRow &CachedRow(qsizetype tableRow) const;
    QString RoomsAt(const QString &address) const;

    const TTraceTable &FTable;
    const TNameList &FRooms;
    QMap<QString, QString> FCodeNames;
    QString FFilterText;
    // With a filter: the table rows shown, in order; without one every row is.
    std::optional<std::vector<qsizetype>> FShown;
    // Table rows the model has seen (shown or filtered out).
    qsizetype FSeen = 0;
    // The row last read: a painted row asks for each of its cells in turn.
    mutable qsizetype FCachedIndex = -1;
    mutable TTraceRow FCachedRow;
    // The rooms at each address met since the view began to paint.
    mutable QHash<QString, QString> FRoomsAt;
};
