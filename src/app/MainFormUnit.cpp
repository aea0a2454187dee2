/*
 * The main window builds its menus, hidden tool bar, status bar and timers, and puts the work
 * frame in a scroll area. It then reads "Config.xml" and labels everything in the loaded language.
 * The link thread starts when the window is first activated or shown, and a 100 ms monitor timer
 * polls it to update the status panels. Two 500 ms timers flash whichever panel has lost its port
 * or device. Menu actions run through RunAction, and changing the language or the COM settings
 * saves "Config.xml" while keeping any port stored for demo mode. New-device notifications from
 * the thread arrive queued; one that arrives during a frame action is kept until the frame emits
 * ActionEnded.
 */
#include "MainFormUnit.h"

#include "BaseFormUnit.h"
#include "CommSettingFormUnit.h"
#include "CommandWaiterUnit.h"
#include "CommissioningReportUnit.h"
#include "ConfigFileUnit.h"
#include "DeviceLinkStateUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"
#include "ProgramFolderUnit.h"
#include "RS485CommThreadUnit.h"
#include "ReportPreviewUnit.h"
#include "ViewLogFormUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace
{

// The designed client area below the menu bar, status bar included: the
// window opens at this size where the screen has room for it.
constexpr QSize ClientSize(926, 608);
// The smallest window: below the designed size the work frame scrolls, so a
// small screen (1366 x 768 at 125 %) shows all of it.
constexpr QSize MinimumWindowSize(640, 400);

// The waiter a main window has installed: a window going while another one
// is up (tests make them one after another) leaves the other's waiter alone.
const TCommandWaiter *InstalledWaiter = nullptr;

// Searched for with FindProgramFile, and also quoted in the message shown when no folder has it.
const QString HelpFileName = QStringLiteral("QPConfig_ZAN64.pdf");

// The language items of the Setting menu, in menu order.
struct TLanguageItem {
    // Name becomes the action's object name and Code its data and the string ChangeLanguage
    // receives. Caption points into Texts, so ApplyLanguage reads the caption of whichever
    // language is loaded at the time.
    const char *Name;
    const char *Code;
    const QString *Caption;
};
// ApplyLanguage pairs this table with FLanguageItems by index, so both keep this order. The first
// entry is the item checked at start and the fallback of CheckLanguageItem.
const TLanguageItem LanguageItems[] = {
    {"MM_Setting_Language_English", "ENU", &Texts::Language_English},
    {"MM_Setting_Language_French", "FRA", &Texts::Language_French},
    {"MM_Setting_Language_German", "DEU", &Texts::Language_German},
    {"MM_Setting_Language_Italian", "ITA", &Texts::Language_Italian},
    {"MM_Setting_Language_Portuguese", "PTG", &Texts::Language_Portuguese},
    {"MM_Setting_Language_Spanish", "ESP", &Texts::Language_Spanish},
    {"MM_Setting_Language_Turkish", "TRK", &Texts::Language_Turkish},
    {"MM_Setting_Language_Slovak", "SKY", &Texts::Language_Slovak},
    {"MM_Setting_Language_Russian", "RUS", &Texts::Language_Russian},
    {"MM_Setting_Language_Czech", "CSY", &Texts::Language_Czech},
    {"MM_Setting_Language_ChineseSimplified", "CHS", &Texts::Language_ChineseSimplified},
    {"MM_Setting_Language_ChineseTraditional", "CHT", &Texts::Language_ChineseTraditional},
};

// The items of one of the frame's lists that hold the device's names.
QStringList ComboItems(const QWidget &frame, const QString &name)
{
    // A frame without a list of that name gives an empty list rather than an error.
    QStringList items;
    if (const auto *combo = frame.findChild<QComboBox *>(name))
        for (int index = 0; index < combo->count(); ++index)
            items << combo->itemText(index);
    return items;
}

QAction *NewMenuItem(QMenu *menu, const char *name)
{
    // Created without text: ApplyLanguage sets every caption, so a language change needs no
    // rebuild.
    QAction *item = menu->addAction(QString());
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

TMainForm::TMainForm(TUserInterface &ui, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint),
      FUi(ui), FCommandWaiter(std::make_unique<TGuiCommandWaiter>())
{
    setObjectName(QStringLiteral("MainForm"));
    // The waiter is remembered so that the destructor uninstalls it only if it is still this
    // window's.
    SetCommandWaiter(FCommandWaiter.get());
    InstalledWaiter = FCommandWaiter.get();
    // Menus come first: BuildToolBar adds their actions, and ApplyLanguage later sets text on all
    // of them.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildTimers();

    FBKPanel = new QWidget(this);
    FBKPanel->setObjectName(QStringLiteral("BKPanel"));
    setCentralWidget(FBKPanel);
    auto *layout = new QVBoxLayout(FBKPanel);
    layout->setContentsMargins(0, 0, 0, 0);

    // The lambdas read F485CommThread when called, so they follow the thread as it is started and
    // stopped; with no thread the two setters do nothing.
    TDeviceLinkState linkState{[this] { return DeviceLinked(); }, [this] { return ParamVer(); },
                               [this](bool on) {
                                   if (F485CommThread)
                                       F485CommThread->SetDetectDev(on);
                               },
                               [this](bool on) {
                                   if (F485CommThread)
                                       F485CommThread->SetTracing(on);
                               }};
    auto *scroller = new QScrollArea(FBKPanel);
    scroller->setObjectName(QStringLiteral("WorkFrameScroller"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // The frame gets the link state here and reaches the thread only through these lambdas.
    FDefDeviceWorkFrame = CreateForm<TDefDeviceWorkFrame>(FUi, linkState, scroller);
    FDefDeviceWorkFrame->setObjectName(QStringLiteral("DefDeviceWorkFrame"));
    // Scrolled up and down only, it keeps its designed width beside the scroll bar.
    FDefDeviceWorkFrame->setMinimumSize(ClientSize.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                        ClientSize.height() - statusBar()->sizeHint().height());
    scroller->setWidget(FDefDeviceWorkFrame.get());
    layout->addWidget(scroller);
    // Queued, so HandleKeptNewDevice runs from the event loop and not inside the frame's emitting
    // call.
    connect(FDefDeviceWorkFrame.get(), &TDefDeviceWorkFrame::ActionEnded, this,
            &TMainForm::HandleKeptNewDevice, Qt::QueuedConnection);
    // The frame starts on an unnamed new device.
    FDefDeviceWorkFrame->NewDevice();
    FDefDeviceWorkFrame->show();

    // The settings are read before any caption is set, so ApplyLanguage below uses the language
    // the file chose.
    LoadConfig();
    ApplyLanguage();
    FDefDeviceWorkFrame->ApplyLanguage();
    // Set directly, because ApplyLanguage changes only a panel that already shows text.
    FComPanel->SetText(Texts::APP_Com);
    FDevicePanel->SetText(Texts::APP_Device);
    setWindowTitle(ApplicationTitleText());

    setMinimumSize(MinimumWindowSize);
    // Client size plus menu bar, e.g. 926 x 608 with a 22-pixel menu bar gives 926 x 630;
    // showEvent may shrink this to the screen.
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
}

TMainForm::~TMainForm()
{
    // Polling stops before the thread goes, because the monitor handler reads F485CommThread.
    FRS485MonTimer->stop();
    StopCommThread();
    if (InstalledWaiter == FCommandWaiter.get()) {
        SetCommandWaiter(nullptr);
        InstalledWaiter = nullptr;
    }
}

void TMainForm::BuildMenus()
{
    FMM_File = menuBar()->addMenu(QString());
    FMM_File->setObjectName(QStringLiteral("MM_File"));
    FMM_File_New = NewMenuItem(FMM_File, "MM_File_New");
    FMM_File_Open = NewMenuItem(FMM_File, "MM_File_Open");
    FMM_File_Save = NewMenuItem(FMM_File, "MM_File_Save");
    FMM_File_SaveAs = NewMenuItem(FMM_File, "MM_File_SaveAs");
    FMM_File->addSeparator();
    FMM_File_PrintReport = NewMenuItem(FMM_File, "MM_File_PrintReport");
    FMM_File->addSeparator();
    FMM_File_Exit = NewMenuItem(FMM_File, "MM_File_Exit");
    connect(FMM_File_New, &QAction::triggered, this, &TMainForm::MM_File_NewClick);
    connect(FMM_File_Open, &QAction::triggered, this, &TMainForm::MM_File_OpenClick);
    connect(FMM_File_Save, &QAction::triggered, this, &TMainForm::MM_File_SaveClick);
    connect(FMM_File_SaveAs, &QAction::triggered, this, &TMainForm::MM_File_SaveAsClick);
    connect(FMM_File_PrintReport, &QAction::triggered, this, &TMainForm::MM_File_PrintReportClick);
    // Exit goes through close(), so closeEvent's save question applies to it as well.
    connect(FMM_File_Exit, &QAction::triggered, this, &QWidget::close);

    FMM_Setting = menuBar()->addMenu(QString());
    FMM_Setting->setObjectName(QStringLiteral("MM_Setting"));
    FMM_Setting_Com = NewMenuItem(FMM_Setting, "MM_Setting_Com");
    connect(FMM_Setting_Com, &QAction::triggered, this, &TMainForm::MM_Setting_ComClick);
    FMM_Setting_Language = FMM_Setting->addMenu(QString());
    FMM_Setting_Language->setObjectName(QStringLiteral("MM_Setting_Language"));
    FLanguageGroup = new QActionGroup(this);
    // Exclusive: checking one language item unchecks the one checked before.
    FLanguageGroup->setExclusive(true);
    for (const TLanguageItem &language : LanguageItems) {
        QAction *item = NewMenuItem(FMM_Setting_Language, language.Name);
        const QString code = QString::fromLatin1(language.Code);
        item->setData(code);
        item->setCheckable(true);
        FLanguageGroup->addAction(item);
        FLanguageItems << item;
        // Each lambda holds its own copy of the code.
        connect(item, &QAction::triggered, this, [this, code] { ChangeLanguage(code); });
    }
    // English stays checked until LoadConfig checks the language the file gives.
    FLanguageItems.constFirst()->setChecked(true);
    // A language file copied into the program folder is offered the next
    // time the menu opens.
    connect(FMM_Setting_Language, &QMenu::aboutToShow, this, &TMainForm::ShowLanguageItems);

    FMM_Help = menuBar()->addMenu(QString());
    FMM_Help->setObjectName(QStringLiteral("MM_Help"));
    FMM_Help_Content = NewMenuItem(FMM_Help, "MM_Help_Content");
    FMM_Help_ViewLog = NewMenuItem(FMM_Help, "MM_Help_ViewLog");
    connect(FMM_Help_Content, &QAction::triggered, this, &TMainForm::MM_Help_ContentClick);
    connect(FMM_Help_ViewLog, &QAction::triggered, this, &TMainForm::MM_Help_ViewLogClick);
}

// The tool bar exists but stays hidden; its buttons are the menu's items.
void TMainForm::BuildToolBar()
{
    FToolBar = addToolBar(QString());
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    // The tool bar shares the menu's actions, so their captions follow ApplyLanguage in both
    // places.
    FToolBar->addAction(FMM_File_New);
    FToolBar->addAction(FMM_File_Open);
    FToolBar->addAction(FMM_File_Save);
    FToolBar->addSeparator();
    FToolBar->addAction(FMM_Setting_Com);
    FToolBar->hide();
}

void TMainForm::BuildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // Widths 100, 100 and 200; the third panel is kept in no member and is not updated in this
    // file.
    FComPanel = new TStatusPanel(QStringLiteral("StatusPanel0"), 100, bar);
    FDevicePanel = new TStatusPanel(QStringLiteral("StatusPanel1"), 100, bar);
    bar->addWidget(FComPanel);
    bar->addWidget(FDevicePanel);
    bar->addWidget(new TStatusPanel(QStringLiteral("StatusPanel2"), 200, bar));
    setStatusBar(bar);
}

void TMainForm::BuildTimers()
{
    // The timers are children of the window and are created stopped: FormActivate starts the
    // monitor, and RS485MonTimerTimer starts and stops the two flash timers.
    const auto newTimer = [this](const char *name, int intervalMs, void (TMainForm::*handler)()) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(intervalMs);
        connect(timer, &QTimer::timeout, this, handler);
        return timer;
    };
    FRS485MonTimer = newTimer("RS485MonTimer", 100, &TMainForm::RS485MonTimerTimer);
    FComUnlinkTimer = newTimer("ComUnlinkTimer", 500, &TMainForm::ComUnlinkTimerTimer);
    FDevUnlinkTimer = newTimer("DevUnlinkTimer", 500, &TMainForm::DevUnlinkTimerTimer);
}

void TMainForm::ApplyLanguage()
{
    FMM_File->setTitle(Texts::Label_MM_File);
    FMM_Setting->setTitle(Texts::Label_MM_Setting);
    FMM_Help->setTitle(Texts::Label_MM_Help);
    FMM_File_New->setText(Texts::Label_MM_File_New);
    FMM_File_Open->setText(Texts::Label_MM_File_Open);
    FMM_File_Save->setText(Texts::Label_MM_File_Save);
    FMM_File_SaveAs->setText(Texts::Label_MM_File_SaveAs);
    FMM_File_PrintReport->setText(Texts::Label_MM_File_PrintReport);
    FMM_File_Exit->setText(Texts::Label_MM_File_Exit);
    FMM_Setting_Com->setText(Texts::Label_MM_Setting_Com);
    FMM_Setting_Language->setTitle(Texts::Label_MM_Setting_Language);
    FMM_Help_Content->setText(Texts::Label_MM_Help_Content);
    FMM_Help_ViewLog->setText(Texts::Label_MM_Help_ViewLog);
    // Index i relies on FLanguageItems having been built from LanguageItems in the same order.
    for (int i = 0; i < FLanguageItems.size(); ++i)
        FLanguageItems[i]->setText(*LanguageItems[i].Caption);
    // Run after the captions are set, because an item whose caption is empty in the current
    // language is hidden.
    ShowLanguageItems();
    // A panel in the dark phase of its flashing stays empty.
    for (auto [panel, text] : {std::pair{FComPanel, &Texts::APP_Com}, {FDevicePanel, &Texts::APP_Device}})
        if (!panel->Text().isEmpty())
            panel->SetText(*text);
}

// A language item is offered only with a caption and its language file.
void TMainForm::ShowLanguageItems()
{
    // An empty path from LanguageFilePath means no file for that code was found, so its item is
    // hidden.
    for (QAction *item : std::as_const(FLanguageItems))
        item->setVisible(!item->text().isEmpty() && !LanguageFilePath(item->data().toString()).isEmpty());
}

bool TMainForm::DeviceLinked() const
{
    // Both conditions are needed: a link to a device whose type fails IsValidDeviceModel counts as
    // unlinked, and the panel then flashes.
    return F485CommThread && F485CommThread->DeviceLinked() &&
           IsValidDeviceModel(F485CommThread->DeviceType());
}

char TMainForm::ParamVer() const
{
    // Unlike DeviceLinked, no model check is made: any linked device reports its version.
    if (F485CommThread && F485CommThread->DeviceLinked())
        return F485CommThread->DeviceParamVer();
    return '0';
}

bool TMainForm::event(QEvent *event)
{
    // Every activation calls FormActivate; repeated calls do nothing more, because StartCommThread
    // returns when a thread exists and the timer starts only when stopped.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Fitting and centring happen only on the first show, so a later show, such as a restore from
    // minimized, keeps the window where the user left it.
    if (FShown)
        return;
    FShown = true;
    if (const QScreen *screen = this->screen()) {
        // On a screen smaller than the designed size the window fits the
        // screen, title bar included, and the work frame scrolls.
        const QRect available = screen->availableGeometry();
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // boundedTo takes the smaller value in each direction: with 1093 x 574 available and a
        // 24-pixel title bar the bound is 1093 x 550, so 926 x 630 becomes 926 x 550.
        resize(size().boundedTo(available.size() - QSize(0, titleBar)));
        // rect() starts at the origin, so this puts the window's centre on the available area's
        // centre, offset included on a second screen.
        move(available.center() - rect().center());
    }
    emit FormShown();
    // A display without a window manager never activates the window: the
    // link then starts once the window is up all the same.
    QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::FormActivate()
{
    // The link thread reads the port settings here, after LoadConfig and any UseDemoPort.
    StartCommThread();
    if (!FRS485MonTimer->isActive())
        FRS485MonTimer->start();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormCloseQuery()
{
    // When RunAction reports that the save question did not complete, the close is refused and the
    // link keeps running.
    if (!RunAction([this] { QuerySaveChanges(); }))
        return false;
    FRS485MonTimer->stop();
    StopCommThread();
    // The card scan of the access page ends with the window.
    if (auto *scanTimer = FDefDeviceWorkFrame->findChild<QTimer *>(QStringLiteral("ScanTimer")))
        scanTimer->stop();
    if (auto *scanCheck = FDefDeviceWorkFrame->findChild<QCheckBox *>(QStringLiteral("Chk_ScanFromDevice")))
        scanCheck->setChecked(false);
    return true;
}

bool TMainForm::RunAction(const std::function<void()> &body)
{
    return RunUserAction(FUi, body);
}

void TMainForm::QuerySaveChanges()
{
    // The access file is asked about first, then the device data; answering No to the device
    // question discards the changes and lets the caller go on.
    FDefDeviceWorkFrame->QuerySaveAccessFile();
    if (FDefDeviceWorkFrame->DataChanged() && FUi.ConfirmYesNo(Texts::APP_ConfirmFileSave))
        FDefDeviceWorkFrame->Save();
}

void TMainForm::MM_File_NewClick()
{
    RunAction([this] {
        QuerySaveChanges();
        FDefDeviceWorkFrame->NewDevice(); // titles the window "UnNamed" again
    });
}

void TMainForm::MM_File_OpenClick()
{
    RunAction([this] {
        QuerySaveChanges();
        FDefDeviceWorkFrame->LoadFromFile();
    });
}

void TMainForm::MM_File_SaveClick()
{
    RunAction([this] { FDefDeviceWorkFrame->Save(); });
}

void TMainForm::MM_File_SaveAsClick()
{
    RunAction([this] { FDefDeviceWorkFrame->SaveAs(); });
}

// The commissioning report of the device as the frame holds it: the pages are
// copied into the record first, as for a file save.
void TMainForm::MM_File_PrintReportClick()
{
    RunAction([this] {
        TDefDeviceWorkFrame &frame = *FDefDeviceWorkFrame;
        frame.UpdateDevice();
        const TDevice_ZAN64S &device = frame.Device();
        // The report's label texts come from the frame's custom labels.
        TCommissioningFacts facts =
            CommissioningFactsOf(device, [&frame](const QString &text) { return frame.GetCusLabel(text); });
        // The report takes the names the frame's lists show, not names of its own.
        facts.Lists.Tones = ComboItems(frame, QStringLiteral("CB_ToneSelect"));
        facts.Lists.Languages = ComboItems(frame, QStringLiteral("CB_Language"));
        facts.Scan = frame.LastBusScan();
        facts.ScanWasDiagnose = frame.LastBusScanWasDiagnose();
        ShowReportPreview(CommissioningReport(facts), FUi, this);
    });
}

void TMainForm::MM_Setting_ComClick()
{
    RunAction([this] { ShowComSetting(); });
}

void TMainForm::ShowComSetting()
{
    const auto dialog = CreateForm<TCommSettingForm>(this);
    // Only an accepted dialog saves anything.
    if (dialog->exec() != QDialog::Accepted)
        return;
    SaveConfig();
    // A running link restarts so that StartCommThread reads the new port and device; with no
    // thread, the next FormActivate starts one with them.
    if (F485CommThread) {
        StopCommThread();
        StartCommThread();
    }
}

void TMainForm::MM_Help_ContentClick()
{
    const QString path = FindProgramFile(HelpFileName);
    // An empty path means no searched folder has the file; the message lists each folder that was
    // searched.
    if (path.isEmpty()) {
        FUi.ShowError(Texts::APP_HelpFileMissing.arg(HelpFileName) + QLatin1Char('\n') +
                      ProgramFileFolders().join(QLatin1Char('\n')));
        return;
    }
    // openUrl reporting false is treated as no viewer for the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        FUi.ShowError(Texts::APP_HelpViewerMissing.arg(QDir::toNativeSeparators(path)));
}

void TMainForm::MM_Help_ViewLogClick()
{
    const auto dialog = CreateForm<TViewLogForm>(this);
    // FetchLog reports a count through droppedLines, and the dialog shows it with the lines.
    qint64 droppedLines = 0;
    const QStringList lines = FetchLog(&droppedLines);
    dialog->ShowLog(lines, droppedLines);
    dialog->exec();
}

void TMainForm::ChangeLanguage(const QString &code)
{
    const int index = FindLanguageCode(code);
    // An unknown code changes nothing, not even the saved file.
    if (index < 0)
        return;
    LanguageIndex = index;
    // The texts are loaded before anything is relabelled, so the window, the frame and any open
    // forms all read the new ones.
    LoadCurrentLanguage();
    ApplyLanguage();
    FDefDeviceWorkFrame->ApplyLanguage();
    // Dialogs open at the time (the card view, for one) follow as well.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TBaseForm *>(window); form && form->isVisible())
            form->ApplyLanguage();
    // Keeps the check right when this is called other than from the menu, where the group has
    // already checked the item.
    CheckLanguageItem(code);
    SaveConfig();
}

void TMainForm::LoadConfig()
{
    const std::optional<TConfigFileContent> content = ApplyConfigFile();
    // ApplyConfigFile has already set the port and LanguageIndex; only when the file gave a
    // language are the menu check and the texts changed, otherwise the start-up language stays.
    if (content && content->LanguageIndex) {
        CheckLanguageItem(GetLanguageCode());
        LoadCurrentLanguage();
    }
}

void TMainForm::SaveConfig()
{
    QString error;
    bool saved;
    // In demo mode the stored port and device are written instead of the demo port, so
    // "Config.xml" keeps the user's own settings.
    if (FStoredComPort) {
        // Created here because WriteConfigFile does not create the folder, unlike SaveConfigFile.
        QDir().mkpath(SettingsFolder());
        saved = WriteConfigFile(ConfigFilePath(), *FStoredComPort, GetLanguageCode(), &error, FStoredDevice);
    } else {
        saved = SaveConfigFile(&error);
    }
    if (!saved)
        FUi.ShowError(error);
}

void TMainForm::UseDemoPort(int comPort)
{
    FStoredComPort = ComPortSetting;
    // Clearing the device makes the link open the demo COM port rather than a device path named in
    // the file.
    FStoredDevice = std::exchange(ComDeviceSetting, QString());
    ComPortSetting = comPort;
}

void TMainForm::CheckLanguageItem(const QString &code)
{
    QAction *checked = FLanguageItems.constFirst();
    for (QAction *item : std::as_const(FLanguageItems))
        if (item->data().toString().compare(code, Qt::CaseInsensitive) == 0)
            checked = item;
    checked->setChecked(true);
}

void TMainForm::NewDeviceLinked(std::shared_ptr<TDeviceCmd_37_R> reply)
{
    // During a device action its own reads must not be broken into by a second
    // one, nor by a box that the action's discarded input could never close.
    if (FDefDeviceWorkFrame->ActionRunning()) {
        // A second notification during the same action replaces the first, so only the latest is
        // handled.
        FKeptNewDevice = std::move(reply);
        return;
    }
    // Modal() is checked for model validity, so a linked device that fails the check brings an
    // error box instead of the frame's check.
    if (IsValidDeviceModel(reply->Modal()))
        FDefDeviceWorkFrame->CheckNewDevice();
    else
        FUi.ShowError(Texts::APP_InvalidDeviceLink);
}

void TMainForm::HandleKeptNewDevice()
{
    // Queued after the action's end, so the action's own boxes come first.
    if (std::shared_ptr<TDeviceCmd_37_R> reply = std::exchange(FKeptNewDevice, nullptr))
        NewDeviceLinked(std::move(reply));
}

void TMainForm::StartCommThread()
{
    // At most one thread exists; to use new settings, callers stop it first, as ShowComSetting
    // does.
    if (F485CommThread)
        return;
    F485CommThread = std::make_unique<TRS485CommThread>();
    F485CommThread->SetComPort(ComPortSetting);
    F485CommThread->SetDevicePath(ComDeviceSetting);
    F485CommThread->SetBaud(BaudRateSetting);
    // The signal comes from the link thread; queued delivery runs NewDeviceLinked in the window's
    // thread.
    connect(F485CommThread.get(), &TRS485CommThread::NewDevice, this, &TMainForm::NewDeviceLinked,
            Qt::QueuedConnection);
    F485CommThread->start();
}

void TMainForm::StopCommThread()
{
    if (!F485CommThread)
        return;
    F485CommThread->Stop();
    // Once reset, DeviceLinked and ParamVer report no link, and the monitor sees the port as
    // closed.
    F485CommThread.reset();
}

// Port and device state in the status bar; the device information is cleared
// once when the port or the device is lost, and the bad panel flashes.
void TMainForm::RS485MonTimerTimer()
{
    if (!F485CommThread || !F485CommThread->Connected()) {
        // A running ComUnlinkTimer means this loss has already been handled, so panels are reset
        // and the device information cleared once per loss, not on each 100 ms tick.
        if (FComUnlinkTimer->isActive())
            return;
        FComPanel->SetIcon(siPortClosed);
        FComPanel->SetText(Texts::APP_Com);
        FDevicePanel->SetIcon(siDeviceUnlinked);
        FDevicePanel->SetText(Texts::APP_Device);
        ShowDeviceLinkLabels(false);
        FDefDeviceWorkFrame->ClearDevInfo();
        FComUnlinkTimer->start();
        FDevUnlinkTimer->start();
        return;
    }
    // Once the port is open the flashing stops; the icon and text are set back in case the panel
    // was left in its dark phase.
    FComUnlinkTimer->stop();
    if (FComPanel->Icon() != siPortOpen)
        FComPanel->SetIcon(siPortOpen);
    if (FComPanel->Text() != Texts::APP_Com)
        FComPanel->SetText(Texts::APP_Com);
    // A link also stops the device flashing and restores its panel the same way.
    if (DeviceLinked()) {
        FDevUnlinkTimer->stop();
        if (FDevicePanel->Icon() != siDeviceLinked)
            FDevicePanel->SetIcon(siDeviceLinked);
        if (FDevicePanel->Text() != Texts::APP_Device)
            FDevicePanel->SetText(Texts::APP_Device);
        ShowDeviceLinkLabels(true);
        return;
    }
    // With the port open but no valid device, the running DevUnlinkTimer likewise limits the reset
    // to once per loss.
    if (FDevUnlinkTimer->isActive())
        return;
    FDevicePanel->SetIcon(siDeviceUnlinked);
    FDevicePanel->SetText(Texts::APP_Device);
    FDevUnlinkTimer->start();
    ShowDeviceLinkLabels(false);
    FDefDeviceWorkFrame->ClearDevInfo();
}

void TMainForm::ShowDeviceLinkLabels(bool linked)
{
    FDefDeviceWorkFrame->Label_PDevLink()->setVisible(linked);
    FDefDeviceWorkFrame->Label_PDevUnLink()->setVisible(!linked);
}

void TMainForm::BlinkPanel(TStatusPanel *panel, TStatusIcon icon, const QString &text)
{
    // Toggles between the dark phase (no icon, empty text) and the given icon and text; at 500 ms
    // per toggle, one flash takes a second.
    if (panel->Icon() == siNone) {
        panel->SetIcon(icon);
        panel->SetText(text);
    } else {
        panel->SetIcon(siNone);
        panel->SetText(QString());
    }
}

void TMainForm::ComUnlinkTimerTimer()
{
    BlinkPanel(FComPanel, siPortClosed, Texts::APP_Com);
}

void TMainForm::DevUnlinkTimerTimer()
{
    BlinkPanel(FDevicePanel, siDeviceUnlinked, Texts::APP_Device);
}
