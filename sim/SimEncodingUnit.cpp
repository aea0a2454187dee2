/*
 * Converts numbers and texts to and from the byte forms the station's payloads carry; frames and
 * name records build their fields from these helpers.
 */
#include "SimEncodingUnit.h"

QByteArray SimTwoBytes(char first, char second)
{
    return QByteArray(1, first).append(second);
}

char SimOffsetByte(int value)
{
    // The value 5 gives '5' (0x35) and 207 gives 0xFF; anything larger wraps.
    return char((0x30 + value) & 0xFF);
}

int SimFromOffsetByte(char byte)
{
    return (quint8(byte) - 0x30) & 0xFF;
}

QByteArray SimPackedDecimal(quint32 value, int byteCount)
{
    // For 37 in two bytes, the digits are "0037" and the bytes are 0x30 and 0x30 + 0x37 = 0x67.
    const QByteArray digits = SimZeroDigits(int(value), 2 * byteCount).left(2 * byteCount);
    QByteArray bytes;
    for (int i = 0; i < byteCount; ++i)
        bytes.append(char(0x30 + 16 * (digits[2 * i] - '0') + (digits[2 * i + 1] - '0')));
    return bytes;
}

bool SimReadPackedDecimal(const QByteArray &bytes, quint32 *value)
{
    quint32 result = 0;
    for (char byte : bytes) {
        // Any byte below 0x30 wraps to a pair from 0xD0 up and is refused. Empty input reads as 0.
        const int pair = (quint8(byte) - 0x30) & 0xFF;
        const int high = pair >> 4, low = pair & 0x0F;
        if (high > 9 || low > 9)
            return false;
        result = result * 100 + quint32(high * 10 + low);
    }
    *value = result;
    return true;
}

QByteArray SimUserCodeBytes(int userCode)
{
    // For example, 0 goes out as '0' followed by 0xC9 (0x30 + 0x99); SimUserCodeFromBytes reverses
    // both swaps.
    const int wire = userCode == 32 ? 0 : userCode == 0 ? 0x99 : userCode;
    return SimTwoBytes(SimOffsetByte(wire >> 8), SimOffsetByte(wire & 0xFF));
}

int SimUserCodeFromBytes(char high, char low)
{
    const int wire = SimFromOffsetByte(high) * 256 + SimFromOffsetByte(low);
    return wire == 0 ? 32 : wire == 0x99 ? 0 : wire;
}

QByteArray SimFixedText(const QByteArray &text, int width)
{
    return text.left(width).leftJustified(width, ' ');
}

QByteArray SimZeroDigits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}
