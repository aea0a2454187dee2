#pragma once
// Parameter, information and tag commands, codes 0x30 to 0x40: identity and
// basic parameters, serial number, name frames (project and block name, map,
// room-table records, tone and language names), model, advanced parameters
// and the device clock.
//
// Short payloads: the 0x31 reply never fails (fields that cannot be read keep
// their empty values); every other reply rejects a payload shorter than the
// fields it reads.

#include "DeviceCmdUnit.h"

#include <QDateTime>

#include <functional>

// 0x30: write the basic parameters. Reve1 and Reve2 are reserved, not packed.
class TDeviceCmd_30_S : public TDeviceCmdOf<TDeviceCmd_30_S>
{
public:
    void DoPacking() override;

    int UnlockTime() const { return FUnlockTime; }
    void SetUnlockTime(int value) { FUnlockTime = value; }
    int MonTime() const { return FMonTime; }
    void SetMonTime(int value) { FMonTime = value; }
    int Reve1() const { return FReve1; }
    void SetReve1(int value) { FReve1 = value; }
    int Reve2() const { return FReve2; }
    void SetReve2(int value) { FReve2 = value; }
    int WaitTime() const { return FWaitTime; }
    void SetWaitTime(int value) { FWaitTime = value; }
    int TalkTime() const { return FTalkTime; }
    void SetTalkTime(int value) { FTalkTime = value; }
    int MonSpeak() const { return FMonSpeak; }
    void SetMonSpeak(int value) { FMonSpeak = value; }
    int MonUnLock() const { return FMonUnLock; }
    void SetMonUnLock(int value) { FMonUnLock = value; }
    int UnlockRelay() const { return FUnlockRelay; }
    void SetUnlockRelay(int value) { FUnlockRelay = value; }

private:
    int FUnlockTime = 0;
    int FMonTime = 0;
    int FReve1 = 0;
    int FReve2 = 0;
    int FWaitTime = 0;
    int FTalkTime = 0;
    int FMonSpeak = 0;
    int FMonUnLock = 0;
    int FUnlockRelay = 0;
};

// 0x31: read versions, model, basic parameters and supply voltages.
class TDeviceCmd_31_S : public TDeviceCmdOf<TDeviceCmd_31_S, TDeviceCmd_PVOnly>
{
};

// Identity reply. The fields from offset 1 to 45 are read in order until one
// cannot be read (malformed or cut off); the rest keep their empty values and
// the reply is still produced. The voltages are only carried with PV '1' and a
// payload of at least 58 bytes; otherwise both are -1.
class TDeviceCmd_31_R : public TDeviceCmdOf<TDeviceCmd_31_R>
{
public:
    void DoParse() override;

    int UnlockTime() const { return FUnlockTime; }
    int MonTime() const { return FMonTime; }
    int Reve1() const { return FReve1; }
    int Reve2() const { return FReve2; }
    int WaitTime() const { return FWaitTime; }
    int TalkTime() const { return FTalkTime; }
    const QString &SoftVersion() const { return FSoftVersion; }
    const QString &Modal() const { return FModal; }
    const QString &Serial() const { return FSerial; }
    const QString &HDVersion() const { return FHDVersion; }
    int MonSpeak() const { return FMonSpeak; }
    int MonUnLock() const { return FMonUnLock; }
    int UnlockRelay() const { return FUnlockRelay; }
    long double StandbyVoltage() const { return FStandbyVoltage; }
    long double WorkVoltage() const { return FWorkVoltage; }
    // Every field from offset 1 to 45 was read; a short or malformed reply
    // leaves this false.
    bool Complete() const { return FComplete; }

private:
    void ParseIdentity();
    void ParseVoltages();

    int FUnlockTime = 0;
    int FMonTime = 0;
    int FReve1 = 0;
    int FReve2 = 0;
    int FWaitTime = 0;
    int FTalkTime = 0;
    QString FSoftVersion;
    QString FModal;
    QString FSerial;
    QString FHDVersion;
    int FMonSpeak = 0;
    int FMonUnLock = 0;
    int FUnlockRelay = 0;
    long double FStandbyVoltage = 0;
    long double FWorkVoltage = 0;
    bool FComplete = false;
};

// 0x32: write the serial number, a 10-character text whose first four
// characters are digits. Packing throws EConvertError when they are not.
class TDeviceCmd_32_S : public TDeviceCmdOf<TDeviceCmd_32_S>
{
public:
    void DoPacking() override;

    const QString &Serial() const { return FSerial; }
    void SetSerial(const QString &value) { FSerial = value; }

private:
    QString FSerial;
};

// 0x33: write one name frame. FrameType '0' project name, '1' block name,
// '2' map (map type padded with '#' to 10 bytes, then the map text), any other
// (in use '3') a name-list record with its index.
class TDeviceCmd_33_S : public TDeviceCmdOf<TDeviceCmd_33_S>
{
public:
    void DoPacking() override;

    const QByteArray &ProjectName() const { return FProjectName; }
    void SetProjectName(const QByteArray &value) { FProjectName = value; }
    const QByteArray &NameStr() const { return FNameStr; }
    void SetNameStr(const QByteArray &value) { FNameStr = value; }
    const QByteArray &DeviceName() const { return FDeviceName; }
    void SetDeviceName(const QByteArray &value) { FDeviceName = value; }
    const QByteArray &MapStr() const { return FMapStr; }
    void SetMapStr(const QByteArray &value) { FMapStr = value; }
    char FrameType() const { return FFrameType; }
    void SetFrameType(char value) { FFrameType = value; }
    int NameListAddr() const { return FNameListAddr; }
    void SetNameListAddr(int value) { FNameListAddr = value; }
    const QByteArray &MapType() const { return FMapType; }
    void SetMapType(const QByteArray &value) { FMapType = value; }

private:
    QByteArray FProjectName;
    QByteArray FNameStr;
    QByteArray FDeviceName;
    QByteArray FMapStr;
    char FFrameType = 0;
    int FNameListAddr = 0;
    QByteArray FMapType;
};

// 0x34: count the name frames of one type ('3', '4' or '5').
class TDeviceCmd_34_S : public TDeviceCmdOf<TDeviceCmd_34_S>
{
public:
    void DoPacking() override;

    char ReadType() const { return FReadType; }
    void SetReadType(char value) { FReadType = value; }

private:
    char FReadType = 0;
};

class TDeviceCmd_34_R : public TDeviceCmdOf<TDeviceCmd_34_R>
{
public:
    void DoParse() override;

    int RetCount() const { return FRetCount; }

private:
    int FRetCount = 0;
};

// 0x35: begin a name-list download.
class TDeviceCmd_35_S : public TDeviceCmdOf<TDeviceCmd_35_S, TDeviceCmd_PVOnly>
{
};

// 0x36: read one name frame; types '3' and above carry the index.
class TDeviceCmd_36_S : public TDeviceCmdOf<TDeviceCmd_36_S>
{
public:
    void DoPacking() override;

    char FrameType() const { return FFrameType; }
    void SetFrameType(char value) { FFrameType = value; }
    int ReadIndex() const { return FReadIndex; }
    void SetReadIndex(int value) { FReadIndex = value; }

private:
    char FFrameType = 0;
    int FReadIndex = 0;
};

// One name frame; which fields it fills depends on FrameType.
class TDeviceCmd_36_R : public TDeviceCmdOf<TDeviceCmd_36_R>
{
public:
    void DoParse() override;

    char FrameType() const { return FFrameType; }
    const QString &ProjectName() const { return FProjectName; }
    const QString &DeviceName() const { return FDeviceName; }
    quint8 NameListAddr() const { return FNameListAddr; }
    // The name-list record, byte for byte.
    const QByteArray &NameStr() const { return FNameStr; }
    int Tone() const { return FTone; }
    int Language() const { return FLanguage; }
    const QString &RetStr() const { return FRetStr; }

private:
    char FFrameType = 0;
    QString FProjectName;
    QString FDeviceName;
    quint8 FNameListAddr = 0;
    QByteArray FNameStr;
    int FTone = 0;
    int FLanguage = 0;
    QString FRetStr;
};

// 0x37: read the model (the device-type query).
class TDeviceCmd_37_S : public TDeviceCmdOf<TDeviceCmd_37_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_37_R : public TDeviceCmdOf<TDeviceCmd_37_R>
{
public:
    void DoParse() override;

    const QString &Modal() const { return FModal; }

private:
    QString FModal;
};

// 0x38: the parameter version alone.
class TDeviceCmd_38_S : public TDeviceCmdOf<TDeviceCmd_38_S, TDeviceCmd_PVOnly>
{
};

// 0x39: read the advanced parameters and counters.
class TDeviceCmd_39_S : public TDeviceCmdOf<TDeviceCmd_39_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_39_R : public TDeviceCmdOf<TDeviceCmd_39_R>
{
public:
    void DoParse() override;

    int QP_DCC() const { return FQP_DCC; }
    int DoorplateMode() const { return FDoorplateMode; }
    int DateMode() const { return FDateMode; }
    int ToneVoluem() const { return FToneVoluem; }
    int WorkingMode() const { return FWorkingMode; }
    int ToneSelect() const { return FToneSelect; }
    int TimeMode() const { return FTimeMode; }
    // The device's bus address as at least two decimal digits ("00" for '4').
    const QByteArray &MRAddr() const { return FMRAddr; }
    int Language() const { return FLanguage; }
    int RoomTableMode() const { return FRoomTableMode; }
    int SuccCallCount() const { return FSuccCallCount; }
    const QByteArray &Unlockcode2() const { return FUnlockcode2; }
    int TotalCallCount() const { return FTotalCallCount; }
    const QByteArray &Unlockcode1() const { return FUnlockcode1; }
    int UnLockCount() const { return FUnLockCount; }
    const QByteArray &InputMode() const { return FInputMode; }

private:
    int FQP_DCC = 0;
    int FDoorplateMode = 0;
    int FDateMode = 0;
    int FToneVoluem = 0;
    int FWorkingMode = 0;
    int FToneSelect = 0;
    int FTimeMode = 0;
    QByteArray FMRAddr;
    int FLanguage = 0;
    int FRoomTableMode = 0;
    int FSuccCallCount = 0;
    QByteArray FUnlockcode2;
    int FTotalCallCount = 0;
    QByteArray FUnlockcode1;
    int FUnLockCount = 0;
    QByteArray FInputMode;
};

// 0x40: write the advanced parameters and set the device's clock to the local
// date and time (without seconds). The unlock codes and the input mode travel
// unchanged, so the fields after them move with their lengths; the language
// byte ends the payload only when PV is above '0'.
class TDeviceCmd_40_S : public TDeviceCmdOf<TDeviceCmd_40_S>
{
public:
    using TClock = std::function<QDateTime()>;

    void DoPacking() override;

    // The clock that packing reads; an empty function restores the PC's local
    // date and time. Process-wide, so tests can pin the date of every 0x40.
    static void SetClock(TClock clock);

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
    const QByteArray &UnlockCode2() const { return FUnlockcode2; }
    void SetUnlockCode2(const QByteArray &value) { FUnlockcode2 = value; }
    const QByteArray &UnlockCode1() const { return FUnlockcode1; }
    void SetUnlockCode1(const QByteArray &value) { FUnlockcode1 = value; }
    const QByteArray &InputMode() const { return FInputMode; }
    void SetInputMode(const QByteArray &value) { FInputMode = value; }

private:
    int FQP_DCC = 0;
    int FDoorplateMode = 0;
    int FDateMode = 0;
    int FToneVoluem = 0;
    int FWorkingMode = 0;
    int FToneSelect = 0;
    int FTimeMode = 0;
    int FLanguage = 0;
    int FRoomTableMode = 0;
    QByteArray FUnlockcode2;
    QByteArray FUnlockcode1;
    QByteArray FInputMode;
};
