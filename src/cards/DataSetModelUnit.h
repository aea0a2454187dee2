#pragma once
// A Qt table model over an in-memory table, so that a QTableView shows and
// edits it like a data-bound grid: one column per shown field, display texts
// from the fields, edits through the fields' checks, check-box and read-only
// columns. While the table's controls are disabled the model stays as it was
// and refreshes once when they are enabled again.

#include "MySimpleADODatasetUnit.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class TDataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Runs a user action on the table and reports whether it completed; the
    // default one reports a failure through EditRefused. The work frame hands
    // in its own user-action helper so that failures show the usual error box.
    using TActionRunner = std::function<bool(const std::function<void()> &action)>;

    // The table's columns must be declared before the model is made.
    explicit TDataSetTableModel(TMySimpleADODataset &dataSet, QObject *parent = nullptr);

    TMySimpleADODataset *DataSet() const { return FDataSet; }
    // The fields shown, in column order; an empty list shows every field.
    void SetColumns(const QStringList &fieldNames);
    int ColumnOfField(const QString &fieldName) const;
    TField &ColumnField(int column) const { return *FColumns.at(column); }
    // A column the grid never edits, whatever its field allows.
    void SetColumnReadOnly(const QString &fieldName, bool readOnly);
    // A boolean column shown and edited as a check box.
    void SetCheckBoxColumn(const QString &fieldName, bool checkBox);
    void SetActionRunner(TActionRunner runner);

    // Makes a row the table's current record, leaving a pending record first
    // (posted when changed); false when that was refused.
    bool MoveToRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A horizontal caption replaces the field's display label (captions of the chosen language).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // Every column caption becomes its field's display label again (after a
    // change of language set the labels).
    void ShowFieldLabels();

signals:
    // A value or move was refused; the message names the reason.
    void EditRefused(const QString &message);
    // The table's current row, for the view to follow.
    void CurrentRowChanged(int row);

private:
    std::vector<TField *> ShownFields(const QStringList &fieldNames) const;
    bool IsCell(const QModelIndex &index) const;
    bool IsCheckBox(int column) const;
    bool RunAction(const std::function<void()> &action);
    void Refresh();
    void ForgetDataSet();

    QPointer<TMySimpleADODataset> FDataSet;
    QStringList FColumnNames;
    std::vector<TField *> FColumns;
    QSet<QString> FReadOnlyColumns;
    QSet<QString> FCheckBoxColumns;
    QHash<int, QString> FCaptions;
    TActionRunner FActionRunner;
    // Rows as the views know them; unchanged while the table's controls are disabled.
    int FRowCount = 0;
};
