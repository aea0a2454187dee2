// The "Room Table" page offscreen: the grid and its editors, the table and the
// device record in step through uploads, files and downloads against the
// simulated door station in both record layouts, the changed flag, the
// address range of the layout, rows without a name, CSV import and export and
// the two sorts. Controls are found by their component names; boxes are
// answered by the recording user interface.

#include "DataSetGridUnit.h"
#include "DeviceDataUnit.h"
#include "FindControl.h"
#include "LanguageStringsUnit.h"
#include "MySimpleADODatasetUnit.h"
#include "RecordingUserInterface.h"
#include "RoomTablePageUnit.h"
#include "SimLinkRig.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace
{

// No device linked; the parameter version the main window would report.
TDeviceLinkState Unlinked(char paramVer = '0')
{
    // The members are, in order, a link check that always answers false, the parameter version and
    // two left empty; the test data labels '0' layout A and '1' layout B.
    return {[] { return false; }, [paramVer] { return paramVer; }, {}, {}};
}

// One room as the tests give it, in the order the brace lists below use: address, user code, name,
// router, gateway and room number; e.g. {5, "101", "Smith", 0, 12, {}} has no room number.
struct TRoom {
    int Addr;
    QString UserCode, Name;
    int Router, Gateway;
    QString RoomNo;
};

void PutRooms(TNameList &list, const QList<TRoom> &rooms)
{
    // Clears the list first so it holds exactly these rooms; each item goes in under an empty key
    // string, with its room number set after construction.
    list.Clear();
    for (const TRoom &room : rooms) {
        auto item =
            std::make_unique<TNameListItem>(room.Name, room.Addr, room.UserCode, room.Router, room.Gateway);
        item->SetRoomNo(room.RoomNo);
        list.AddObject(QString(), std::move(item));
    }
}

// 100 named rooms whose numbers stay inside both layouts.
QList<TRoom> HundredRooms()
{
    QList<TRoom> rooms;
    // Addresses 1 to 100 lie inside layout A's 0 to 207 and layout B's 0 to 999; router i % 9
    // stays in 0 to 8 and gateway (i * 7) % 256 in 0 to 255, e.g. room 40 gets router 4 and
    // gateway 24.
    for (int i = 1; i <= 100; ++i)
        rooms.append(
            {i, QString::number(100 + i), QStringLiteral("Resident %1").arg(i), i % 9, (i * 7) % 256, {}});
    return rooms;
}

TRoomTablePage &Page(TDefDeviceWorkFrame &frame)
{
    // A short name for the frame's Room Table page, used throughout this file.
    return frame.RoomTablePage();
}

// The record's rooms shown in the table, as the program sets them up.
void ShowRooms(TDefDeviceWorkFrame &frame, const QList<TRoom> &rooms)
{
    // The rooms go into the device record first, and the page then rebuilds its table from it; the
    // frame counts as changed afterwards, as SaveAsOpenRoundTripsEveryField checks.
    PutRooms(frame.Device().NameList(), rooms);
    Page(frame).ShowRoomTable();
}

// Every row of the working table as "address|user code|name|router|gateway|room no"
// in the cells' texts (0 shows empty); user codes without the blanks layout B pads them with.
QStringList TableRows(TDefDeviceWorkFrame &frame)
{
    const TMySimpleADODataset &table = Page(frame).Query_RoomTable();
    QStringList rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList cells;
        for (const char *name : {"RoomAddr", "UserCode", "UserName", "RouterID", "GatewayID", "RoomNo"}) {
            // Each cell is read by field name and turned to text by its field, so the strings
            // match what the grid displays whatever the column order.
            const TField &field = table.FieldByName(QLatin1String(name));
            QString text = field.TextOf(table.RowValue(row, field.Index()));
            // Only trailing blanks are dropped; leading blanks would still show.
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            cells << text;
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList RowTexts(const QList<TRoom> &rooms)
{
    QStringList rows;
    // An address, router or gateway of 0 becomes empty, as in the grid; e.g. {5, "101", "Smith",
    // 0, 12, {}} gives "5|101|Smith||12|".
    const auto hidden = [](int value) { return value == 0 ? QString() : QString::number(value); };
    for (const TRoom &room : rooms)
        rows << QStringList{hidden(room.Addr),   room.UserCode,        room.Name,
                            hidden(room.Router), hidden(room.Gateway), room.RoomNo}
                    .join(QLatin1Char('|'));
    return rows;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short or failed write ends the run, since the import cases depend on the exact bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A frame showing these rooms with nothing changed: the rooms come from a saved file.
std::unique_ptr<TDefDeviceWorkFrame> FrameWithRooms(TRecordingUserInterface &ui, const QTemporaryDir &dir,
                                                    const QList<TRoom> &rooms,
                                                    TDeviceLinkState link = Unlinked())
{
    TDevice_ZAN64S device;
    PutRooms(device.NameList(), rooms);
    const QString path = dir.filePath(QStringLiteral("rooms.ddx"));
    // Saving and reopening the file is what leaves the frame unchanged; showing the rooms directly
    // would mark it changed.
    device.SaveToFile(path);
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, std::move(link));
    // Queued as the open dialog's answer; each dialog takes one queued file.
    ui.Files << path;
    // A failed open ends the run, because every caller needs these rooms in the table.
    if (!RunUserAction(ui, [&] { frame->LoadFromFile(); }))
        qFatal("cannot open %s", qPrintable(path));
    // Drops the entries recorded by the load, so callers see only their own boxes.
    ui.Clear();
    return frame;
}

} // namespace

class TRoomTablePageTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all test functions, so every case sees the same ZAN64_CODEPAGE value
    // whatever the machine's environment holds.
    void initTestCase() { qputenv("ZAN64_CODEPAGE", "1252"); }

    void GridColumnsAndEditors();
    void InsertEditDelete();
    void EditingMarksChanged_data();
    void EditingMarksChanged();
    void AddressInsideLayout_data();
    void AddressInsideLayout();
    void OpenRefusesAddressOutsideLayout();
    void SaveAsOpenRoundTripsEveryField();
    void NewDeviceEmptiesTable();
    void NamelessRowsAskBeforeSave();
    void ImportRefusesBadFile_data();
    void ImportRefusesBadFile();
    void ExportThenImportReplacesTable();
    void SortsAreStable_data();
    void SortsAreStable();
    void LanguageSwitch();

    void UploadFillsGrid_data();
    void UploadFillsGrid();
    void DownloadThenUploadGivesSameTable_data();
    void DownloadThenUploadGivesSameTable();
    void DownloadRefusesAddressOutsideLayout();
    void NamelessRowsAskBeforeDownload_data();
    void NamelessRowsAskBeforeDownload();
    void InterruptedDownloadKeepsTable();
    void PageAfterDemoUpload();

private:
    static QAbstractItemModel *Grid(QWidget *frame)
    {
        // The model behind the room grid; tests set cell data on it as an editor would.
        return Find<QTableView>(frame, "Grid_RoomTable")->model();
    }
};

void TRoomTablePageTest::GridColumnsAndEditors()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    ShowRooms(*frame, {{5, "101", "Smith", 0, 12, {}}});
    auto *grid = Find<QTableView>(frame.get(), "Grid_RoomTable");
    QAbstractItemModel *model = grid->model();
    // The Room Table page sits at tab index 4 of the work pages.
    QCOMPARE(Find<QTabWidget>(frame.get(), "WorkPage")->indexOf(&Page(*frame)), 4);

    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions << model->headerData(column, Qt::Horizontal).toString();
    // Five captions, although each row also carries a room number that the grid does not show.
    QCOMPARE(captions, (QStringList{"Address", "User Code", "Name", "Router", "Gateway"}));
    QVERIFY(!grid->isSortingEnabled());
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("5"));
    QCOMPARE(model->index(0, 3).data().toString(), QString()); // router 0 shows empty
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("12"));
    // Address and user code are centred; the other columns are not checked here.
    for (int column : {0, 1})
        QCOMPARE(Qt::Alignment(model->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);

    // The text editors for address, user code and name limit input to 10, 8 and 20 characters.
    const int lengths[] = {10, 8, 20};
    for (int column = 0; column < 3; ++column) {
        const QModelIndex cell = model->index(0, column);
        std::unique_ptr<QWidget> editor(
            grid->itemDelegateForIndex(cell)->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(line);
        QCOMPARE(line->maxLength(), lengths[column]);
    }
    // Router and gateway get spin boxes from 0 to 8 and from 0 to 255, the same ranges the import
    // checks.
    const int maxima[] = {8, 255};
    for (int column = 3; column < 5; ++column) {
        const QModelIndex cell = model->index(0, column);
        std::unique_ptr<QWidget> editor(
            grid->itemDelegateForIndex(cell)->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
        auto *spin = qobject_cast<QSpinBox *>(editor.get());
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), maxima[column - 3]);
    }

    // Rows come and go through the buttons only.
    grid->setCurrentIndex(model->index(0, 0));
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Down})
        QTest::keyClick(grid, key);
    QCOMPARE(model->rowCount(), 1);

    // Each button is found by its component name and its caption compared in the default language.
    const QStringList buttons{"Btn_DownloadRoomTable", "Btn_RT_Insert", "Btn_RT_Edit",      "Btn_RT_Delete",
                              "Btn_RT_Import",         "Btn_RT_Export", "Btn_SortByRoomNo", "Btn_SortByName"};
    const QStringList texts{"Download Room Table", "Insert",      "Edit", "Delete", "Import", "Export",
                            "Sort By RoomNo",      "Sort By Name"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(Find<QPushButton>(frame.get(), buttons[i].toLatin1().constData())->text(), texts[i]);
}

void TRoomTablePageTest::InsertEditDelete()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    TMySimpleADODataset &table = Page(*frame).Query_RoomTable();
    QAbstractItemModel *model = Grid(frame.get());

    Find<QPushButton>(frame.get(), "Btn_RT_Delete")->click(); // an empty table: nothing happens
    Find<QPushButton>(frame.get(), "Btn_RT_Edit")->click();
    // Delete and Edit on an empty table leave it browsing.
    QCOMPARE(table.State(), TDataSetState::dsBrowse);

    Find<QPushButton>(frame.get(), "Btn_RT_Insert")->click();
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    Find<QPushButton>(frame.get(), "Btn_RT_Insert")->click(); // the pending row is posted, another appended
    QCOMPARE(table.RecordCount(), 1);
    // RecordCount counts posted rows only, while the model also shows the pending row, hence 1
    // against 2.
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->setData(model->index(1, 2), QStringLiteral("Jones")));
    Find<QPushButton>(frame.get(), "Btn_RT_Insert")->click();
    QCOMPARE(table.RecordCount(), 2);
    Find<QPushButton>(frame.get(), "Btn_RT_Delete")->click(); // the pending row goes
    // Jones is posted and the pending third row dropped, which leaves two rows.
    QCOMPARE(model->rowCount(), 2);

    // Last moves to the Jones row, so Edit and Delete act on it; what remains is the empty row
    // posted by the second Insert.
    table.Last();
    Find<QPushButton>(frame.get(), "Btn_RT_Edit")->click();
    QCOMPARE(table.State(), TDataSetState::dsEdit);
    Find<QPushButton>(frame.get(), "Btn_RT_Delete")->click();
    QCOMPARE(TableRows(*frame), QStringList{"|||||"});
    QVERIFY(ui.Entries.isEmpty());
}

void TRoomTablePageTest::EditingMarksChanged_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("marks");
    QTest::newRow("name typed") << "edit" << true;
    QTest::newRow("row inserted and named") << "insert" << true;
    QTest::newRow("row deleted") << "delete" << true;
    QTest::newRow("rows sorted") << "sort" << true;
    QTest::newRow("edit started only") << "editonly" << false;
    QTest::newRow("sorted already") << "sortsorted" << false;
}

void TRoomTablePageTest::EditingMarksChanged()
{
    QFETCH(QString, action);
    QFETCH(bool, marks);
    QTemporaryDir dir;
    TRecordingUserInterface ui;
    // The rooms are out of address order but already in name order, so sorting by address changes
    // the table and sorting by name does not.
    auto frame = FrameWithRooms(ui, dir, {{2, "102", "Jones", 0, 0, {}}, {1, "101", "Smith", 0, 0, {}}});
    QVERIFY(!frame->DataChanged());
    QAbstractItemModel *model = Grid(frame.get());

    if (action == "edit") {
        QVERIFY(model->setData(model->index(1, 2), QStringLiteral("Miller")));
    } else if (action == "insert") {
        Find<QPushButton>(frame.get(), "Btn_RT_Insert")->click();
        QVERIFY(!frame->DataChanged()); // an empty new row is no change yet
        QVERIFY(model->setData(model->index(2, 2), QStringLiteral("Brown")));
    } else if (action == "delete") {
        Find<QPushButton>(frame.get(), "Btn_RT_Delete")->click();
    } else if (action == "sort") {
        Find<QPushButton>(frame.get(), "Btn_SortByRoomNo")->click();
    } else if (action == "editonly") {
        Find<QPushButton>(frame.get(), "Btn_RT_Edit")->click();
        Find<QPushButton>(frame.get(), "Btn_RT_Insert")->click(); // leaves the unchanged row
        Find<QPushButton>(frame.get(), "Btn_RT_Delete")->click(); // drops the new one
    } else {
        // The "sortsorted" case: sorting by name keeps the same order and leaves no change.
        Find<QPushButton>(frame.get(), "Btn_SortByName")->click();
    }
    QCOMPARE(frame->DataChanged(), marks);
    QVERIFY(ui.Errors().isEmpty());
}

void TRoomTablePageTest::AddressInsideLayout_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");
    // Layout A ('0') accepts addresses 0 to 207 and layout B ('1') 0 to 999; an empty cell is
    // accepted in either.
    QTest::newRow("A, highest") << '0' << "207"
                                << "";
    QTest::newRow("A, above") << '0' << "208"
                              << "Field [Address] illegal range of input (0 to 207)";
    QTest::newRow("A, negative") << '0' << "-1"
                                 << "Field [Address] illegal range of input (0 to 207)";
    QTest::newRow("B, highest") << '1' << "999"
                                << "";
    QTest::newRow("B, above") << '1' << "1000"
                              << "Field [Address] illegal range of input (0 to 999)";
    QTest::newRow("empty") << '0' << ""
                           << "";
    // Text that is not a number gets a format message instead of a range message.
    QTest::newRow("not a number") << '1' << "12a"
                                  << "Wrong format digits!";
}

void TRoomTablePageTest::AddressInsideLayout()
{
    QFETCH(char, paramVer);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked(paramVer));
    ShowRooms(*frame, {{5, "101", "Smith", 0, 0, {}}});
    QAbstractItemModel *model = Grid(frame.get());

    // setData reports acceptance; a refused value leaves the cell at 5 and raises exactly one
    // error.
    QCOMPARE(model->setData(model->index(0, 0), address), refusal.isEmpty());
    QCOMPARE(ui.Errors(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(model->index(0, 0).data().toString(), refusal.isEmpty() ? address : QStringLiteral("5"));
}

void TRoomTablePageTest::OpenRefusesAddressOutsideLayout()
{
    QTemporaryDir dir;
    TDevice_ZAN64S device;
    // The file carries address 500, which only layout B allows.
    PutRooms(device.NameList(), {{1, "101", "Smith", 0, 0, {}}, {500, "102", "Jones", 0, 0, {}}});
    const QString path = dir.filePath(QStringLiteral("b.ddx"));
    device.SaveToFile(path);

    TRecordingUserInterface ui;
    auto frame = FrameWithRooms(ui, dir, {{7, "107", "Brown", 0, 0, {}}});
    ui.Files << path;
    // The layout-A frame refuses the whole file: the previous room stays both in the table and in
    // the device record.
    QVERIFY(!RunUserAction(ui, [&] { frame->LoadFromFile(); }));
    QCOMPARE(ui.Errors(), QStringList{"Row 2: room address 500 is out of range (0 to 207)"});
    QCOMPARE(TableRows(*frame), RowTexts({{7, "107", "Brown", 0, 0, {}}}));
    QCOMPARE(frame->Device().NameList().Count(), 1);

    // The device that carries it opens the file.
    auto layoutB = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked('1'));
    ui.Clear();
    ui.Files << path;
    QVERIFY(RunUserAction(ui, [&] { layoutB->LoadFromFile(); }));
    // value(1) is the second row; a missing row would give empty text and fail the compare.
    QCOMPARE(TableRows(*layoutB).value(1), QStringLiteral("500|102|Jones|||"));
}

void TRoomTablePageTest::SaveAsOpenRoundTripsEveryField()
{
    // Rooms at the field limits: the top layout-A address 207, an 8-character user code, a
    // 20-character name, router 8 and gateway 255, a room without an address, room numbers, and
    // names beyond ASCII.
    const QList<TRoom> rooms{{1, "101", QString::fromUtf8("Müller"), 8, 255, "A-1"},
                             {207, "12345678", "Twenty characters!!!", 0, 0, {}},
                             {0, "", "No address", 3, 1, "B 2"},
                             {4, "104", QString::fromUtf8("Łukasz Żółć"), 0, 0, {}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.ddx"));
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    ShowRooms(*frame, rooms);
    // Showing the rooms marks the frame changed; a successful SaveAs clears the mark.
    QVERIFY(frame->DataChanged());
    ui.Files << path;
    QVERIFY(RunUserAction(ui, [&] { frame->SaveAs(); }));
    QVERIFY(!frame->DataChanged());

    auto other = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    ui.Files << path;
    QVERIFY(RunUserAction(ui, [&] { other->LoadFromFile(); }));
    QCOMPARE(TableRows(*other), RowTexts(rooms));
    QVERIFY(!other->DataChanged());
    QVERIFY(ui.Errors().isEmpty());
}

void TRoomTablePageTest::NewDeviceEmptiesTable()
{
    QTemporaryDir dir;
    TRecordingUserInterface ui;
    auto frame = FrameWithRooms(ui, dir, {{1, "101", "Smith", 0, 0, {}}});
    // NewDevice empties the grid without marking a change.
    frame->NewDevice();
    QCOMPARE(Grid(frame.get())->rowCount(), 0);
    QVERIFY(!frame->DataChanged());
}

void TRoomTablePageTest::NamelessRowsAskBeforeSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nameless.ddx"));
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    // One named row, one with an address but no name, and one fully empty; the question counts
    // only the second, so a fully empty row is not reported.
    ShowRooms(*frame, {{1, "101", "Smith", 0, 0, {}}, {2, "102", "", 0, 0, {}}, {0, "", "", 0, 0, {}}});

    ui.Files << path;
    // No answer is queued, so the question is not answered Yes: the save stops, no file appears
    // and the frame stays changed.
    QVERIFY(!RunUserAction(ui, [&] { frame->SaveAs(); }));
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNo),
             QStringList{"1 rows without a name are not sent"});
    QVERIFY(ui.Errors().isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(frame->DataChanged());

    ui.Clear();
    ui.Files << path;
    ui.Answers << TConfirmAnswer::Yes;
    QVERIFY(RunUserAction(ui, [&] { frame->SaveAs(); }));
    QVERIFY(QFile::exists(path));
    // Only the named row reaches the device record.
    QCOMPARE(frame->Device().NameList().Count(), 1);
    QCOMPARE(Grid(frame.get())->rowCount(), 3); // the table keeps its rows
}

void TRoomTablePageTest::ImportRefusesBadFile_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    const QByteArray header = "RoomAddr,UserCode,UserName,RouterID,GatewayID\r\n";
    QTest::newRow("address outside layout A") << header + "1,101,Smith,0,0\r\n208,102,Jones,0,0\r\n"
                                              << "Nothing was imported, 1 rows of the file are not valid:\n"
                                                 "Line 3: RoomAddr 208 is out of range (0 to 207)";
    QTest::newRow("two bad rows") << header + "1,101,Smith,9,0\r\n2,102,Jones,0,0\r\nx,103,Brown,0,0\r\n"
                                  << "Nothing was imported, 2 rows of the file are not valid:\n"
                                     "Line 2: RouterID 9 is out of range (0 to 8)\n"
                                     "Line 4: RoomAddr 'x' is not a decimal number";
    QByteArray many = header;
    QStringList lines;
    for (int i = 1; i <= 25; ++i) {
        many += "1,101,Name,0,300\r\n";
        if (i <= 20)
            lines << QStringLiteral("Line %1: GatewayID 300 is out of range (0 to 255)").arg(i + 1);
    }
    QTest::newRow("25 bad rows, the first 20 listed")
        << many << "Nothing was imported, 25 rows of the file are not valid:\n" + lines.join('\n') + "\n...";
}

void TRoomTablePageTest::ImportRefusesBadFile()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    QTemporaryDir dir;
    TRecordingUserInterface ui;
    auto frame = FrameWithRooms(ui, dir, {{7, "107", "Brown", 0, 0, {}}});
    ui.Files << WriteFile(dir, QStringLiteral("bad.csv"), csv);

    Find<QPushButton>(frame.get(), "Btn_RT_Import")->click();

    QCOMPARE(ui.Errors(), QStringList{message});
    // After the refusal the table and the changed flag must stay as loaded.
    QCOMPARE(TableRows(*frame), RowTexts({{7, "107", "Brown", 0, 0, {}}}));
    QVERIFY(!frame->DataChanged());
}

void TRoomTablePageTest::ExportThenImportReplacesTable()
{
    // A comma and quotes in the names must survive the CSV round trip.
    const QList<TRoom> rooms{{3, "103", "Doe, John", 1, 2, {}}, {1, "101", "\"Quoted\"", 0, 0, {}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rooms.csv"));
    TRecordingUserInterface ui;
    auto frame = FrameWithRooms(ui, dir, rooms);
    ui.Files << path;
    Find<QPushButton>(frame.get(), "Btn_RT_Export")->click();
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::SaveFile), QStringList{"Export"});
    QVERIFY(QFile::exists(path));

    // FrameWithRooms clears the recorded entries, which is why the later checks see only this
    // import's question.
    auto other = FrameWithRooms(ui, dir, {{9, "109", "Old", 0, 0, {}}});
    // Answering No keeps the table; Yes replaces it.
    ui.Files << path;
    // No answer is queued for this first import, so the replacement is not confirmed.
    Find<QPushButton>(other.get(), "Btn_RT_Import")->click();
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNo),
             QStringList{"Replace the 1 rows of the room table with the rows of the file?"});
    QCOMPARE(TableRows(*other), RowTexts({{9, "109", "Old", 0, 0, {}}}));
    QVERIFY(!other->DataChanged());
    // The first import used up the queued file, so the path is queued again.
    ui.Files << path;
    ui.Answers << TConfirmAnswer::Yes;
    Find<QPushButton>(other.get(), "Btn_RT_Import")->click();
    QCOMPARE(TableRows(*other), RowTexts(rooms));
    QVERIFY(other->DataChanged());
    QVERIFY(ui.Errors().isEmpty());
}

void TRoomTablePageTest::SortsAreStable_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("userCodes");
    // Equal keys keep their input order: addresses 1 and 1 give u2 before u4, and 3 and 3 give u1
    // before u3.
    QTest::newRow("by address") << "Btn_SortByRoomNo" << QStringList{"u2", "u4", "u5", "u1", "u3"};
    // Names compare without regard to case, and ties keep input order: "adams" (u2) before "Adams"
    // (u3), then Brown u1 before Brown u4, then Clark.
    QTest::newRow("by name") << "Btn_SortByName" << QStringList{"u2", "u3", "u1", "u4", "u5"};
}

void TRoomTablePageTest::SortsAreStable()
{
    QFETCH(QString, button);
    QFETCH(QStringList, userCodes);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    ShowRooms(*frame, {{3, "u1", "Brown", 0, 0, {}},
                       {1, "u2", "adams", 0, 0, {}},
                       {3, "u3", "Adams", 0, 0, {}},
                       {1, "u4", "Brown", 0, 0, {}},
                       {2, "u5", "Clark", 0, 0, {}}});
    Find<QPushButton>(frame.get(), button.toLatin1().constData())->click();
    QStringList shown;
    for (int row = 0; row < 5; ++row)
        shown << Grid(frame.get())->index(row, 1).data().toString();
    QCOMPARE(shown, userCodes);
    // After a sort the current record is the first row.
    QCOMPARE(Page(*frame).Query_RoomTable().RecNo(), 1);
}

void TRoomTablePageTest::LanguageSwitch()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, Unlinked());
    // The texts are global, so the old ones are saved here and restored before any compare can
    // return early.
    const QString saved[] = {Texts::Btn_Insert, Texts::Field_Query_NameListAddress};
    Texts::Btn_Insert = QStringLiteral("Einfügen");
    Texts::Field_Query_NameListAddress = QStringLiteral("Adresse");
    frame->ApplyLanguage();
    const QString insert = Find<QPushButton>(frame.get(), "Btn_RT_Insert")->text();
    const QString address = Grid(frame.get())->headerData(0, Qt::Horizontal).toString();
    const QString download = Find<QPushButton>(frame.get(), "Btn_DownloadRoomTable")->text();
    Texts::Btn_Insert = saved[0];
    Texts::Field_Query_NameListAddress = saved[1];

    QCOMPARE(insert, QStringLiteral("Einfügen"));
    QCOMPARE(address, QStringLiteral("Adresse"));
    // The download button's text was not replaced, so it stays in English.
    QCOMPARE(download, QStringLiteral("Download Room Table"));
    // Retranslating does not mark the data changed.
    QVERIFY(!frame->DataChanged());
}

void TRoomTablePageTest::UploadFillsGrid_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::newRow("layout A") << '0';
    QTest::newRow("layout B") << '1';
}

void TRoomTablePageTest::UploadFillsGrid()
{
    QFETCH(char, paramVer);
    TSimDeviceState state = TSimDeviceState::DemoStation(paramVer);
    // The demonstration station of this layout, filled with 100 rooms.
    state.FillRooms(100);
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());

    Find<QPushButton>(frame.get(), "Btn_Upload")->click();

    QCOMPARE(ui.Infos(), QStringList{"Upload success!"});
    QVERIFY(ui.Errors().isEmpty());
    // An upload replaces the table with the device's data and marks the frame changed.
    QVERIFY(frame->DataChanged());
    QCOMPARE(Grid(frame.get())->rowCount(), 100);
    QList<TRoom> expected;
    // The expected rows come from parsing the station's own records, indexes 1 to 100, with the
    // parser of this layout, trimmed of blanks.
    for (int index = 1; index <= 100; ++index) {
        TNameListItem room;
        ParseNameListRecord(state.NameRecords.value(index), NameListLayoutOf(paramVer), room);
        expected.append({room.RoomAddr(),
                         room.UserCode().trimmed(),
                         room.OwnerName().trimmed(),
                         room.RouterID(),
                         room.GatewayID(),
                         {}});
    }
    QCOMPARE(TableRows(*frame), RowTexts(expected));
    // After the upload the current record is the first row.
    QCOMPARE(Page(*frame).Query_RoomTable().RecNo(), 1);
}

void TRoomTablePageTest::DownloadThenUploadGivesSameTable_data()
{
    // Both layouts, with the same rows as UploadFillsGrid.
    UploadFillsGrid_data();
}

void TRoomTablePageTest::DownloadThenUploadGivesSameTable()
{
    QFETCH(char, paramVer);
    TSimDeviceState state = TSimDeviceState::DemoStation(paramVer);
    // With the station's records cleared, any record after the download came from it.
    state.NameRecords.clear();
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QList<TRoom> rooms = HundredRooms();
    // A name beyond ASCII: the PC's code page in layout A, any text in layout B.
    rooms[6].Name = QString::fromUtf8(paramVer == '0' ? "Müller, Jörg" : "Łukasz Żółć");
    ShowRooms(*frame, rooms);

    Find<QPushButton>(frame.get(), "Btn_DownloadRoomTable")->click();

    QCOMPARE(ui.Infos(), QStringList{"Download success!"});
    QVERIFY(ui.Errors().isEmpty());
    QCOMPARE(ui.BusyDepth, 0);
    QVERIFY(Find<QProgressBar>(frame.get(), "ProgressBar")->isHidden());
    // One 0x35 frame for the whole download, and the station ends with one record per room.
    QCOMPARE(rig.Received(0x35).size(), 1);
    QCOMPARE(rig.Sim().State().NameRecords.size(), 100);

    // A second frame reads the rooms back, so the compare also covers the name beyond ASCII.
    auto other = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    Find<QPushButton>(other.get(), "Btn_Upload")->click();
    QCOMPARE(TableRows(*other), RowTexts(rooms));
}

void TRoomTablePageTest::DownloadRefusesAddressOutsideLayout()
{
    TSimLinkRig rig(TSimDeviceState::DemoStation('0'));
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    // A table from a layout-B device (or file) kept while a layout-A device is linked.
    ShowRooms(*frame,
              {{1, "101", "Smith", 0, 0, {}}, {300, "102", "", 0, 0, {}}, {2, "103", "Jones", 0, 0, {}}});

    Find<QPushButton>(frame.get(), "Btn_DownloadRoomTable")->click();

    QCOMPARE(ui.Errors(), QStringList{"Row 2: room address 300 is out of range (0 to 207)"});
    QVERIFY(ui.Infos().isEmpty());
    // The range check runs before anything is sent: the station received neither a 0x35 nor a 0x33
    // frame.
    QVERIFY(rig.Received(0x35).isEmpty());
    QVERIFY(rig.Received(0x33).isEmpty());
}

void TRoomTablePageTest::NamelessRowsAskBeforeDownload_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No: nothing is sent") << false;
    QTest::newRow("Yes: the named rows are sent") << true;
}

void TRoomTablePageTest::NamelessRowsAskBeforeDownload()
{
    QFETCH(bool, yes);
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    // Two rows lack a name but hold something (an address, or a gateway), one is fully empty and
    // two are named; the question counts only the first two.
    ShowRooms(*frame, {{1, "101", "Smith", 0, 0, {}},
                       {2, "102", "", 0, 0, {}},
                       {0, "", "", 0, 5, {}},
                       {0, "", "", 0, 0, {}},
                       {4, "104", "Jones", 0, 0, {}}});
    ui.Answers << (yes ? TConfirmAnswer::Yes : TConfirmAnswer::No);

    Find<QPushButton>(frame.get(), "Btn_DownloadRoomTable")->click();

    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNo),
             QStringList{"2 rows without a name are not sent"});
    QVERIFY(ui.Errors().isEmpty());
    QCOMPARE(rig.Received(0x35).size(), yes ? 1 : 0);
    // With Yes, one 0x33 frame per named row is sent and the station keeps only those two records;
    // with No, its demo records stay.
    QCOMPARE(rig.Received(0x33).size(), yes ? 2 : 0);
    QCOMPARE(rig.Sim().State().NameRecords.size(), yes ? 2 : state.NameRecords.size());
    QCOMPARE(ui.Infos(), yes ? QStringList{"Download success!"} : QStringList());
    // The grid keeps all five rows either way.
    QCOMPARE(Grid(frame.get())->rowCount(), 5);
}

void TRoomTablePageTest::InterruptedDownloadKeepsTable()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    ShowRooms(*frame, HundredRooms());
    const QStringList before = TableRows(*frame);
    // After the third room the station acknowledges nothing more.
    std::atomic<int> written = 0;
    rig.Sim().SetFrameObserver([&](const TSimReceivedFrame &received) {
        if (received.Code == 0x33 && ++written == 3) {
            TSimFaults faults;
            // 1000 dropped acknowledgements leave every later write unanswered within this test,
            // so the download has to fail.
            faults.DropAck.Count = 1000;
            rig.Sim().SetFaults(faults);
        }
    });

    Find<QPushButton>(frame.get(), "Btn_DownloadRoomTable")->click();
    rig.Sim().SetFrameObserver(nullptr);

    QCOMPARE(ui.Errors(), QStringList{"Download failed,Please try again!"});
    QVERIFY(ui.Infos().isEmpty());
    QCOMPARE(ui.BusyDepth, 0);
    QVERIFY(Find<QProgressBar>(frame.get(), "ProgressBar")->isHidden());
    QCOMPARE(rig.Received(0x35).size(), 1);
    // At least 3, since writes after the third may be sent again before the failure.
    QVERIFY(rig.Received(0x33).size() >= 3);
    // A failed download leaves the table's rows untouched.
    QCOMPARE(TableRows(*frame), before);
}

// The page as the user sees it after an upload from the demonstration
// station: every caption and cell fits its column. With ZAN64_SCREENSHOT set
// the page is saved there as a picture.
void TRoomTablePageTest::PageAfterDemoUpload()
{
    TSimLinkRig rig(TSimDeviceState::DemoStation());
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    frame->resize(1100, 600);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    Find<QPushButton>(frame.get(), "Btn_Upload")->click();
    QCOMPARE(ui.Infos(), QStringList{"Upload success!"});
    Find<QTabWidget>(frame.get(), "WorkPage")->setCurrentWidget(&Page(*frame));
    QCoreApplication::processEvents();

    auto *grid = Find<QTableView>(frame.get(), "Grid_RoomTable");
    QAbstractItemModel *model = grid->model();
    // The demonstration station holds three rooms.
    QCOMPARE(model->rowCount(), 3);
    const QFontMetrics header(grid->horizontalHeader()->font());
    const QFontMetrics cells(grid->font());
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width = grid->columnWidth(column);
        // Header and cell text need 8 pixels of margin inside the column; the message names the
        // failing column.
        QVERIFY2(header.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + 8 < width,
                 qPrintable(QString::number(column)));
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(cells.horizontalAdvance(model->index(row, column).data().toString()) + 8 < width);
    }
    // Each button caption must fit within its button's width; the message names the button.
    for (QPushButton *button : Page(*frame).findChildren<QPushButton *>())
        QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width(),
                 qPrintable(button->objectName()));

    const QString picture = qEnvironmentVariable("ZAN64_SCREENSHOT");
    // Only when ZAN64_SCREENSHOT is set is the frame saved, to that path.
    if (!picture.isEmpty())
        QVERIFY(frame->grab().save(picture));
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order, each
// data function before its test.
QTEST_MAIN(TRoomTablePageTest)
#include "RoomTablePageTest.moc"
