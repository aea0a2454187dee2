// The trace page offscreen against the simulated door station: the states of
// Start and Stop (acknowledged or not), leaving the page while a trace runs,
// records still queued at the stop, Clear, the room and count columns, the
// filter while the capture goes on, and a capture opened and exported byte
// for byte.

#include "../support/ShippedLanguageFiles.h"

#include "FindControl.h"
#include "InstalledWaiter.h"
#include "LanguageStringsUnit.h"
#include "RS485CommThreadUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "TracePageUnit.h"
#include "TraceTableModelUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <tuple>

namespace
{

// A 0x91 payload: parameter version, status, source, destination, code, data.
QByteArray Transfer(char status, quint8 src, quint8 dest, quint8 code, const QByteArray &data = {})
{
    // Builds the payload bytes in order: a fixed '0' parameter version, the status character, then
    // source, destination and code as raw bytes, then the data. For example, Transfer('0', 0x1A,
    // 0x05, 0x40, "\x12\xAB") gives the seven bytes '0', '0', 0x1A, 0x05, 0x40, 0x12, 0xAB.
    return QByteArray("0") + status + char(src) + char(dest) + char(code) + data;
}

// Starts from the demo station with trace generation switched off. The rows a test waits for then
// come only from the transfers it queues itself, so counts such as two rows or three rows are
// exact.
TSimDeviceState QuietStation()
{
    TSimDeviceState state = TSimDeviceState::DemoStation();
    // Without this, the station's own transfers would mix into the rows, the counts and the
    // numbering that the tests compare.
    state.TraceGenerate = false;
    state.TraceIntervalMs = 20;
    return state;
}

// A linked station that sends only the transfers a test queues, and the
// frame on it.
struct TTraceRig {
    TSimLinkRig Link{QuietStation()};
    TRecordingUserInterface Ui;
    // Stays null until Ready succeeds, so Page, Model, Cell and State may only be used after Ready
    // has returned true.
    std::unique_ptr<TDefDeviceWorkFrame> Frame;

    // Waits for the simulated link first and creates the frame only on a live link. On false the
    // frame is never created, and the test must stop at its QVERIFY.
    bool Ready()
    {
        if (!Link.WaitLinked())
            return false;
        Frame = CreateForm<TDefDeviceWorkFrame>(Ui, Link.LinkState());
        return true;
    }
    TTracePage &Page() const { return Frame->TracePage(); }
    TTraceTableModel &Model() const { return Frame->TracePage().Model(); }
    void Queue(const QList<QByteArray> &transfers)
    {
        // Appends to the station's trace queue inside ModifyState. Several calls add up, and the
        // station hands the transfers out in the order queued.
        Link.Sim().ModifyState([&](TSimDeviceState &state) { state.TraceQueue += transfers; });
    }
    bool WaitRows(int count) const
    {
        // Counts the whole captured trace, not the model's rows. The model may be filtered, while
        // this count still includes rows the filter hides. Gives up after 5000 ms and returns
        // false.
        return QTest::qWaitFor([&] { return Page().Query_Trace().Count() == count; }, 5000);
    }
    // Reads the display text through the model index, so the value is exactly what the table
    // shows, including hex formatting and room names.
    QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }
    // The station refuses every command (also those the link sends again) until told otherwise.
    void RefuseCommands(bool refuse = true)
    {
        TSimFaults faults;
        // A count of 100 is enough to cover the link's repeated sends of one command. Passing a
        // fresh TSimFaults also sets every other fault back to its default.
        faults.RefuseAck.Count = refuse ? 100 : 0;
        Link.Sim().SetFaults(faults);
    }
    // "start, stop, timer": the buttons' and the timer's state.
    QString State() const
    {
        // Gives one character per part. For example, "-PT" while tracing means Start is disabled,
        // Stop is enabled and the trace timer is running. "S--" is the idle state.
        return QStringLiteral("%1%2%3")
            .arg(Find<QPushButton>(Frame.get(), "Btn_StartTrace")->isEnabled() ? 'S' : '-')
            .arg(Find<QPushButton>(Frame.get(), "Btn_StopTrace")->isEnabled() ? 'P' : '-')
            .arg(Find<QTimer>(Frame.get(), "TraceTimer")->isActive() ? 'T' : '-');
    }
};

// Turns each row of the counts grid into "column0:column1/column2". The first test expects
// "05:2/1" for its two transfers between 0x05 and 0x1A.
QStringList CountRows(QTableWidget *counts)
{
    QStringList rows;
    for (int row = 0; row < counts->rowCount(); ++row)
        rows << counts->item(row, 0)->text() + QLatin1Char(':') + counts->item(row, 1)->text() +
                    QLatin1Char('/') + counts->item(row, 2)->text();
    return rows;
}

// Two rows, tab-separated with CR LF endings. The second row has empty data, so it ends in a tab
// before the CR LF. The same bytes go into the capture file and are expected back in the export.
const QByteArray CaptureRows("1\t08:15:00.125\tSuccess\t1A\t05\t40\t12AB\r\n"
                             "2\t08:15:00.250\tTest\t05\t1A\t41\t\r\n");

} // namespace

class TTracePageTest : public QObject
{
    Q_OBJECT

private slots:
    void CaptureRowsRoomsAndCounts();
    void StartNotAcknowledgedStaysIdle();
    void StopFailsThenRepeats();
    void LeavingThePageStopsTheTrace_data();
    void LeavingThePageStopsTheTrace();
    void StopShowsRecordsStillQueued();
    void ClearRenumbers();
    void FilterWhileCapturing();
    void OpenedCaptureExports_data();
    void OpenedCaptureExports();
    void EmptyTraceExportsNothing();
    void Screenshots();

private:
    // A member of the test object, so it lives across every test function in this class.
    TInstalledWaiter FWaiter;
};

void TTracePageTest::CaptureRowsRoomsAndCounts()
{
    // The trace rows are compared column by column, so this test fixes what each column shows for
    // a known pair of transfers.
    TTraceRig rig;
    QVERIFY(rig.Ready());
    // Gives address 0x1A the room "101" with the name Smith. Row 0 (source 1A) and row 1
    // (destination 1A) must then show "101 Smith" in their room columns.
    rig.Frame->Device().NameList().AddObject(
        QString(),
        std::make_unique<TNameListItem>(QStringLiteral("Smith"), 0x1A, QStringLiteral("101"), 0, 0));
    QCOMPARE(rig.State(), QStringLiteral("S--"));
    rig.Page().Btn_StartTraceClick();
    QCOMPARE(rig.State(), QStringLiteral("-PT"));
    // Opening a saved capture is not allowed while a live trace is running.
    QVERIFY(!Find<QPushButton>(rig.Frame.get(), "Btn_OpenTrace")->isEnabled());
    // Status '0' must read "Success" and status '1' must read "Test". The first transfer also
    // carries two data bytes, shown as "12AB".
    rig.Queue({Transfer('0', 0x1A, 0x05, 0x40, "\x12\xAB"), Transfer('1', 0x05, 0x1A, 0x41)});
    QVERIFY(rig.WaitRows(2));

    // Column 1 holds the capture time, which cannot be known in advance. It is taken from the row
    // itself here and checked for its format further down.
    const QStringList first{"1", rig.Cell(0, 1), "Success", "1A", "05", "40", "12AB", "101 Smith", "", ""};
    for (int column = 0; column < TTraceTableModel::ColumnCount; ++column)
        QCOMPARE(rig.Cell(0, column), first[column]);
    QCOMPARE(rig.Cell(1, TTraceTableModel::StatusColumn), QStringLiteral("Test"));
    QCOMPARE(rig.Cell(1, TTraceTableModel::DestRoomsColumn), QStringLiteral("101 Smith"));
    QVERIFY(QTime::fromString(rig.Cell(0, 1), QStringLiteral("hh:mm:ss.zzz")).isValid());
    // The rows come sorted by address, so 05 comes before 1A, whatever the order of the transfers.
    QCOMPARE(CountRows(Find<QTableWidget>(rig.Frame.get(), "Grid_TraceCounts")),
             (QStringList{"05:2/1", "1A:2/1"}));

    // After a change of language the rows shown keep their status text; new rows take the new one.
    const QString success = Texts::APP_Succ;
    // Texts are global, so the original text is saved before it is changed.
    Texts::APP_Succ = QStringLiteral("Erfolg");
    rig.Frame->ApplyLanguage();
    rig.Queue({Transfer('0', 0x05, 0x1A, 0x41)});
    const bool third = rig.WaitRows(3);
    // The text is put back before the QVERIFY. A failed wait would leave the function early and
    // would otherwise leave "Erfolg" in place for the later tests.
    Texts::APP_Succ = success;
    QVERIFY(third);
    // Row 0 was formatted before the switch and keeps "Success". Row 2 arrived after it and shows
    // "Erfolg".
    QCOMPARE(rig.Cell(0, TTraceTableModel::StatusColumn), QStringLiteral("Success"));
    QCOMPARE(rig.Cell(2, TTraceTableModel::StatusColumn), QStringLiteral("Erfolg"));

    rig.Page().Btn_StopTraceClick();
    QCOMPARE(rig.State(), QStringLiteral("S--"));
    // Exactly one 0x92 frame reached the station, and no message box was raised on this path.
    QCOMPARE(rig.Link.Received(0x92).size(), 1);
    QVERIFY(rig.Ui.Entries.isEmpty());
}

void TTracePageTest::StartNotAcknowledgedStaysIdle()
{
    TTraceRig rig;
    QVERIFY(rig.Ready());
    // Refusals are set up after Ready, so the link itself comes up normally and only Start's
    // command is refused.
    rig.RefuseCommands();
    rig.Page().Btn_StartTraceClick();
    QCOMPARE(rig.Ui.Errors(), QStringList{Texts::APP_TraceStartRefused});
    // After a refused Start, the buttons and the timer stay as they were before: Start is enabled
    // and the timer is not running.
    QCOMPARE(rig.State(), QStringLiteral("S--"));
}

void TTracePageTest::StopFailsThenRepeats()
{
    TTraceRig rig;
    QVERIFY(rig.Ready());
    rig.Page().Btn_StartTraceClick();
    // Start went through normally, so only the Stop command meets the refusals.
    rig.RefuseCommands();
    rig.Page().Btn_StopTraceClick();
    QCOMPARE(rig.Ui.Infos(), QStringList{Texts::APP_StopTraceAgain});
    // "-P-": the timer has stopped, but Stop stays enabled so that the user can try again. Start
    // remains disabled.
    QCOMPARE(rig.State(), QStringLiteral("-P-"));
    rig.RefuseCommands(false);
    rig.Page().Btn_StopTraceClick();
    QCOMPARE(rig.State(), QStringLiteral("S--"));
    // The second, successful stop adds no further notice.
    QCOMPARE(rig.Ui.Infos().size(), 1);
}

void TTracePageTest::LeavingThePageStopsTheTrace_data()
{
    QTest::addColumn<bool>("stopRefused");
    QTest::newRow("stop acknowledged") << false;
    QTest::newRow("stop refused") << true;
}

void TTracePageTest::LeavingThePageStopsTheTrace()
{
    QFETCH(bool, stopRefused);
    TTraceRig rig;
    QVERIFY(rig.Ready());
    auto *pager = Find<QTabWidget>(rig.Frame.get(), "WorkPage");
    // The trace page must be the current page, so that the switch below to index 1 counts as
    // leaving it.
    pager->setCurrentWidget(&rig.Page());
    rig.Page().Btn_StartTraceClick();
    if (stopRefused)
        rig.RefuseCommands();
    // Leaving the page sends a stop, shown by the check for a 0x92 frame. If the stop is refused,
    // the tab change is undone and the trace page stays current.
    pager->setCurrentIndex(1);
    QVERIFY(!rig.Link.Received(0x92).isEmpty());
    QCOMPARE(pager->currentIndex(), stopRefused ? pager->indexOf(&rig.Page()) : 1);
    QCOMPARE(rig.State(), QString::fromLatin1(stopRefused ? "-P-" : "S--"));
    // Only the refused stop raises the notice that asks the user to stop again.
    QCOMPARE(rig.Ui.Infos(), stopRefused ? QStringList{Texts::APP_StopTraceAgain} : QStringList());
}

// Transfers the link captured after the timer's last run are shown, not dropped.
void TTracePageTest::StopShowsRecordsStillQueued()
{
    TTraceRig rig;
    QVERIFY(rig.Ready());
    rig.Page().Btn_StartTraceClick();
    // With the timer stopped, no timer run can fetch the queued transfers. They can reach the
    // table only through the stop itself.
    Find<QTimer>(rig.Frame.get(), "TraceTimer")->stop();
    rig.Queue({Transfer('0', 1, 2, 0x40, "ABC1"), Transfer('0', 1, 2, 0x40, "ABC2"),
               Transfer('0', 1, 2, 0x40, "ABC3")});
    QString log;
    // Polls the log until the third transfer's data, in hex, appears. That proves the link has
    // captured all three. The log text is added up over the polls rather than replaced.
    QVERIFY(QTest::qWaitFor(
        [&] {
            log += FetchLog().join(QLatin1Char('\n'));
            return log.contains(QLatin1String("41424333"));
        },
        5000));
    rig.Page().Btn_StopTraceClick();
    // All three transfers are in the table even though the timer never ran after they were queued.
    QCOMPARE(rig.Page().Query_Trace().Count(), 3);
    QCOMPARE(rig.Cell(2, TTraceTableModel::TransDataColumn), QStringLiteral("41424333"));
}

void TTracePageTest::ClearRenumbers()
{
    TTraceRig rig;
    QVERIFY(rig.Ready());
    rig.Page().Btn_StartTraceClick();
    rig.Queue({Transfer('0', 1, 2, 0x40), Transfer('0', 2, 1, 0x41)});
    QVERIFY(rig.WaitRows(2));
    // Clear runs while the trace is still running, so capture must go on afterwards into empty
    // tables.
    rig.Page().Btn_ClearTraceClick();
    QCOMPARE(rig.Model().rowCount(), 0);
    QCOMPARE(Find<QTableWidget>(rig.Frame.get(), "Grid_TraceCounts")->rowCount(), 0);
    rig.Queue({Transfer('0', 3, 4, 0x42)});
    QVERIFY(rig.WaitRows(1));
    // Numbering starts again at 1 after a clear, and the source shows as two hex digits, "03".
    QCOMPARE(rig.Cell(0, TTraceTableModel::NoColumn), QStringLiteral("1"));
    QCOMPARE(rig.Cell(0, TTraceTableModel::SrcAddrColumn), QStringLiteral("03"));
    rig.Page().Btn_StopTraceClick();
}

void TTracePageTest::FilterWhileCapturing()
{
    TTraceRig rig;
    QVERIFY(rig.Ready());
    rig.Page().Btn_StartTraceClick();
    rig.Queue({Transfer('0', 0x1A, 0x05, 0x40), Transfer('0', 0x07, 0x05, 0x40)});
    QVERIFY(rig.WaitRows(2));
    // The filter is case-insensitive here: "1a" matches only the first row, the one with source
    // 1A.
    Find<QLineEdit>(rig.Frame.get(), "Edit_TraceFilter")->setText(QStringLiteral("1a"));
    QCOMPARE(rig.Model().rowCount(), 1);
    rig.Queue({Transfer('0', 0x07, 0x08, 0x40), Transfer('1', 0x05, 0x1A, 0x41)});
    // Rows that arrive while a filter is set are filtered too. The trace counts all four rows, but
    // the model shows two: the first row and the fourth, 05 to 1A.
    QVERIFY(rig.WaitRows(4));
    QCOMPARE(rig.Model().rowCount(), 2);
    // A filtered row keeps its number in the whole trace: the second visible row is number 4.
    QCOMPARE(rig.Cell(1, TTraceTableModel::NoColumn), QStringLiteral("4"));
    // Both words must match in one row. Only the fourth row has 05 together with the status
    // "Test". Rows 1 and 2 contain 05 but have status "Success".
    Find<QLineEdit>(rig.Frame.get(), "Edit_TraceFilter")->setText(QStringLiteral("05 test"));
    QCOMPARE(rig.Model().rowCount(), 1);
    Find<QLineEdit>(rig.Frame.get(), "Edit_TraceFilter")->clear();
    QCOMPARE(rig.Model().rowCount(), 4);
    rig.Page().Btn_StopTraceClick();
}

void TTracePageTest::OpenedCaptureExports_data()
{
    // True means the number column's caption is changed before the export. The expected header
    // then starts with "Nr." instead of "No.".
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("English") << false
                             << QByteArray("No.\tTime\tTransfer Statu\tSource Address\tDestination "
                                           "Address\tCommand Code\tCommand Data\r\n");
    QTest::newRow("translated caption")
        << true
        << QByteArray("Nr.\tTime\tTransfer Statu\tSource Address\tDestination Address\tCommand Code\tCommand "
                      "Data\r\n");
}

void TTracePageTest::OpenedCaptureExports()
{
    QFETCH(bool, translated);
    QFETCH(QByteArray, header);
    QTemporaryDir dir;
    const QString capture = dir.filePath(QStringLiteral("capture.txt"));
    {
        QFile file(capture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "Station:\tZAN64S-Lobby\r\n"
            "No.\tTime\tTransfer Statu\tSource Address\tDestination Address\tCommand Code\tCommand Data\r\n" +
            CaptureRows);
    }
    TRecordingUserInterface ui;
    // A default link state: opening and exporting a capture need no station.
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{});
    TTracePage &page = frame->TracePage();
    // The recording user interface answers file dialogs from Files in order. This first name is
    // used by the open dialog.
    ui.Files << capture;
    page.Btn_OpenTraceClick();
    // The Station line of the file is not a row: it fills the station label and is left out of the
    // row count of 2.
    QCOMPARE(Find<QLabel>(frame.get(), "Label_TraceStation")->text(), QStringLiteral("ZAN64S-Lobby"));
    QCOMPARE(page.Model().rowCount(), 2);

    const QString caption = Texts::Field_Query_TraceNo;
    if (translated) {
        Texts::Field_Query_TraceNo = QStringLiteral("Nr.");
        // The header shown and the header exported both follow the captions in force at export
        // time, not the header line stored in the opened file.
        frame->ApplyLanguage();
    }
    const QString headerShown = page.Model().headerData(0, Qt::Horizontal).toString();
    const QString exported = dir.filePath(QStringLiteral("export.txt"));
    ui.Files << exported;
    page.Btn_ExportTraceClick();
    // The caption is restored before any QCOMPARE, which could return early and leave the changed
    // global behind.
    Texts::Field_Query_TraceNo = caption;
    QCOMPARE(headerShown, QString::fromLatin1(header.left(header.indexOf('\t'))));
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::SaveFile), QStringList{"Export Trace"});
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The export is the current header plus the opened rows, byte for byte. It has no Station
    // line.
    QCOMPARE(file.readAll(), header + CaptureRows);
    QVERIFY(ui.Errors().isEmpty());
}

void TTracePageTest::EmptyTraceExportsNothing()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{});
    // With a default link state, Start changes nothing and shows no box.
    frame->TracePage().Btn_StartTraceClick(); // no device: nothing
    frame->TracePage().Btn_ExportTraceClick();
    frame->TracePage().Btn_PrintTraceClick();
    // With no rows, Export and Print open no file dialog and show no message.
    QVERIFY(ui.Entries.isEmpty());
    QVERIFY(Find<QPushButton>(frame.get(), "Btn_StartTrace")->isEnabled());
}

// With ZAN64_SCREENSHOT_DIR set: pictures of a running trace with rooms
// and counts, and of the same trace filtered, for a look at the layout; in the
// language of ZAN64_SCREENSHOT_LANGUAGE when set.
void TTracePageTest::Screenshots()
{
    // The test is skipped unless a folder is given, so normal runs write no files.
    const QString folder = qEnvironmentVariable("ZAN64_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZAN64_SCREENSHOT_DIR not set");
    QVERIFY2(LoadScreenshotLanguage(), "no file for ZAN64_SCREENSHOT_LANGUAGE");
    TTraceRig rig;
    QVERIFY(rig.Ready());
    // Three rooms at addresses 0x01, 0x02 and 0x1A, so most rows show a room name.
    for (const auto &[address, code, name] :
         {std::tuple{0x01, "101", "Smith"}, {0x02, "102", "Meyer"}, {0x1A, "201", "Rossi"}})
        rig.Frame->Device().NameList().AddObject(
            QString(), std::make_unique<TNameListItem>(QString::fromLatin1(name), address,
                                                       QString::fromLatin1(code), 0, 0));
    rig.Frame->resize(ScreenshotFrameSize);
    rig.Frame->show();
    Find<QTabWidget>(rig.Frame.get(), "WorkPage")->setCurrentWidget(&rig.Page());
    rig.Page().Btn_StartTraceClick();
    QList<QByteArray> transfers;
    // Status is '1' ("Test") when i % 7 == 3, that is for i = 3, 10, 17 and 24. The source is 0x1A
    // when i % 3 == 0 and otherwise 1 or 2 in turn. The data is the hex text of i * 7919; for i =
    // 2 it is "3dde".
    for (int i = 0; i < 30; ++i)
        transfers << Transfer(i % 7 == 3 ? '1' : '0', quint8(i % 3 == 0 ? 0x1A : 1 + i % 2),
                              quint8(0x20 + i % 4), quint8(0x30 + i % 5), QByteArray::number(i * 7919, 16));
    rig.Queue(transfers);
    QVERIFY(rig.WaitRows(30));
    QVERIFY(rig.Frame->grab().save(folder + QStringLiteral("/trace-running.png")));
    // Only rows with 1A and the status "Test" stay: i = 3 and i = 24, the two values meeting both
    // conditions.
    Find<QLineEdit>(rig.Frame.get(), "Edit_TraceFilter")->setText(QStringLiteral("1A test"));
    auto *grid = Find<QTableView>(rig.Frame.get(), "Grid_Trace");
    // Scrolls so that the code name column is in view for the second picture.
    grid->scrollTo(rig.Model().index(0, TTraceTableModel::CodeNameColumn));
    QVERIFY(rig.Frame->grab().save(folder + QStringLiteral("/trace-filtered.png")));
    rig.Page().Btn_StopTraceClick();
}

// Creates the application object and runs each private slot as a test in the order declared.
QTEST_MAIN(TTracePageTest)
#include "TracePageTest.moc"
