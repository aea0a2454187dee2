#pragma once
// A QTableView as a data-bound grid: the grid's current row and the table's
// current record follow each other, so that leaving a row posts its pending
// record (a refused post keeps the grid on that row), plus the editors of
// text, drop-down and spin columns and a grid on which Enter moves on.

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

// A grid over a table. Enter (in a cell or in its editor) moves to the next
// cell as Tab does, staying on the last one; the grid itself never adds or
// removes rows from the keyboard.
class TDataSetGrid : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    // Takes the text of an open cell editor into the table, so that an
    // operation that starts meanwhile (a menu command) sees it.
    void CommitEditor();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void MoveToNextCell();
};

// A line editor of at most maxLength characters, aligned as its column. A
// text left as it was is not written back, so opening and leaving an editor
// changes nothing.
class TLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TLineEditDelegate(int maxLength, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    int FMaxLength;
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

// A spin box with limits; an empty cell edits as the lower limit or 0,
// whichever is larger. A value left as it was is not written back (an empty
// cell left at 0 included).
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
    int ShownValue(const QModelIndex &index) const;

    int FMinimum;
    int FMaximum;
};
