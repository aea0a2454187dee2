/*
 * Packs call-table rows to their 11-byte wire form and reads them back. It also builds and parses
 * the 0x82 to 0x84 commands, which carry such rows after a parameter version and a 2-byte packed
 * start position.
 */
#include "DeviceCmdCallTableUnit.h"

QByteArray TCallTableItem::GetPack() const
{
    bool ok = false;
    // The room address is parsed as hexadecimal, e.g. "0A" gives 10, so a decimal-looking "10"
    // means 16.
    const int roomAddr = FRoomAddr.toInt(&ok, 16);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid room address").arg(QString::fromLatin1(FRoomAddr)));
    const int userCodeWidth = 8;
    // rightJustified pads with blanks but never cuts, so "101" becomes five blanks and "101",
    // while a longer code makes the row longer than PackSize.
    QByteArray pack = FUserCode.rightJustified(userCodeWidth, ' ');
    pack += '0';
    pack += IntToOffsetByte(roomAddr);
    pack += char(0xFF);
    return pack;
}

void TCallTableItem::SetPack(const QByteArray &pack)
{
    if (pack.size() < PackSize)
        throw EConvertError(QStringLiteral("A call-table row needs %1 bytes").arg(PackSize));
    FUserCode = TrimPayloadText(pack.left(8));
    // Only the user code and the address byte are read back; the '0' at offset 8 and the 0xFF at
    // offset 10 are not checked.
    FRoomAddr = PackedStrToHexDigits(pack.mid(9, 1)).toLatin1();
}

void TDeviceCmd_82_S::AddItem(const QByteArray &userCode, const QByteArray &roomAddr)
{
    FList.push_back(std::make_unique<TCallTableItem>(userCode, roomAddr));
}

void TDeviceCmd_82_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToPackedStr(FStartPos, 2);
    FCmdData += IntToOffsetByte(int(FList.size()));
    for (const auto &item : FList)
        FCmdData += item->GetPack();
}

void TDeviceCmd_83_S::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToPackedStr(FStartPos, 2);
}

void TDeviceCmd_83_R::DoParse()
{
    const int rowsOffset = 4;
    RequireDataSize(rowsOffset);
    FParamVer = DataByte(0);
    FStartPos = PackedStrToInt(DataBytes(1, 2));
    // A negative count is treated as zero rows. The payload must hold every row before any is
    // read, e.g. 2 rows need 4 + 2 * 11 = 26 bytes.
    const int rowCount = qMax(0, OffsetByteToInt(DataByte(3)));
    RequireDataSize(rowsOffset + rowCount * TCallTableItem::PackSize);
    for (int i = 0; i < rowCount; ++i) {
        auto item = std::make_unique<TCallTableItem>();
        item->SetPack(DataBytes(rowsOffset + i * TCallTableItem::PackSize, TCallTableItem::PackSize));
        FList.push_back(std::move(item));
    }
}

void TDeviceCmd_84_R::DoParse()
{
    RequireDataSize(3);
    FParamVer = DataByte(0);
    FTableCount = PackedStrToInt(DataBytes(1, 2));
}
