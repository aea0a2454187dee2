/*
 * Converts card numbers and user codes between text and wire bytes, and packs or parses the access
 * card commands that carry them. The packers shown start FCmdData with the parameter version, then
 * the count and fields. The parsers check the payload length with RequireDataSize before reading
 * fixed offsets. 0xC3 and the add-card base share the 21-entry capacity through
 * RequireFreeCardEntry.
 */
#include "DeviceCmdAccessUnit.h"

#include <stdexcept>

// User codes whose wire value is not their number.
static constexpr int UserCode32Wire = 0;
static constexpr int UserCode00Wire = 0x99;

QByteArray CardNoToWire(const QString &cardNo)
{
    return IntToPackedStr(StrToInt(cardNo), 4);
}

QByteArray UserCodeToWire(const QString &userCode)
{
    const int code = StrToInt(userCode);
    // For example "05" travels as 5, "32" as 0 and "00" as 0x99; every other code travels as its
    // number.
    const int wire = code == 32 ? UserCode32Wire : code == 0 ? UserCode00Wire : code;
    QByteArray bytes;
    // High byte first, each byte written in offset form.
    bytes += IntToOffsetByte(wire >> 8);
    bytes += IntToOffsetByte(wire & 0xFF);
    return bytes;
}

QString WireToCardNo(const QByteArray &bytes)
{
    return PackedStrToHexDigits(bytes);
}

QString WireToUserCode(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        throw EConvertError(QStringLiteral("A user code needs 2 bytes"));
    // The quint8 casts keep each byte in 0 to 255 before combining, so bytes decoding to 0 and
    // 0x99 give 153, which reads back as "00".
    const int wire = quint8(OffsetByteToInt(bytes.at(0))) * 256 + quint8(OffsetByteToInt(bytes.at(1)));
    if (wire == UserCode32Wire)
        return QStringLiteral("32");
    if (wire == UserCode00Wire)
        return QStringLiteral("00");
    // Other values are zero-padded to two digits, e.g. 7 becomes "07".
    return IntToZeroStr(wire, 2);
}

void TDeviceCmd_C0_R::DoParse()
{
    RequireDataSize(12);
    FParamVer = DataByte(0);
    // Only the character '1' counts as access; any other byte reads as false.
    FHavAccess = DataByte(1) == '1';
    FCardCount = PackedStrToInt(DataBytes(2, 2));
    const auto managerCard = [](const QString &cardNo) {
        return cardNo == NoCardNo ? QStringLiteral("00000000") : cardNo;
    };
    FMCard_Add = managerCard(WireToCardNo(DataBytes(4, 4)));
    FMCard_Del = managerCard(WireToCardNo(DataBytes(8, 4)));
}

void TDeviceCmd_C1_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToOffsetByte(FFrameNo);
}

void TDeviceCmd_C1_R::DoParse()
{
    const int recordsOffset = 3;
    const int recordSize = 6;
    const int lastFrameNo = 66;
    const int lastFrameRecords = 10;
    RequireDataSize(recordsOffset);
    FParamVer = DataByte(0);
    FFrameNo = OffsetByteToInt(DataByte(2));
    FCardCount = 0;
    // A trailing partial record is ignored: 3 + 6 * 21 = 129 bytes hold 21 records, and so do 130.
    int recordCount = (FCmdData.size() - recordsOffset) / recordSize;
    if (FFrameNo == lastFrameNo)
        recordCount = qMin(recordCount, lastFrameRecords);
    for (int i = 0; i < recordCount; ++i) {
        const QByteArray record = DataBytes(recordsOffset + i * recordSize, recordSize);
        const QByteArray userCodeBytes = record.mid(4, 2);
        if (userCodeBytes == "\xFF\xFF" || userCodeBytes == "\xFF\xFE")
            continue;
        const QString cardNo = WireToCardNo(record.left(4));
        if (cardNo == NoCardNo)
            continue;
        // The check comes before the write, so a 22nd kept card throws instead of writing past the
        // arrays.
        if (FCardCount == CardNoCapacity)
            throw EConvertError(
                QStringLiteral("A card list frame holds more than %1 cards").arg(CardNoCapacity));
        FCardNos[FCardCount] = cardNo;
        FRoomNos[FCardCount] = WireToUserCode(userCodeBytes);
        ++FCardCount;
    }
}

static void RequireFreeCardEntry(int cardCount)
{
    // Checked before the entry is filled: the 21st card is accepted and the 22nd throws with the
    // list unchanged.
    if (cardCount >= CardNoCapacity)
        throw std::out_of_range("A card command holds at most 21 cards");
}

void TDeviceCmd_C3_S::AddCard(const QString &CardNo)
{
    RequireFreeCardEntry(FCardCount);
    FCardNos[FCardCount++] = CardNo;
}

void TDeviceCmd_C3_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToOffsetByte(FCardCount);
    for (int i = 0; i < FCardCount; ++i)
        FCmdData += CardNoToWire(FCardNos[i]);
}

void TDeviceCmd_AddCards::AddCard(const QString &CardNo, const QString &RoomNo)
{
    RequireFreeCardEntry(FCardCount);
    FCardNos[FCardCount] = CardNo;
    FRoomNos[FCardCount] = RoomNo;
    ++FCardCount;
}

void TDeviceCmd_AddCards::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToOffsetByte(FCardCount);
    for (int i = 0; i < FCardCount; ++i)
        FCmdData += CardNoToWire(FCardNos[i]) + UserCodeToWire(FRoomNos[i]);
}

void TDeviceCmd_C5_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer) + CardNoToWire(FMCard_Add);
}

void TDeviceCmd_C6_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer) + CardNoToWire(FMCard_Del);
}

void TDeviceCmd_C8_R::DoParse()
{
    RequireDataSize(5);
    FParamVer = DataByte(0);
    const QString cardNo = WireToCardNo(DataBytes(1, 4));
    // The "no card" value becomes an empty text, as CardNo() promises.
    FCardNo = cardNo == NoCardNo ? QString() : cardNo;
}
