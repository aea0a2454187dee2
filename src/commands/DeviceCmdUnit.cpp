/*
 * Holds the machinery shared by every command. The registry pairs a direction-and-code key with a
 * class reference, and the base constructor asks that registry for its own code. The
 * bounds-checked payload readers make a reply throw EConvertError rather than read past CmdData. A
 * static initialiser at the end fills the registry, after DeviceCmdManager itself has been
 * constructed earlier in this file.
 */
#include "DeviceCmdUnit.h"

TBaseDeviceCmd::TBaseDeviceCmd(const TDeviceCmdClass &ownClass)
    : FCmdCode(DeviceCmdManager.GetCmdClassCode(ownClass))
{
}

void TBaseDeviceCmd::RequireDataSize(int size) const
{
    if (FCmdData.size() < size)
        throw EConvertError(QStringLiteral("Payload of command %1 has %2 bytes, %3 expected")
                                .arg(FCmdCode, 2, 16, QLatin1Char('0'))
                                .arg(FCmdData.size())
                                .arg(size));
}

char TBaseDeviceCmd::DataByte(int offset) const
{
    RequireDataSize(offset + 1);
    return FCmdData.at(offset);
}

QByteArray TBaseDeviceCmd::DataBytes(int offset, int width) const
{
    RequireDataSize(offset + width);
    return FCmdData.mid(offset, width);
}

QByteArray TBaseDeviceCmd::DataRest(int offset) const
{
    return offset < FCmdData.size() ? FCmdData.mid(offset) : QByteArray();
}

int VoltageReading(char high, char low)
{
    // Only 10 bits survive, so the result lies between 0 and 1023; e.g. 0x83 and 0xFF give
    // 3*128+127 = 511.
    return (quint8(high) & 0x07) * 128 + (quint8(low) & 0x7F);
}

bool IsReadQueryCode(quint8 code)
{
    switch (code) {
    case 0x31: // versions, model, basic parameters, voltages
    case 0x34: // number of name frames
    case 0x36: // one name frame
    case 0x37: // model
    case 0x39: // advanced parameters
    case 0x83: // call-table rows
    case 0x84: // call-table size
    case 0x95: // one bus address
    case 0x96: // bus presence
    case 0x97: // voltages at one bus address
    case 0xC0: // access summary
    case 0xC1: // cards
    case 0xC8: // last swiped card
        return true;
    default:
        return false;
    }
}

QByteArray TrimPayloadText(const QByteArray &bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    // Bytes up to 0x20 count as blanks, and the unsigned compare keeps bytes above 0x7F. An
    // all-blank input yields an empty array.
    while (first < last && quint8(bytes[first]) <= ' ')
        ++first;
    while (last > first && quint8(bytes[last - 1]) <= ' ')
        --last;
    return bytes.mid(first, last - first);
}

QString TBaseDeviceCmd::DataTrimmedText(int offset, int width) const
{
    return PayloadToText(TrimPayloadText(DataBytes(offset, width)));
}

void TDeviceCmd_PVOnly::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
}

void TDeviceCmd_Ret::DoParse()
{
    RequireDataSize(2);
    FParamVer = DataByte(0);
    FSuccCode = DataByte(1);
}

static QString CmdClassKey(const QString &transType, quint8 code)
{
    // E.g. "R" with code 0x9 gives "R09".
    return transType + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

void TDeviceCmdManager::AddCmdClass(const QString &aTransType, quint8 aCode, const TDeviceCmdClass &aCmdClass)
{
    FCmdClassList.push_back(TCmdClassEntry{CmdClassKey(aTransType, aCode), &aCmdClass});
}

const TDeviceCmdClass *TDeviceCmdManager::GetCmdClass(const QString &aTransType, quint8 aCode) const
{
    const QString key = CmdClassKey(aTransType, aCode);
    for (const TCmdClassEntry &entry : FCmdClassList)
        if (entry.Key == key)
            return entry.CmdClass;
    return nullptr;
}

quint8 TDeviceCmdManager::GetCmdClassCode(const TDeviceCmdClass &aClass) const
{
    for (const TCmdClassEntry &entry : FCmdClassList)
        if (entry.CmdClass == &aClass)
            return quint8(entry.Key.mid(1, 2).toUInt(nullptr, 16));
    return 0;
}

TDeviceCmdManager DeviceCmdManager;

// Fills the program's registry during start-up, before any thread exists.
[[maybe_unused]] static const bool DeviceCmdsRegistered = (DeviceCmdManager.RegisterDeviceCmds(), true);
