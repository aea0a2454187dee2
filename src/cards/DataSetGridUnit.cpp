/*
 * Couples a QTableView and a table model in both directions. A row chosen in the grid moves the
 * table's current record through the model, and the table's own moves select the matching grid
 * row. Two flags stop each side from echoing the other: FShowing while the binding moves the grid
 * itself, and FModelChanging while the model adds, removes or resets rows. When the model refuses
 * a move, a queued call puts the grid back after the notification ends. The grid class adds Enter
 * navigation, and the delegates supply the editors of text, drop-down and spin columns.
 */
#include "DataSetGridUnit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

// ---- TDataSetGridBinding

TDataSetGridBinding::TDataSetGridBinding(QTableView &view, TDataSetTableModel &model)
    : QObject(&view), FView(view), FModel(model)
{
    // While rows come and go the grid moves its own current row; that move is
    // not the user's, so it must not move the table. These connections come
    // before the view's own, and the ones that end a change after them.
    const auto beginChange = [this] { FModelChanging = true; };
    const auto endChange = [this] { FModelChanging = false; };
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, beginChange);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, beginChange);
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, beginChange);
    view.setModel(&model);
    connect(&model, &QAbstractItemModel::rowsInserted, this, endChange);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, endChange);
    connect(&model, &QAbstractItemModel::modelReset, this, endChange);
    // The selection model exists only once the view has a model, so this connection has to follow
    // setModel.
    connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { ViewRowChanged(current); });
    connect(&model, &TDataSetTableModel::CurrentRowChanged, this, &TDataSetGridBinding::ShowTableRow);
    // Brings the grid to the table's current record at once, since no CurrentRowChanged signal has
    // arrived yet.
    if (model.DataSet())
        ShowTableRow(model.DataSet()->CurrentRow());
}

void TDataSetGridBinding::ViewRowChanged(const QModelIndex &current)
{
    TMySimpleADODataset *table = FModel.DataSet();
    // Ignored: a change the binding made itself, one caused by rows coming or going, a cleared
    // current index, a model without a table, or the row that is already current.
    if (FShowing || FModelChanging || !current.isValid() || !table || current.row() == table->CurrentRow())
        return;
    if (!FModel.MoveToRow(current.row())) {
        // The grid cannot change its current row from inside this notification: go back afterwards.
        QMetaObject::invokeMethod(
            this, [this] { ShowTableRow(FModel.DataSet() ? FModel.DataSet()->CurrentRow() : -1); },
            Qt::QueuedConnection);
    }
}

void TDataSetGridBinding::ShowTableRow(int row)
{
    // Ignores rows outside the model, such as the -1 the queued call passes when no table is left,
    // and the row already shown.
    if (row < 0 || row >= FModel.rowCount() || FView.currentIndex().row() == row)
        return;
    // FShowing makes the currentRowChanged this call causes return at once, instead of moving the
    // table again.
    FShowing = true;
    // The column stays where it was; with no current cell, its -1 becomes column 0.
    const int column = std::max(FView.currentIndex().column(), 0);
    FView.selectionModel()->setCurrentIndex(FModel.index(row, column), QItemSelectionModel::ClearAndSelect);
    FShowing = false;
}

// ---- TDataSetGrid

void TDataSetGrid::CommitEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving on, because closeEditor below moves only for
        // SubmitModelCache.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TDataSetGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter in an open editor goes on to the base class, whose delegate closes the editor with
    // SubmitModelCache, and closeEditor then moves on; only the case with no open editor moves
    // from here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        MoveToNextCell();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDataSetGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // An editor closes with SubmitModelCache when Enter was pressed in it.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        MoveToNextCell();
}

void TDataSetGrid::MoveToNextCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // On the last cell, say row 2 column 3 of a four-column grid, MoveNext gives row 0 column 0,
    // which lies before the current cell, so the grid stays put.
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    // MoveNext wraps round to the first cell after the last one.
    if (next.isValid() &&
        (next.row() > current.row() || (next.row() == current.row() && next.column() > current.column())))
        setCurrentIndex(next);
}

// ---- TLineEditDelegate

TLineEditDelegate::TLineEditDelegate(int maxLength, QObject *parent)
    : QStyledItemDelegate(parent), FMaxLength(maxLength)
{
}

QWidget *TLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line editors get the length limit and the column's alignment; any other editor the base
    // creates is returned as it is.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setMaxLength(FMaxLength);
        line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    }
    return editor;
}

void TLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && line->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

// ---- TComboBoxDelegate

TComboBoxDelegate::TComboBoxDelegate(const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent), FItems(items)
{
}

QWidget *TComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    editor->addItems(FItems);
    editor->setEditable(false);
    return editor;
}

void TComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // A value that is not in the list makes findText return -1, which leaves no item selected.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void TComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const auto *combo = static_cast<QComboBox *>(editor);
    // With no item selected, for example a value not in the list that the user left alone, nothing
    // is written.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

// ---- TSpinBoxDelegate

TSpinBoxDelegate::TSpinBoxDelegate(int minimum, int maximum, QObject *parent)
    : QStyledItemDelegate(parent), FMinimum(minimum), FMaximum(maximum)
{
}

QWidget *TSpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QSpinBox(parent);
    editor->setRange(FMinimum, FMaximum);
    return editor;
}

void TSpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QSpinBox *>(editor)->setValue(ShownValue(index));
}

void TSpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *spin = static_cast<QSpinBox *>(editor);
    // interpretText takes in digits that were typed but not yet applied, so the value typed just
    // before leaving is the one written.
    spin->interpretText();
    // An empty cell may be a hidden zero: leaving 0 there is no change, but
    // the lower limit it offered is written when the user takes it.
    const bool empty = index.data(Qt::EditRole).toString().isEmpty();
    // With limits 5 to 99 an empty cell shows 5, and leaving it at 5 still writes 5 because 5 is
    // not 0. With limits -10 to 10 it shows 0, and leaving 0 writes nothing.
    if (spin->value() != ShownValue(index) || (empty && spin->value() != 0))
        model->setData(index, QString::number(spin->value()), Qt::EditRole);
}

int TSpinBoxDelegate::ShownValue(const QModelIndex &index) const
{
    bool ok = false;
    const int value = index.data(Qt::EditRole).toString().toInt(&ok);
    // Text that is not a whole number, an empty cell included, shows as the lower limit raised to
    // at least 0.
    return ok ? value : std::max(FMinimum, 0);
}
