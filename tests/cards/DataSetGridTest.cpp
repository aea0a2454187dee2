// A QTableView bound to the table: current rows follow each other, leaving a
// row posts it, the text, drop-down and spin editors write through the model,
// and on the grid Enter moves to the next cell.

#include "DataSetGridUnit.h"
#include "MyFieldUnit.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace
{
// The fixture is a three-row card table with its model, a model tester and a grid. Members are
// destroyed in reverse order, so the view goes before the tester, the model and the table. The
// field references depend on the table being declared first.
struct CardGrid {
    TMySimpleADODataset table;
    TStringField &userCode = table.AddField<TStringField>(QStringLiteral("UserCode"), 10);
    TStringField &cardNo = table.AddField<TStringField>(QStringLiteral("CardNo"));
    TMyIntegerField &router = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
    std::unique_ptr<TDataSetTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    TDataSetGrid view;

    CardGrid()
    {
        // CardNo is required, so posting a row without a card number is refused.
        // refusedPostKeepsGridOnRow relies on this.
        cardNo.SetRequired(true);
        table.CreateDataSet();
        for (const char *card : {"00000001", "00000002", "00000003"}) {
            table.Append();
            cardNo.SetAsString(QString::fromLatin1(card));
            userCode.SetAsString(QStringLiteral("00"));
            table.Post();
        }
        // Returning to the first record makes row 0 current, which the grid tests assume when they
        // start.
        table.First();
        model = std::make_unique<TDataSetTableModel>(table);
        // The tester checks every model signal against Qt's model rules and reports a break as a
        // QtTest failure.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        new TDataSetGridBinding(view, *model);
    }

    // The grid shown, with an editor open on this cell.
    QLineEdit *EditCell(const QModelIndex &cell)
    {
        view.show();
        view.setCurrentIndex(cell);
        view.edit(cell);
        // The result is null if the cell's editor is not a QLineEdit, so callers verify it before
        // use.
        return qobject_cast<QLineEdit *>(view.indexWidget(cell));
    }
};
} // namespace

class DataSetGridTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets the environment variable once, before any test runs, so every case sees the same
    // setting.
    void initTestCase() { qputenv("ZAN64_CODEPAGE", "1252"); }

    void currentRowsFollowEachOther();
    void leavingRowPostsIt();
    void refusedPostKeepsGridOnRow();
    void comboBoxEditor();
    void spinBoxEditor();
    void lineEditor();
    void enterMovesToNextCell();
    void enterInEditorMovesOn();
    void commitEditorTakesOpenEditor();
};

// The current row follows in both directions. Moving to cell (2,1) makes record 3 current, since
// RecNo counts from 1. Prior brings the grid to row 1 and keeps column 1. Append moves it to the
// new row 3, and Cancel brings it back to row 1. Deleting the last record leaves record 2, row 1,
// current.
void DataSetGridTest::currentRowsFollowEachOther()
{
    CardGrid grid;
    QCOMPARE(grid.view.currentIndex().row(), 0);
    grid.view.setCurrentIndex(grid.model->index(2, 1));
    QCOMPARE(grid.table.RecNo(), 3);
    grid.table.Prior();
    QCOMPARE(grid.view.currentIndex().row(), 1);
    QCOMPARE(grid.view.currentIndex().column(), 1);
    grid.table.Append();
    QCOMPARE(grid.view.currentIndex().row(), 3);
    grid.table.Cancel();
    QCOMPARE(grid.view.currentIndex().row(), 1);
    QCOMPARE(grid.table.RecordCount(), 3);
    grid.table.Last();
    grid.table.Delete();
    QCOMPARE(grid.view.currentIndex().row(), 1);
    QCOMPARE(grid.table.RecNo(), 2);
}

void DataSetGridTest::leavingRowPostsIt()
{
    CardGrid grid;
    // Writing through the model puts the table in edit on row 0. Moving the grid to row 1 posts
    // that edit, so row 1 still reads "00" and row 0 reads "05".
    QVERIFY(grid.model->setData(grid.model->index(0, 0), QStringLiteral("05")));
    QCOMPARE(grid.table.State(), TDataSetState::dsEdit);
    grid.view.setCurrentIndex(grid.model->index(1, 0));
    QCOMPARE(grid.table.State(), TDataSetState::dsBrowse);
    QCOMPARE(grid.userCode.AsString(), QStringLiteral("00"));
    grid.table.First();
    QCOMPARE(grid.userCode.AsString(), QStringLiteral("05"));
}

// The appended row gets a user code but no card number, so leaving it fails the post once with the
// required-field message. QTRY_COMPARE lets the grid's return to row 3 finish after pending
// events. The row stays in insert with "07" shown.
void DataSetGridTest::refusedPostKeepsGridOnRow()
{
    CardGrid grid;
    QSignalSpy refused(grid.model.get(), &TDataSetTableModel::EditRefused);
    grid.table.Append();
    QVERIFY(grid.model->setData(grid.model->index(3, 0), QStringLiteral("07")));
    grid.view.setCurrentIndex(grid.model->index(0, 0));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.last().at(0).toString(), QStringLiteral("Field 'CardNo' must have a value"));
    QTRY_COMPARE(grid.view.currentIndex().row(), 3);
    QCOMPARE(grid.table.State(), TDataSetState::dsInsert);
    QCOMPARE(grid.model->index(3, 0).data().toString(), QStringLiteral("07"));
}

void DataSetGridTest::comboBoxEditor()
{
    CardGrid grid;
    QStringList codes;
    // The codes "00" to "32" are padded to two digits, which gives 33 items.
    for (int i = 0; i <= 32; ++i)
        codes << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    TComboBoxDelegate delegate(codes);
    const QModelIndex cell = grid.model->index(1, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&grid.view, QStyleOptionViewItem(), cell));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo && !combo->isEditable());
    QCOMPARE(combo->count(), 33);
    delegate.setEditorData(combo, cell);
    QCOMPARE(combo->currentText(), QStringLiteral("00"));
    combo->setCurrentIndex(7);
    delegate.setModelData(combo, grid.model.get(), cell);
    // Writing through the delegate made record 2, the row of the cell, current.
    QCOMPARE(grid.table.RecNo(), 2);
    QCOMPARE(grid.userCode.AsString(), QStringLiteral("07"));
}

void DataSetGridTest::spinBoxEditor()
{
    CardGrid grid;
    grid.router.SetMaxValue(8);
    TSpinBoxDelegate delegate(0, 8);
    const QModelIndex cell = grid.model->index(0, 2);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&grid.view, QStyleOptionViewItem(), cell));
    auto *spin = qobject_cast<QSpinBox *>(editor.get());
    QVERIFY(spin);
    QCOMPARE(spin->maximum(), 8);
    // An empty integer cell loads into the spin box as 0. Writing that 0 back does not start an
    // edit, so the table stays in browse.
    delegate.setEditorData(spin, cell); // an empty cell
    QCOMPARE(spin->value(), 0);
    delegate.setModelData(spin, grid.model.get(), cell); // left at 0
    QCOMPARE(grid.table.State(), TDataSetState::dsBrowse);
    spin->setValue(5);
    delegate.setModelData(spin, grid.model.get(), cell);
    QCOMPARE(grid.router.AsInteger(), 5);
    QCOMPARE(cell.data().toString(), QStringLiteral("5"));
    delegate.setEditorData(spin, cell);
    QCOMPARE(spin->value(), 5);
}

void DataSetGridTest::lineEditor()
{
    CardGrid grid;
    grid.userCode.SetAlignment(Qt::AlignCenter);
    TLineEditDelegate delegate(4);
    const QModelIndex cell = grid.model->index(0, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&grid.view, QStyleOptionViewItem(), cell));
    auto *line = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(line);
    QCOMPARE(line->maxLength(), 4);
    // The field's AlignCenter reaches the editor, and its horizontal part is AlignHCenter.
    QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    delegate.setEditorData(line, cell);
    QCOMPARE(line->text(), QStringLiteral("00"));
    line->setText(QStringLiteral("31"));
    delegate.setModelData(line, grid.model.get(), cell);
    QCOMPARE(grid.userCode.AsString(), QStringLiteral("31"));
    grid.table.Post();
    delegate.setEditorData(line, cell);
    // Writing back the text just loaded does not start an edit.
    delegate.setModelData(line, grid.model.get(), cell); // left as it was
    QCOMPARE(grid.table.State(), TDataSetState::dsBrowse);
}

// Return on (0,1) moves to (0,2). Enter on the last column wraps to (1,0), which makes record 2
// current. On the last cell, (2,2), Return changes nothing and appends no row.
void DataSetGridTest::enterMovesToNextCell()
{
    CardGrid grid;
    grid.view.show();
    grid.view.setCurrentIndex(grid.model->index(0, 1));
    QTest::keyClick(&grid.view, Qt::Key_Return);
    QCOMPARE(grid.view.currentIndex(), grid.model->index(0, 2));
    QTest::keyClick(&grid.view, Qt::Key_Enter);
    QCOMPARE(grid.view.currentIndex(), grid.model->index(1, 0));
    QCOMPARE(grid.table.RecNo(), 2);
    grid.view.setCurrentIndex(grid.model->index(2, 2));
    QTest::keyClick(&grid.view, Qt::Key_Return); // the last cell stays
    QCOMPARE(grid.view.currentIndex(), grid.model->index(2, 2));
    QCOMPARE(grid.table.RecordCount(), 3);
}

void DataSetGridTest::enterInEditorMovesOn()
{
    CardGrid grid;
    const QModelIndex cell = grid.model->index(1, 0);
    QLineEdit *line = grid.EditCell(cell);
    QVERIFY(line);
    line->setText(QStringLiteral("09"));
    // Return inside the editor writes "09", closes the editor and moves to the next column, (1,1).
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();     // the delegate closes its editor by a queued call
    QVERIFY(!grid.view.indexWidget(cell)); // the editor closed
    QCOMPARE(grid.view.currentIndex(), grid.model->index(1, 1));
    QCOMPARE(cell.data().toString(), QStringLiteral("09"));
}

void DataSetGridTest::commitEditorTakesOpenEditor()
{
    CardGrid grid;
    // With no editor open, CommitEditor leaves the table in browse.
    grid.view.CommitEditor(); // no editor: nothing happens
    QCOMPARE(grid.table.State(), TDataSetState::dsBrowse);
    const QModelIndex cell = grid.model->index(2, 0);
    QLineEdit *line = grid.EditCell(cell);
    QVERIFY(line);
    line->setText(QStringLiteral("12"));
    // CommitEditor writes the open editor's text to the table, closes the editor and keeps the
    // cell current.
    grid.view.CommitEditor();
    QVERIFY(!grid.view.indexWidget(cell)); // the editor closed
    QCOMPARE(grid.userCode.AsString(), QStringLiteral("12"));
    QCOMPARE(grid.view.currentIndex(), cell);
}

// This test shows widgets, so it needs the widget application that QTEST_MAIN creates.
QTEST_MAIN(DataSetGridTest)
#include "DataSetGridTest.moc"
