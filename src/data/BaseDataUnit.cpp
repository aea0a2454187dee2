/*
 * Implements the number encodings, decimal parsing and payload text conversions declared in the
 * header; the packed and offset forms both add 0x30 to each encoded byte.
 */
#include "BaseDataUnit.h"

#include "CodePageUnit.h"

EConvertError::EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

QByteArray IntToPackedStr(int value, int byteCount)
{
    // Widening to qint64 before qAbs keeps INT_MIN from overflowing. Example: 1234 in 2 bytes
    // gives the digit pairs 12 and 34, so the bytes are 0x42 and 0x64. 123456 in 2 bytes gives the
    // same bytes, because only digits 0 to 3 are read.
    QByteArray digits = QByteArray::number(qAbs(qint64(value)));
    const int width = 2 * byteCount;
    if (digits.size() < width)
        digits.prepend(QByteArray(width - digits.size(), '0'));
    QByteArray out(byteCount, '\0');
    for (int i = 0; i < byteCount; ++i)
        out[i] = char(0x30 + 16 * (digits[2 * i] - '0') + (digits[2 * i + 1] - '0'));
    return out;
}

QString PackedStrToHexDigits(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 2);
    // A byte below 0x30 wraps: 0x2F gives "FF", which PackedStrToInt then refuses.
    for (char b : bytes)
        out += QStringLiteral("%1").arg(quint8(quint8(b) - 0x30), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

int PackedStrToInt(const QByteArray &bytes)
{
    const QString digits = PackedStrToHexDigits(bytes);
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
        value = value * 10 + (c.unicode() - '0');
        // The value is checked after each digit in 64 bits, so it never overflows before the
        // throw. Empty bytes give 0.
        if (value > std::numeric_limits<int>::max())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    }
    return int(value);
}

QString IntToZeroStr(int value, int width)
{
    const QString text = QString::number(value);
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

char IntToOffsetByte(int value)
{
    // Unsigned arithmetic wraps modulo 256 for every int, including the extremes.
    return char(quint8(0x30u + unsigned(value)));
}

int OffsetByteToInt(char byte)
{
    // Results lie in -48..207, so a value outside that range comes back changed: 250 is sent as
    // 0x2A and read back as -6.
    return quint8(byte) - 0x30;
}

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QByteArray TextToPayload(const QString &text)
{
    return UnicodeToAnsi(text);
}

QString PayloadToText(const QByteArray &bytes)
{
    return AnsiToUnicode(bytes);
}
