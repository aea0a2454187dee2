// The window's serial port choices and help: the COM dialog lists each port's
// device and presence and takes any serial device by its path ("Other
// device…"), which "Config.xml" keeps beside PortNum and the link opens;
// Help > Content opens the help file with the desktop's viewer or says where
// it was looked for; the window fits a small screen and scrolls its pages.

#include "../support/RecordingUserInterface.h"

#include "CommSettingFormUnit.h"
#include "ConfigFileUnit.h"
#include "DeviceCmdsUnit.h"
#include "DoorStationSimUnit.h"
#include "LanguageStringsUnit.h"
#include "MainFormUnit.h"
#include "ProgramFolderUnit.h"
#include "RS485CommThreadUnit.h"
#include "XmlFileUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// The usable area of a 1366 x 768 screen at 125 % below a desktop panel, in
// logical pixels, title bar included.
constexpr QSize SmallScreenArea(1093, 580);

// Reads "Config.xml" again on each call, so every check sees what is on disk at that moment. The
// load error is dropped; a failed read only shows up as attribute comparisons that do not match.
QDomElement ConfigComPort()
{
    QDomDocument doc;
    QString error;
    LoadXmlDocument(ConfigFilePath(), &doc, &error);
    return doc.firstChildElement("Root").firstChildElement("ComPort");
}

} // namespace

// Receives the URLs the desktop would open.
class TUrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Filled in the order the desktop is asked to open URLs; the fixture clears it before each
    // case.
    QList<QUrl> Urls;
public slots:
    // Called by name through QDesktopServices::setUrlHandler(..., "Open"), so it must stay a slot
    // with this name and a single QUrl argument.
    void Open(const QUrl &url) { Urls << url; }
};

class TPortsAndHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void comDialogListsPortsAndOtherDevice();
    void otherDeviceIsStoredAndOpened();
    void otherDeviceMustBeSerialDevice_data();
    void otherDeviceMustBeSerialDevice();
    void configDeviceAttribute_data();
    void configDeviceAttribute();
    void demoModeKeepsStoredDevice();
    void helpContent_data();
    void helpContent();
    void windowFitsSmallScreen();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TDoorStationSim> FStation;
    TRecordingUserInterface FUi;
    TUrlRecorder FUrls;
};

// Settings such as ComPortSetting and ComDeviceSetting are globals that outlive each case, so they
// are reset here before any window or dialog reads them. The program folder is set first so that
// "Config.xml" is read and written in this case's own temporary folder.
void TPortsAndHelpTest::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    SetProgramFolder(FFolder->path());
    ComPortSetting = 1;
    ComDeviceSetting.clear();
    FUi = TRecordingUserInterface();
    FUrls.Urls.clear();
    FStation = std::make_unique<TDoorStationSim>();
    QString error;
    // The simulated door station opens a pseudo-terminal whose path lies inside the temporary
    // folder.
    QVERIFY2(FStation->OpenPty(&error, FFolder->filePath("ttyZAN")), qPrintable(error));
    // COM1 is mapped to a path that is never created, so it lists as absent. COM2 is mapped to the
    // simulator's pseudo-terminal, so it lists as present with that device (checked in
    // comDialogListsPortsAndOtherDevice).
    qputenv("ZAN64_COM1", FFolder->filePath("missing").toLocal8Bit());
    qputenv("ZAN64_COM2", FStation->PtyPath().toLocal8Bit());
}

// The station goes first because it was opened on a path inside the folder. The program folder is
// unset before the folder itself is deleted.
void TPortsAndHelpTest::cleanup()
{
    FStation.reset();
    ComDeviceSetting.clear();
    SetProgramFolder(QString());
    FFolder.reset();
}

// Each row of the port list's model has the port name in column 0, its device path in column 1 and
// its presence in column 2. There are twelve COM entries (index 11 is COM12), followed by one last
// "Other device" entry.
void TPortsAndHelpTest::comDialogListsPortsAndOtherDevice()
{
    const auto form = CreateForm<TCommSettingForm>();
    QComboBox *list = form->Edit_ComPort();
    const QAbstractItemModel *model = list->model();
    QCOMPARE(list->itemText(0), QStringLiteral("COM1"));
    QCOMPARE(list->itemText(11), QStringLiteral("COM12"));
    QCOMPARE(model->index(0, 2).data().toString(), Texts::APP_PortAbsent);
    QCOMPARE(model->index(1, 1).data().toString(), FStation->PtyPath());
    QCOMPARE(model->index(1, 2).data().toString(), Texts::APP_PortPresent);
    QCOMPARE(list->itemText(list->count() - 1), Texts::Label_OtherDevice);

    // For a chosen COM port, the label shows the device and its presence, for example "/dev/pts/N
    // (present)" for COM2.
    auto *path = form->findChild<QLabel *>("Label_ComPath");
    list->setCurrentIndex(1);
    QCOMPARE(path->text(), QStringLiteral("%1 (%2)").arg(FStation->PtyPath(), Texts::APP_PortPresent));
    // isVisibleTo tests visibility relative to the form, so it works although the dialog is never
    // shown.
    QVERIFY(!form->Edit_DevicePath()->isVisibleTo(form.get()));
    list->setCurrentIndex(list->count() - 1);
    QVERIFY(form->Edit_DevicePath()->isVisibleTo(form.get()));
}

// The device chosen by path goes into "Config.xml" beside the unchanged
// PortNum, the link opens it, and the dialog shows it again when reopened.
void TPortsAndHelpTest::otherDeviceIsStoredAndOpened()
{
    // Port 7 is not one of the mapped ports; it is used to prove that choosing a device by path
    // leaves PortNum as it was.
    ComPortSetting = 7;
    FStation->Start();
    TMainForm window(FUi);
    window.show();
    window.FormActivate();
    const QString device = FStation->PtyPath();
    // MM_Setting_ComClick blocks in the dialog's modal loop. The zero-delay timer fires inside
    // that loop, fills in the dialog and presses OK. A failing QVERIFY here only leaves the
    // lambda.
    QTimer::singleShot(0, [device] {
        auto *form = qobject_cast<TCommSettingForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->Edit_ComPort()->setCurrentIndex(form->Edit_ComPort()->count() - 1);
        form->Edit_DevicePath()->setText(device);
        form->Btn_OK()->click();
    });
    window.MM_Setting_ComClick();
    QCOMPARE(ComDeviceSetting, device);
    QCOMPARE(ComPortSetting, 7);
    QCOMPARE(ConfigComPort().attribute("PortNum"), QStringLiteral("7"));
    QCOMPARE(ConfigComPort().attribute("Device"), device);
    // Accepting the dialog makes the communication thread reopen on the device path instead of a
    // COM port.
    QCOMPARE(window.CommThread()->PortPath(), device);
    // The simulator was started above, so the link comes up once the station answers; this allows
    // up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(window.DeviceLinked(), 10000);

    // A fresh dialog reads the stored device back and preselects the last ("Other device") entry.
    const auto again = CreateForm<TCommSettingForm>();
    QCOMPARE(again->Edit_ComPort()->currentIndex(), again->Edit_ComPort()->count() - 1);
    QCOMPARE(again->Edit_DevicePath()->text(), device);
    // Choosing a COM port again drops the device.
    again->Edit_ComPort()->setCurrentIndex(1);
    again->Btn_OK()->click();
    // Index 1 is COM2, so the port number becomes 2.
    QCOMPARE(ComPortSetting, 2);
    QVERIFY(ComDeviceSetting.isEmpty());
}

// None of these rows is a serial device: no text, a path that does not exist, an ordinary file and
// a folder.
void TPortsAndHelpTest::otherDeviceMustBeSerialDevice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << QStringLiteral("/dev/zan64-no-such-device");
    QTest::newRow("regular file") << QStringLiteral("Config.xml");
    QTest::newRow("folder") << QStringLiteral("/tmp");
}

void TPortsAndHelpTest::otherDeviceMustBeSerialDevice()
{
    QFETCH(QString, typed);
    QString error;
    // Writing the settings first makes sure "Config.xml" exists, which the "regular file" row
    // needs.
    QVERIFY(WriteConfigFile(ConfigFilePath(), 1, QStringLiteral("ENU"), &error));
    // Relative names are resolved inside the temporary folder. An empty entry stays empty, so the
    // error message is expected to quote an empty path.
    if (!typed.startsWith(QLatin1Char('/')) && !typed.isEmpty())
        typed = FFolder->filePath(typed);
    const auto form = CreateForm<TCommSettingForm>();
    form->Edit_ComPort()->setCurrentIndex(form->Edit_ComPort()->count() - 1);
    form->Edit_DevicePath()->setText(typed);
    form->Btn_OK()->click();
    // The dialog must stay open, and the rejected path must not reach ComDeviceSetting.
    QVERIFY(form->result() != QDialog::Accepted);
    QCOMPARE(form->findChild<QLabel *>("Label_ComPath")->text(), Texts::APP_NotSerialDevice.arg(typed));
    QVERIFY(ComDeviceSetting.isEmpty());
}

void TPortsAndHelpTest::configDeviceAttribute_data()
{
    QTest::addColumn<QByteArray>("comPort");
    QTest::addColumn<QString>("device");
    QTest::newRow("device") << QByteArray(R"(<ComPort PortNum="4" Device="/dev/serial/by-id/usb-X"/>)")
                            << "/dev/serial/by-id/usb-X";
    QTest::newRow("none") << QByteArray(R"(<ComPort PortNum="4"/>)") << "";
    QTest::newRow("empty") << QByteArray(R"(<ComPort PortNum="4" Device=""/>)") << "";
    QTest::newRow("relative") << QByteArray(R"(<ComPort PortNum="4" Device="ttyUSB0"/>)") << "";
}

// A device that is not a full path is none; PortNum is read as before.
void TPortsAndHelpTest::configDeviceAttribute()
{
    QFETCH(QByteArray, comPort);
    QFETCH(QString, device);
    // A non-empty value left from before shows that each row actually sets or clears the device,
    // rather than passing because the value was already empty.
    ComDeviceSetting = QStringLiteral("/dev/previous");
    QFile file(ConfigFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written as plain 8-bit XML without a byte-order mark.
    file.write("<Root>" + comPort + "<Language Language=\"ENU\"/></Root>");
    file.close();
    QVERIFY(ApplyConfigFile());
    QCOMPARE(ComPortSetting, 4);
    QCOMPARE(ComDeviceSetting, device);
}

// Demo mode runs on its own port; "Config.xml" keeps the device chosen before.
void TPortsAndHelpTest::demoModeKeepsStoredDevice()
{
    // Starting from a stored port 3 and a stored device path.
    ComPortSetting = 3;
    ComDeviceSetting = QStringLiteral("/dev/serial/by-id/usb-X");
    TMainForm window(FUi);
    // In memory the demo port replaces the device, so ComDeviceSetting is empty.
    window.UseDemoPort(1);
    QVERIFY(ComDeviceSetting.isEmpty());
    // Changing the language makes the window write "Config.xml". The stored port and device must
    // still come out as they were before demo mode.
    window.ChangeLanguage(QStringLiteral("ENU"));
    QCOMPARE(ConfigComPort().attribute("PortNum"), QStringLiteral("3"));
    QCOMPARE(ConfigComPort().attribute("Device"), QStringLiteral("/dev/serial/by-id/usb-X"));
}

void TPortsAndHelpTest::helpContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("viewer");
    QTest::newRow("present") << QStringLiteral("QPConfig_ZAN64.pdf") << true;
    QTest::newRow("other letter case") << QStringLiteral("qpconfig_zan64.PDF") << true;
    QTest::newRow("no viewer") << QStringLiteral("QPConfig_ZAN64.pdf") << false;
    QTest::newRow("missing") << QString() << true;
}

void TPortsAndHelpTest::helpContent()
{
    QFETCH(QString, fileName);
    QFETCH(bool, viewer);
    // Rows with a name write a minimal PDF under exactly that name. The "missing" row writes
    // nothing.
    if (!fileName.isEmpty()) {
        QFile pdf(FFolder->filePath(fileName));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n%%EOF\n");
    }
    // Without a handler the offscreen platform has nothing that opens files.
    if (viewer)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FUrls, "Open");
    TMainForm window(FUi);
    // The menu action is found by its object name and triggered directly, without showing the
    // window.
    window.findChild<QAction *>(QStringLiteral("MM_Help_Content"))->trigger();
    // The handler is removed right after use, so later rows and cases start without one.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // With no help file, the single error names the expected file and then lists each searched
    // folder on its own line. These include the program folder and /usr/share/ZAN64-Config.
    if (fileName.isEmpty()) {
        QVERIFY(FUrls.Urls.isEmpty());
        QCOMPARE(FUi.Errors().size(), 1);
        const QString message = FUi.Errors().constFirst();
        QVERIFY(message.startsWith(Texts::APP_HelpFileMissing.arg(QStringLiteral("QPConfig_ZAN64.pdf"))));
        for (const QString &folder : ProgramFileFolders())
            QVERIFY2(message.contains(QLatin1Char('\n') + folder), qPrintable(folder));
        QVERIFY(message.contains(FFolder->path()));
        QVERIFY(message.contains(QStringLiteral("/usr/share/ZAN64-Config")));
    } else if (!viewer) {
        // With a file but no viewer, exactly one error names the file as it was found on disk.
        QCOMPARE(FUi.Errors(), QStringList{Texts::APP_HelpViewerMissing.arg(FFolder->filePath(fileName))});
    } else {
        // On success nothing is reported to the user, and exactly one URL is opened: the file as
        // found. In the letter-case row that is "qpconfig_zan64.PDF".
        QVERIFY(FUi.Entries.isEmpty());
        QCOMPARE(FUrls.Urls, QList<QUrl>{QUrl::fromLocalFile(FFolder->filePath(fileName))});
    }
}

// The window can be made as small as the usable area of a 1366 x 768 screen at
// 125 %, and then scrolls the work frame, pages included, instead of cutting it.
void TPortsAndHelpTest::windowFitsSmallScreen()
{
    TMainForm window(FUi);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // SmallScreenArea includes the title bar but the window's sizes do not, so the title bar
    // height is added before comparing. For example, a title bar of 30 leaves 550 of the 580
    // pixels for the window itself.
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY(window.minimumSize().width() <= SmallScreenArea.width());
    QVERIFY(window.minimumSize().height() + titleBar <= SmallScreenArea.height());
    QVERIFY(window.minimumSizeHint().width() <= SmallScreenArea.width());
    QVERIFY(window.minimumSizeHint().height() + titleBar <= SmallScreenArea.height());

    // Each tab page must sit inside a QScrollArea somewhere above it. The walk starts at the page
    // itself, then moves through its ancestors until one is found or none are left.
    const auto *pages = window.findChild<QTabWidget *>(QStringLiteral("WorkPage"));
    for (int index = 0; index < pages->count(); ++index) {
        QWidget *page = pages->widget(index);
        auto *scroller = qobject_cast<QScrollArea *>(page->parentWidget());
        for (QWidget *ancestor = page; !scroller && ancestor; ancestor = ancestor->parentWidget())
            scroller = qobject_cast<QScrollArea *>(ancestor);
        QVERIFY2(scroller, qPrintable(page->objectName()));
    }

    // The first scroll area found in the window is taken to be the one around the work frame.
    auto *scroller = window.findChild<QScrollArea *>();
    window.resize(SmallScreenArea.width(), SmallScreenArea.height() - titleBar);
    // Waits until the platform has applied the new size.
    QTRY_COMPARE(window.size(), QSize(SmallScreenArea.width(), SmallScreenArea.height() - titleBar));
    const QWidget *frame = window.DefDeviceWorkFrame();
    // The frame keeps its designed size; what does not fit is reached by scrolling.
    QVERIFY(frame->height() > scroller->viewport()->height());
    QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
    // The scroll range is the part of the frame that does not fit. For example, a 700-pixel frame
    // in a 500-pixel viewport gives a maximum of 200.
    QCOMPARE(scroller->verticalScrollBar()->maximum(), frame->height() - scroller->viewport()->height());
    // Larger than designed, the frame fills the window and nothing scrolls.
    window.resize(1200, 900);
    // Once the viewport exceeds the designed size, the frame is stretched to exactly fill the
    // viewport.
    QTRY_COMPARE(frame->size(), scroller->viewport()->size());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
}

int main(int argc, char **argv)
{
    // Widgets need the QApplication, and the device commands are registered once, before any case
    // creates a window.
    QApplication app(argc, argv);
    DeviceCmdManager.RegisterDeviceCmds();
    TPortsAndHelpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PortsAndHelpTest.moc"
