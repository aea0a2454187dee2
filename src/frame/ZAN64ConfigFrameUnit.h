#pragma once
// The work frame: the main window's work area with its tabbed pages, on which
// the user sees and edits one door station, and the bar above them with
// "Upload", the upload tip text and the progress bar. The frame owns the
// device record and keeps the pages and the record in step.
//
// Page implementations: the frame core (this unit's .cpp), the page layouts
// (FrameLayoutUnit.cpp), the parameter pages (ParamPagesUnit.cpp), the
// installer tags (InstallerTagsUnit.cpp) and the captions (FrameLanguageUnit.cpp);
// the room table, the two access sub-pages and the debug and trace pages are
// units of their own (RoomTablePageUnit, AccessDevicePageUnit,
// AccessFilePageUnit, DebugPageUnit, TracePageUnit).

#include "BaseFormUnit.h"
#include "BusScanUnit.h"
#include "DeviceLinkStateUnit.h"
#include "DeviceOpsUnit.h"
#include "UploadUnit.h"
#include "UserInterfaceUnit.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TAccessDevicePage;
class TAccessFilePage;
class TDebugPage;
class TDevice_ZAN64S;
class TRoomTablePage;
class TTracePage;

class TDefDeviceWorkFrame : public TBaseFrame
{
    Q_OBJECT
public:
    // ui shows the frame's boxes and prompts; linkState answers whether a valid
    // device is linked and its parameter version (the main window fills it).
    TDefDeviceWorkFrame(TUserInterface &ui, TDeviceLinkState linkState, QWidget *owner = nullptr);
    ~TDefDeviceWorkFrame() override;

    // Called by the main window. LoadFromFile, Save and SaveAs throw (EAbort
    // when a prompt is cancelled, the file errors otherwise): the main window
    // runs them inside its user action, so a cancelled save also ends the
    // action that asked for it. CheckNewDevice shows its own error box.
    void NewDevice();
    void CheckNewDevice();
    void ClearDevInfo();
    void LoadFromFile();
    void Save();
    void SaveAs();
    bool DataChanged() const { return FDataChanged; }
    // A device action (Upload, a download, the new-device read) runs; events
    // handled meanwhile (between its steps, during an exchange) see it.
    bool ActionRunning() const { return FActionRunning; }
    void ApplyLanguage() override;

    // Services of the pages.
    TUserInterface &Ui() const { return *FUi; }
    TDeviceOps Ops() const;
    // Runs the body of one user action through the boundary of
    // UserInterfaceUnit and emits ActionEnded after it; does nothing while
    // another device action runs.
    void RunAction(const std::function<void()> &body);
    void StepProgress(int position);
    // The Cancel button beside the progress bar, for the TCancelRequest of an
    // operation the user may end early; hidden otherwise.
    QPushButton &ProgressCancelButton() const { return *FBtn_CancelProgress; }
    void SetDataChanged() { FDataChanged = true; }
    void ShowDeviceInfo();
    // Reads the access-card summary into the record and shows it; a failed
    // read abandons the calling action ("Communication Failure,...").
    void ShowAccessInfo();
    // Copies every page into the record before a file save; asks first when
    // rows of the room table without a name would be dropped.
    void UpdateDevice();
    QString GetCusLabel(const QString &deviceText) const;
    TDevice_ZAN64S &Device() const { return *FDevice; }
    // The debug page's last scan and whether it was a Diagnose, for the
    // commissioning report; no scan before the first one.
    std::optional<TBusScanResult> LastBusScan() const;
    bool LastBusScanWasDiagnose() const;

    // Parameter pages.
    void ShowParams();
    void UpdateParams();
    void ShowAdvParams();
    void UpdateAdvParams();
    void FillToneList(const QStringList &names);
    void FillLanguageList(const QStringList &names);

    // Installer tags: the two edits into the record.
    void UpdateTags();

    TRoomTablePage &RoomTablePage() const { return *FRoomTablePage; }
    TAccessDevicePage &AccessDevicePage() const { return *FAccessDevicePage; }
    TAccessFilePage &AccessFilePage() const { return *FAccessFilePage; }
    TDebugPage &DebugPage() const { return *FDebugPage; }
    TTracePage &TracePage() const { return *FTracePage; }
    // Before the main window's new, open and close: offers to save a changed
    // card list; a Cancel abandons the calling action silently.
    void QuerySaveAccessFile();

    // The texts the main window shows or hides with the link state.
    QLabel *Label_PDevLink() const { return FLabel_PDevLink; }
    QLabel *Label_PDevUnLink() const { return FLabel_PDevUnLink; }
    QLabel *Image_DeviceOnline() const { return FImage_DeviceOnline; }

    // Event handlers (public so the main window's menu and tests can run them).
    void Btn_UploadClick();
    void Btn_ParameterDownloadClick();
    void Btn_AdvParameterDownloadClick();
    void Btn_ResetParamsClick();
    void Btn_ResetAdvParamsClick();
    void Btn_DownloadTagsClick();
    void Btn_ClearTagsClick();

signals:
    // A device action has ended, whichever way (emitted on the GUI thread).
    void ActionEnded();

private:
    // The frame's own user interface: boxes and prompts go to the window's
    // interface, progress and tip text to the frame's bar.
    class TFrameUserInterface;

    // Layout (FrameLayoutUnit.cpp).
    void BuildLayout();
    QWidget *BuildUploadBar();
    QWidget *BuildInfoPage();
    QWidget *BuildParamPage();
    QWidget *BuildAdvParamPage();
    QWidget *BuildAdvPart1();
    QWidget *BuildAdvPart2();
    QWidget *BuildAccessPage();
    void ConnectChangeHandlers();

    // Frame core.
    TUploadView UploadView();
    void ShowAccessLabels();
    void SetTitle(const QString &documentName);
    void WorkPageChange(int index);
    // The Room Table Mode as typed or chosen; abandons the action for a text
    // that is neither an item nor a mode number.
    int RoomTableModeShown() const;
    // The record's values that the parameter pages cannot show, one line
    // each (name, value and range); empty when the pages show them all.
    QStringList ValuesPagesCannotShow(const TDevice_ZAN64S &device) const;
    // Within an action: when a valid device is linked, runs the download behind
    // the busy cursor and then tells the user it succeeded; else does nothing.
    void DownloadToDevice(const std::function<void(const TDeviceOps &)> &download);

    std::unique_ptr<TUserInterface> FUi;
    TDeviceLinkState FLinkState;
    std::unique_ptr<TDevice_ZAN64S> FDevice;
    bool FDataChanged = false;
    bool FActionRunning = false;
    // Lines of "CusLabel.ini"; none when the file does not exist.
    std::optional<QStringList> FCusLabelList;

    // Bar above the pages.
    QPushButton *FBtn_Upload = nullptr;
    QLabel *FLabel_UploadTip = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QPushButton *FBtn_CancelProgress = nullptr;
    QTabWidget *FWorkPage = nullptr;
    // The page in front, as WorkPageChange last left it.
    int FShownPage = 0;

    // Information page: device information and installer tags.
    QGroupBox *FGB_DeviceInfo = nullptr;
    QLabel *FLabel_Model = nullptr;
    QLabel *FLabel_HDVer = nullptr;
    QLabel *FLabel_SoftVer = nullptr;
    QLabel *FLabel_WorkVoltage = nullptr;
    QLabel *FLabel_AccessControl = nullptr;
    QLabel *FLabel_AccessCardNumber = nullptr;
    QLabel *FImage_DeviceOnline = nullptr;
    QLabel *FLabel_PDevLink = nullptr;
    QLabel *FLabel_PDevUnLink = nullptr;
    QLineEdit *FEdit_ProjectName = nullptr;
    QLineEdit *FEdit_DeviceName = nullptr;

    // Parameter page.
    QSpinBox *FEdit_MonTime = nullptr;
    QSpinBox *FEdit_WaitTime = nullptr;
    QSpinBox *FEdit_TalkTime = nullptr;
    QSpinBox *FEdit_UnlockTime = nullptr;
    QComboBox *FCB_MonSpeak = nullptr;
    QComboBox *FCB_MonUnlock = nullptr;
    QComboBox *FCB_UnlockRelay = nullptr;

    // Advance page.
    QComboBox *FCB_DoorplateMode = nullptr;
    QComboBox *FCB_ToneSelect = nullptr;
    QSpinBox *FEdit_ToneVolume = nullptr;
    QComboBox *FCB_DateMode = nullptr;
    QComboBox *FCB_TimeMode = nullptr;
    QComboBox *FCB_WorkingMode = nullptr;
    QComboBox *FCB_Language = nullptr;
    QLineEdit *FEdit_Address = nullptr;
    QLineEdit *FEdit_UnlockCode1 = nullptr;
    QLineEdit *FEdit_UnlockCode2 = nullptr;
    QLineEdit *FEdit_InputMode = nullptr;
    QComboBox *FEdit_RoomTableMode = nullptr;
    QLineEdit *FEdit_CallCount = nullptr;
    QLineEdit *FEdit_SuccCallCount = nullptr;
    QLineEdit *FEdit_UnlockCount = nullptr;
    QComboBox *FCB_QP_DCC = nullptr;

    TRoomTablePage *FRoomTablePage = nullptr;
    TAccessDevicePage *FAccessDevicePage = nullptr;
    TAccessFilePage *FAccessFilePage = nullptr;
    TDebugPage *FDebugPage = nullptr;
    TTracePage *FTracePage = nullptr;
};
