// The captions of the work frame in the current language. Controls are found
// by their component names; a name without a control on the frame (a page
// that is not built) is passed over.

#include "ZAN64ConfigFrameUnit.h"

#include "AccessDevicePageUnit.h"
#include "AccessFilePageUnit.h"
#include "DebugPageUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "RoomTablePageUnit.h"
#include "TracePageUnit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <span>

namespace
{

// Holds a control's object name and a pointer to the language string for its caption. The text is
// therefore read when ApplyLanguage runs, not when the table is built.
struct TCaption {
    const char *Control;
    const QString *Text;
};

// A control whose caption takes the text of the key of its own name.
// clang-format off
#define OWN_KEY(name) TCaption{#name, &Texts::name}
// clang-format on

const TCaption OwnKeyCaptions[] = {
    OWN_KEY(Label_PModel),
    OWN_KEY(Label_PHardVersion),
    OWN_KEY(Label_PSoftVersion),
    OWN_KEY(Label_PAccessControl),
    OWN_KEY(Label_PAccessCardNumber),
    OWN_KEY(Label_PWorkVoltage),
    OWN_KEY(Label_PProjectName),
    OWN_KEY(Label_PBlockName),
    OWN_KEY(Label_PDevUnLink),
    OWN_KEY(Label_PDevLink),
    OWN_KEY(Label_PDoorplateMode),
    OWN_KEY(Label_PToneSelect),
    OWN_KEY(Label_PToneVolume),
    OWN_KEY(Label_PDateMode),
    OWN_KEY(Label_PTimeMode),
    OWN_KEY(Label_PQP_DCC),
    OWN_KEY(Label_PWorkingMode),
    OWN_KEY(Label_FDoorplateMode),
    OWN_KEY(Label_FToneSelect),
    OWN_KEY(Label_FToneVolume),
    OWN_KEY(Label_FDateMode),
    OWN_KEY(Label_FTimeMode),
    OWN_KEY(Label_FQP_DCC),
    OWN_KEY(Label_FWorkingMode),
    OWN_KEY(Label_PUnlockCode1),
    OWN_KEY(Label_PUnlockCode2),
    OWN_KEY(Label_PInputMode),
    OWN_KEY(Label_PRoomTableMode),
    OWN_KEY(Label_PCallCount),
    OWN_KEY(Label_PSuccCallCount),
    OWN_KEY(Label_PUnlockCount),
    OWN_KEY(Label_PAddress),
    OWN_KEY(Label_PLanguage),
    OWN_KEY(Label_FUnlockCode1),
    OWN_KEY(Label_FUnlockCode2),
    OWN_KEY(Label_FInputMode),
    OWN_KEY(Label_FRoomTableMode),
    OWN_KEY(Label_FCallCount),
    OWN_KEY(Label_FSuccCallCount),
    OWN_KEY(Label_FUnlockCount),
    OWN_KEY(Label_FAddress),
    OWN_KEY(Label_FLanguage),
    OWN_KEY(Label_PAdvRestoreToDefault),
    OWN_KEY(Label_PDownLoadAdvParam),
    OWN_KEY(Btn_ClearTags),
    OWN_KEY(Btn_DownloadTags),
    OWN_KEY(Btn_Upload),
    OWN_KEY(Label_PMonitorTiming),
    OWN_KEY(Label_PWaitTiming),
    OWN_KEY(Label_PTalkTiming),
    OWN_KEY(Label_PUnLockTiming),
    OWN_KEY(Label_PMonSpeak),
    OWN_KEY(Label_PMonUnlock),
    OWN_KEY(Label_PUnLockRelay),
    OWN_KEY(Label_FMonitorTiming),
    OWN_KEY(Label_FWaitTiming),
    OWN_KEY(Label_FTalkTiming),
    OWN_KEY(Label_FUnLockTiming),
    OWN_KEY(Label_FMonSpeak),
    OWN_KEY(Label_FMonUnlock),
    OWN_KEY(Label_FUnLockRelay),
    OWN_KEY(Label_PRestoreToDefault),
    OWN_KEY(Label_PDownLoadParam),
    OWN_KEY(Btn_ResetParams),
    OWN_KEY(Btn_ParameterDownload),
    OWN_KEY(Btn_BackupAccess),
    OWN_KEY(Btn_RestoreAccess),
    OWN_KEY(Btn_AddAccess),
    OWN_KEY(Btn_DeleteAccess),
    OWN_KEY(Btn_ViewCard),
    OWN_KEY(Btn_ClearCard),
    OWN_KEY(Btn_SettingManangerCard),
    OWN_KEY(Label_FBackupToFile),
    OWN_KEY(Label_FRestoreFromFile),
    OWN_KEY(Label_FAddCard),
    OWN_KEY(Label_FDeleteCard),
    OWN_KEY(Label_FViewCard),
    OWN_KEY(Label_ClearCard),
    OWN_KEY(Label_FSetMasterCard),
    OWN_KEY(Label_FAccessOperationNote),
    OWN_KEY(Btn_NewAccessFile),
    OWN_KEY(Btn_OpenAccessFile),
    OWN_KEY(Btn_SaveAccessFile),
    OWN_KEY(Btn_SaveAsAccessFile),
    OWN_KEY(Btn_Importfromdevice),
    OWN_KEY(Btn_ImportfromFile),
    OWN_KEY(Btn_DownloadFile),
    OWN_KEY(Label_PCurrFileName),
    OWN_KEY(Btn_AccessFileAdd),
    OWN_KEY(Btn_AccessFileDelete),
    OWN_KEY(Btn_ClearFileCard),
    OWN_KEY(Label_PQuickScanInput),
    OWN_KEY(Label_PUserCode),
    OWN_KEY(Label_PCardNo),
    OWN_KEY(Label_PTotalCardCount),
    OWN_KEY(Label_PDebugUserCode),
    OWN_KEY(Btn_OnlineCheck),
    OWN_KEY(Btn_Diagnose),
    OWN_KEY(Btn_PrintDebug),
    OWN_KEY(Btn_ExportDebug),
    OWN_KEY(Btn_StartTrace),
    OWN_KEY(Btn_StopTrace),
    OWN_KEY(Btn_ClearTrace),
    OWN_KEY(Btn_PrintTrace),
    OWN_KEY(Btn_ExportTrace),
};

#undef OWN_KEY

// Controls whose caption takes the text of another key.
const TCaption OtherKeyCaptions[] = {
    {"Page_Info", &Texts::Label_PageInfo},
    {"Page_Param", &Texts::Label_PageParam},
    {"Page_AdvParam", &Texts::Label_PageAdvParam},
    {"Page_Access", &Texts::Label_PageAccess},
    {"Page_Debug", &Texts::Label_PageDebug},
    {"Page_Trace", &Texts::Label_PageTrace},
    {"GB_DeviceInfo", &Texts::Label_GBDeviceInfo},
    {"GB_InstallInfo", &Texts::Label_GBInstallInfo},
    {"GB_DevParam", &Texts::Label_GBDevParam},
    {"GB_CardList", &Texts::Label_GB_CardList},
    {"AccessPager_Device", &Texts::Label_AccessPager_Device},
    {"AccessPager_File", &Texts::Label_AccessPager_File},
    {"Chk_ScanFromDevice", &Texts::Label_Chk_ScanFromDevice},
    // The advanced page's buttons do what the parameter page's do.
    {"Btn_AdvParameterDownload", &Texts::Btn_ParameterDownload},
    {"Btn_ResetAdvParams", &Texts::Btn_ResetParams},
};

// Holds a list control's object name and its item texts, in item order.
struct TListItems {
    const char *Control;
    std::initializer_list<const QString *> Items;
};

// Each entry gives the texts in the order the layout adds the items; CB_MonUnlock, for example,
// has four items and four texts here. CB_ToneSelect and CB_Language have no entry.
const TListItems ListItems[] = {
    {"Edit_RoomTableMode", {&Texts::Label_RoomTableMode1, &Texts::Label_RoomTableMode2}},
    {"CB_MonSpeak", {&Texts::Label_Disabled, &Texts::Label_Enabled}},
    {"CB_MonUnlock",
     {&Texts::Label_Disable, &Texts::Label_Enable, &Texts::Label_EnableAndClose,
      &Texts::Label_EnableAndCloseIn5s}},
    {"CB_UnlockRelay", {&Texts::Label_NormallyOpen, &Texts::Label_NormallyClose}},
    {"CB_DoorplateMode", {&Texts::Label_DoorplateMode_0, &Texts::Label_DoorplateMode_1}},
    {"CB_DateMode", {&Texts::Label_DateMode_0, &Texts::Label_DateMode_1}},
    {"CB_TimeMode", {&Texts::Label_TimeMode_0, &Texts::Label_TimeMode_1}},
    {"CB_QP_DCC", {&Texts::Label_QP_DCC_0, &Texts::Label_QP_DCC_1}},
    {"CB_WorkingMode",
     {&Texts::Label_WorkingMode_0, &Texts::Label_WorkingMode_1, &Texts::Label_WorkingMode_2,
      &Texts::Label_WorkingMode_3, &Texts::Label_WorkingMode_4}},
};

// Sets the visible text of a label, button, group box or pager tab.
void SetCaption(QWidget *control, const QString &text)
{
    // The cases are tried in order: label, any abstract button, group box. Any other widget is
    // taken as a tab page: its parent is the tab widget's inner QStackedWidget, whose parent is
    // the QTabWidget, and its tab text is set. Page_Debug, for example, names its tab in WorkPage.
    // A widget that fits none of these is left as it is.
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *stack = qobject_cast<QStackedWidget *>(control->parentWidget()))
        if (auto *pager = qobject_cast<QTabWidget *>(stack->parentWidget()))
            pager->setTabText(pager->indexOf(control), text);
}

} // namespace

void TDefDeviceWorkFrame::ApplyLanguage()
{
    // The base frame's texts are applied before the captions here.
    TBaseFrame::ApplyLanguage();
    // The two tables are walked in one loop through spans. findChild searches all descendants, so
    // controls inside pages and group boxes are found, and a name with no match returns null and
    // is skipped.
    for (const std::span<const TCaption> captions :
         {std::span<const TCaption>(OwnKeyCaptions), std::span<const TCaption>(OtherKeyCaptions)})
        for (const TCaption &caption : captions)
            if (auto *control = findChild<QWidget *>(QString::fromLatin1(caption.Control)))
                SetCaption(control, *caption.Text);
    // The advanced page's two inner pages are numbered under its own caption.
    if (auto *advPager = findChild<QTabWidget *>(QStringLiteral("AdvParamPager")))
        for (int index = 0; index < advPager->count(); ++index)
            advPager->setTabText(index,
                                 QStringLiteral("%1 %2").arg(Texts::Label_PageAdvParam).arg(index + 1));
    // The upload hint and the cancel button are set through stored pointers. The cancel button is
    // in neither table, and Btn_Upload's table entry sets only its caption.
    FBtn_Upload->setToolTip(Texts::Btn_UploadHint);
    FBtn_CancelProgress->setText(Texts::Btn_Cancel);

    // Item texts are replaced by index, so the selection stays.
    for (const TListItems &list : ListItems)
        if (auto *combo = findChild<QComboBox *>(QString::fromLatin1(list.Control))) {
            // Texts replace items by position, starting at index 0. A list with more items than
            // texts keeps the old texts of its later items.
            int index = 0;
            for (const QString *item : list.Items)
                combo->setItemText(index++, *item);
        }

    // ShowDeviceInfo is called when the device has a model, and ClearDevInfo when the model is
    // empty.
    if (!FDevice->Model().isEmpty())
        ShowDeviceInfo();
    else
        ClearDevInfo();
    // These pages are used without a null check, so ApplyLanguage has to come after BuildLayout
    // has created them.
    FRoomTablePage->ApplyLanguage();
    FAccessDevicePage->ApplyLanguage();
    FAccessFilePage->ApplyLanguage();
    FDebugPage->ApplyLanguage();
    FTracePage->ApplyLanguage();
    // The title shows the device file, or the unnamed text when no file is set.
    SetTitle(FDevice->DeviceFile().isEmpty() ? Texts::APP_UnNamed : FDevice->DeviceFile());
}
