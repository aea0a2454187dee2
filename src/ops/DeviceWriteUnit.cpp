/*
 * Builds the 0x30, 0x40 and 0x33 download commands from the device record and writes each through
 * ops with the download-failed text. The checks run before any command is built: the advanced
 * download first demands full-length codes, and the tag downloads first demand text the PC's code
 * page can carry. A record that fails a check therefore sends nothing.
 */
#include "DeviceWriteUnit.h"

#include "CodePageUnit.h"
#include "DeviceCmdParamUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "ParamTableUnit.h"

namespace
{

// Sends one 0x33 tag. The caller passes the name that belongs to its frame type and an empty array
// for the other, as DownloadProjectName ('0') and DownloadDeviceName ('1') do.
void WriteTag(const TDeviceOps &ops, char frameType, const QByteArray &projectName,
              const QByteArray &deviceName)
{
    TDeviceCmd_33_S command;
    command.SetParamVer(ops.ParamVer());
    command.SetFrameType(frameType);
    command.SetProjectName(projectName);
    command.SetDeviceName(deviceName);
    ops.Write(command, Texts::APP_DownloadFail);
}

// Walks the table's Code parameters (the two unlock codes and the input mode) and abandons on the
// first whose byte count differs from its Width, e.g. a 3-byte unlock code against 4.
void RequireFullCodes(const TDevice_ZAN64S &device)
{
    for (const TParamDef &param : ParamTable())
        if (param.Kind == TParamKind::Code && (device.*param.GetBytes)().size() != param.Width)
            ShowErrorAndAbort(
                Texts::APP_CodeLengthRequired.arg(param.Caption->trimmed(), QString::number(param.Width)));
}

} // namespace

void DownloadParams(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    TDeviceCmd_30_S command;
    // The basic download always goes out as parameter version '0', whatever ops.ParamVer()
    // reports.
    command.SetParamVer('0');
    command.SetMonTime(device.MonTime());
    command.SetWaitTime(device.WaitTime());
    command.SetTalkTime(device.TalkTime());
    command.SetUnlockTime(device.UnLockTime());
    command.SetMonSpeak(device.MonSpeak());
    command.SetMonUnLock(device.MonUnLock());
    command.SetUnlockRelay(device.UnLockRelay());
    ops.Write(command, Texts::APP_DownloadFail);
}

void DownloadAdvParams(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    // Checked before the command is built, so a code that is too short or too long stops the
    // action with nothing written.
    RequireFullCodes(device);
    TDeviceCmd_40_S command;
    command.SetParamVer(ops.ParamVer());
    command.SetDoorplateMode(device.DoorplateMode());
    command.SetToneSelect(device.ToneSelect());
    command.SetDateMode(device.DateMode());
    command.SetTimeMode(device.TimeMode());
    command.SetQP_DCC(device.QP_DCC());
    command.SetWorkingMode(device.WorkingMode());
    command.SetRoomTableMode(device.RoomTableMode());
    command.SetLanguage(device.Language());
    command.SetToneVoluem(device.ToneVoluem());
    command.SetUnlockCode1(device.Unlockcode1());
    command.SetUnlockCode2(device.Unlockcode2());
    command.SetInputMode(device.InputMode());
    ops.Write(command, Texts::APP_DownloadFail);
}

void RequireLanguageCarried(const TDeviceOps &ops, bool setsLanguage)
{
    // Only a linked device of version '0' is refused; an unlinked device, or any other version,
    // passes.
    if (setsLanguage && ops.DeviceLinked() && ops.ParamVer() == '0')
        ShowErrorAndAbort(Texts::APP_LanguageNotCarried);
}

void DownloadProjectName(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    RequirePayloadText(device.ProjectName());
    WriteTag(ops, '0', TextToPayload(device.ProjectName()), QByteArray());
}

void DownloadDeviceName(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    RequirePayloadText(device.DeviceName());
    WriteTag(ops, '1', QByteArray(), TextToPayload(device.DeviceName()));
}

void DownloadTags(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    // DownloadProjectName checks only the project name and then sends at once. Checking the device
    // name here keeps the project name from being written before a device name the code page
    // cannot carry stops the action.
    RequirePayloadText(device.DeviceName());
    DownloadProjectName(ops, device);
    DownloadDeviceName(ops, device);
}

void RequirePayloadText(const QString &text)
{
    // An empty list means every character maps into the ANSI code page. Otherwise the message
    // names the text, the code page number and the uncarried characters, separated by blanks.
    const QStringList uncarried = UncarriedCharacters(text);
    if (!uncarried.isEmpty())
        ShowErrorAndAbort(Texts::APP_TextNotInCodePage.arg(text, QString::number(AnsiCodePage()),
                                                           uncarried.join(QLatin1Char(' '))));
}
