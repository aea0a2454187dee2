/*
 * Holds one ZAN64S device record, shows it on the tabbed pages and moves it between the linked
 * device and ddx files. User actions go through RunAction, which refuses re-entry and emits
 * ActionEnded when it ends. Device calls use TDeviceOps, built from FUi and the link state. FUi
 * sends boxes and prompts to the window's interface, but drives this frame's own progress bar and
 * tip. Loading, starting a new record and saving each clear FDataChanged.
 */
#include "ZAN64ConfigFrameUnit.h"

#include "AccessFilePageUnit.h"
#include "CusLabelUnit.h"
#include "DebugPageUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceReadUnit.h"
#include "LanguageStringsUnit.h"
#include "RoomTablePageUnit.h"
#include "StepProgressUnit.h"
#include "TracePageUnit.h"
#include "UploadUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <QTabWidget>
#include <utility>

namespace
{

// WorkPageChange compares tab indices against these values, so they must follow the order of the
// tabs.
enum TPageIndex { PageInfo, PageParam, PageAdvParam, PageAccess, PageRoomTable, PageDebug, PageTrace };

const TFilePrompt ImportDeviceDialog{
    QStringLiteral("Open"), QStringLiteral("Device File(*.ddx);;All File(*.*)"), QStringLiteral("ddx")};
const TFilePrompt ExportDeviceDialog{QStringLiteral("Save"), QStringLiteral("Device File(*.ddx)"),
                                     QStringLiteral("ddx")};

} // namespace

// Boxes, prompts and the busy cursor go to the window's interface; the
// progress calls drive the frame's own bar and tip text.
class TDefDeviceWorkFrame::TFrameUserInterface : public TUserInterface
{
public:
    // The window's interface is held by reference, so it must outlive the frame and its FUi.
    TFrameUserInterface(TUserInterface &window, TDefDeviceWorkFrame &frame) : FWindow(window), FFrame(frame)
    {
    }

    void ShowError(const QString &message) override { FWindow.ShowError(message); }
    void ShowInfo(const QString &message) override { FWindow.ShowInfo(message); }
    bool ConfirmYesNo(const QString &message) override { return FWindow.ConfirmYesNo(message); }
    TConfirmAnswer ConfirmYesNoCancel(const QString &message) override
    {
        return FWindow.ConfirmYesNoCancel(message);
    }
    QString PromptOpenFile(const TFilePrompt &prompt) override { return FWindow.PromptOpenFile(prompt); }
    QString PromptSaveFile(const TFilePrompt &prompt) override { return FWindow.PromptSaveFile(prompt); }
    void SetProgressMax(int maximum) override { FFrame.FProgressBar->setMaximum(maximum); }
    void StepProgress(int position) override { FFrame.StepProgress(position); }
    void HideProgress() override { FFrame.FProgressBar->hide(); }
    void SetProgressTip(const QString &text) override { FFrame.FLabel_UploadTip->setText(text); }
    void BeginBusy() override { FWindow.BeginBusy(); }
    void EndBusy() override { FWindow.EndBusy(); }

private:
    TUserInterface &FWindow;
    TDefDeviceWorkFrame &FFrame;
};

// FDataChanged is cleared only after the pages are filled and the parameters reset, so the setup
// itself never leaves the frame marked as changed.
TDefDeviceWorkFrame::TDefDeviceWorkFrame(TUserInterface &ui, TDeviceLinkState linkState, QWidget *owner)
    : TBaseFrame(owner), FUi(std::make_unique<TFrameUserInterface>(ui, *this)),
      FLinkState(std::move(linkState)), FDevice(std::make_unique<TDevice_ZAN64S>())
{
    setObjectName(QStringLiteral("DefDeviceWorkFrame"));
    FDevice->SetModel(QString());
    BuildLayout();
    ConnectChangeHandlers();
    ClearDevInfo();
    FRoomTablePage->ClearRoomTable();
    Btn_ResetParamsClick();
    ShowAdvParams();
    FDataChanged = false;
    FCusLabelList = LoadCusLabelFile(CusLabelFilePath());
}

TDefDeviceWorkFrame::~TDefDeviceWorkFrame() = default;

TDeviceOps TDefDeviceWorkFrame::Ops() const
{
    return TDeviceOps(*FUi, FLinkState);
}

void TDefDeviceWorkFrame::RunAction(const std::function<void()> &body)
{
    // While an operation repaints between its steps or waits for the device,
    // only queued calls (a newly linked device) can reach the frame; they get
    // no second run.
    if (FActionRunning)
        return;
    FActionRunning = true;
    // The guard clears the flag and emits ActionEnded on every exit from RunAction, including an
    // exception out of RunUserAction.
    const auto ended = qScopeGuard([this] {
        FActionRunning = false;
        emit ActionEnded();
    });
    RunUserAction(*FUi, body);
}

void TDefDeviceWorkFrame::DownloadToDevice(const std::function<void(const TDeviceOps &)> &download)
{
    // Nothing happens unless a device is linked. The busy cursor ends with its block, before the
    // success box is shown, and that box appears only if download returns normally.
    const TDeviceOps ops = Ops();
    if (!ops.DeviceLinked())
        return;
    {
        TBusyCursor busy(*FUi);
        download(ops);
    }
    FUi->ShowInfo(Texts::APP_DownloadSucc);
}

void TDefDeviceWorkFrame::Btn_UploadClick()
{
    const TDeviceOps ops = Ops();
    if (!ops.DeviceLinked())
        return;
    // The lambda captures ops by reference, which holds because RunAction runs the body before it
    // returns.
    RunAction([&] {
        TBusyCursor busy(*FUi);
        TProgressGuard progress(*FUi);
        UploadAll(ops, *FDevice, UploadView());
    });
}

TUploadView TDefDeviceWorkFrame::UploadView()
{
    TUploadView view;
    view.ShowDeviceProperty = [this] {
        ShowDeviceInfo();
        ShowParams();
    };
    view.ShowToneList = [this](const QStringList &names) { FillToneList(names); };
    view.ShowLanguageList = [this](const QStringList &names) { FillLanguageList(names); };
    view.ShowAdvParams = [this] { ShowAdvParams(); };
    view.ShowAccessInfo = [this] { ShowAccessLabels(); };
    view.ShowProjectName = [this] { FEdit_ProjectName->setText(FDevice->ProjectName()); };
    view.ShowDeviceName = [this] { FEdit_DeviceName->setText(FDevice->DeviceName()); };
    view.ShowRoomTable = [this] { FRoomTablePage->ShowRoomTable(); };
    return view;
}

void TDefDeviceWorkFrame::CheckNewDevice()
{
    RunAction([this] {
        const TDeviceOps ops = Ops();
        TBusyCursor busy(*FUi);
        ReadDeviceIdentity(ops, *FDevice);
        ShowDeviceInfo();
        ShowAccessInfo();
    });
}

void TDefDeviceWorkFrame::ShowAccessInfo()
{
    ReadAccessSummary(Ops(), *FDevice);
    ShowAccessLabels();
}

void TDefDeviceWorkFrame::ShowDeviceInfo()
{
    FLabel_Model->setText(GetCusLabel(FDevice->Model()));
    FLabel_HDVer->setText(GetCusLabel(FDevice->HDVersion()));
    FLabel_SoftVer->setText(GetCusLabel(FDevice->SoftVersion()));
    // A voltage of zero or below shows as Unknown; otherwise it is formatted to five characters
    // and two decimals, so 12.3 becomes "12.30".
    FLabel_WorkVoltage->setText(
        FDevice->WorkVoltage() > 0 ? QString::asprintf("%5.2f", FDevice->WorkVoltage()) : Texts::APP_Unknown);
    ShowAccessLabels();
}

void TDefDeviceWorkFrame::ShowAccessLabels()
{
    if (FDevice->HaveAccess()) {
        FLabel_AccessControl->setText(Texts::APP_Support);
        FLabel_AccessCardNumber->setText(QString::number(FDevice->CardCount()));
    } else {
        FLabel_AccessControl->setText(Texts::APP_NotSupport);
        FLabel_AccessCardNumber->setText(QStringLiteral("0"));
    }
}

void TDefDeviceWorkFrame::ClearDevInfo()
{
    for (QLabel *value : {FLabel_Model, FLabel_HDVer, FLabel_SoftVer, FLabel_WorkVoltage,
                          FLabel_AccessControl, FLabel_AccessCardNumber})
        value->setText(Texts::APP_Unknown);
}

QString TDefDeviceWorkFrame::GetCusLabel(const QString &deviceText) const
{
    // With no custom label list loaded, the device's own text is shown unchanged.
    return FCusLabelList ? LookUpCusLabel(*FCusLabelList, deviceText) : deviceText;
}

void TDefDeviceWorkFrame::NewDevice()
{
    FDevice->Init();
    ShowParams();
    ShowAdvParams();
    FRoomTablePage->ShowRoomTable();
    SetTitle(Texts::APP_UnNamed);
    FDataChanged = false;
}

void TDefDeviceWorkFrame::LoadFromFile()
{
    const QString fileName = FUi->PromptOpenFile(ImportDeviceDialog);
    if (fileName.isEmpty())
        return;
    FRoomTablePage->CheckDeviceFile(fileName);
    {
        // A file the pages cannot show as it is is refused whole, so nothing
        // is clamped or unselected on the way, and the record stays as it was.
        TDevice_ZAN64S loaded;
        loaded.LoadFromFile(fileName);
        const QStringList outOfRange = ValuesPagesCannotShow(loaded);
        if (!outOfRange.isEmpty())
            ShowErrorAndAbort(Texts::APP_FileValuesOutOfRange + QLatin1Char('\n') +
                              outOfRange.join(QLatin1Char('\n')));
    }
    // The file is read into FDevice a second time, and only after the check on the separate copy
    // has passed.
    FDevice->LoadFromFile(fileName);
    ShowDeviceInfo();
    ShowParams();
    ShowAdvParams();
    FRoomTablePage->ShowRoomTable();
    SetTitle(fileName);
    FDataChanged = false;
}

void TDefDeviceWorkFrame::Save()
{
    if (FDevice->DeviceFile().isEmpty()) {
        SaveAs();
        return;
    }
    UpdateDevice();
    FDevice->SaveToFile(FDevice->DeviceFile());
    FDataChanged = false;
}

void TDefDeviceWorkFrame::SaveAs()
{
    const QString fileName = FUi->PromptSaveFile(ExportDeviceDialog);
    // A cancelled prompt returns an empty name, which is passed to Abort before anything is
    // updated or written.
    if (fileName.isEmpty())
        Abort();
    UpdateDevice();
    FDevice->SaveToFile(fileName);
    SetTitle(fileName);
    FDataChanged = false;
}

void TDefDeviceWorkFrame::UpdateDevice()
{
    FRoomTablePage->ConfirmNamelessRooms();
    UpdateParams();
    UpdateAdvParams();
    FRoomTablePage->StoreRoomTable();
    // The tags as shown go into the file too, so text typed but not yet
    // downloaded is not lost by a save.
    UpdateTags();
}

void TDefDeviceWorkFrame::SetTitle(const QString &documentName)
{
    window()->setWindowTitle(Texts::ApplicationTitle + QStringLiteral(" - ") + documentName);
}

void TDefDeviceWorkFrame::StepProgress(int position)
{
    // A negative position advances the bar by one: at value 4, position -1 gives 5. The bar is
    // shown at its first step, and the repaints update it while the operation keeps the event loop
    // busy.
    FProgressBar->setValue(position < 0 ? FProgressBar->value() + 1 : position);
    if (FProgressBar->isHidden())
        FProgressBar->show();
    FProgressBar->repaint();
    RepaintDiscardingInput();
}

void TDefDeviceWorkFrame::WorkPageChange(int index)
{
    // FShownPage takes the new index here, and is set back to PageTrace below when a running trace
    // must stop first.
    const int left = std::exchange(FShownPage, index);
    if (left == PageTrace && index != PageTrace && FTracePage->StopEnabled()) {
        // A running trace is stopped first, with its page still in front; the
        // change goes ahead only when the stop succeeded.
        {
            // The blocker stops this setCurrentIndex from calling WorkPageChange again.
            const QSignalBlocker quiet(FWorkPage);
            FWorkPage->setCurrentIndex(PageTrace);
        }
        FShownPage = PageTrace;
        FTracePage->Btn_StopTraceClick();
        if (!FTracePage->StopEnabled())
            FWorkPage->setCurrentIndex(index);
        return;
    }
    // The Upload button is hidden on the debug, trace and access pages.
    FBtn_Upload->setVisible(index != PageDebug && index != PageTrace && index != PageAccess);
    if (index == PageAccess)
        FAccessFilePage->PageShown();
}

std::optional<TBusScanResult> TDefDeviceWorkFrame::LastBusScan() const
{
    return FDebugPage->LastScan();
}

bool TDefDeviceWorkFrame::LastBusScanWasDiagnose() const
{
    return FDebugPage->LastScanKind() == TBusScanKind::Diagnose;
}

void TDefDeviceWorkFrame::QuerySaveAccessFile()
{
    FAccessFilePage->QuerySaveAccessFile();
}
