#pragma once
// The in-memory record of the door station (TDevice_ZAN64S), the rows of its
// room list (TNameListItem) and the access cards of a card list (TCardItem).
//
// The record is filled by the upload steps, by the device file and by the pages
// before a download or save; Init resets it for a new device. Its device file
// (.ddx) and the card list files (.acd) are read and written here too: the
// functions are implemented in DeviceFileUnit.cpp and CardFileUnit.cpp.

#include "BaseDataUnit.h"
#include "DataFileUnit.h"

#include <QByteArray>
#include <QString>

#include <memory>

// One row of the room list.
class TNameListItem
{
public:
    TNameListItem() = default;
    TNameListItem(const QString &ownerName, int roomAddr, const QString &userCode, int routerID,
                  int gatewayID)
        : FOwnerName(ownerName), FRoomAddr(roomAddr), FGatewayID(gatewayID), FRouterID(routerID),
          FUserCode(userCode)
    {
    }

    const QString &OwnerName() const { return FOwnerName; }
    void SetOwnerName(const QString &value) { FOwnerName = value; }
    int RoomAddr() const { return FRoomAddr; }
    void SetRoomAddr(int value) { FRoomAddr = value; }
    const QString &RoomNo() const { return FRoomNo; }
    void SetRoomNo(const QString &value) { FRoomNo = value; }
    int GatewayID() const { return FGatewayID; }
    void SetGatewayID(int value) { FGatewayID = value; }
    int RouterID() const { return FRouterID; }
    void SetRouterID(int value) { FRouterID = value; }
    const QString &UserCode() const { return FUserCode; }
    void SetUserCode(const QString &value) { FUserCode = value; }

private:
    QString FOwnerName;
    int FRoomAddr = 0;
    QString FRoomNo; // never filled by the pages; travels in the device file only
    int FGatewayID = 0;
    int FRouterID = 0;
    QString FUserCode;
};

// One access card of a card list; lists key each card by its card number.
class TCardItem
{
public:
    TCardItem() = default;
    TCardItem(const QString &userCode, const QString &cardNo, const QString &cardOwner = QString())
        : FUserCode(userCode), FCardNo(cardNo), FCardOwner(cardOwner)
    {
    }

    const QString &UserCode() const { return FUserCode; }
    void SetUserCode(const QString &value) { FUserCode = value; }
    const QString &CardNo() const { return FCardNo; }
    void SetCardNo(const QString &value) { FCardNo = value; }
    const QString &CardOwner() const { return FCardOwner; }
    void SetCardOwner(const QString &value) { FCardOwner = value; }

private:
    QString FUserCode;
    QString FCardNo;
    QString FCardOwner;
};

using TNameList = TMyObjectList<TNameListItem>;
using TCardList = TMyObjectList<TCardItem>;

class TBaseDeviceItem
{
public:
    virtual ~TBaseDeviceItem() = default;

    // Set by every upload step that stores device data in the record.
    bool DataChanged() const { return FDataChanged; }
    void SetDataChanged(bool value) { FDataChanged = value; }

private:
    bool FDataChanged = false;
};

class TDevice_ZAN64S : public TBaseDeviceItem
{
public:
    // Starts with no model, no manager cards, no cards, no access control, and
    // every other field at its Init value.
    TDevice_ZAN64S();
    TDevice_ZAN64S(const TDevice_ZAN64S &) = delete;
    TDevice_ZAN64S &operator=(const TDevice_ZAN64S &) = delete;

    // Resets the record for a new device. The model, the access-card summary
    // (card count, access flag, manager cards) and DataChanged are kept.
    void Init();
    // Replaces the room list by the items of `list`, in order; `list` is left empty.
    void SetNameList(TNameList &list);

    // Device file (.ddx). LoadFromFile does nothing when no such file exists; it
    // throws EInvalidFile for a file of another kind, EFileError for a file that
    // cannot be read or is not XML and EConvertError for a missing or malformed
    // number or a missing room list; a failed load leaves the record unchanged.
    // SaveToFile replaces the file through a temporary file and throws
    // EFileError, leaving the old file and DeviceFile as they were, when it fails.
    void LoadFromFile(const QString &FileName);
    void SaveToFile(const QString &FileName);

    // Card list file (.acd); they use no field of the record. LoadCardList
    // returns an empty list and leaves the manager cards untouched when no such
    // file exists; it throws EInvalidFile for a file of another kind and
    // EFileError for one that cannot be read or is not XML. SaveCardList throws
    // EFileError, leaving any old file intact, when it fails.
    static std::unique_ptr<TCardList> LoadCardList(const QString &FileName, QString &ManagerCard_Add,
                                                   QString &ManagerCard_Del);
    static void SaveCardList(const TCardList &CardList, const QString &ManagerCard_Add,
                             const QString &ManagerCard_Del, const QString &FileName);

    int MonTime() const { return FMonTime; }
    void SetMonTime(int value) { FMonTime = value; }
    const QString &ProjectName() const { return FProjectName; }
    void SetProjectName(const QString &value) { FProjectName = value; }
    const QString &DeviceName() const { return FDeviceName; }
    void SetDeviceName(const QString &value) { FDeviceName = value; }
    int UnLockTime() const { return FUnLockTime; }
    void SetUnLockTime(int value) { FUnLockTime = value; }
    int WaitTime() const { return FWaitTime; }
    void SetWaitTime(int value) { FWaitTime = value; }
    int TalkTime() const { return FTalkTime; }
    void SetTalkTime(int value) { FTalkTime = value; }
    int MonSpeak() const { return FMonSpeak; }
    void SetMonSpeak(int value) { FMonSpeak = value; }
    int MonUnLock() const { return FMonUnLock; }
    void SetMonUnLock(int value) { FMonUnLock = value; }
    const QString &SoftVersion() const { return FSoftVersion; }
    void SetSoftVersion(const QString &value) { FSoftVersion = value; }
    const QString &Model() const { return FModel; }
    void SetModel(const QString &value) { FModel = value; }
    const QString &Serial() const { return FSerial; }
    void SetSerial(const QString &value) { FSerial = value; }
    const QString &HDVersion() const { return FHDVersion; }
    void SetHDVersion(const QString &value) { FHDVersion = value; }
    const QString &DeviceFile() const { return FDeviceFile; }
    void SetDeviceFile(const QString &value) { FDeviceFile = value; }
    // The room list; the record owns its items.
    TNameList &NameList() { return FNameList; }
    const TNameList &NameList() const { return FNameList; }
    int UnLockRelay() const { return FUnLockRelay; }
    void SetUnLockRelay(int value) { FUnLockRelay = value; }
    int CardCount() const { return FCardCount; }
    void SetCardCount(int value) { FCardCount = value; }
    bool HaveAccess() const { return FHaveAccess; }
    void SetHaveAccess(bool value) { FHaveAccess = value; }
    const QString &MCard_Del() const { return FMCard_Del; }
    void SetMCard_Del(const QString &value) { FMCard_Del = value; }
    const QString &MCard_Add() const { return FMCard_Add; }
    void SetMCard_Add(const QString &value) { FMCard_Add = value; }
    // Supply voltages in volts; -1 means not measured.
    double StandbyVoltage() const { return FStandbyVoltage; }
    void SetStandbyVoltage(double value) { FStandbyVoltage = value; }
    double WorkVoltage() const { return FWorkVoltage; }
    void SetWorkVoltage(double value) { FWorkVoltage = value; }
    int QP_DCC() const { return FQP_DCC; }
    void SetQP_DCC(int value) { FQP_DCC = value; }
    int DoorplateMode() const { return FDoorplateMode; }
    void SetDoorplateMode(int value) { FDoorplateMode = value; }
    int DateMode() const { return FDateMode; }
    void SetDateMode(int value) { FDateMode = value; }
    int ToneVoluem() const { return FToneVoluem; }
    void SetToneVoluem(int value) { FToneVoluem = value; }
    int WorkingMode() const { return FWorkingMode; }
    void SetWorkingMode(int value) { FWorkingMode = value; }
    int ToneSelect() const { return FToneSelect; }
    void SetToneSelect(int value) { FToneSelect = value; }
    int TimeMode() const { return FTimeMode; }
    void SetTimeMode(int value) { FTimeMode = value; }
    int Language() const { return FLanguage; }
    void SetLanguage(int value) { FLanguage = value; }
    int RoomTableMode() const { return FRoomTableMode; }
    void SetRoomTableMode(int value) { FRoomTableMode = value; }
    int SuccCallCount() const { return FSuccCallCount; }
    void SetSuccCallCount(int value) { FSuccCallCount = value; }
    const QByteArray &Unlockcode2() const { return FUnlockcode2; }
    void SetUnlockcode2(const QByteArray &value) { FUnlockcode2 = value; }
    int TotalCallCount() const { return FTotalCallCount; }
    void SetTotalCallCount(int value) { FTotalCallCount = value; }
    const QByteArray &Unlockcode1() const { return FUnlockcode1; }
    void SetUnlockcode1(const QByteArray &value) { FUnlockcode1 = value; }
    const QByteArray &MRAddr() const { return FMRAddr; }
    void SetMRAddr(const QByteArray &value) { FMRAddr = value; }
    int UnLockCount() const { return FUnLockCount; }
    void SetUnLockCount(int value) { FUnLockCount = value; }
    const QByteArray &InputMode() const { return FInputMode; }
    void SetInputMode(const QByteArray &value) { FInputMode = value; }

private:
    // A whole-number attribute of the device file and the field it carries.
    struct TFileIntField {
        const char *Name;
        int TDevice_ZAN64S::*Field;
    };
    // In file order: the basic ones come before the voltages and the model, the
    // advanced ones after them.
    static const TFileIntField BasicFileFields[];
    static const TFileIntField AdvancedFileFields[];

    int FMonTime;
    int FCamSwitchTime; // no page shows it: it travels in the device file only
    QString FProjectName;
    QString FDeviceName;
    int FUnLockTime;
    int FWaitTime;
    int FTalkTime;
    int FMonSpeak;
    int FMonUnLock;
    QString FSoftVersion;
    QString FModel;
    QString FSerial;
    QString FHDVersion;
    QString FDeviceFile;
    TNameList FNameList;
    int FUnLockRelay;
    int FCardCount = 0;
    bool FHaveAccess = false;
    QString FMCard_Del;
    QString FMCard_Add;
    double FStandbyVoltage;
    double FWorkVoltage;
    int FQP_DCC;
    int FDoorplateMode;
    int FDateMode;
    int FToneVoluem;
    int FWorkingMode;
    int FToneSelect;
    int FTimeMode;
    int FLanguage;
    int FRoomTableMode;
    int FSuccCallCount;
    QByteArray FUnlockcode2;
    int FTotalCallCount;
    QByteArray FUnlockcode1;
    QByteArray FMRAddr;
    int FUnLockCount;
    QByteArray FInputMode;
};
