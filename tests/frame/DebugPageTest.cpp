// The debug page offscreen against the simulated door station: the rows of a
// scan and the addresses on the wire, offline and unanswered addresses, a
// scan ended early by its Cancel button or Esc while other input stays
// discarded, presence checks switched back on, and the exports byte for byte.

#include "../support/ShippedLanguageFiles.h"

#include "BusScanUnit.h"
#include "DebugPageUnit.h"
#include "FindControl.h"
#include "InstalledWaiter.h"
#include "LanguageStringsUnit.h"
#include "MySimpleADODatasetUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The Address and Online cells of every row, as "01:0".
QStringList ResultRows(const TMySimpleADODataset &table)
{
    QStringList rows;
    // Column 0 holds the address text and column 6 the online state, read by index; e.g. a row for
    // address 30 with state 1 gives "30:1", and reordering the result table's fields would change
    // these strings.
    for (int row = 0; row < table.RecordCount(); ++row)
        rows << table.RowValue(row, 0).toString() + QLatin1Char(':') + table.RowValue(row, 6).toString();
    return rows;
}

// The address bytes of the scan commands the station received; a query the
// link asks again counts once.
QByteArray ScannedAddresses(const TSimLinkRig &rig, quint8 code)
{
    QByteArray addresses;
    // Each payload's second byte is the address as a character offset from '0', so '3' gives 3.
    // Only a repeat of the byte just added is skipped, so a retried query adds one byte, but a
    // later return to the same address would add it again.
    for (const QByteArray &payload : rig.Received(code))
        if (addresses.isEmpty() || addresses.back() != char(payload.at(1) - 0x30))
            addresses += char(payload.at(1) - 0x30);
    return addresses;
}

// Sets the scan range through the frame's two spin boxes, as the user would; each value is still
// bound by its box's minimum and maximum.
void SetRange(TDefDeviceWorkFrame &frame, int from, int to)
{
    Find<QSpinBox>(&frame, "Edit_StartAddr")->setValue(from);
    Find<QSpinBox>(&frame, "Edit_EndAddr")->setValue(to);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields the text "(missing)", so the compare fails with a
    // readable value instead of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TDebugPageTest : public QObject
{
    Q_OBJECT

private slots:
    void StartValues();
    void ScanRows_data();
    void ScanRows();
    void NothingWithoutDevice();
    void CancelKeepsRowsRead_data();
    void CancelKeepsRowsRead();
    void Export_data();
    void Export();
    void EmptyResultExportsNothing();
    void Screenshots();

private:
    // Installs the window program's waiter for the whole test object's life, so each exchange
    // started by a click runs events and discards input as in the program; the Cancel and Esc
    // cases depend on this.
    TInstalledWaiter FWaiter;
};

void TDebugPageTest::StartValues()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{});
    // A frame with an empty link state, checked before any scan: range 1 to 8 with 32 as the
    // highest end address, the caption with its trailing blank, no result table opened and the
    // Cancel button hidden.
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_StartAddr")->value(), 1);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_EndAddr")->maximum(), 32);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_EndAddr")->value(), 8);
    QCOMPARE(Find<QPushButton>(frame.get(), "Btn_OnlineCheck")->text(), QStringLiteral("Online Check "));
    QVERIFY(!frame->DebugPage().Query_Debug().Active());
    QVERIFY(Find<QPushButton>(frame.get(), "Btn_CancelProgress")->isHidden());
}

void TDebugPageTest::ScanRows_data()
{
    QTest::addColumn<bool>("diagnose");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("lostReplies");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("wire");
    // The wire column holds one address byte per query; here the query for 32 is expected to carry
    // 0, so the bytes are 30, 31 and 0 while the table still shows 32.
    QTest::newRow("32 travels as 0") << false << 30 << 32 << 0 << QStringList{"30:1", "31:1", "32:0"}
                                     << QByteArray("\x1E\x1F\x00", 3);
    // A start above the end scans nothing: no rows and no query on the wire.
    QTest::newRow("start above end") << false << 8 << 1 << 0 << QStringList() << QByteArray();
    QTest::newRow("diagnose online and offline")
        << true << 4 << 5 << 0 << QStringList{"04:1", "05:0"} << QByteArray("\x04\x05");
    // 100 dropped replies leave address 3 unanswered, and its row is expected with state 2.
    QTest::newRow("no reply is an error")
        << true << 3 << 3 << 100 << QStringList{"03:2"} << QByteArray("\x03");
}

void TDebugPageTest::ScanRows()
{
    QFETCH(bool, diagnose);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, lostReplies);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, wire);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    QList<bool> detectDev;
    TDeviceLinkState linkState = rig.LinkState();
    // Wraps the link's SetDetectDev so each call is logged before being passed on; the scan must
    // switch presence checks off once and back on once, in that order.
    linkState.SetDetectDev = [&detectDev, inner = linkState.SetDetectDev](bool on) {
        detectDev << on;
        inner(on);
    };
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, linkState);
    SetRange(*frame, from, to);
    TSimFaults faults;
    faults.DropReply.Count = lostReplies;
    rig.Sim().SetFaults(faults);
    // Clears what the station received while linking, so ScannedAddresses sees only the scan's own
    // commands.
    rig.Sim().ClearReceivedFrames();

    // The click returns only after the whole scan, so every check below sees its finished state.
    Find<QPushButton>(frame.get(), diagnose ? "Btn_Diagnose" : "Btn_OnlineCheck")->click();
    // No message box of any kind is shown, even for an unanswered address.
    QCOMPARE(ui.Entries.size(), 0);
    QCOMPARE(ResultRows(frame->DebugPage().Query_Debug()), rows);
    // Diagnose is looked for under code 0x97 and Online Check under 0x95.
    QCOMPARE(ScannedAddresses(rig, diagnose ? 0x97 : 0x95), wire);
    QCOMPARE(detectDev, (QList<bool>{false, true}));
    QCOMPARE(ui.BusyDepth, 0);
    auto *grid = Find<QTableView>(frame.get(), "Grid_Debug");
    // Column 4 of the grid shows only after a Diagnose.
    QCOMPARE(grid->isColumnHidden(4), !diagnose);
    QVERIFY(Find<QWidget>(frame.get(), "ProgressBar")->isHidden());
    QVERIFY(Find<QPushButton>(frame.get(), "Btn_CancelProgress")->isHidden());
}

void TDebugPageTest::NothingWithoutDevice()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{});
    // An empty link state means no device: Diagnose returns at once without a message and without
    // opening the result table.
    frame->DebugPage().Btn_DiagnoseClick();
    QVERIFY(ui.Entries.isEmpty());
    QVERIFY(!frame->DebugPage().Query_Debug().Active());
}

void TDebugPageTest::CancelKeepsRowsRead_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
}

// While address 3 is asked, the user types into the range box and cancels:
// the scan ends after address 3 and the typing is gone.
void TDebugPageTest::CancelKeepsRowsRead()
{
    QFETCH(bool, escape);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    // Shown so the mouse click at the Cancel button's centre reaches a visible widget through the
    // window.
    frame->show();
    auto *startBox = Find<QSpinBox>(frame.get(), "Edit_StartAddr");
    auto *cancel = Find<QPushButton>(frame.get(), "Btn_CancelProgress");
    QString tipWhileAsking;
    // The station calls this observer for each frame it receives; for the Online Check query of
    // address 3 it queues the user's actions on the spin box's thread, so they run while the page
    // waits for that reply.
    rig.Sim().SetFrameObserver([&](const TSimReceivedFrame &frame) {
        if (frame.Code != 0x95 || frame.Payload.at(1) != '3')
            return;
        QMetaObject::invokeMethod(
            startBox,
            [&] {
                // Read while the query is pending, to check the tip names the address being asked.
                tipWhileAsking =
                    Find<QWidget>(startBox->window(), "Label_UploadTip")->property("text").toString();
                // This key press is the typing that must be discarded; the check below expects the
                // start box still at 1.
                QTest::keyClick(startBox, Qt::Key_Up);
                QWidget *window = startBox->window();
                if (escape)
                    QTest::keyClick(startBox, Qt::Key_Escape);
                else // through the window, as the user's click comes
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                                      cancel->mapTo(window, cancel->rect().center()));
            },
            Qt::QueuedConnection);
    });

    frame->DebugPage().Btn_OnlineCheckClick();
    // Removed at once, since the observer captures this function's locals by reference.
    rig.Sim().SetFrameObserver({});
    QCOMPARE(tipWhileAsking, Texts::WithNumber(Texts::APP_AskingAddress, 3));
    // The rows read before the cancel stay, and no address after 3 is added.
    QCOMPARE(ResultRows(frame->DebugPage().Query_Debug()), (QStringList{"01:0", "02:0", "03:0"}));
    QCOMPARE(startBox->value(), 1);
    QVERIFY(cancel->isHidden());
    QVERIFY(ui.Entries.isEmpty());
}

void TDebugPageTest::Export_data()
{
    QTest::addColumn<bool>("diagnose");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QByteArray>("bytes");
    // Each file is tab separated with CRLF line ends, a caption line and then one line per
    // address; the Online Check export has four columns: address, two empty fields and the state
    // text.
    QTest::newRow("online check: four columns") << false << false
                                                << QByteArray("User Code\tRoom No.\tName Lable\tOnline\r\n"
                                                              "04\t\t\tOffline\r\n05\t\t\tOnline\r\n");
    // Diagnose adds the two voltage columns, left empty for the address that has no reading.
    QTest::newRow("diagnose: six columns")
        << true << false
        << QByteArray("User Code\tRoom No.\tName Lable\tWorking Voltage\tStandby Voltage\tOnline\r\n"
                      "04\t\t\t\t\tOffline\r\n05\t\t\t17.7\t18.2\tOnline\r\n");
    // Only the address caption and the offline text are replaced, so the other captions and the
    // Online state stay in English.
    QTest::newRow("translated captions and states")
        << false << true
        << QByteArray("Teilnehmer\tRoom No.\tName Lable\tOnline\r\n"
                      "04\t\t\tAus\r\n05\t\t\tOnline\r\n");
}

void TDebugPageTest::Export()
{
    QFETCH(bool, diagnose);
    QFETCH(bool, translated);
    QFETCH(QByteArray, bytes);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    SetRange(*frame, 4, 5);
    TDebugPage &page = frame->DebugPage();
    diagnose ? page.Btn_DiagnoseClick() : page.Btn_OnlineCheckClick();
    const QString address = Texts::Field_Query_DebugAddress;
    const QString offline = Texts::APP_Offline;
    // The texts change after the scan, so ApplyLanguage has to retranslate the captions and state
    // texts of a result that already exists.
    if (translated) {
        Texts::Field_Query_DebugAddress = QStringLiteral("Teilnehmer");
        Texts::APP_Offline = QStringLiteral("Aus");
        frame->ApplyLanguage();
    }
    QTemporaryDir dir;
    // Queued as the answer to the save dialog the export opens.
    ui.Files << dir.filePath(QStringLiteral("result.txt"));
    page.Btn_ExportDebugClick();
    // The old texts are restored before any QCOMPARE, since a failing compare returns at once and
    // would leave the changed texts for later test functions.
    Texts::Field_Query_DebugAddress = address;
    Texts::APP_Offline = offline;
    // The save dialog's title depends on which scan produced the result.
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::SaveFile),
             QStringList{diagnose ? "Export Diagnose Result" : "Export Online Check Result"});
    QCOMPARE(FileBytes(dir.filePath(QStringLiteral("result.txt"))), bytes);
}

void TDebugPageTest::EmptyResultExportsNothing()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    TDebugPage &page = frame->DebugPage();
    page.Btn_ExportDebugClick(); // no result table yet
    page.Btn_PrintDebugClick();
    SetRange(*frame, 8, 1);
    page.Btn_OnlineCheckClick(); // an empty one
    page.Btn_ExportDebugClick();
    page.Btn_PrintDebugClick();
    // ui.Entries records every dialog and message, so an empty list means none of the four clicks
    // asked for a file or reported anything.
    QVERIFY(ui.Entries.isEmpty());
}

// With ZAN64_SCREENSHOT_DIR set: pictures of the page while a scan asks an
// address (progress, tip and Cancel) and after a Diagnose, for a look at the layout; in the
// language of ZAN64_SCREENSHOT_LANGUAGE when set.
void TDebugPageTest::Screenshots()
{
    const QString folder = qEnvironmentVariable("ZAN64_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZAN64_SCREENSHOT_DIR not set");
    // A failed language load fails the test instead of saving pictures in the wrong language.
    QVERIFY2(LoadScreenshotLanguage(), "no file for ZAN64_SCREENSHOT_LANGUAGE");
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    frame->resize(ScreenshotFrameSize);
    frame->show();
    Find<QTabWidget>(frame.get(), "WorkPage")->setCurrentWidget(&frame->DebugPage());
    SetRange(*frame, 1, 12);
    bool grabbed = false;
    // Queued so the grab runs while the Diagnose query for address 6 is pending, with progress,
    // tip and Cancel on screen.
    rig.Sim().SetFrameObserver([&](const TSimReceivedFrame &received) {
        if (received.Code == 0x97 && received.Payload.at(1) == '6')
            QMetaObject::invokeMethod(
                frame.get(),
                [&] { grabbed = frame->grab().save(folder + QStringLiteral("/debug-scanning.png")); },
                Qt::QueuedConnection);
    });
    frame->DebugPage().Btn_DiagnoseClick();
    rig.Sim().SetFrameObserver({});
    // Proves the mid-scan picture was taken and saved.
    QVERIFY(grabbed);
    QVERIFY(frame->grab().save(folder + QStringLiteral("/debug-diagnose.png")));
}

QTEST_MAIN(TDebugPageTest)
#include "DebugPageTest.moc"
