#include "DeviceWriteUnit.h"

#include "DeviceCmdParamUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"

namespace
{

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

} // namespace

void DownloadParams(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    TDeviceCmd_30_S command;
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

void DownloadProjectName(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    WriteTag(ops, '0', TextToPayload(device.ProjectName()), QByteArray());
}

void DownloadDeviceName(const TDeviceOps &ops, const TDevice_ZAN64S &device)
{
    WriteTag(ops, '1', QByteArray(), TextToPayload(device.DeviceName()));
}
