/*
 * Packs and parses one room of the name list in two layouts chosen by parameter version. Layout A
 * uses fixed 8-bit fields built from offset bytes, code-page text and packed decimal; layout B is
 * 37 UTF-16 LE characters of zero-padded digits and blank-padded text. The field offsets are
 * derived from the shared widths, and static asserts tie their sums to the record sizes, so a
 * changed width breaks the build instead of shifting fields. Parsing converts the numbers before
 * setting any field of the room.
 */
#include "NameListRecordUnit.h"

#include "DeviceCmdUnit.h"

namespace
{

// Field positions of layout A, in bytes.
constexpr int AUserCodeAt = 1;
// Layout A offsets in bytes: user code at 1, name at 9, router at 29, gateway at 30..31, 32 bytes
// in all.
constexpr int ANameAt = AUserCodeAt + RoomUserCodeLength;
constexpr int ARouterAt = ANameAt + RoomNameLength;
constexpr int AGatewayAt = ARouterAt + 1;
constexpr int AGatewayBytes = 2;

// Field positions of layout B, in characters.
constexpr int BNumberDigits = 3;
// Layout B offsets in characters: user code at 3, name at 11, router at 31, gateway at 34, for 37
// characters or 74 bytes.
constexpr int BUserCodeAt = BNumberDigits;
constexpr int BNameAt = BUserCodeAt + RoomUserCodeLength;
constexpr int BRouterAt = BNameAt + RoomNameLength;
constexpr int BGatewayAt = BRouterAt + BNumberDigits;
constexpr int BCharacters = BGatewayAt + BNumberDigits;
static_assert(2 * BCharacters == NameListRecordSizeB);
static_assert(AGatewayAt + AGatewayBytes == NameListRecordSizeA);

// 8-bit text in a field of `width` bytes: blank padded, cut to the width. A
// character of a double-byte code page that would not fit whole is left out
// (its place is padded), so the field never ends in half a character.
QByteArray FixedPayloadText(const QString &text, int width)
{
    QByteArray field;
    // Walks by code point, keeping a surrogate pair together so that a character outside the BMP
    // is converted whole.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = TextToPayload(text.mid(i, length));
        // Stops at the first character that would overflow. For example, with width 8, 7 bytes
        // filled and a two-byte character next, 7 + 2 > 8, so the last byte becomes a blank.
        if (field.size() + bytes.size() > width)
            break;
        field += bytes;
        i += length;
    }
    return field.leftJustified(width, ' ');
}

QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(2 * text.size());
    for (QChar c : text) {
        // Low byte first: 'A' (0x0041) becomes 0x41 0x00.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString FromUtf16Le(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // An odd trailing byte is ignored; the only caller passes exactly 74 bytes.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8)));
    return text;
}

// A number field of layout B: decimal digits only.
int DigitsToInt(const QString &digits)
{
    // Blanks and signs are rejected here, so a field such as " 12" throws rather than reaching
    // StrToInt.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return StrToInt(digits);
}

void RequireRecordSize(const QByteArray &record, int size)
{
    if (record.size() < size)
        throw EConvertError(QStringLiteral("A room record of %1 bytes is too short (%2 expected)")
                                .arg(record.size())
                                .arg(size));
}

} // namespace

TNameListLayout NameListLayoutOf(char paramVer)
{
    return paramVer == '0' ? TNameListLayout::A : TNameListLayout::B;
}

int MaxRoomAddress(TNameListLayout layout)
{
    // 0xFF - 0x30 = 207 for layout A.
    return layout == TNameListLayout::A ? 0xFF - 0x30 : 999;
}

QByteArray PackNameListRecord(const TNameListItem &room, TNameListLayout layout)
{
    if (layout == TNameListLayout::A)
        return IntToOffsetByte(room.RoomAddr()) + FixedPayloadText(room.UserCode(), RoomUserCodeLength) +
               FixedPayloadText(room.OwnerName(), RoomNameLength) + IntToOffsetByte(room.RouterID()) +
               IntToPackedStr(room.GatewayID(), AGatewayBytes);

    // Each number gets three digits with leading zeros, e.g. room 7 as "007". Each text is cut and
    // then blank-padded to its field width, so the whole is 37 characters.
    const QString text = IntToZeroStr(room.RoomAddr(), BNumberDigits) +
                         room.UserCode().left(RoomUserCodeLength).leftJustified(RoomUserCodeLength) +
                         room.OwnerName().left(RoomNameLength).leftJustified(RoomNameLength) +
                         IntToZeroStr(room.RouterID(), BNumberDigits) +
                         IntToZeroStr(room.GatewayID(), BNumberDigits);
    return Utf16Le(text);
}

void ParseNameListRecord(const QByteArray &record, TNameListLayout layout, TNameListItem &room)
{
    if (layout == TNameListLayout::A) {
        RequireRecordSize(record, NameListRecordSizeA);
        // Converted before any setter runs, so if this conversion throws, room is left unchanged.
        const int gatewayID = PackedStrToInt(record.mid(AGatewayAt, AGatewayBytes));
        room.SetRoomAddr(OffsetByteToInt(record[0]));
        room.SetUserCode(PayloadToText(TrimPayloadText(record.mid(AUserCodeAt, RoomUserCodeLength))));
        room.SetOwnerName(PayloadToText(TrimPayloadText(record.mid(ANameAt, RoomNameLength))));
        room.SetRouterID(OffsetByteToInt(record[ARouterAt]));
        room.SetGatewayID(gatewayID);
        return;
    }

    RequireRecordSize(record, NameListRecordSizeB);
    // Bytes after the 74th are ignored.
    const QString text = FromUtf16Le(record.left(NameListRecordSizeB));
    // All three numbers are converted before the first setter, so a bad digit leaves room as it
    // was.
    const int roomAddr = DigitsToInt(text.mid(0, BNumberDigits));
    const int routerID = DigitsToInt(text.mid(BRouterAt, BNumberDigits));
    const int gatewayID = DigitsToInt(text.mid(BGatewayAt, BNumberDigits));
    room.SetRoomAddr(roomAddr);
    room.SetUserCode(text.mid(BUserCodeAt, RoomUserCodeLength));
    room.SetOwnerName(text.mid(BNameAt, RoomNameLength));
    room.SetRouterID(routerID);
    room.SetGatewayID(gatewayID);
}
