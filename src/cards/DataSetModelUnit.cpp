/*
 * Adapts the dataset to a Qt table model. The constructor picks the columns, takes the current row
 * count and turns the dataset's row signals into paired begin/end notifications, so FRowCount only
 * changes inside them. data, flags and setData each check the index with IsCell, then work through
 * the column's field. Edits and moves run through RunAction, which uses the installed runner or
 * turns exceptions into EditRefused. Captions set per column position override the field labels.
 * Once the dataset is destroyed, the QPointer reads null and the model empties itself.
 */
#include "DataSetModelUnit.h"

TDataSetTableModel::TDataSetTableModel(TMySimpleADODataset &dataSet, QObject *parent)
    : QAbstractTableModel(parent), FDataSet(&dataSet)
{
    // FColumnNames is still empty here, so every field of the dataset becomes a column, in field
    // order.
    FColumns = ShownFields(FColumnNames);
    FRowCount = dataSet.RowCount();
    // beginInsertRows opens the change and FRowCount only grows when RowInserted closes it, so
    // views never see a count ahead of the notification; removals work the same way.
    connect(&dataSet, &TMySimpleADODataset::RowAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(&dataSet, &TMySimpleADODataset::RowInserted, this, [this] {
        ++FRowCount;
        endInsertRows();
    });
    connect(&dataSet, &TMySimpleADODataset::RowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&dataSet, &TMySimpleADODataset::RowRemoved, this, [this] {
        --FRowCount;
        endRemoveRows();
    });
    connect(&dataSet, &TMySimpleADODataset::RowChanged, this, [this](int row) {
        // Rows outside the known count (row 5 when FRowCount is 5) and column-less models are
        // skipped, since index() would give invalid indexes there.
        if (row >= 0 && row < FRowCount && !FColumns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&dataSet, &TMySimpleADODataset::DataSetChanged, this, &TDataSetTableModel::Refresh);
    connect(&dataSet, &TMySimpleADODataset::CurrentRowChanged, this, &TDataSetTableModel::CurrentRowChanged);
    // The QPointer reads null after this, and ForgetDataSet empties the model so no index points
    // at the dead table.
    connect(&dataSet, &QObject::destroyed, this, &TDataSetTableModel::ForgetDataSet);
}

// With no names every field is taken in dataset order; otherwise one entry per name in list order,
// duplicates kept; no dataset gives no columns.
std::vector<TField *> TDataSetTableModel::ShownFields(const QStringList &fieldNames) const
{
    std::vector<TField *> fields;
    if (!FDataSet)
        return fields;
    if (fieldNames.isEmpty()) {
        for (int i = 0; i < FDataSet->FieldCount(); ++i)
            fields.push_back(&FDataSet->Fields(i));
    } else {
        for (const QString &name : fieldNames)
            fields.push_back(&FDataSet->FieldByName(name));
    }
    return fields;
}

void TDataSetTableModel::SetColumns(const QStringList &fieldNames)
{
    std::vector<TField *> fields = ShownFields(fieldNames); // an unknown name throws before anything changes
    beginResetModel();
    FColumnNames = fieldNames;
    FColumns = std::move(fields);
    // Captions are keyed by column position, so they would land on other fields after the change.
    FCaptions.clear();
    endResetModel();
}

int TDataSetTableModel::ColumnOfField(const QString &fieldName) const
{
    // The name is matched ignoring case; the first matching column wins, and -1 means the field is
    // not shown.
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TDataSetTableModel::SetColumnReadOnly(const QString &fieldName, bool readOnly)
{
    // Names are kept lowercased so lookups ignore case; a name may be set before its field is
    // shown and takes effect once it is.
    if (readOnly)
        FReadOnlyColumns.insert(fieldName.toLower());
    else
        FReadOnlyColumns.remove(fieldName.toLower());
}

void TDataSetTableModel::SetCheckBoxColumn(const QString &fieldName, bool checkBox)
{
    if (checkBox)
        FCheckBoxColumns.insert(fieldName.toLower());
    else
        FCheckBoxColumns.remove(fieldName.toLower());
    // Only a shown column is redrawn, over all rows, so views switch between text and check box.
    const int column = ColumnOfField(fieldName);
    if (column >= 0 && FRowCount > 0)
        emit dataChanged(index(0, column), index(FRowCount - 1, column));
}

void TDataSetTableModel::SetActionRunner(TActionRunner runner)
{
    FActionRunner = std::move(runner);
}

bool TDataSetTableModel::IsCell(const QModelIndex &index) const
{
    // Refuses indexes of other models, rows or columns past the model's own counts, and every
    // index once the dataset is gone.
    return FDataSet && index.isValid() && index.model() == this && index.row() < FRowCount &&
           index.column() < columnCount();
}

bool TDataSetTableModel::IsCheckBox(int column) const
{
    // The column is not range-checked; callers pass columns already validated by IsCell or bounded
    // by columnCount.
    return FCheckBoxColumns.contains(FColumns[column]->FieldName().toLower());
}

bool TDataSetTableModel::RunAction(const std::function<void()> &action)
{
    // An installed runner alone decides success and reports errors; otherwise the exception text,
    // or a generic message, goes out through EditRefused and false is returned.
    if (FActionRunner)
        return FActionRunner(action);
    try {
        action();
        return true;
    } catch (const std::exception &error) {
        emit EditRefused(QString::fromUtf8(error.what()));
    } catch (...) {
        emit EditRefused(tr("Unknown error"));
    }
    return false;
}

void TDataSetTableModel::Refresh()
{
    beginResetModel();
    // Only default columns re-read the field list; chosen columns keep the fields picked by
    // SetColumns.
    if (FColumnNames.isEmpty())
        FColumns = ShownFields(FColumnNames);
    FRowCount = FDataSet ? FDataSet->RowCount() : 0;
    endResetModel();
}

void TDataSetTableModel::ForgetDataSet()
{
    beginResetModel();
    FColumns.clear();
    FRowCount = 0;
    endResetModel();
}

bool TDataSetTableModel::MoveToRow(int row)
{
    // Rows past FRowCount are refused even if the dataset already holds more.
    if (!FDataSet || !FDataSet->Active() || row < 0 || row >= FRowCount)
        return false;
    return RunAction([&] { FDataSet->GotoRow(row); });
}

int TDataSetTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : FRowCount;
}

int TDataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataSetTableModel::data(const QModelIndex &index, int role) const
{
    if (!IsCell(index))
        return QVariant();
    const TField &field = *FColumns[index.column()];
    const bool checkBox = IsCheckBox(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns show no text, only their check state.
        if (checkBox)
            return QVariant();
        return field.DisplayTextOf(FDataSet->RowValue(index.row(), field.Index()));
    case Qt::EditRole:
        // The editor starts from TextOf, not the display text, so mapped or formatted values are
        // edited as stored.
        return field.TextOf(FDataSet->RowValue(index.row(), field.Index()));
    case Qt::CheckStateRole:
        if (!checkBox)
            return QVariant();
        return FDataSet->RowValue(index.row(), field.Index()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(field.Alignment() | Qt::AlignVCenter); // views read the alignment as an int
    default:
        return QVariant();
    }
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex &index) const
{
    if (!IsCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TField &field = *FColumns[index.column()];
    // The read-only set wins over the field; otherwise the field decides, told whether the row is
    // still pending.
    const bool modifiable = !FReadOnlyColumns.contains(field.FieldName().toLower()) &&
                            field.CanModifyWhen(FDataSet->IsPendingRow(index.row()));
    if (modifiable)
        result |= IsCheckBox(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return result;
}

bool TDataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!IsCell(index))
        return false;
    const bool checkBox = IsCheckBox(index.column());
    // A check-box column accepts only CheckStateRole, any other column only EditRole.
    if (checkBox ? role != Qt::CheckStateRole : role != Qt::EditRole)
        return false;
    // Calls made from code obey the same read-only rules as the views.
    const Qt::ItemFlags itemFlags = flags(index);
    if (!(itemFlags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    TField &field = *FColumns[index.column()];
    return RunAction([&] {
        // Moving to the row and calling Edit comes first so the setter writes that row; a throwing
        // setter is reported by RunAction.
        FDataSet->GotoRow(index.row());
        FDataSet->Edit();
        if (checkBox)
            field.SetAsBoolean(value.toInt() == Qt::Checked);
        else
            field.SetAsString(value.toString());
    });
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return FCaptions.value(section, FColumns[section]->DisplayLabel());
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TDataSetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                       int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= columnCount())
        return false;
    // The caption stays with the column position until SetColumns clears it.
    FCaptions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

void TDataSetTableModel::ShowFieldLabels()
{
    for (int column = 0; column < columnCount(); ++column)
        setHeaderData(column, Qt::Horizontal, ColumnField(column).DisplayLabel());
}
