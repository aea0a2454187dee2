/*
 * Gives the door-station record its start values and replaces its room list. The constructor calls
 * Init, so fields without an in-class initializer take their start values only from Init.
 */
#include "DeviceDataUnit.h"

TDevice_ZAN64S::TDevice_ZAN64S()
{
    Init();
}

// The model, card count, access flag and manager cards are not touched here, so they survive a
// reset.
void TDevice_ZAN64S::Init()
{
    FMonTime = 30;
    FCamSwitchTime = 40;
    FProjectName.clear();
    FDeviceName.clear();
    FUnLockTime = 5;
    FWaitTime = 30;
    FTalkTime = 90;
    FMonSpeak = 1;
    FMonUnLock = 1;
    FSoftVersion.clear();
    FSerial.clear();
    FHDVersion.clear();
    FDeviceFile.clear();
    FNameList.Clear();
    FUnLockRelay = 0;
    // -1 marks a voltage that has not been measured.
    FStandbyVoltage = -1;
    FWorkVoltage = -1;
    FQP_DCC = 0;
    FDoorplateMode = 0;
    FDateMode = 0;
    FToneVoluem = 8;
    FWorkingMode = 0;
    FToneSelect = 3;
    FTimeMode = 0;
    FLanguage = 0;
    FRoomTableMode = 0;
    FSuccCallCount = 0;
    FUnlockcode2.clear();
    FTotalCallCount = 0;
    FUnlockcode1.clear();
    FMRAddr = QByteArrayLiteral("00");
    FUnLockCount = 0;
    FInputMode = QByteArrayLiteral("22232222");
}

void TDevice_ZAN64S::SetNameList(TNameList &list)
{
    // Clearing first leaves the record holding only the items of `list`.
    FNameList.Clear();
    FNameList.AppendFrom(list);
}
