// The "Parameter" and "Advance" pages: record <-> controls, the downloads and
// the restores to default values.

#include "ZAN64ConfigFrameUnit.h"

#include "DeviceDataUnit.h"
#include "DeviceWriteUnit.h"
#include "LanguageStringsUnit.h"
#include "ParamTableUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace
{

// Default values of "Restore To Default".
constexpr int DefaultMonTime = 30;
constexpr int DefaultWaitTime = 30;
constexpr int DefaultTalkTime = 90;
constexpr int DefaultUnlockTime = 5;
constexpr int DefaultMonSpeak = 1;
constexpr int DefaultMonUnlock = 1;
constexpr int DefaultUnlockRelay = 0;
constexpr int DefaultToneSelect = 3;
constexpr int DefaultToneVolume = 8;

// The Room Table Mode travels as an offset byte (0x30 + mode).
constexpr int MaxRoomTableMode = 0xFF - 0x30;

// Takes over text still being typed into a spin box and returns its value.
int ValidatedValue(QSpinBox *spin)
{
    spin->interpretText();
    return spin->value();
}

// Replaces the items; the former selection is kept when it still exists.
// True when the selection changed.
bool FillList(QComboBox *list, const QStringList &names)
{
    const int index = list->currentIndex();
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(names);
    list->setCurrentIndex(index < names.size() ? index : -1);
    return list->currentIndex() != index;
}

QStringList ListItems(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

} // namespace

void TDefDeviceWorkFrame::ShowParams()
{
    FEdit_MonTime->setValue(FDevice->MonTime());
    FEdit_WaitTime->setValue(FDevice->WaitTime());
    FEdit_TalkTime->setValue(FDevice->TalkTime());
    FEdit_UnlockTime->setValue(FDevice->UnLockTime());
    FCB_MonSpeak->setCurrentIndex(FDevice->MonSpeak());
    FCB_MonUnlock->setCurrentIndex(FDevice->MonUnLock());
    FCB_UnlockRelay->setCurrentIndex(FDevice->UnLockRelay());
    FEdit_ProjectName->setText(FDevice->ProjectName());
    FEdit_DeviceName->setText(FDevice->DeviceName());
}

void TDefDeviceWorkFrame::UpdateParams()
{
    FDevice->SetMonTime(ValidatedValue(FEdit_MonTime));
    FDevice->SetWaitTime(ValidatedValue(FEdit_WaitTime));
    FDevice->SetTalkTime(ValidatedValue(FEdit_TalkTime));
    FDevice->SetUnLockTime(ValidatedValue(FEdit_UnlockTime));
    FDevice->SetMonSpeak(FCB_MonSpeak->currentIndex());
    FDevice->SetMonUnLock(FCB_MonUnlock->currentIndex());
    FDevice->SetUnLockRelay(FCB_UnlockRelay->currentIndex());
}

void TDefDeviceWorkFrame::ShowAdvParams()
{
    FCB_DoorplateMode->setCurrentIndex(FDevice->DoorplateMode());
    FCB_ToneSelect->setCurrentIndex(FDevice->ToneSelect());
    FCB_DateMode->setCurrentIndex(FDevice->DateMode());
    FCB_TimeMode->setCurrentIndex(FDevice->TimeMode());
    FCB_QP_DCC->setCurrentIndex(FDevice->QP_DCC());
    FCB_WorkingMode->setCurrentIndex(FDevice->WorkingMode());
    // A mode the list does not name shows as its number.
    const int roomTableMode = FDevice->RoomTableMode();
    if (roomTableMode >= 0 && roomTableMode < FEdit_RoomTableMode->count()) {
        FEdit_RoomTableMode->setCurrentIndex(roomTableMode);
    } else {
        FEdit_RoomTableMode->setCurrentIndex(-1);
        FEdit_RoomTableMode->setEditText(QString::number(roomTableMode));
    }
    FCB_Language->setCurrentIndex(FDevice->Language());
    FEdit_ToneVolume->setValue(FDevice->ToneVoluem());
    FEdit_UnlockCode1->setText(PayloadToText(FDevice->Unlockcode1()));
    FEdit_UnlockCode2->setText(PayloadToText(FDevice->Unlockcode2()));
    FEdit_InputMode->setText(PayloadToText(FDevice->InputMode()));
    FEdit_CallCount->setText(QString::number(FDevice->TotalCallCount()));
    FEdit_SuccCallCount->setText(QString::number(FDevice->SuccCallCount()));
    FEdit_UnlockCount->setText(QString::number(FDevice->UnLockCount()));
    FEdit_Address->setText(QString::fromLatin1(FDevice->MRAddr()));
}

void TDefDeviceWorkFrame::UpdateAdvParams()
{
    FDevice->SetToneVoluem(ValidatedValue(FEdit_ToneVolume));
    FDevice->SetDoorplateMode(FCB_DoorplateMode->currentIndex());
    // The tone and language lists are the device's, empty until an upload:
    // without a choice the record keeps its value, never "no item" (-1).
    if (FCB_ToneSelect->currentIndex() >= 0)
        FDevice->SetToneSelect(FCB_ToneSelect->currentIndex());
    FDevice->SetDateMode(FCB_DateMode->currentIndex());
    FDevice->SetTimeMode(FCB_TimeMode->currentIndex());
    FDevice->SetQP_DCC(FCB_QP_DCC->currentIndex());
    FDevice->SetWorkingMode(FCB_WorkingMode->currentIndex());
    FDevice->SetRoomTableMode(RoomTableModeShown());
    if (FCB_Language->currentIndex() >= 0)
        FDevice->SetLanguage(FCB_Language->currentIndex());
    for (const QLineEdit *code : {FEdit_UnlockCode1, FEdit_UnlockCode2, FEdit_InputMode})
        RequirePayloadText(code->text());
    FDevice->SetUnlockcode1(TextToPayload(FEdit_UnlockCode1->text()));
    FDevice->SetUnlockcode2(TextToPayload(FEdit_UnlockCode2->text()));
    FDevice->SetInputMode(TextToPayload(FEdit_InputMode->text()));
}

int TDefDeviceWorkFrame::RoomTableModeShown() const
{
    // The list is editable: the text is an item's (chosen or typed) or a mode number.
    const QString text = FEdit_RoomTableMode->currentText().trimmed();
    const int item = FEdit_RoomTableMode->findText(text);
    if (item >= 0)
        return item;
    bool number = !text.isEmpty();
    for (QChar c : text)
        number = number && c.isDigit() && c.unicode() < 0x80;
    const int mode = number ? text.toInt(&number) : -1;
    if (!number || mode > MaxRoomTableMode)
        ShowErrorAndAbort(Texts::APP_RoomTableModeInvalid);
    return mode;
}

QStringList TDefDeviceWorkFrame::ValuesPagesCannotShow(const TDevice_ZAN64S &device) const
{
    TDeviceLists shown;
    shown.Tones = ListItems(FCB_ToneSelect);
    shown.Languages = ListItems(FCB_Language);
    // The device's lists are known only once an upload has filled them; the
    // Room Table Mode list also shows mode numbers beyond its items.
    const auto checked = [&shown](const TParamDef &param) {
        if (param.Kind == TParamKind::ToneList)
            return !shown.Tones.isEmpty();
        if (param.Kind == TParamKind::LanguageList)
            return !shown.Languages.isEmpty();
        return param.GetNumber != &TDevice_ZAN64S::RoomTableMode;
    };
    return RecordRangeErrors(device, shown, checked);
}

void TDefDeviceWorkFrame::FillToneList(const QStringList &names)
{
    if (FillList(FCB_ToneSelect, names))
        SetDataChanged();
}

void TDefDeviceWorkFrame::FillLanguageList(const QStringList &names)
{
    if (FillList(FCB_Language, names))
        SetDataChanged();
}

void TDefDeviceWorkFrame::Btn_ParameterDownloadClick()
{
    RunAction([this] {
        UpdateParams();
        DownloadToDevice([this](const TDeviceOps &ops) { DownloadParams(ops, *FDevice); });
    });
}

void TDefDeviceWorkFrame::Btn_AdvParameterDownloadClick()
{
    RunAction([this] {
        // Checked before the record takes the page, so that a refused
        // language change is refused again on the next try.
        const int language = FCB_Language->currentIndex();
        RequireLanguageCarried(Ops(), language >= 0 && language != FDevice->Language());
        UpdateAdvParams();
        DownloadToDevice([this](const TDeviceOps &ops) { DownloadAdvParams(ops, *FDevice); });
    });
}

void TDefDeviceWorkFrame::Btn_ResetParamsClick()
{
    FEdit_MonTime->setValue(DefaultMonTime);
    FEdit_WaitTime->setValue(DefaultWaitTime);
    FEdit_TalkTime->setValue(DefaultTalkTime);
    FEdit_UnlockTime->setValue(DefaultUnlockTime);
    FCB_MonSpeak->setCurrentIndex(DefaultMonSpeak);
    FCB_MonUnlock->setCurrentIndex(DefaultMonUnlock);
    FCB_UnlockRelay->setCurrentIndex(DefaultUnlockRelay);
}

void TDefDeviceWorkFrame::Btn_ResetAdvParamsClick()
{
    FCB_DoorplateMode->setCurrentIndex(0);
    if (FCB_ToneSelect->count() > DefaultToneSelect)
        FCB_ToneSelect->setCurrentIndex(DefaultToneSelect);
    FEdit_ToneVolume->setValue(DefaultToneVolume);
    FCB_TimeMode->setCurrentIndex(0);
    FCB_QP_DCC->setCurrentIndex(0);
    FCB_WorkingMode->setCurrentIndex(0);
    FCB_DateMode->setCurrentIndex(0);
}
