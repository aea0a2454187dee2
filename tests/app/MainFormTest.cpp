// The main window against the simulated door station over a pseudo-terminal:
// the status panels follow the link, a wrong model is refused, a new-device
// notice waits for a running device action, the window paints while it waits
// for the station, the language menu re-applies captions (in every shipped
// language, to open dialogs as well) and offers files added later, the COM dialog
// restarts the link, the log viewer empties the traffic log and closing asks
// about unsaved data.

#include "../support/PdfText.h"
#include "../support/RecordingUserInterface.h"
#include "../support/ShippedLanguageFiles.h"

#include "AccessFilePageUnit.h"
#include "CardViewDialogUnit.h"
#include "CommSettingFormUnit.h"
#include "ConfigFileUnit.h"
#include "DemoModeUnit.h"
#include "DeviceCmdParamUnit.h"
#include "DeviceCmdsUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceLinkStateUnit.h"
#include "DoorStationSimUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"
#include "MainFormUnit.h"
#include "My485CommUnit.h"
#include "ProgramFolderUnit.h"
#include "RS485CommThreadUnit.h"
#include "StatusPanelUnit.h"
#include "ViewLogFormUnit.h"
#include "XmlFileUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace
{

// The upper bound of every wait for the link, the panels or a box in these tests: 10 s.
constexpr int LinkWaitMs = 10000;
// The width of the main window's client area as designed.
constexpr int DesignedClientWidth = 926;

// Runs the handler on the modal dialog that the action opens, once it is up;
// a dialog the handler left open is closed so that the test goes on.
void WithModalDialog(const std::function<void(QWidget *)> &handler, const std::function<void()> &action)
{
    // The poll timer fires inside the event loop that the modal dialog runs, so the handler is
    // called while the action is still blocked in that dialog. The timer stops at the first modal
    // widget it sees, so the handler runs once. When no dialog ever opens, the action returns with
    // handled still false and the check fails.
    bool handled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll.stop();
        handled = true;
        handler(dialog);
        // A handler that did not close the dialog would leave the action blocked for good; closing
        // it lets the action return.
        if (dialog->isVisible())
            dialog->close();
    });
    poll.start();
    action();
    // A failed check inside a helper returns only from the helper; QTest still counts the test as
    // failed.
    QVERIFY(handled);
}

// The keyed texts as they are now, put back when the snapshot ends.
class TTextsSnapshot
{
public:
    // Each keyed text's current value is copied, in the order of Texts::KeyedTexts; the destructor
    // writes them back by the same index. The texts a language switch sets therefore do not carry
    // into the next test.
    TTextsSnapshot()
    {
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            FTexts << *text.Text;
    }
    ~TTextsSnapshot()
    {
        for (qsizetype i = 0; i < FTexts.size(); ++i)
            *Texts::KeyedTexts[i].Text = FTexts[i];
    }

private:
    QStringList FTexts;
};

// Counts its paints.
class TPaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int Paints = 0;

protected:
    // The widget draws nothing; each paint event only raises the count.
    void paintEvent(QPaintEvent *) override { ++Paints; }
};

// The device-type reply of a station of the given model.
std::shared_ptr<TDeviceCmd_37_R> TypeReply(const QByteArray &model)
{
    // The command data is "1" followed by the model padded with spaces to 10 characters. Example:
    // "ZAN64S" becomes "1ZAN64S    ", and an empty model becomes "1" and ten spaces. leftJustified
    // does not cut a longer model. DoParse then reads the fields from that data.
    auto reply = std::make_shared<TDeviceCmd_37_R>();
    reply->SetCmdData("1" + model.leftJustified(10, ' '));
    reply->DoParse();
    return reply;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // When the file cannot be opened, the check fails and nothing is written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The port stored in Root/ComPort's PortNum attribute of "Config.xml": -1 when the file cannot be
// loaded, 0 when the attribute is missing or not a number.
int ConfigPortNum()
{
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocument(ConfigFilePath(), &doc, &error))
        return -1;
    return doc.firstChildElement("Root").firstChildElement("ComPort").attribute("PortNum").toInt();
}

// The column titles a grid shows.
QStringList ColumnTitles(const QWidget *grid)
{
    QStringList titles;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(grid))
        for (int column = 0; column < view->model()->columnCount(); ++column)
            titles << view->model()->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// The code in Root/Language's Language attribute, or an empty string when the file cannot be
// loaded.
QString ConfigLanguage()
{
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocument(ConfigFilePath(), &doc, &error))
        return QString();
    return doc.firstChildElement("Root").firstChildElement("Language").attribute("Language");
}

} // namespace

class TMainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deviceAppearsAndPanelsTurnSteady();
    void wrongModelGivesErrorBox();
    void newDeviceOfAnotherModelIsRefused_data();
    void newDeviceOfAnotherModelIsRefused();
    void newDeviceDuringActionWaitsForItsEnd_data();
    void newDeviceDuringActionWaitsForItsEnd();
    void windowPaintsButTakesNoInputWhileWaiting_data();
    void windowPaintsButTakesNoInputWhileWaiting();
    void languageSwitchReappliesCaptions();
    void languageItemsFollowCaptionsAndFiles_data();
    void languageItemsFollowCaptionsAndFiles();
    void languageFileAddedShowsWhenMenuOpens();
    void configLanguageChecksItsItem_data();
    void configLanguageChecksItsItem();
    void everyShippedLanguageInTheRunningWindow_data();
    void everyShippedLanguageInTheRunningWindow();
    void comDialogOkRestartsLink();
    void comDialogCancelKeepsLink();
    void comDialogSelection_data();
    void comDialogSelection();
    void demoModeKeepsStoredPort();
    void viewLogShowsOnlyNewTraffic();
    void viewLogSaysOlderLinesWereDropped_data();
    void viewLogSaysOlderLinesWereDropped();
    void closeWithUnsavedDataAsks_data();
    void closeWithUnsavedDataAsks();
    void changedCardListAsksFirst_data();
    void changedCardListAsksFirst();
    void printReportPreviewsTheRecord();
    void Screenshots();

private:
    // Creates the window (after the station is set up) and lets it start the link.
    void StartMainForm();
    // Copies every shipped language file into the program folder.
    void CopyShippedLanguageFiles();
    // Finds a language menu item by the code in its data, such as "CHS"; null when no item has
    // that code.
    QAction *LanguageItem(const QString &code) const
    {
        for (QAction *item : FForm->findChild<QMenu *>(QStringLiteral("MM_Setting_Language"))->actions())
            if (item->data().toString() == code)
                return item;
        return nullptr;
    }
    // The status panels are found by object name: 0 shows the port, 1 the device.
    TStatusPanel *Panel(int index) const
    {
        return FForm->findChild<TStatusPanel *>(QStringLiteral("StatusPanel%1").arg(index));
    }
    QTimer *Timer(const char *name) const { return FForm->findChild<QTimer *>(QString::fromLatin1(name)); }
    // Steady means the port-open and device-linked icons are shown and neither flashing timer is
    // running.
    bool PanelsSteady() const
    {
        return Panel(0)->Icon() == siPortOpen && Panel(1)->Icon() == siDeviceLinked &&
               !Timer("ComUnlinkTimer")->isActive() && !Timer("DevUnlinkTimer")->isActive();
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TDoorStationSim> FStation;
    std::unique_ptr<TTextsSnapshot> FTexts;
    // FUi is declared before FForm, so the recording interface the window is built with outlives
    // the window.
    TRecordingUserInterface FUi;
    std::unique_ptr<TMainForm> FForm;
};

// Each test gets a fresh temporary folder as the program folder, the texts as they are now, COM1
// and the first language. It also gets a new recording interface and a simulated station on a
// pseudo-terminal in that folder.
void TMainFormTest::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    SetProgramFolder(FFolder->path());
    FTexts = std::make_unique<TTextsSnapshot>();
    ComPortSetting = 1;
    LanguageIndex = 0;
    // A new recording interface drops the boxes, answers and files left by the test before.
    FUi = TRecordingUserInterface();
    FStation = std::make_unique<TDoorStationSim>();
    QString error;
    QVERIFY2(FStation->OpenPty(&error, FFolder->filePath("ttyCOM1")), qPrintable(error));
    // Both COM1 and COM2 lead to the same pseudo-terminal, so a switch to COM2 still reaches the
    // station.
    qputenv("ZAN64_COM1", FStation->PtyPath().toLocal8Bit());
    qputenv("ZAN64_COM2", FStation->PtyPath().toLocal8Bit());
}

// The window goes first, so its link stops before the station it talks to goes away. The program
// folder is unset before the folder is removed.
void TMainFormTest::cleanup()
{
    FForm.reset();
    FStation.reset();
    FTexts.reset();
    SetProgramFolder(QString());
    FFolder.reset();
}

// The station is running before the window exists, so the window's first presence probe can find
// it. FormActivate is called by hand to start the link.
void TMainFormTest::StartMainForm()
{
    FStation->Start();
    FForm = std::make_unique<TMainForm>(FUi);
    FForm->show();
    FForm->FormActivate();
}

void TMainFormTest::deviceAppearsAndPanelsTurnSteady()
{
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    QVERIFY(FForm->DeviceLinked());
    QCOMPARE(FForm->ParamVer(), FStation->State().Identity.ParamVer);
    QCOMPARE(Panel(0)->Text(), Texts::APP_Com);
    QCOMPARE(Panel(1)->Text(), Texts::APP_Device);
    QVERIFY(FForm->DefDeviceWorkFrame()->Label_PDevLink()->isVisibleTo(FForm.get()));
    QVERIFY(!FForm->DefDeviceWorkFrame()->Label_PDevUnLink()->isVisibleTo(FForm.get()));
    // The new device was read: its model shows on the information page.
    auto *model = FForm->findChild<QLabel *>(QStringLiteral("Label_Model"));
    QTRY_COMPARE(model->text(), QStringLiteral("ZAN64S"));
    QVERIFY(FUi.Errors().isEmpty());

    // The station goes silent: the device panel flashes, the port panel stays
    // steady and the device information is cleared.
    TSimFaults faults;
    // A silent station stops answering while the port stays open.
    faults.Silent = true;
    FStation->SetFaults(faults);
    QTRY_VERIFY_WITH_TIMEOUT(Timer("DevUnlinkTimer")->isActive(), LinkWaitMs);
    QVERIFY(!FForm->DeviceLinked());
    QCOMPARE(model->text(), Texts::APP_Unknown);
    QVERIFY(FForm->DefDeviceWorkFrame()->Label_PDevUnLink()->isVisibleTo(FForm.get()));
    QVERIFY(!Timer("ComUnlinkTimer")->isActive());
    QCOMPARE(Panel(0)->Icon(), siPortOpen);
    QTRY_COMPARE(Panel(1)->Icon(), siNone); // flashing: the icon goes and comes back
    QCOMPARE(Panel(1)->Text(), QString());
    QTRY_COMPARE(Panel(1)->Icon(), siDeviceUnlinked);
    QCOMPARE(Panel(1)->Text(), Texts::APP_Device);

    // It answers again: found as a new device, both panels steady.
    FStation->SetFaults(TSimFaults());
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    QTRY_COMPARE(model->text(), QStringLiteral("ZAN64S"));

    // The adapter is pulled out: both panels flash until it is back.
    FStation->Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(Timer("ComUnlinkTimer")->isActive(), LinkWaitMs);
    QVERIFY(Timer("DevUnlinkTimer")->isActive());
    QCOMPARE(model->text(), Texts::APP_Unknown);
    QTRY_COMPARE(Panel(0)->Icon(), siNone);
    QTRY_COMPARE(Panel(0)->Icon(), siPortClosed);
    // Replug reports whether the port could be made again; the link must then find the station
    // with no error box.
    QVERIFY(FStation->Replug());
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    QVERIFY(FUi.Errors().isEmpty());
}

void TMainFormTest::wrongModelGivesErrorBox()
{
    // The station's model is changed before the window starts, so the first identity read already
    // meets it.
    FStation->ModifyState([](TSimDeviceState &state) { state.Identity.Model = "QX100"; });
    StartMainForm();
    QTRY_COMPARE_WITH_TIMEOUT(FUi.Errors(), QStringList{Texts::APP_InvalidDeviceLink}, LinkWaitMs);
    // The box text is the English text of that key, so the English texts are in use at this point.
    QCOMPARE(FUi.Errors().constFirst(), QStringLiteral("Invalid device model,Please connect valid device"));
    QVERIFY(!FForm->DeviceLinked());
    // The window still holds the station's parameter version although the station was refused.
    QCOMPARE(FForm->ParamVer(), FStation->State().Identity.ParamVer);
    // The link may refuse the station before the panels' first refresh.
    QTRY_COMPARE(Panel(0)->Icon(), siPortOpen);
    // The refused station counts as not linked, so the device panel goes on flashing.
    QVERIFY(Timer("DevUnlinkTimer")->isActive());
}

void TMainFormTest::newDeviceOfAnotherModelIsRefused_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("accepted");
    // Only "ZAN64S" and its variant "ZAN64S-2" are accepted; another model of the same family,
    // another maker's model and an empty model are refused.
    QTest::newRow("door station") << QByteArray("ZAN64S") << true;
    QTest::newRow("door station variant") << QByteArray("ZAN64S-2") << true;
    QTest::newRow("same family, other model") << QByteArray("ZAN64M") << false;
    QTest::newRow("other maker") << QByteArray("QX100") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// A model that the window would never count as linked is refused at once,
// so the installer learns why the device does not appear.
void TMainFormTest::newDeviceOfAnotherModelIsRefused()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, accepted);
    // The window is made but not started, so there is no link and the notice is handed to
    // NewDeviceLinked directly.
    FForm = std::make_unique<TMainForm>(FUi);
    const auto reply = TypeReply(model);
    // The row's expectation must agree with IsValidDeviceModel on the parsed model.
    QCOMPARE(IsValidDeviceModel(reply->Modal()), accepted);
    QCOMPARE(FForm->ParamVer(), '0'); // no link
    FForm->NewDeviceLinked(reply);
    // Without a link the accepted device's identity read fails with its own box.
    QCOMPARE(FUi.Errors().contains(Texts::APP_InvalidDeviceLink), !accepted);
}

void TMainFormTest::newDeviceDuringActionWaitsForItsEnd_data()
{
    // In the first row, a lone foreign model gives its box and no identity read. In the second,
    // only the latest notice counts: a door station, so one read and no box. In the third, the
    // failed Upload's box comes first, then the latest, foreign model's box, with no read.
    QTest::addColumn<QByteArrayList>("models"); // of the notices, in arrival order
    QTest::addColumn<bool>("uploadFails");
    QTest::addColumn<QStringList>("errors"); // every box, the action's own first
    QTest::addColumn<int>("identityReads");  // after the action
    QTest::newRow("foreign model") << QByteArrayList{"QX100"} << false
                                   << QStringList{Texts::APP_InvalidDeviceLink} << 0;
    QTest::newRow("two notices, a door station last")
        << QByteArrayList{"QX100", "ZAN64S"} << false << QStringList{} << 1;
    QTest::newRow("upload abandoned, foreign model last")
        << QByteArrayList{"ZAN64S", "QX100"} << true
        << QStringList{Texts::APP_UploadFail, Texts::APP_InvalidDeviceLink} << 0;
}

// A notice that comes while an Upload runs neither opens a box nor starts a
// second device read in its middle: the latest one is handled once the Upload
// has ended, also when it ended in failure.
void TMainFormTest::newDeviceDuringActionWaitsForItsEnd()
{
    QFETCH(QByteArrayList, models);
    QFETCH(bool, uploadFails);
    QFETCH(QStringList, errors);
    QFETCH(int, identityReads);
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    // Counts the frames of code 0x31 the station has received; TDeviceCmd_31_S sends that code in
    // this file.
    const auto readsOfIdentity = [this] {
        const QList<TSimReceivedFrame> frames = FStation->ReceivedFrames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const TSimReceivedFrame &frame) { return frame.Code == 0x31; });
    };

    // The notices arrive once the language list is in; a failing Upload then
    // finds its commands refused.
    bool sent = false;
    // The connection belongs to the hook object, so it ends with this test's scope.
    QObject hook;
    connect(FForm->findChild<QComboBox *>(QStringLiteral("CB_Language"))->model(),
            &QAbstractItemModel::rowsInserted, &hook, [&] {
                // rowsInserted can fire more than once while the list fills; std::exchange lets
                // only the first call send the notices.
                if (std::exchange(sent, true))
                    return;
                // The notices are sent while the Upload is still running, which is the case under
                // test.
                QVERIFY(FForm->DefDeviceWorkFrame()->ActionRunning());
                for (const QByteArray &model : std::as_const(models))
                    FForm->NewDeviceLinked(TypeReply(model));
                if (uploadFails) {
                    TSimFaults faults;
                    // 1000 refusals are enough for every command the Upload still has to send.
                    faults.RefuseAck.Count = 1000;
                    FStation->SetFaults(faults);
                }
            });
    // Btn_UploadClick returns only once the Upload has ended, so the checks after it see its
    // result.
    FForm->DefDeviceWorkFrame()->Btn_UploadClick();
    QVERIFY(sent);
    QCOMPARE(FUi.Errors(), uploadFails ? QStringList{Texts::APP_UploadFail} : QStringList{});
    QCOMPARE(FUi.Infos(), uploadFails ? QStringList{} : QStringList{Texts::APP_UploadSucc});
    // The faults are cleared before the waiting notice is handled, so its identity read can be
    // answered.
    FStation->SetFaults(TSimFaults());
    // The identity reads made so far are the baseline; only the reads that follow the Upload are
    // counted against it.
    const auto readsAfterAction = readsOfIdentity();

    QTRY_COMPARE_WITH_TIMEOUT(FUi.Errors(), errors, LinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(readsOfIdentity(), readsAfterAction + identityReads, LinkWaitMs);
    // Handled once: nothing more follows.
    QTest::qWait(300);
    QCOMPARE(FUi.Errors(), errors);
    QCOMPARE(readsOfIdentity(), readsAfterAction + identityReads);
}

void TMainFormTest::windowPaintsButTakesNoInputWhileWaiting_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("key press") << true;
    QTest::newRow("mouse click") << false;
}

// While an exchange waits for a slow station the window goes on painting, and
// what the user types or clicks meanwhile is dropped, not run afterwards.
void TMainFormTest::windowPaintsButTakesNoInputWhileWaiting()
{
    QFETCH(bool, byKey);
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    // A small child widget in the window's top left corner, repainted on request to show that
    // painting goes on.
    auto *counter = new TPaintCounter(FForm.get());
    counter->setGeometry(0, 0, 16, 16);
    counter->show();
    auto *pages = FForm->findChild<QTabWidget *>(QStringLiteral("WorkPage"));
    // The parameter page is shown so that the button is visible and could take the input.
    pages->setCurrentWidget(pages->findChild<QWidget *>(QStringLiteral("Page_Param")));
    auto *button = FForm->findChild<QPushButton *>(QStringLiteral("Btn_ResetParams"));
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    const auto userInput = [button, byKey] {
        if (byKey)
            QTest::keyClick(button, Qt::Key_Space);
        else
            QTest::mouseClick(button, Qt::LeftButton);
    };

    TSimFaults faults;
    // Each reply comes 1.5 s late, so the exchange below waits at least that long.
    faults.ReplyDelayMs = 1500;
    FStation->SetFaults(faults);
    QTimer refresh;
    refresh.setInterval(50);
    // Asks the counter to repaint every 50 ms; the paints it gets while the exchange waits are
    // counted.
    connect(&refresh, &QTimer::timeout, counter, qOverload<>(&QWidget::update));
    bool inputSent = false;
    QTimer user;
    user.setSingleShot(true);
    connect(&user, &QTimer::timeout, [&] {
        userInput();
        inputSent = true;
    });
    QCoreApplication::processEvents();
    const int paintsBefore = counter->Paints;
    refresh.start();
    // The input is sent 200 ms into the exchange, while the window waits for the reply.
    user.start(200);

    TDeviceCmd_31_S query;
    query.SetWantReturnData(true);
    query.DoPacking();
    TCmdExecuteResult result;
    // ExecuteCommand blocks until the station's reply; the refresh and user timers fire during
    // that wait.
    ExecuteCommand(query, result);
    const int paints = counter->Paints - paintsBefore;
    refresh.stop();

    QVERIFY(result.ExecuteSucc);
    QVERIFY(dynamic_cast<TDeviceCmd_31_R *>(result.ReturnCmd.get()));
    QVERIFY(inputSent);
    // Over a 1.5 s wait with a request every 50 ms, at least 2 paints show the window was painted.
    QVERIFY2(paints >= 2, qPrintable(QString::number(paints)));
    // Any input queued during the wait would be handled here; a count of 0 shows it was dropped,
    // not kept for later.
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 0);
    // The same input after the exchange does click.
    userInput();
    QCOMPARE(clicks, 1);
}

void TMainFormTest::languageSwitchReappliesCaptions()
{
    // A German file with a UTF-8 byte order mark and CRLF line ends, and an English file that
    // holds only the File menu caption.
    WriteFile(FFolder->filePath("Language.DEU"), "\xEF\xBB\xBF"
                                                 "Label_MM_File=&Datei\r\n"
                                                 "Label_MM_Setting=&Einstellungen\r\n"
                                                 "Label_MM_File_New=&Neu\r\n"
                                                 "Language_English=Englisch\r\n"
                                                 "Language_German=Deutsch\r\n"
                                                 "Btn_Upload=Auslesen\r\n");
    WriteFile(FFolder->filePath("Language.ENU"), "Label_MM_File=&File\r\n");
    StartMainForm();
    auto *fileMenu = FForm->findChild<QMenu *>(QStringLiteral("MM_File"));
    auto *german = FForm->findChild<QAction *>(QStringLiteral("MM_Setting_Language_German"));
    QCOMPARE(fileMenu->title(), QStringLiteral("&File"));
    QVERIFY(german->isVisible());

    german->trigger();
    QCOMPARE(fileMenu->title(), QStringLiteral("&Datei"));
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_Setting"))->title(),
             QStringLiteral("&Einstellungen"));
    QCOMPARE(FForm->findChild<QAction *>(QStringLiteral("MM_File_New"))->text(), QStringLiteral("&Neu"));
    // A key the file lacks leaves an empty caption.
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_Help"))->title(), QString());
    QCOMPARE(FForm->findChild<QPushButton *>(QStringLiteral("Btn_Upload"))->text(),
             QStringLiteral("Auslesen"));
    QVERIFY(german->isChecked());
    // The choice is stored in "Config.xml" and becomes the language code in use.
    QCOMPARE(ConfigLanguage(), QStringLiteral("DEU"));
    QCOMPARE(GetLanguageCode(), QStringLiteral("DEU"));
    // The status panels follow at their next refresh (the file has no text for them).
    QTRY_COMPARE(Panel(0)->Text(), QString());

    // The next start takes the language from "Config.xml" and checks its item.
    FForm.reset();
    // With the index back at 0, the second window can only find German through "Config.xml".
    LanguageIndex = 0;
    FForm = std::make_unique<TMainForm>(FUi);
    QVERIFY(FForm->findChild<QAction *>(QStringLiteral("MM_Setting_Language_German"))->isChecked());
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_File"))->title(), QStringLiteral("&Datei"));
}

void TMainFormTest::languageItemsFollowCaptionsAndFiles_data()
{
    QTest::addColumn<QByteArray>("languageFile");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("visible");
    // Captions for Slovak, Czech and Russian in the active language file. Only the SKY and
    // "language.rus" files exist, so an item shows when its caption is not empty and its language
    // has a file, whatever the case of the file name.
    const QByteArray lines =
        "Language_Slovak=Slovensky\r\nLanguage_Czech=Cesky\r\nLanguage_Russian=Russkij\r\n";
    QTest::newRow("caption and file") << lines << "MM_Setting_Language_Slovak" << true;
    QTest::newRow("empty caption") << QByteArray("Language_Slovak=\r\n") << "MM_Setting_Language_Slovak"
                                   << false;
    QTest::newRow("key missing") << QByteArray("Label_MM_File=x\r\n") << "MM_Setting_Language_Slovak"
                                 << false;
    QTest::newRow("no language file") << lines << "MM_Setting_Language_Czech" << false;
    QTest::newRow("file of the other case") << lines << "MM_Setting_Language_Russian" << true;
}

void TMainFormTest::languageItemsFollowCaptionsAndFiles()
{
    QFETCH(QByteArray, languageFile);
    QFETCH(QString, item);
    QFETCH(bool, visible);
    WriteFile(FFolder->filePath("Language.SKY"), languageFile);
    WriteFile(FFolder->filePath("language.rus"), "Language_Russian=Russkij\r\n"); // named in lower case
    FForm = std::make_unique<TMainForm>(FUi);
    // The SKY file becomes the active language, and its captions decide which menu items show.
    FForm->ChangeLanguage("SKY");
    QCOMPARE(FForm->findChild<QAction *>(item)->isVisible(), visible);
}

void TMainFormTest::languageFileAddedShowsWhenMenuOpens()
{
    // English gives the Simplified Chinese item a caption, but no CHS file exists yet, so the item
    // is hidden.
    WriteFile(FFolder->filePath("Language.ENU"), "Language_ChineseSimplified=Chinese (Simplified)\r\n");
    FForm = std::make_unique<TMainForm>(FUi);
    FForm->ChangeLanguage("ENU");
    QVERIFY(!LanguageItem("CHS")->isVisible());
    WriteFile(FFolder->filePath("Language.CHS"),
              "\xEF\xBB\xBFLanguage_ChineseSimplified=\xE4\xB8\xAD\xE6\x96\x87\r\n");
    // A file written after the menu was built is not offered until the menu is about to be shown.
    QVERIFY(!LanguageItem("CHS")->isVisible());
    // Emitting aboutToShow by hand makes the menu look for language files again, as opening it
    // does.
    emit FForm->findChild<QMenu *>(QStringLiteral("MM_Setting_Language"))->aboutToShow();
    QVERIFY(LanguageItem("CHS")->isVisible());
    // The item's caption comes from the active English file, not from the CHS file.
    QCOMPARE(LanguageItem("CHS")->text(), QStringLiteral("Chinese (Simplified)"));
    // A file that goes is no longer offered.
    QVERIFY(QFile::remove(FFolder->filePath("Language.CHS")));
    emit FForm->findChild<QMenu *>(QStringLiteral("MM_Setting_Language"))->aboutToShow();
    QVERIFY(!LanguageItem("CHS")->isVisible());
}

void TMainFormTest::configLanguageChecksItsItem_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("item");
    QTest::newRow("Chinese (Simplified)") << "CHS"
                                          << "MM_Setting_Language_ChineseSimplified";
    QTest::newRow("Chinese (Traditional)") << "CHT"
                                           << "MM_Setting_Language_ChineseTraditional";
    // A code stored in lower case still checks its item, and the code in use is the upper-case
    // form.
    QTest::newRow("code in lower case") << "cht"
                                        << "MM_Setting_Language_ChineseTraditional";
    QTest::newRow("German") << "DEU"
                            << "MM_Setting_Language_German";
}

void TMainFormTest::configLanguageChecksItsItem()
{
    QFETCH(QString, code);
    QFETCH(QString, item);
    // The language file is always named with the upper-case code.
    WriteFile(FFolder->filePath("Language." + code.toUpper()), "\xEF\xBB\xBF"
                                                               "Btn_OK=OK\r\n");
    QString error;
    QVERIFY2(WriteConfigFile(ConfigFilePath(), 1, code, &error), qPrintable(error));
    FForm = std::make_unique<TMainForm>(FUi);
    QVERIFY(FForm->findChild<QAction *>(item)->isChecked());
    QCOMPARE(GetLanguageCode(), code.toUpper());
}

void TMainFormTest::CopyShippedLanguageFiles()
{
    for (const QString &name : ShippedLanguageFiles())
        QVERIFY(QFile::copy(ShippedLanguageFolder() + QLatin1Char('/') + name, FFolder->filePath(name)));
}

void TMainFormTest::everyShippedLanguageInTheRunningWindow_data()
{
    QTest::addColumn<QString>("code");
    // One row for each code in LanguageList; a code without a shipped file is skipped at run time.
    for (const char *code : LanguageList)
        QTest::newRow(code) << QString::fromLatin1(code);
}

// Each language the program ships is chosen from the menu of the running
// window, with a device file open whose lists show other items than their
// first and a card view open: every page, the menus, the grids' column
// titles, the lists' items, the title and the open dialog take the file's
// texts, and still fit the window; the lists keep their items and the data
// stays unchanged. Switching back to English brings the English texts back.
void TMainFormTest::everyShippedLanguageInTheRunningWindow()
{
    QFETCH(QString, code);
    const QString fileName = QStringLiteral("Language.") + code;
    if (!ShippedLanguageFiles().contains(fileName))
        QSKIP("this language has no file yet");
    CopyShippedLanguageFiles();
    TDevice_ZAN64S device;
    device.Init();
    // The lists are set to items other than their first: the monitor unlock list to index 2, the
    // working mode to 3, the date and doorplate modes to 1. A switch that refilled a list at its
    // first item would then show.
    device.SetMonUnLock(2);
    device.SetWorkingMode(3);
    device.SetDateMode(1);
    device.SetDoorplateMode(1);
    const QString deviceFile = FFolder->filePath("site.ddx");
    device.SaveToFile(deviceFile);
    const TShippedLanguageFile language = ReadShippedLanguageFile(fileName);
    const auto text = [&language](const char *key) { return language.Text(QString::fromLatin1(key)); };
    FForm = std::make_unique<TMainForm>(FUi);
    FForm->show();
    QVERIFY(LanguageItem(code)->isVisible());
    LanguageItem(code)->trigger();
    // Before a file is open, the title is the application title and the unnamed-file text.
    QCOMPARE(FForm->windowTitle(), text("ApplicationTitle") + QStringLiteral(" - ") + text("APP_UnNamed"));
    // English again, so that the switch under test happens with a file and a dialog open.
    LanguageItem("ENU")->trigger();

    // The path the open dialog will return is queued on the recording interface.
    FUi.Files << deviceFile;
    FForm->MM_File_OpenClick();
    TDefDeviceWorkFrame &frame = *FForm->DefDeviceWorkFrame();
    // The room table mode, which device files do not carry, is chosen and saved.
    FForm->findChild<QComboBox *>(QStringLiteral("Edit_RoomTableMode"))->setCurrentIndex(1);
    // After the save, the data counts as unchanged; the checks below show that a language switch
    // does not mark it changed.
    FForm->MM_File_SaveClick();
    QVERIFY(!frame.DataChanged());
    // The card view stays open, not modal, so the switch must also reach an open dialog.
    const auto cardView = CreateForm<TCardViewForm>(frame.Ops(), FForm.get());
    cardView->SetCloseOnly();
    cardView->show();

    LanguageItem(code)->trigger();
    QVERIFY(LanguageItem(code)->isChecked());
    const auto caption = [this](const char *name) {
        return FForm->findChild<QAbstractButton *>(QString::fromLatin1(name))->text();
    };
    const auto label = [this](const char *name) {
        return FForm->findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    const auto list = [this](const char *name) {
        return FForm->findChild<QComboBox *>(QString::fromLatin1(name));
    };
    const auto grid = [this](const char *name) {
        return ColumnTitles(FForm->findChild<QWidget *>(QString::fromLatin1(name)));
    };

    QCOMPARE(FForm->windowTitle(), text("ApplicationTitle") + QStringLiteral(" - ") + deviceFile);
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_File"))->title(), text("Label_MM_File"));
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_Setting_Language"))->title(),
             text("Label_MM_Setting_Language"));
    QCOMPARE(FForm->findChild<QAction *>(QStringLiteral("MM_Help_ViewLog"))->text(),
             text("Label_MM_Help_ViewLog"));
    QCOMPARE(LanguageItem("CHT")->text(), text("Language_ChineseTraditional"));

    const auto *pages = FForm->findChild<QTabWidget *>(QStringLiteral("WorkPage"));
    QCOMPARE(pages->tabText(0), text("Label_PageInfo"));
    QCOMPARE(pages->tabText(2), text("Label_PageAdvParam"));
    QCOMPARE(pages->tabText(6), text("Label_PageTrace"));
    // The inner advanced-parameter tab is captioned with the advanced page's text and " 2".
    QCOMPARE(FForm->findChild<QTabWidget *>(QStringLiteral("AdvParamPager"))->tabText(1),
             text("Label_PageAdvParam") + QStringLiteral(" 2"));
    QCOMPARE(FForm->findChild<QTabWidget *>(QStringLiteral("AccessPager"))->tabText(1),
             text("Label_AccessPager_File"));
    QCOMPARE(caption("Btn_Upload"), text("Btn_Upload"));
    QCOMPARE(label("Label_PHardVersion"), text("Label_PHardVersion"));
    QCOMPARE(label("Label_PDevUnLink"), text("Label_PDevUnLink"));
    QCOMPARE(label("Label_FMonUnlock"), text("Label_FMonUnlock"));
    QCOMPARE(caption("Btn_ParameterDownload"), text("Btn_ParameterDownload"));
    // The advanced page's reset button takes the same text as the basic page's reset button.
    QCOMPARE(caption("Btn_ResetAdvParams"), text("Btn_ResetParams"));
    QCOMPARE(label("Label_PRoomTableMode"), text("Label_PRoomTableMode"));
    QCOMPARE(caption("Btn_SettingManangerCard"), text("Btn_SettingManangerCard"));
    QCOMPARE(caption("Chk_ScanFromDevice"), text("Label_Chk_ScanFromDevice"));
    QCOMPARE(caption("Btn_RT_Insert"), text("Btn_Insert"));
    QCOMPARE(caption("Btn_OnlineCheck"), text("Btn_OnlineCheck"));
    QCOMPARE(caption("Btn_StartTrace"), text("Btn_StartTrace"));
    QCOMPARE(label("Label_PTraceFilter"), text("Label_PTraceFilter"));
    QVERIFY(grid("Grid_RoomTable").contains(text("Field_Query_NameListName")));
    QVERIFY(grid("Grid_RoomTable").contains(QStringLiteral("Router"))); // stays English
    QVERIFY(grid("Grid_Access").contains(text("Field_Query_AccessCardNo")));
    QVERIFY(grid("Grid_Debug").contains(text("Field_Query_DebugStandbyVoltage")));
    QVERIFY(grid("Grid_Trace").contains(text("Field_Query_TraceDestAddr")));
    QVERIFY(grid("Grid_TraceCounts").contains(text("Field_TraceCountTransfers")));

    QCOMPARE(list("CB_MonUnlock")->currentIndex(), 2);
    QCOMPARE(list("CB_MonUnlock")->currentText(), text("Label_EnableAndClose"));
    QCOMPARE(list("CB_WorkingMode")->currentIndex(), 3);
    QCOMPARE(list("CB_WorkingMode")->itemText(4), text("Label_WorkingMode_4"));
    QCOMPARE(list("CB_DateMode")->currentText(), text("Label_DateMode_1"));
    QCOMPARE(list("CB_DoorplateMode")->currentText(), text("Label_DoorplateMode_1"));
    QCOMPARE(list("Edit_RoomTableMode")->currentIndex(), 1);
    QCOMPARE(list("Edit_RoomTableMode")->currentText(), text("Label_RoomTableMode2"));
    QVERIFY(!frame.DataChanged());
    // The texts are short enough: every page fits the width the window is
    // designed for, without squeezing a control or scrolling sideways.
    QCoreApplication::processEvents();
    // The minimum width hint of the device frame must not exceed the window's designed client
    // width of 926.
    QVERIFY2(frame.minimumSizeHint().width() <= DesignedClientWidth,
             qPrintable(QString::number(frame.minimumSizeHint().width())));

    QCOMPARE(cardView->windowTitle(), text("Title_CardView"));
    QCOMPARE(cardView->Btn_OK()->text(), text("APP_Close"));
    QVERIFY(ColumnTitles(cardView->findChild<QWidget *>(QStringLiteral("Grid_AccessView")))
                .contains(text("Field_CardNo")));
    const auto logViewer = CreateForm<TViewLogForm>(FForm.get());
    // A log viewer made after the switch has a title, and the title has no accelerator ampersand.
    QVERIFY(!logViewer->windowTitle().isEmpty());
    QVERIFY(!logViewer->windowTitle().contains(QLatin1Char('&')));

    // Switching back to English restores the English texts in the menu, the list items and the
    // open card view.
    LanguageItem("ENU")->trigger();
    const TShippedLanguageFile english = ReadShippedLanguageFile(QStringLiteral("Language.ENU"));
    QCOMPARE(FForm->findChild<QMenu *>(QStringLiteral("MM_File"))->title(), english.Text("Label_MM_File"));
    QCOMPARE(list("CB_MonUnlock")->currentText(), english.Text("Label_EnableAndClose"));
    QCOMPARE(cardView->Btn_OK()->text(), english.Text("APP_Close"));
    QVERIFY(!frame.DataChanged());
}

void TMainFormTest::comDialogOkRestartsLink()
{
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    QCOMPARE(FForm->CommThread()->ComPort(), 1);
    WithModalDialog(
        [](QWidget *dialog) {
            auto *form = qobject_cast<TCommSettingForm *>(dialog);
            QVERIFY(form);
            // The dialog is in English, COM1 is at index 0, and index n lists COM(n+1): index 11
            // is COM12, index 6 is COM7.
            QCOMPARE(form->windowTitle(), QStringLiteral("Com Setting"));
            QCOMPARE(form->Edit_ComPort()->currentIndex(), 0);
            QCOMPARE(form->Edit_ComPort()->itemText(11), QStringLiteral("COM12"));
            QCOMPARE(form->Edit_ComPort()->itemText(6), QStringLiteral("COM7"));
            // Index 1 is COM2; since COM2 leads to the same pseudo-terminal, the restarted link
            // finds the station again.
            form->Edit_ComPort()->setCurrentIndex(1);
            form->Btn_OK()->click();
        },
        [this] { FForm->findChild<QAction *>(QStringLiteral("MM_Setting_Com"))->trigger(); });
    // The port is taken in three places: the setting, "Config.xml" and the new link's thread.
    QCOMPARE(ComPortSetting, 2);
    QCOMPARE(ConfigPortNum(), 2);
    QCOMPARE(FForm->CommThread()->ComPort(), 2);
    // The new link finds the station again, as a new device.
    QTRY_VERIFY_WITH_TIMEOUT(FForm->DeviceLinked(), LinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
}

void TMainFormTest::comDialogCancelKeepsLink()
{
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    const TRS485CommThread *thread = FForm->CommThread();
    // The bytes of "Config.xml" before the dialog, to show that Cancel leaves the file as it was.
    const QByteArray configBefore = [] {
        QFile file(ConfigFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    WithModalDialog(
        [](QWidget *dialog) {
            auto *form = qobject_cast<TCommSettingForm *>(dialog);
            QVERIFY(form);
            form->Edit_ComPort()->setCurrentIndex(6);
            form->Btn_Cancel()->click();
        },
        [this] { FForm->MM_Setting_ComClick(); });
    QCOMPARE(ComPortSetting, 1);
    // The same thread object means the link was not restarted.
    QCOMPARE(FForm->CommThread(), thread);
    QFile file(ConfigFilePath());
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), configBefore);
    QVERIFY(FForm->DeviceLinked());
}

void TMainFormTest::comDialogSelection_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("stored");
    // The columns are the stored port, the index the dialog should show, the index to choose (-2
    // for no choice) and the port stored after OK. Example: COM12 shows at index 11, and choosing
    // index 6 stores 7.
    QTest::newRow("COM1 kept") << 1 << 0 << -2 << 1;
    QTest::newRow("COM12 to COM7") << 12 << 11 << 6 << 7;
    // A hand-edited port outside the list selects nothing and stays unless changed.
    QTest::newRow("COM20 kept") << 20 << -1 << -2 << 20;
    QTest::newRow("COM0 to COM3") << 0 << -1 << 2 << 3;
}

void TMainFormTest::comDialogSelection()
{
    QFETCH(int, port);
    QFETCH(int, index);
    QFETCH(int, choice);
    QFETCH(int, stored);
    ComPortSetting = port;
    const auto form = CreateForm<TCommSettingForm>();
    QCOMPARE(form->Edit_ComPort()->currentIndex(), index);
    // The baud rate is fixed at 9615 and its box is hidden.
    QCOMPARE(form->Edit_BaudRate()->value(), 9615);
    QVERIFY(!form->Edit_BaudRate()->isVisibleTo(form.get()));
    QCOMPARE(form->findChild<QLabel *>("Label_ComPort")->text(), QStringLiteral("Com Port:"));
    QCOMPARE(form->Btn_Cancel()->text(), QStringLiteral("Cancel"));
    // Each port is listed with the device it stands for.
    QCOMPARE(form->Edit_ComPort()->model()->index(6, 1).data().toString(), ComPortDevicePath(7));
    if (choice != -2)
        form->Edit_ComPort()->setCurrentIndex(choice);
    const int shown = form->Edit_ComPort()->currentIndex();
    const QString path = form->findChild<QLabel *>("Label_ComPath")->text();
    // The path label starts with the selected port's device path and a space, and is empty when no
    // port is selected.
    QVERIFY(shown < 0 ? path.isEmpty() : path.startsWith(ComPortDevicePath(shown + 1) + QLatin1Char(' ')));
    form->Btn_OK()->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(ComPortSetting, stored);
}

// Demo mode reaches its station on COM1 but leaves the user's port in "Config.xml".
void TMainFormTest::demoModeKeepsStoredPort()
{
    QString error;
    // Port 5 is stored in "Config.xml" before the demo starts.
    QVERIFY2(WriteConfigFile(ConfigFilePath(), 5, "ENU", &error), qPrintable(error));
    TDemoStation demo;
    QVERIFY2(demo.Start(&error), qPrintable(error));
    // The demo station's pseudo-terminal is the device path that COM1 resolves to.
    QCOMPARE(ComPortDevicePath(TDemoStation::ComPort), demo.Station().PtyPath());
    FForm = std::make_unique<TMainForm>(FUi);
    QCOMPARE(ComPortSetting, 5);
    // The window is switched to the demo port before the link starts.
    FForm->UseDemoPort(TDemoStation::ComPort);
    FForm->show();
    FForm->FormActivate();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    QCOMPARE(FForm->CommThread()->ComPort(), 1);
    // A language change rewrites "Config.xml", but the demo port does not replace the stored port
    // 5.
    FForm->ChangeLanguage("ENU");
    QCOMPARE(ConfigPortNum(), 5);
    QCOMPARE(ConfigLanguage(), QStringLiteral("ENU"));
    FForm.reset(); // the link stops before the station
}

void TMainFormTest::viewLogShowsOnlyNewTraffic()
{
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    // Opens the log viewer, takes its text as lines with empty lines dropped, and closes it with
    // OK.
    const auto viewLog = [this] {
        QStringList lines;
        WithModalDialog(
            [&lines](QWidget *dialog) {
                auto *form = qobject_cast<TViewLogForm *>(dialog);
                QVERIFY(form);
                QCOMPARE(form->windowTitle(), QStringLiteral("View Log"));
                QVERIFY(!form->Btn_Cancel()->isVisible());
                lines = form->LogList()->toPlainText().split('\n', Qt::SkipEmptyParts);
                form->Btn_OK()->click();
            },
            [this] { FForm->MM_Help_ViewLogClick(); });
        return lines;
    };
    const QStringList first = viewLog();
    QVERIFY(!first.isEmpty());
    // A line is a decimal tick, a colon, three spaces, then one or more upper-case hexadecimal
    // byte pairs.
    static const QRegularExpression logLine(QStringLiteral("^\\d+:   ([0-9A-F]{2})+$"));
    for (const QString &line : first)
        QVERIFY2(logLine.match(line).hasMatch(), qPrintable(line));
    // The presence probe goes on, so the second viewing holds new lines only.
    QTest::qWait(1200);
    const QStringList second = viewLog();
    QVERIFY(!second.isEmpty());
    for (const QString &line : second)
        QVERIFY2(!first.contains(line), qPrintable(line));
    // The tick is the number before the first colon; the second viewing starts no earlier than the
    // first one ended.
    const auto tick = [](const QString &line) { return line.section(':', 0, 0).toLongLong(); };
    QVERIFY(tick(second.constFirst()) >= tick(first.constLast()));
}

void TMainFormTest::viewLogSaysOlderLinesWereDropped_data()
{
    QTest::addColumn<qint64>("dropped");
    QTest::addColumn<QStringList>("shown");
    // The same two lines in both rows; only a dropped count above 0 adds a notice line, with the
    // count as given, before them.
    const QStringList lines{"10:   02", "11:   03"};
    QTest::newRow("nothing dropped") << qint64(0) << lines;
    QTest::newRow("older lines dropped")
        << qint64(12345)
        << QStringList{"12345 older lines were dropped; the log keeps the latest lines."} + lines;
}

void TMainFormTest::viewLogSaysOlderLinesWereDropped()
{
    QFETCH(qint64, dropped);
    QFETCH(QStringList, shown);
    TViewLogForm form;
    form.ShowLog({"10:   02", "11:   03"}, dropped);
    QCOMPARE(form.LogList()->toPlainText().split('\n'), shown);
}

void TMainFormTest::closeWithUnsavedDataAsks_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<TConfirmAnswer>>("answers");
    QTest::addColumn<bool>("givePath");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // The columns are whether the data changed, the queued answers, whether the save dialog gets a
    // path, and the outcome. With Yes but no path, the save is cancelled and the window stays
    // open.
    QTest::newRow("unchanged") << false << QList<TConfirmAnswer>{} << false << true << false;
    QTest::newRow("changed, No") << true << QList<TConfirmAnswer>{TConfirmAnswer::No} << false << true
                                 << false;
    QTest::newRow("changed, Yes") << true << QList<TConfirmAnswer>{TConfirmAnswer::Yes} << true << true
                                  << true;
    QTest::newRow("changed, Yes, save cancelled")
        << true << QList<TConfirmAnswer>{TConfirmAnswer::Yes} << false << false << false;
}

void TMainFormTest::closeWithUnsavedDataAsks()
{
    QFETCH(bool, changed);
    QFETCH(QList<TConfirmAnswer>, answers);
    QFETCH(bool, givePath);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    if (changed)
        FForm->DefDeviceWorkFrame()->SetDataChanged();
    FUi.Answers = answers;
    const QString path = FFolder->filePath("station.ddx");
    // The path queued here is what the save dialog returns; without it the save is cancelled.
    if (givePath)
        FUi.Files << path;

    QCOMPARE(FForm->close(), closed);
    // The question is asked exactly once and only when the data changed.
    QCOMPARE(FUi.Texts(TRecordingUserInterface::TKind::YesNo),
             changed ? QStringList{QStringLiteral("The device data has changed,Do you want save?")}
                     : QStringList{});
    QCOMPARE(QFile::exists(path), saved);
    // A closed window has dropped its link thread and stopped its RS485MonTimer; a refused close
    // keeps both.
    QCOMPARE(FForm->CommThread() == nullptr, closed);
    QCOMPARE(Timer("RS485MonTimer")->isActive(), !closed);
    QVERIFY(FUi.Errors().isEmpty());
}

void TMainFormTest::changedCardListAsksFirst_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("close, Cancel") << true << true;
    QTest::newRow("close, No") << true << false;
    QTest::newRow("open, Cancel") << false << true;
    QTest::newRow("open, No") << false << false;
}

// A card typed into the card file page marks the list changed: closing the
// window and opening a device file ask about it first, and Cancel stops them.
void TMainFormTest::changedCardListAsksFirst()
{
    QFETCH(bool, close);
    QFETCH(bool, cancel);
    StartMainForm();
    TAccessFilePage &page = FForm->DefDeviceWorkFrame()->AccessFilePage();
    // An 8-digit card number is typed and entered, which marks the card list changed.
    FForm->findChild<QLineEdit *>(QStringLiteral("Edit_QuickCardNo"))->setText(QStringLiteral("00001234"));
    page.Edit_QuickCardNoKeyDown();
    QVERIFY(page.AccessFileChanged());
    // One answer is queued for the one Yes/No/Cancel question; No goes on without saving and
    // Cancel stops.
    FUi.Answers = {cancel ? TConfirmAnswer::Cancel : TConfirmAnswer::No};

    const bool goesOn = !cancel;
    if (close)
        QCOMPARE(FForm->close(), goesOn);
    else
        FForm->MM_File_OpenClick();
    QCOMPARE(FUi.Texts(TRecordingUserInterface::TKind::YesNoCancel),
             QStringList{QStringLiteral("The access data changed,Do you want save?")});
    if (!close)
        QCOMPARE(FUi.Texts(TRecordingUserInterface::TKind::OpenFile).size(), goesOn ? 1 : 0);
    QVERIFY(FUi.Errors().isEmpty());
}

// File > Print Report shows the commissioning report of the record in the
// print preview, whose "Export PDF" writes it; a file that cannot be written
// gives an error box naming it and leaves nothing behind.
void TMainFormTest::printReportPreviewsTheRecord()
{
    // The window is not started, so the report is made from the record alone, without a link.
    FForm = std::make_unique<TMainForm>(FUi);
    FForm->show();
    const QList<QAction *> fileItems = FForm->findChild<QMenu *>(QStringLiteral("MM_File"))->actions();
    const auto printItem = std::find_if(fileItems.begin(), fileItems.end(), [](QAction *item) {
        return item->objectName() == QLatin1String("MM_File_PrintReport");
    });
    QVERIFY(printItem != fileItems.end());
    QCOMPARE((*printItem)->text(), QStringLiteral("Print &Report..."));
    // The print item is in the File menu, and Exit stays its last item.
    QCOMPARE(fileItems.last()->objectName(), QStringLiteral("MM_File_Exit"));

    // A model set on the record, to be found in the PDF text.
    FForm->DefDeviceWorkFrame()->Device().SetModel(QStringLiteral("ZAN64S-R2"));
    const QString unwritable = FFolder->filePath(QStringLiteral("missing/report.pdf"));
    const QString pdf = FFolder->filePath(QStringLiteral("report.pdf"));
    // One path for each export: the first in a folder that does not exist, the second in the test
    // folder.
    FUi.Files << unwritable << pdf;
    WithModalDialog(
        [](QWidget *dialog) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
            QVERIFY(preview);
            QCOMPARE(preview->windowTitle(), QStringLiteral("DOOR STATION CONFIGURATION"));
            const QString shots = qEnvironmentVariable("ZAN64_REPORT_SHOTS");
            if (!shots.isEmpty())
                preview->grab().save(QDir(shots).filePath(QStringLiteral("preview-commissioning.png")));
            auto *exportPdf = preview->findChild<QAction *>(QStringLiteral("Act_ExportPdf"));
            QVERIFY(exportPdf);
            QCOMPARE(exportPdf->text(), QStringLiteral("Export PDF"));
            // Triggered twice: the first export fails with an error box, the second writes the
            // PDF.
            exportPdf->trigger();
            exportPdf->trigger();
            preview->reject();
        },
        [&] { (*printItem)->trigger(); });
    // Each export asks for a file once, in a dialog titled "Export PDF".
    QCOMPARE(FUi.Texts(TRecordingUserInterface::TKind::SaveFile),
             QStringList({QStringLiteral("Export PDF"), QStringLiteral("Export PDF")}));
    QCOMPARE(FUi.Errors().size(), 1);
    QVERIFY2(FUi.Errors().first().contains(unwritable), qPrintable(FUi.Errors().first()));
    // The failed export leaves no file behind.
    QVERIFY(!QFileInfo::exists(unwritable));
    // The text of the written PDF must hold the title, the model and the user code table heading.
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("DOOR STATION CONFIGURATION")));
    QVERIFY(text.contains(QStringLiteral("ZAN64S-R2")));
    QVERIFY(text.contains(QStringLiteral("USER CODE PROGRAMMING TABLE")));
}

// With ZAN64_SCREENSHOT_DIR set: pictures of the window on each page and
// inner page, and of its menus and two dialogs, in the language of
// ZAN64_SCREENSHOT_LANGUAGE (English when not set), for a look at texts that
// do not fit.
void TMainFormTest::Screenshots()
{
    const QString folder = qEnvironmentVariable("ZAN64_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZAN64_SCREENSHOT_DIR not set");
    CopyShippedLanguageFiles();
    StartMainForm();
    QTRY_VERIFY_WITH_TIMEOUT(PanelsSteady(), LinkWaitMs);
    const QString code = qEnvironmentVariable("ZAN64_SCREENSHOT_LANGUAGE", QStringLiteral("ENU")).toUpper();
    QVERIFY(LanguageItem(code));
    LanguageItem(code)->trigger();
    const QString prefix = folder + QStringLiteral("/main-") + code + QLatin1Char('-');
    auto *pages = FForm->findChild<QTabWidget *>(QStringLiteral("WorkPage"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // A page with inner tabs is shot once for each tab of its first inner tab widget; a page
        // without them is shot once.
        const QList<QTabWidget *> inner = pages->currentWidget()->findChildren<QTabWidget *>();
        const int innerPages = inner.isEmpty() ? 1 : int(inner.first()->count());
        for (int index = 0; index < innerPages; ++index) {
            if (!inner.isEmpty())
                inner.first()->setCurrentIndex(index);
            QCoreApplication::processEvents(); // the layouts follow the new texts
            // Page numbers in the names start at 0 and inner tabs at 1, so the first shot in
            // English is "main-ENU-page0-1.png".
            QVERIFY(FForm->grab().save(prefix + QStringLiteral("page%1-%2.png").arg(page).arg(index + 1)));
        }
    }
    for (const char *name : {"MM_File", "MM_Setting", "MM_Setting_Language", "MM_Help"}) {
        auto *menu = FForm->findChild<QMenu *>(QString::fromLatin1(name));
        // Each menu is popped up at the window's centre, grabbed and hidden again.
        menu->popup(FForm->geometry().center());
        QCoreApplication::processEvents();
        QVERIFY(menu->grab().save(prefix + QString::fromLatin1(name) + QStringLiteral(".png")));
        menu->hide();
    }
    const auto logViewer = CreateForm<TViewLogForm>(FForm.get());
    logViewer->show();
    QCoreApplication::processEvents();
    QVERIFY(logViewer->grab().save(prefix + QStringLiteral("log.png")));
    const auto comSetting = CreateForm<TCommSettingForm>(FForm.get());
    comSetting->show();
    QCoreApplication::processEvents();
    QVERIFY(comSetting->grab().save(prefix + QStringLiteral("com.png")));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The device commands are registered once, before any test runs.
    DeviceCmdManager.RegisterDeviceCmds();
    TMainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
