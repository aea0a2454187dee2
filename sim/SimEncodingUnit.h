#pragma once
// The number and text encodings of the station's payloads.

#include <QByteArray>

// The two bytes in this order. (Braces would pick QByteArray's size-and-fill constructor.)
QByteArray SimTwoBytes(char first, char second);

// Offset byte: n as the byte 0x30 + n (modulo 256).
char SimOffsetByte(int value);
int SimFromOffsetByte(char byte);

// Packed decimal of byteCount bytes: the value's decimal digits with leading
// zeros, two digits a byte as 0x30 + 16 * first + second.
QByteArray SimPackedDecimal(quint32 value, int byteCount);
// Reads packed decimal; false when a nibble is not a decimal digit.
bool SimReadPackedDecimal(const QByteArray &bytes, quint32 *value);

// A user code 0 to 32 as its two wire bytes: 32 travels as 0, 0 as 0x99.
QByteArray SimUserCodeBytes(int userCode);
int SimUserCodeFromBytes(char high, char low);

// Text left-aligned in a field of width bytes: blank padded, cut when longer.
QByteArray SimFixedText(const QByteArray &text, int width);
// Decimal digits with leading zeros to the width (a longer number stays whole).
QByteArray SimZeroDigits(int value, int width);
