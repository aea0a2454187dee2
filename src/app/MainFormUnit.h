#pragma once
// The program's main window: holds the work frame, owns the link thread,
// offers the File, Setting and Help menus, shows the state of the COM port
// and of the door station in its status bar, and receives the new-device
// notification of the link thread.

#include "StatusPanelUnit.h"
#include "UserInterfaceUnit.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QToolBar;
class TDefDeviceWorkFrame;
class TDeviceCmd_37_R;
class TGuiCommandWaiter;
class TRS485CommThread;
class TStatusPanel;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // ui shows the boxes, questions and file prompts of the window and its frame.
    explicit TMainForm(TUserInterface &ui, QWidget *parent = nullptr);
    ~TMainForm() override;

    // A valid door station is linked: the link thread reports a device whose
    // model starts with "ZAN64S".
    bool DeviceLinked() const;
    // The linked device's parameter version, '0' when none is linked.
    char ParamVer() const;

    TRS485CommThread *CommThread() const { return F485CommThread.get(); }
    TDefDeviceWorkFrame *DefDeviceWorkFrame() const { return FDefDeviceWorkFrame.get(); }

    void ApplyLanguage();

    // Handlers, public so that tests and the tool bar reach them.
    void FormActivate();
    void MM_File_NewClick();
    void MM_File_OpenClick();
    void MM_File_SaveClick();
    void MM_File_SaveAsClick();
    void MM_File_PrintReportClick();
    void MM_Setting_ComClick();
    void MM_Help_ContentClick();
    void MM_Help_ViewLogClick();
    void ChangeLanguage(const QString &code);
    // The new-device notification of the link thread, with its type reply.
    // One that arrives while a device action of the work frame runs is kept
    // and handled once the action has ended; of several, the latest.
    void NewDeviceLinked(std::shared_ptr<TDeviceCmd_37_R> reply);

    void StartCommThread();
    void StopCommThread();

    // Demo mode: the link uses this port for the session, while "Config.xml"
    // keeps the port it holds. Call before the window is first shown.
    void UseDemoPort(int comPort);

signals:
    // The window has been shown for the first time (the splash screen goes).
    void FormShown();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildTimers();

    bool FormCloseQuery();
    void QuerySaveChanges();
    void ShowComSetting();
    void LoadConfig();
    void SaveConfig();
    void CheckLanguageItem(const QString &code);
    void ShowLanguageItems();

    // Handles the new-device notification kept during a device action.
    void HandleKeptNewDevice();

    void RS485MonTimerTimer();
    void ComUnlinkTimerTimer();
    void DevUnlinkTimerTimer();
    void ShowDeviceLinkLabels(bool linked);
    static void BlinkPanel(TStatusPanel *panel, TStatusIcon icon, const QString &text);

    // Runs a menu action through the user-action boundary.
    bool RunAction(const std::function<void()> &body);

    TUserInterface &FUi;
    // Keeps the window painting while ExecuteCommand waits for the device.
    std::unique_ptr<TGuiCommandWaiter> FCommandWaiter;
    std::unique_ptr<TRS485CommThread> F485CommThread;
    std::shared_ptr<TDeviceCmd_37_R> FKeptNewDevice;
    std::unique_ptr<TDefDeviceWorkFrame> FDefDeviceWorkFrame;
    bool FShown = false;
    // The port and device "Config.xml" keep while demo mode runs on another one.
    std::optional<int> FStoredComPort;
    QString FStoredDevice;

    QWidget *FBKPanel = nullptr;
    TStatusPanel *FComPanel = nullptr;
    TStatusPanel *FDevicePanel = nullptr;
    QTimer *FRS485MonTimer = nullptr;
    QTimer *FComUnlinkTimer = nullptr;
    QTimer *FDevUnlinkTimer = nullptr;
    QToolBar *FToolBar = nullptr;
    QActionGroup *FLanguageGroup = nullptr;
    QList<QAction *> FLanguageItems; // in menu order, each carrying its language code

    QMenu *FMM_File = nullptr;
    QMenu *FMM_Setting = nullptr;
    QMenu *FMM_Help = nullptr;
    QMenu *FMM_Setting_Language = nullptr;
    QAction *FMM_File_New = nullptr;
    QAction *FMM_File_Open = nullptr;
    QAction *FMM_File_Save = nullptr;
    QAction *FMM_File_SaveAs = nullptr;
    QAction *FMM_File_PrintReport = nullptr;
    QAction *FMM_File_Exit = nullptr;
    QAction *FMM_Setting_Com = nullptr;
    QAction *FMM_Help_Content = nullptr;
    QAction *FMM_Help_ViewLog = nullptr;
};
