/*
 * Reads identity, parameters, name lists, the access summary and the installer tags from the
 * station into the device record or into return values. Each read builds its query and sends it
 * through TDeviceOps::Query. Query abandons the action on a failed exchange or a reply of the
 * wrong class, so every setter runs only after a good reply has arrived. CopyProperty copies the
 * timing and switch fields, then calls CopyIdentity for the identity fields that
 * ReadDeviceIdentity also uses.
 */
#include "DeviceReadUnit.h"

#include "DeviceCmdAccessUnit.h"
#include "DeviceCmdParamUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"

namespace
{

// Name frame types of the 0x34 and 0x36 commands.
constexpr char ProjectNameFrame = '0';
constexpr char DeviceNameFrame = '1';
constexpr char ToneNameFrame = '4';
constexpr char LanguageNameFrame = '5';

std::unique_ptr<TDeviceCmd_31_R> QueryIdentity(const TDeviceOps &ops)
{
    TDeviceCmd_31_S query;
    return ops.Query<TDeviceCmd_31_R>(query, Texts::APP_UploadFail);
}

void CopyIdentity(const TDeviceCmd_31_R &reply, TDevice_ZAN64S &device)
{
    device.SetHDVersion(reply.HDVersion());
    device.SetSoftVersion(reply.SoftVersion());
    device.SetSerial(reply.Serial());
    device.SetWorkVoltage(double(reply.WorkVoltage()));
    device.SetStandbyVoltage(double(reply.StandbyVoltage()));
    device.SetModel(reply.Modal());
}

// The names of one kind of numbered name frame: the count (0x34), then each
// name by its index (0x36).
QStringList ReadNameFrames(const TDeviceOps &ops, char frameType)
{
    TDeviceCmd_34_S countQuery;
    countQuery.SetReadType(frameType);
    // A count of zero gives an empty list without any 0x36 query.
    const int count = ops.Query<TDeviceCmd_34_R>(countQuery, Texts::APP_UploadFail)->RetCount();

    QStringList names;
    // Each name costs its own exchange. A failure at any index abandons the action, and the names
    // already read are lost with it.
    for (int index = 0; index < count; ++index) {
        TDeviceCmd_36_S nameQuery;
        nameQuery.SetFrameType(frameType);
        nameQuery.SetReadIndex(index);
        names.append(ops.Query<TDeviceCmd_36_R>(nameQuery, Texts::APP_UploadFail)->RetStr());
    }
    return names;
}

std::unique_ptr<TDeviceCmd_36_R> QueryTag(const TDeviceOps &ops, char frameType)
{
    // No read index is set here, unlike the indexed name queries.
    TDeviceCmd_36_S query;
    query.SetFrameType(frameType);
    return ops.Query<TDeviceCmd_36_R>(query, Texts::APP_UploadFail);
}

void CopyProperty(const TDeviceCmd_31_R &reply, TDevice_ZAN64S &device)
{
    device.SetMonTime(reply.MonTime());
    device.SetWaitTime(reply.WaitTime());
    device.SetTalkTime(reply.TalkTime());
    device.SetUnLockTime(reply.UnlockTime());
    device.SetMonSpeak(reply.MonSpeak());
    device.SetMonUnLock(reply.MonUnLock());
    device.SetUnLockRelay(reply.UnlockRelay());
    CopyIdentity(reply, device);
    // The record is marked changed only after every field has been copied.
    device.SetDataChanged(true);
}

} // namespace

void ReadDeviceProperty(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    ops.Ui().SetProgressTip(Texts::APP_UploadingDevProperty);
    CopyProperty(*QueryIdentity(ops), device);
}

void ReadDevicePropertyComplete(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    ops.Ui().SetProgressTip(Texts::APP_UploadingDevProperty);
    const auto reply = QueryIdentity(ops);
    // The completeness check comes before CopyProperty, so a short reply stores nothing in the
    // record.
    if (!reply->Complete())
        ShowErrorAndAbort(Texts::APP_IncompleteParamReply);
    CopyProperty(*reply, device);
}

void ReadDeviceIdentity(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    // Unlike ReadDeviceProperty, this does not mark the record changed.
    CopyIdentity(*QueryIdentity(ops), device);
}

QStringList ReadToneList(const TDeviceOps &ops)
{
    return ReadNameFrames(ops, ToneNameFrame);
}

QStringList ReadLanguageList(const TDeviceOps &ops)
{
    return ReadNameFrames(ops, LanguageNameFrame);
}

void ReadAdvParams(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    ops.Ui().SetProgressTip(Texts::APP_UploadingDevProperty);
    TDeviceCmd_39_S query;
    // Query returns only a reply it accepted, so no setter below runs on a failure.
    const auto reply = ops.Query<TDeviceCmd_39_R>(query, Texts::APP_UploadFail);
    device.SetDoorplateMode(reply->DoorplateMode());
    device.SetToneSelect(reply->ToneSelect());
    device.SetToneVoluem(reply->ToneVoluem());
    device.SetDateMode(reply->DateMode());
    device.SetTimeMode(reply->TimeMode());
    device.SetQP_DCC(reply->QP_DCC());
    device.SetWorkingMode(reply->WorkingMode());
    device.SetUnlockcode1(reply->Unlockcode1());
    device.SetUnlockcode2(reply->Unlockcode2());
    device.SetInputMode(reply->InputMode());
    device.SetRoomTableMode(reply->RoomTableMode());
    device.SetTotalCallCount(reply->TotalCallCount());
    device.SetSuccCallCount(reply->SuccCallCount());
    device.SetUnLockCount(reply->UnLockCount());
    device.SetMRAddr(reply->MRAddr());
    device.SetLanguage(reply->Language());
    device.SetDataChanged(true);
}

std::unique_ptr<TDeviceCmd_C0_R> ReadAccessInfo(const TDeviceOps &ops)
{
    TDeviceCmd_C0_S query;
    // This read fails with the communication failure text rather than the upload failure text.
    return ops.Query<TDeviceCmd_C0_R>(query, Texts::APP_CommunicationFailure);
}

void ReadAccessSummary(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    const auto reply = ReadAccessInfo(ops);
    // The access fields are stored without marking the record changed.
    device.SetHaveAccess(reply->HavAccess());
    device.SetCardCount(reply->CardCount());
    device.SetMCard_Add(reply->MCard_Add());
    device.SetMCard_Del(reply->MCard_Del());
}

void ReadProjectName(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    ops.Ui().SetProgressTip(Texts::APP_UploadingProjectName);
    // The same 0x36 reply class carries the project name or the device name, depending on the
    // frame type of the query.
    device.SetProjectName(QueryTag(ops, ProjectNameFrame)->ProjectName());
    device.SetDataChanged(true);
}

void ReadDeviceName(const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    ops.Ui().SetProgressTip(Texts::APP_UploadingDeviceName);
    device.SetDeviceName(QueryTag(ops, DeviceNameFrame)->DeviceName());
    device.SetDataChanged(true);
}
