/*
 * Packs and parses the parameter, name-frame, model and clock commands. Every send class starts
 * its payload with the PV byte and appends its fields in wire order. Every reply reads fixed
 * offsets through the base class's bounds-checked accessors, so a short payload throws
 * EConvertError. The 0x31 reply is the exception: it catches that error and keeps whatever it had
 * read. The 0x40 packing takes its date and time from one process-wide clock, which SetClock
 * replaces under a mutex.
 */
#include "DeviceCmdParamUnit.h"

#include <mutex>

void TDeviceCmd_30_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToPackedStr(FMonTime, 2);
    // The 0x31 reply reads MonTime at offsets 1 and 2 and WaitTime from offset 5, skipping the two
    // bytes in between.
    FCmdData += FillPair;
    FCmdData += IntToPackedStr(FWaitTime, 2);
    FCmdData += IntToPackedStr(FTalkTime, 2);
    FCmdData += IntToPackedStr(FUnlockTime, 1);
    FCmdData += IntToOffsetByte(FMonSpeak);
    FCmdData += IntToOffsetByte(FMonUnLock);
    FCmdData += IntToOffsetByte(FUnlockRelay);
    FCmdData += FillByte;
}

// Supply voltage: the reading's steps above the given base.
static long double SupplyVoltage(char high, char low, long double base)
{
    // Example: bytes 0x01 and 0x10 give 1*128+16 = 144 steps, and 144*VoltageStep = 4.0078125;
    // with a base of 4.4 the result is 8.4078125 V, with no rounding.
    return VoltageReading(high, low) * VoltageStep + base;
}

void TDeviceCmd_31_R::DoParse()
{
    // An empty payload leaves ParamVer as it was, and ParseVoltages below then tests that value.
    if (!FCmdData.isEmpty())
        FParamVer = DataByte(0);
    // Fields are assigned one by one, so those before a failing read keep their new values;
    // Complete turns true only when the last read succeeds.
    try {
        ParseIdentity();
        FComplete = true;
    } catch (const EConvertError &) {
        // A field that cannot be read ends the identity part; the rest stay empty.
    }
    // The serial is not part of this reply's layout, so it is emptied on every parse.
    FSerial.clear();
    // Runs whether or not the identity part was complete, since it checks the payload size itself.
    ParseVoltages();
}

void TDeviceCmd_31_R::ParseIdentity()
{
    FMonTime = PackedStrToInt(DataBytes(1, 2));
    FWaitTime = PackedStrToInt(DataBytes(5, 2));
    FTalkTime = PackedStrToInt(DataBytes(7, 2));
    FUnlockTime = PackedStrToInt(DataBytes(9, 1));
    FMonSpeak = OffsetByteToInt(DataByte(10));
    FMonUnLock = OffsetByteToInt(DataByte(11));
    FUnlockRelay = OffsetByteToInt(DataByte(12));
    FHDVersion = DataTrimmedText(13, 15);
    FSoftVersion = DataTrimmedText(28, 8);
    FModal = DataTrimmedText(36, 10);
}

void TDeviceCmd_31_R::ParseVoltages()
{
    // Both conditions are checked before any indexing, which is why bytes 54 to 57 are read
    // without the bounds-checked accessors.
    if (FParamVer != '1' || FCmdData.size() < 58) {
        FStandbyVoltage = -1;
        FWorkVoltage = -1;
        return;
    }
    FStandbyVoltage = SupplyVoltage(FCmdData[54], FCmdData[55], 4.4L);
    FWorkVoltage = SupplyVoltage(FCmdData[56], FCmdData[57], 5.3L);
    // A working voltage above standby is pulled to 0.5 V below it; e.g. standby 8.0 and working
    // 9.0 give a working voltage of 7.5.
    if (FStandbyVoltage < FWorkVoltage)
        FWorkVoltage = FStandbyVoltage - 0.5L;
}

void TDeviceCmd_32_S::DoPacking()
{
    // Each of the first four characters must be a digit, so a serial shorter than four characters
    // fails too. The check runs before CmdData is touched, so a throw leaves the previous payload
    // in place.
    for (int i = 0; i < 4; ++i)
        if (i >= FSerial.size() || FSerial[i] < QLatin1Char('0') || FSerial[i] > QLatin1Char('9'))
            throw EConvertError(QStringLiteral("'%1' is not a valid serial number").arg(FSerial));
    FCmdData = QByteArray(1, FParamVer);
    // The digit pairs go as numbers; e.g. "1234AB" sends 12 and 34 as offset bytes, then "AB" as
    // text. Characters past the tenth are dropped.
    FCmdData += IntToOffsetByte(FSerial.mid(0, 2).toInt());
    FCmdData += IntToOffsetByte(FSerial.mid(2, 2).toInt());
    FCmdData += TextToPayload(FSerial.mid(4, 6));
}

void TDeviceCmd_33_S::DoPacking()
{
    const int mapTypeWidth = 10;
    // The padding is written back into MapType and happens for every frame type. A map type longer
    // than 10 bytes is sent whole.
    if (FMapType.size() < mapTypeWidth)
        FMapType += QByteArray(mapTypeWidth - FMapType.size(), '#');
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += FFrameType;
    switch (FFrameType) {
    case '0':
        FCmdData += FProjectName;
        break;
    case '1':
        FCmdData += FDeviceName;
        break;
    case '2':
        FCmdData += FMapType + FMapStr;
        break;
    default:
        // Any frame type other than '0' to '2' sends the record index as two packed digits ahead
        // of the record.
        FCmdData += IntToPackedStr(FNameListAddr, 2) + FNameStr;
        break;
    }
}

void TDeviceCmd_34_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += FReadType;
}

void TDeviceCmd_34_R::DoParse()
{
    RequireDataSize(4);
    FParamVer = DataByte(0);
    // Byte 1 is not read; the count comes from bytes 2 and 3, which RequireDataSize(4) guarantees
    // are present.
    FRetCount = PackedStrToInt(DataBytes(2, 2));
}

void TDeviceCmd_36_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += FFrameType;
    // The unsigned compare keeps bytes above 0x7F on the index branch; as a signed char, 0x80
    // would count as at most '2' and send the filler instead.
    FCmdData += quint8(FFrameType) <= '2' ? FillPair : IntToPackedStr(FReadIndex, 2);
}

void TDeviceCmd_36_R::DoParse()
{
    // DataByte throws on an empty or one-byte payload. DataRest below accepts a payload that ends
    // right after the frame type and yields empty text.
    FParamVer = DataByte(0);
    FFrameType = DataByte(1);
    switch (FFrameType) {
    case '0':
        FProjectName = PayloadToText(DataRest(2));
        break;
    case '1':
        FDeviceName = PayloadToText(DataRest(2));
        break;
    case '3':
        // Narrowed to 8 bits, so an index of 300 is stored as 44.
        FNameListAddr = quint8(PackedStrToInt(DataBytes(2, 2)));
        FNameStr = DataRest(4);
        break;
    case '4':
        FTone = PackedStrToInt(DataBytes(2, 2));
        FRetStr = DataTrimmedText(4, 16);
        break;
    case '5':
        FLanguage = PackedStrToInt(DataBytes(2, 2));
        FRetStr = DataTrimmedText(4, 16);
        break;
    // Type '2' and unknown types fill nothing beyond FrameType.
    default:
        break;
    }
}

void TDeviceCmd_37_R::DoParse()
{
    FParamVer = DataByte(0);
    FModal = DataTrimmedText(1, 10);
}

// A counter of the 0x39 reply: four ASCII decimal digits.
static int DecimalCounter(const QByteArray &digits)
{
    return StrToInt(QString::fromLatin1(digits));
}

void TDeviceCmd_39_R::DoParse()
{
    // Forty-three bytes cover the last counter at offsets 39 to 42; offsets 1, 3, 4 and 11 are not
    // read.
    RequireDataSize(43);
    FParamVer = DataByte(0);
    FDoorplateMode = OffsetByteToInt(DataByte(2));
    FToneSelect = OffsetByteToInt(DataByte(5));
    FToneVoluem = OffsetByteToInt(DataByte(6));
    FDateMode = OffsetByteToInt(DataByte(7));
    FTimeMode = OffsetByteToInt(DataByte(8));
    FQP_DCC = OffsetByteToInt(DataByte(9));
    FWorkingMode = OffsetByteToInt(DataByte(10));
    const char busAddress = DataByte(12);
    // Any other byte becomes its offset value written with at least two digits; e.g. 7 gives "07".
    FMRAddr = busAddress == '4' ? QByteArray("00") : IntToZeroStr(OffsetByteToInt(busAddress), 2).toLatin1();
    FLanguage = OffsetByteToInt(DataByte(13));
    FUnlockcode1 = DataBytes(14, 4);
    FInputMode = DataBytes(18, 8);
    FRoomTableMode = OffsetByteToInt(DataByte(26));
    FUnlockcode2 = DataBytes(27, 4);
    FTotalCallCount = DecimalCounter(DataBytes(31, 4));
    FSuccCallCount = DecimalCounter(DataBytes(35, 4));
    FUnLockCount = DecimalCounter(DataBytes(39, 4));
}

namespace
{
// Guards Clock both while it is replaced and while it is called.
std::mutex ClockLock;
TDeviceCmd_40_S::TClock Clock;
} // namespace

void TDeviceCmd_40_S::SetClock(TClock clock)
{
    const std::lock_guard<std::mutex> guard(ClockLock);
    Clock = std::move(clock);
}

static QDateTime ClockNow()
{
    const std::lock_guard<std::mutex> guard(ClockLock);
    // The clock runs with the lock held, so a clock function must not call SetClock, which would
    // lock the same std::mutex again.
    return Clock ? Clock() : QDateTime::currentDateTime();
}

void TDeviceCmd_40_S::DoPacking()
{
    // Read once so that every date and time field below comes from the same instant.
    const QDateTime now = ClockNow();
    // Qt numbers Monday 1 to Sunday 7; modulo 7 turns Sunday into 0 and leaves Monday to Saturday
    // as 1 to 6.
    const int dayOfWeekFromSunday = now.date().dayOfWeek() % 7;
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += FillByte;
    FCmdData += IntToOffsetByte(FDoorplateMode);
    FCmdData += FillPair;
    FCmdData += IntToOffsetByte(FToneSelect);
    FCmdData += IntToOffsetByte(FToneVoluem);
    FCmdData += IntToOffsetByte(FDateMode);
    FCmdData += IntToOffsetByte(FTimeMode);
    FCmdData += IntToOffsetByte(FQP_DCC);
    FCmdData += IntToOffsetByte(FWorkingMode);
    FCmdData += FillByte;
    // The year goes as its distance from 2000: year 2000+n packs n into one packed field.
    FCmdData += IntToPackedStr(now.date().year() - 2000, 1);
    FCmdData += IntToPackedStr(now.date().month(), 1);
    FCmdData += IntToPackedStr(now.date().day(), 1);
    FCmdData += IntToPackedStr(now.time().hour(), 1);
    FCmdData += IntToPackedStr(now.time().minute(), 1);
    FCmdData += IntToOffsetByte(dayOfWeekFromSunday);
    FCmdData += FUnlockcode1;
    FCmdData += FInputMode;
    FCmdData += IntToOffsetByte(FRoomTableMode);
    FCmdData += FUnlockcode2;
    // Because the compare is unsigned, any PV byte above '0', including those above 0x7F, appends
    // the language.
    if (quint8(FParamVer) > '0')
        FCmdData += IntToOffsetByte(FLanguage);
}
