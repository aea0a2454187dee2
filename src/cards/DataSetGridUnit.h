#pragma once
// A QTableView as a data-bound grid: the grid's current row and the table's
// current record follow each other, so that leaving a row posts its pending
// record (a refused post keeps the grid on that row), plus the editors of
// drop-down and spin columns.

#include "DataSetModelUnit.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

class TDataSetGridBinding : public QObject
{
    Q_OBJECT

public:
    // Shows the model in the view; the binding belongs to the view.
    TDataSetGridBinding(QTableView &view, TDataSetTableModel &model);

private:
    void ViewRowChanged(const QModelIndex &current);
    void ShowTableRow(int row);

    QTableView &FView;
    TDataSetTableModel &FModel;
    bool FShowing = false;
    bool FModelChanging = false;
};

// A drop-down list without free text.
class TComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TComboBoxDelegate(const QStringList &items, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList FItems;
};

// A spin box with limits; an empty cell edits as the lower limit or 0, whichever is larger.
class TSpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TSpinBoxDelegate(int minimum, int maximum, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    int FMinimum;
    int FMaximum;
};
