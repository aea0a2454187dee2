// The room table's device sequences against the simulated door station, in
// both record layouts: the room step of Upload with 100 rooms, a download read
// back by an upload, a download the station breaks off, an address the layout
// cannot carry, and uploads that fail.

#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "RecordingUserInterface.h"
#include "RoomTableOpsUnit.h"
#include "SimLinkRig.h"
#include "UploadUnit.h"

#include <QTest>

namespace
{

// A room as "address|user code|name|router|gateway", the texts without the
// blanks that pad them (layout B keeps those on reading).
QString RoomText(const TNameListItem &room)
{
    // Only trailing blanks are removed, so a leading blank in a user code still shows.
    const auto unpadded = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    // Stripping the padding lets both layouts compare against the same expected text.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(room.RoomAddr())
        .arg(unpadded(room.UserCode()), unpadded(room.OwnerName()))
        .arg(room.RouterID())
        .arg(room.GatewayID());
}

QStringList RoomTexts(const TNameList &rooms)
{
    QStringList texts;
    for (int i = 0; i < rooms.Count(); ++i)
        texts << RoomText(*rooms.Objects(i));
    return texts;
}

void AddRoom(TNameList &rooms, const QString &name, int roomAddr, const QString &userCode = QString(),
             int router = 0, int gateway = 0)
{
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(name, roomAddr, userCode, router, gateway));
}

// 100 rooms up to the layout's highest address; every tenth has no name.
void MakeRooms(TNameList &rooms, char paramVer)
{
    // The hundredth room takes the layout's highest address, 207 or 999, so the top of the range
    // goes through the round trip.
    const int highest = MaxRoomAddress(NameListLayoutOf(paramVer));
    // Room 7 gets characters from code page 1252 in layout A, which encodes through that page. In
    // layout B, which stores UTF-16, it gets characters outside Latin-1.
    const QString special =
        paramVer == '0' ? QString::fromUtf8("Müller, Jörg") : QString::fromUtf8("Łukasz Żółć");
    for (int i = 1; i <= 100; ++i) {
        const QString name = i % 10 == 0 ? QString()
                             : i == 7    ? special
                                         : QStringLiteral("Resident %1").arg(i);
        // Every tenth room gets a null name, ten in all. User codes run from 1001 to 1100, i % 9
        // keeps routers within 0 to 8, and (i * 13) % 256 keeps gateways within 0 to 255, so every
        // room passes the range checks.
        AddRoom(rooms, name, i == 100 ? highest : i, QString::number(1000 + i), i % 9, (i * 13) % 256);
    }
}

} // namespace

class TRoomTableOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void UploadFillsNameList_data();
    void UploadFillsNameList();
    void DownloadReadBackByUpload_data();
    void DownloadReadBackByUpload();
    void EmptyTableSendsClearAlone();
    void DownloadBrokenOffByStation();
    void AddressOutOfRangeSendsNothing_data();
    void AddressOutOfRangeSendsNothing();
    void UploadFailures_data();
    void UploadFailures();
};

void TRoomTableOpsTest::initTestCase()
{
    qputenv("ZAN64_CODEPAGE", "1252");
}

void TRoomTableOpsTest::cleanupTestCase()
{
    qunsetenv("ZAN64_CODEPAGE");
}

void TRoomTableOpsTest::UploadFillsNameList_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<int>("recordSize");
    QTest::newRow("layout A") << '0' << 32;
    QTest::newRow("layout B") << '1' << 74;
}

// Upload ends with the room step: 100 records read by index with the
// device's parameter version, stored in the record, shown, and the progress
// bar full at its end.
void TRoomTableOpsTest::UploadFillsNameList()
{
    QFETCH(char, paramVer);
    QFETCH(int, recordSize);
    TSimDeviceState state = TSimDeviceState::DemoStation(paramVer);
    state.FillRooms(100);
    // The simulated station's hundredth stored record has the layout's full size.
    QCOMPARE(state.NameRecords.value(100).size(), recordSize);
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());

    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    // This room must be replaced by the upload, not kept beside the uploaded ones.
    AddRoom(device.NameList(), QStringLiteral("replaced"), 1);
    int shownRooms = -1;
    TUploadView view;
    // Records the list size at the moment the room table is shown, proving the list is filled
    // before display.
    view.ShowRoomTable = [&] { shownRooms = device.NameList().Count(); };
    QVERIFY(RunUserAction(ui, [&] { UploadAll(TDeviceOps(ui, rig.LinkState()), device, view); }));

    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_UploadSucc});
    QCOMPARE(shownRooms, 100);
    QCOMPARE(ui.ProgressMax, 7 + 100 + 2);
    QCOMPARE(ui.ProgressSteps.size(), 1 + ui.ProgressMax);
    const QStringList rooms = RoomTexts(device.NameList());
    QCOMPARE(rooms.size(), 100);
    QCOMPARE(rooms.first(), QStringLiteral("1|101|Smith 1|0|0"));
    QCOMPARE(rooms[20], QStringLiteral("21|201|Smith 21|2|140"));
    QCOMPARE(rooms.last(), QStringLiteral("100|520|Roberts 100|0|181"));
    // As read, layout B's user code is "101" padded to 8 characters.
    if (paramVer != '0') // layout B keeps the padding blanks
        QCOMPARE(device.NameList().Objects(0)->UserCode(), QStringLiteral("101     "));

    QCOMPARE(rig.Received(0x34).last(), QByteArray("03"));
    const QList<QByteArray> reads = rig.Received(0x36);
    // The 11 reads before the rooms come first, so reads[11] is the first room read and the last
    // read is the hundredth.
    QCOMPARE(reads.size(), 4 + 5 + 2 + 100); // tones, languages, tags, then the rooms
    QCOMPARE(reads[11], QByteArray(1, paramVer) + "3\x30\x31");
    QCOMPARE(reads.last(), QByteArray(1, paramVer) + "3\x31\x30");
}

void TRoomTableOpsTest::DownloadReadBackByUpload_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::newRow("layout A") << '0';
    QTest::newRow("layout B") << '1';
}

// The named rooms are written with indices 1, 2, 3 ... without gaps, after one
// 0x35; reading them back gives the same rooms.
void TRoomTableOpsTest::DownloadReadBackByUpload()
{
    QFETCH(char, paramVer);
    TSimLinkRig rig(TSimDeviceState::DemoStation(paramVer));
    QVERIFY(rig.WaitLinked());
    TNameList rooms;
    MakeRooms(rooms, paramVer);
    QCOMPARE(CountNamelessRooms(rooms), 10);

    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    QVERIFY(RunUserAction(ui, [&] { DownloadRoomTable(ops, rooms); }));

    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_DownloadSucc});
    // Only the 90 named rooms count toward progress, plus three further steps.
    QCOMPARE(ui.ProgressMax, 90 + 3);
    QCOMPARE(ui.ProgressSteps, QList<int>{0} + QList<int>(93, -1));
    QVERIFY(!ui.ProgressVisible);
    QCOMPARE(ui.BusyDepth, 0);
    // A single 0x35 frame with payload "0" goes out before the writes.
    QCOMPARE(rig.Received(0x35), QList<QByteArray>{QByteArray("0")});
    const QList<QByteArray> writes = rig.Received(0x33);
    QCOMPARE(writes.size(), 90);
    // Write indices run from 1 to 90 by position among the named rooms, so the skipped nameless
    // rooms leave no gaps. Each index is packed into two bytes by IntToPackedStr after the
    // parameter version and '3'.
    for (int i = 0; i < writes.size(); ++i)
        QCOMPARE(writes[i].left(4), QByteArray(1, paramVer) + '3' + IntToPackedStr(i + 1, 2));

    TDevice_ZAN64S device;
    QVERIFY(RunUserAction(ui, [&] { UploadNameList(ops, device); }));
    QStringList named;
    // Field 2 is the name; rooms without one were not written, so they are dropped from the
    // expectation.
    for (const QString &room : RoomTexts(rooms))
        if (room.section(QLatin1Char('|'), 2, 2) != QString())
            named << room;
    QCOMPARE(RoomTexts(device.NameList()), named);
}

void TRoomTableOpsTest::EmptyTableSendsClearAlone()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TNameList rooms;
    AddRoom(rooms, QString(), 5, QStringLiteral("101")); // without a name: not sent
    AddRoom(rooms, QStringLiteral("   "), 0);
    // CountNamelessRooms counts only the null name, yet neither room is written, as the empty 0x33
    // list below shows.
    QCOMPARE(CountNamelessRooms(rooms), 1);

    TRecordingUserInterface ui;
    QVERIFY(RunUserAction(ui, [&] { DownloadRoomTable(TDeviceOps(ui, rig.LinkState()), rooms); }));

    QCOMPARE(ui.Infos(), QStringList{Texts::APP_DownloadSucc});
    // With no rooms written, progress covers only the three steps outside the room writes.
    QCOMPARE(ui.ProgressMax, 3);
    QCOMPARE(rig.Received(0x35).size(), 1);
    QVERIFY(rig.Received(0x33).isEmpty());
    // After the 0x35 frame and no writes, the station holds no name records.
    QVERIFY(rig.Sim().State().NameRecords.isEmpty());
}

// The station stops acknowledging after 20 records: the download ends with its
// failure message, and the records written stay written.
void TRoomTableOpsTest::DownloadBrokenOffByStation()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    int written = 0;
    // The observer sees each received frame. At the twentieth 0x33 it makes the station drop
    // acknowledgements, up to 1000 of them.
    rig.Sim().SetFrameObserver([&rig, &written](const TSimReceivedFrame &frame) {
        if (frame.Code == 0x33 && ++written == 20) {
            TSimFaults faults;
            faults.DropAck.Count = 1000;
            rig.Sim().SetFaults(faults);
        }
    });
    TNameList rooms;
    MakeRooms(rooms, '1');

    TRecordingUserInterface ui;
    QVERIFY(!RunUserAction(ui, [&] { DownloadRoomTable(TDeviceOps(ui, rig.LinkState()), rooms); }));
    // Cleared before the checks, so the lambda holding references to written and rig cannot run
    // after this point.
    rig.Sim().SetFrameObserver(nullptr);

    QCOMPARE(ui.Errors(), QStringList{Texts::APP_DownloadFail});
    QVERIFY(ui.Infos().isEmpty());
    QVERIFY(!ui.ProgressVisible);
    QCOMPARE(ui.BusyDepth, 0);
    const qsizetype stored = rig.Sim().State().NameRecords.size();
    // The twentieth record may or may not end up stored depending on when the faults take hold, so
    // both 19 and 20 are accepted.
    QVERIFY2(stored >= 19 && stored <= 20, qPrintable(QString::number(stored)));
}

void TRoomTableOpsTest::AddressOutOfRangeSendsNothing_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<int>("roomAddr");
    QTest::addColumn<QString>("message");
    // Rows are numbered from 1 by position in the table, so the bad room placed second is row 2.
    QTest::newRow("layout A above 207") << '0' << 208 << "Row 2: room address 208 is out of range (0 to 207)";
    QTest::newRow("layout B above 999")
        << '1' << 1000 << "Row 2: room address 1000 is out of range (0 to 999)";
    QTest::newRow("negative") << '1' << -1 << "Row 2: room address -1 is out of range (0 to 999)";
}

void TRoomTableOpsTest::AddressOutOfRangeSendsNothing()
{
    QFETCH(char, paramVer);
    QFETCH(int, roomAddr);
    QFETCH(QString, message);
    TSimLinkRig rig(TSimDeviceState::DemoStation(paramVer));
    QVERIFY(rig.WaitLinked());
    TNameList rooms;
    AddRoom(rooms, QStringLiteral("A"), 1);
    AddRoom(rooms, QString(), roomAddr); // checked even without a name
    AddRoom(rooms, QStringLiteral("C"), 3);

    TRecordingUserInterface ui;
    // The whole table is checked before any frame is sent. So the failure leaves nothing on the
    // progress bar and nothing at the station.
    QVERIFY(!RunUserAction(ui, [&] { DownloadRoomTable(TDeviceOps(ui, rig.LinkState()), rooms); }));

    QCOMPARE(ui.Errors(), QStringList{message});
    QVERIFY(ui.ProgressSteps.isEmpty());
    QVERIFY(rig.Received(0x35).isEmpty());
    QVERIFY(rig.Received(0x33).isEmpty());
    // The station's three records are still there: no 0x35 cleared them.
    QCOMPARE(rig.Sim().State().NameRecords.size(), 3);
}

void TRoomTableOpsTest::UploadFailures_data()
{
    QTest::addColumn<bool>("replyLost");
    QTest::addColumn<QString>("message");
    QTest::newRow("a record's reply lost") << true << Texts::APP_UploadFail;
    // The expected message is the conversion error text itself, not the general upload failure.
    QTest::newRow("a record that is not decimal") << false << "'0x2' is not a valid integer value";
}

// A failing record ends the step with its message; the record's list stays.
void TRoomTableOpsTest::UploadFailures()
{
    QFETCH(bool, replyLost);
    QFETCH(QString, message);
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    // Overwrites the first six bytes of record 2, the three UTF-16LE address characters, with
    // "0x2". The explicit length 6 keeps the embedded zero bytes that a plain string literal would
    // stop at.
    if (!replyLost)
        state.NameRecords[2] = SimNameRecordB(0, "102", "Jones", 0, 0)
                                   .replace(0, 6,
                                            QByteArray("0\0x\0"
                                                       "2\0",
                                                       6));
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    int reads = 0;
    if (replyLost) {
        // From the first 0x36 read on, the station drops replies, up to 1000 of them.
        rig.Sim().SetFrameObserver([&rig, &reads](const TSimReceivedFrame &frame) {
            if (frame.Code == 0x36 && ++reads == 1) {
                TSimFaults faults;
                faults.DropReply.Count = 1000;
                rig.Sim().SetFaults(faults);
            }
        });
    }

    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    // This list must survive the failure unchanged, so a partly read table never replaces it.
    AddRoom(device.NameList(), QStringLiteral("kept"), 9);
    QVERIFY(!RunUserAction(ui, [&] { UploadNameList(TDeviceOps(ui, rig.LinkState()), device); }));
    rig.Sim().SetFrameObserver(nullptr);

    QCOMPARE(ui.Errors(), QStringList{message});
    QCOMPARE(RoomTexts(device.NameList()), QStringList{"9||kept|0|0"});
}

QTEST_GUILESS_MAIN(TRoomTableOpsTest)
#include "RoomTableOpsTest.moc"
