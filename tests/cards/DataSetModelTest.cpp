// The Qt model over the in-memory table: what a grid shows, edits through the
// column checks, check-box and read-only columns, and quiet bulk changes.

#include "DataSetModelUnit.h"
#include "MyFieldUnit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace
{
// A room table like the room table page's, with a check-box column added.
struct RoomTable {
    TMySimpleADODataset table;
    TMyIntegerField &roomAddr = table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
    TStringField &userCode = table.AddField<TStringField>(QStringLiteral("UserCode"), 8);
    TMyStringField &userName = table.AddField<TMyStringField>(QStringLiteral("UserName"), 20);
    TMyIntegerField &routerId = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
    // There are five fields, so a model that shows all of them has five columns. Selected holds
    // the check-box column, at index 4.
    TBooleanField &selected = table.AddField<TBooleanField>(QStringLiteral("Selected"));

    RoomTable()
    {
        // The display label is used in the header and in refusal messages such as "Field [Address]
        // ...". A RouterID above 8 is refused.
        roomAddr.SetDisplayLabel(QStringLiteral("Address"));
        roomAddr.SetAlignment(Qt::AlignHCenter);
        routerId.SetDisplayLabel(QStringLiteral("Router"));
        routerId.SetMaxValue(8);
        table.CreateDataSet();
    }
    // Appends and posts one room with Selected set to false, so each call adds exactly one row.
    void Add(int address, const QString &name, int router)
    {
        table.Append();
        roomAddr.SetAsInteger(address);
        userName.SetAsString(name);
        routerId.SetAsInteger(router);
        selected.SetAsBoolean(false);
        table.Post();
    }
};
} // namespace

class DataSetModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets the environment variable once, before any test runs, so every case sees the same
    // setting.
    void initTestCase() { qputenv("ZAN64_CODEPAGE", "1252"); }

    void followsTableChanges();
    void displayTextsAndCaptions();
    void refusedEditKeepsPendingRecord();
    void editsMoveAndPost();
    void checkBoxAndReadOnlyColumns();
    void disabledControlsRefreshOnce();
    void ownActionRunner();
};

// Every change of the table reaches the model as consistent row signals.
void DataSetModelTest::followsTableChanges()
{
    RoomTable rooms;
    TDataSetTableModel model(rooms.table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 5);

    for (int i = 1; i <= 5; ++i)
        rooms.Add(i, QStringLiteral("Room %1").arg(i), 0);
    QCOMPARE(model.rowCount(), 5);
    // Insert on record 3 puts an empty row at row 2 and pushes the old "3" down to row 3. Cancel
    // removes that row again, and record 3, "Room 3", is current at row 2.
    rooms.table.SetRecNo(3);
    rooms.table.Insert();
    QCOMPARE(model.rowCount(), 6);
    QVERIFY(model.index(2, 0).data().toString().isEmpty());
    QCOMPARE(model.index(3, 0).data().toString(), QStringLiteral("3"));
    rooms.userName.SetAsString(QStringLiteral("New"));
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("New"));
    rooms.table.Cancel();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Room 3"));

    rooms.table.Edit();
    rooms.userName.SetAsString(QStringLiteral("Changed"));
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Changed"));
    rooms.table.Cancel();
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Room 3"));

    // Deleting row 2 moves "Room 4" up into it. Close drops every row, and CreateDataSet reopens
    // the table, which accepts new rows.
    rooms.table.Delete();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Room 4"));
    rooms.table.Close();
    QCOMPARE(model.rowCount(), 0);
    rooms.table.CreateDataSet();
    rooms.Add(9, QStringLiteral("Nine"), 1);
    QCOMPARE(model.rowCount(), 1);
}

void DataSetModelTest::displayTextsAndCaptions()
{
    RoomTable rooms;
    // A "stored=shown" pair makes the display role show "Mr Smith", while the edit role keeps the
    // stored "Smith".
    rooms.userName.SetDisplayValues({"Smith=Mr Smith"});
    TDataSetTableModel model(rooms.table);
    // Only these fields are shown, in this order: UserName is column 0, RoomAddr column 1 and
    // RouterID column 2.
    model.SetColumns({"UserName", "RoomAddr", "RouterID"});
    rooms.Add(5, QStringLiteral("Smith"), 0);

    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Mr Smith"));
    QCOMPARE(model.index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("Smith"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("5"));
    QCOMPARE(model.index(0, 2).data().toString(), QString()); // 0 shows as an empty cell
    QCOMPARE(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Address"));
    // A field without a display label has its field name as the header.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("UserName"));
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Adresse")));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adresse"));
    // The field name is matched without regard to case, so "routerid" finds column 2.
    QCOMPARE(model.ColumnOfField(QStringLiteral("routerid")), 2);
}

// A value the column refuses reports its message and leaves the pending record for correction.
void DataSetModelTest::refusedEditKeepsPendingRecord()
{
    RoomTable rooms;
    // gtGT makes the address refuse zero. It also refuses the malformed "1x", with a format
    // message.
    rooms.roomAddr.SetGEZero(TZeroType::gtGT);
    rooms.Add(1, QStringLiteral("One"), 0);
    TDataSetTableModel model(rooms.table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy refused(&model, &TDataSetTableModel::EditRefused);

    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("Uno")));
    QCOMPARE(rooms.table.State(), TDataSetState::dsEdit);
    // Each refused value returns false and emits EditRefused with the message, but the pending
    // edit of the name survives.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("0")));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.last().at(0).toString(), QStringLiteral("Field [Address] must large than zero"));
    QVERIFY(!model.setData(model.index(0, 3), QStringLiteral("9")));
    QCOMPARE(refused.last().at(0).toString(), QStringLiteral("Field [Router] illegal range of input"));
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("1x")));
    QCOMPARE(refused.last().at(0).toString(), QStringLiteral("Wrong format digits!"));

    QCOMPARE(rooms.table.State(), TDataSetState::dsEdit);
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Uno"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1"));
    rooms.table.Post();
    QCOMPARE(rooms.userName.AsString(), QStringLiteral("Uno"));
}

// Editing another row first posts the pending one; a post the table refuses keeps the row.
void DataSetModelTest::editsMoveAndPost()
{
    RoomTable rooms;
    rooms.userName.SetRequired(true);
    rooms.Add(1, QStringLiteral("One"), 0);
    rooms.Add(2, QStringLiteral("Two"), 0);
    TDataSetTableModel model(rooms.table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy refused(&model, &TDataSetTableModel::EditRefused);
    QSignalSpy current(&model, &TDataSetTableModel::CurrentRowChanged);

    // Writing row 1 while row 0 is pending posts row 0 first. CurrentRowChanged last reports the
    // 0-based row 1, while RecNo reports 2.
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("First")));
    QVERIFY(model.setData(model.index(1, 2), QStringLiteral("Second")));
    QCOMPARE(rooms.table.RecNo(), 2);
    QVERIFY(current.count() > 0);
    QCOMPARE(current.last().at(0).toInt(), 1);
    rooms.table.First();
    QCOMPARE(rooms.userName.AsString(), QStringLiteral("First"));

    rooms.table.Append();
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.setData(model.index(2, 0), QStringLiteral("3")));
    // The new row lacks the required UserName, so MoveToRow refuses and the table stays in insert.
    // Once the name is filled, the move posts the row.
    QVERIFY(!model.MoveToRow(0));
    QCOMPARE(refused.last().at(0).toString(), QStringLiteral("Field 'UserName' must have a value"));
    QCOMPARE(rooms.table.State(), TDataSetState::dsInsert);
    QVERIFY(model.setData(model.index(2, 2), QStringLiteral("Three")));
    QVERIFY(model.MoveToRow(0));
    QCOMPARE(rooms.table.RecordCount(), 3);
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Three"));
}

void DataSetModelTest::checkBoxAndReadOnlyColumns()
{
    RoomTable rooms;
    rooms.roomAddr.SetEditReadOnly(true);
    rooms.Add(1, QStringLiteral("One"), 0);
    TDataSetTableModel model(rooms.table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetCheckBoxColumn(QStringLiteral("Selected"), true);
    model.SetColumnReadOnly(QStringLiteral("UserName"), true);

    const QModelIndex check = model.index(0, 4);
    QVERIFY(model.flags(check) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(check) & Qt::ItemIsEditable));
    QCOMPARE(check.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!check.data().isValid());
    // A check-box column accepts only CheckStateRole, and the edit role is refused. The display
    // role is empty, so no text is drawn beside the box.
    QVERIFY(!model.setData(check, true, Qt::EditRole));
    QVERIFY(model.setData(check, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(check.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(rooms.selected.AsBoolean());

    // SetColumnReadOnly blocks editing of that column in every row.
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("Other")));
    // A column read-only for existing records can be filled in a new one.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    rooms.table.Append();
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("2")));
}

// A bulk fill with controls disabled sends no row signals, and one reset at the end.
void DataSetModelTest::disabledControlsRefreshOnce()
{
    // Adds and walks 200 rows while controls are disabled. The model keeps its old count of 0
    // until EnableControls, which sends one reset and no row or data signals.
    RoomTable rooms;
    TDataSetTableModel model(rooms.table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    rooms.table.DisableControls();
    for (int i = 1; i <= 200; ++i)
        rooms.Add(i, QStringLiteral("Room"), 0);
    rooms.table.First();
    while (!rooms.table.Eof())
        rooms.table.Next();
    QCOMPARE(model.rowCount(), 0); // the grid keeps what it showed until controls return
    QVERIFY(!model.index(0, 0).isValid());
    rooms.table.EnableControls();

    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 200);
    QCOMPARE(model.index(199, 0).data().toString(), QStringLiteral("200"));

    // Rows removed while disabled are never read from stale positions.
    rooms.table.DisableControls();
    // Every row is deleted while controls are disabled. The model still reports 200 rows, but a
    // cell reads empty instead of being read from a removed position. Enabling controls then
    // resets to 0 rows.
    while (!rooms.table.IsEmpty())
        rooms.table.Delete();
    QCOMPARE(model.rowCount(), 200);
    QCOMPARE(model.index(150, 0).data().toString(), QString());
    rooms.table.EnableControls();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
}

void DataSetModelTest::ownActionRunner()
{
    RoomTable rooms;
    rooms.roomAddr.SetGEZero(TZeroType::gtGT);
    rooms.Add(1, QStringLiteral("One"), 0);
    TDataSetTableModel model(rooms.table);
    QSignalSpy refused(&model, &TDataSetTableModel::EditRefused);
    QStringList shown;
    // The runner takes the model's table action and returns whether it succeeded. Returning false
    // makes setData fail.
    model.SetActionRunner([&](const std::function<void()> &action) {
        try {
            action();
            return true;
        } catch (const EDatabaseError &error) {
            shown << error.Message();
            return false;
        }
    });
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("0")));
    QCOMPARE(shown, QStringList({"Field [Address] must large than zero"}));
    // The runner caught the error, so the model emits no EditRefused of its own.
    QCOMPARE(refused.count(), 0);
}

// No widget is created here, so QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(DataSetModelTest)
#include "DataSetModelTest.moc"
