/*
 * Keeps a trace compactly. Append reduces each TTraceRow to a fixed TStoredRow: bytes become
 * numbers, status texts are stored once each through StatusIndexOf, data bytes go into one shared
 * FData buffer, and the per-address counts are updated as it goes. Row rebuilds the display texts
 * on demand from cached hexadecimal texts, numbering rows by position. Filter works out once, per
 * term, which statuses and code names match, then scans the stored rows. Free helpers format and
 * parse the hh:mm:ss.zzz time and check hexadecimal data for the file code.
 */
#include "TraceTableUnit.h"

#include <QRegularExpression>

#include <array>
#include <bitset>

namespace
{

constexpr int ByteValues = 256;

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A byte value from one or two hexadecimal digits; -1 for anything else.
qint16 HexByte(const QString &text)
{
    // At most two characters keeps the value within 0 to 0xFF, so it can index the 256-entry
    // tables. Anything toInt rejects, or a negative value, gives -1.
    if (text.isEmpty() || text.size() > 2)
        return -1;
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok && value >= 0 ? qint16(value) : qint16(-1);
}

// Shared texts of the 256 byte values, so a row's texts cost no formatting.
const std::array<QString, ByteValues> &HexTexts()
{
    // Built on first use. For example, value 10 gives "0A" and value 255 gives "FF".
    static const std::array<QString, ByteValues> texts = [] {
        std::array<QString, ByteValues> made;
        for (int value = 0; value < ByteValues; ++value)
            made[size_t(value)] = QString::fromLatin1(QByteArray(1, char(value)).toHex().toUpper());
        return made;
    }();
    return texts;
}

QString HexText(qint16 value)
{
    return value < 0 ? QString() : HexTexts()[size_t(value)];
}

QString HexDataText(QByteArrayView bytes)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    // Two characters per byte are filled in place. For example, bytes 0x1F 0xA0 give "1FA0".
    QString text(bytes.size() * 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(Digits[quint8(byte) >> 4]);
        *out++ = QChar(Digits[quint8(byte) & 0x0F]);
    }
    return text;
}

// Two decimal digits of a number below 100, three for milliseconds.
void AppendDigits(QString &text, int value, int digits)
{
    // Two digits use divisors 10 and 1; three use 100, 10 and 1. For example, 7 ms with three
    // digits gives "007".
    for (int divisor = digits == 3 ? 100 : 10; divisor > 0; divisor /= 10)
        text += QChar(u'0' + (value / divisor) % 10);
}

// What one term of a filter matches, worked out once for all rows.
struct TFilterTerm {
    int Value = -1;                     // the term as a hexadecimal byte, or -1
    std::vector<bool> Statuses;         // by status index: the status text contains the term
    std::bitset<ByteValues> NamedCodes; // codes whose name contains the term
};

} // namespace

void TTraceTable::Append(const TTraceRow &row)
{
    TStoredRow stored;
    // -1 marks no time, since milliseconds of the day are never negative.
    stored.TimeMs = row.Time.isValid() ? row.Time.msecsSinceStartOfDay() : -1;
    stored.StatusIndex = StatusIndexOf(row.Status);
    stored.Success = row.Success;
    stored.Src = HexByte(row.SrcAddr);
    stored.Dest = HexByte(row.DestAddr);
    stored.Code = HexByte(row.TransCode);
    // The offset is taken before appending, so the row's slice is exactly the bytes added below.
    stored.DataOffset = FData.size();
    // Hexadecimal data is stored as raw bytes, half the size: "0A1B" takes two bytes. Other text
    // is kept as UTF-8 and flagged, so Row returns it unchanged.
    if (IsTraceHexData(row.TransData)) {
        FData += QByteArray::fromHex(row.TransData.toLatin1());
    } else {
        stored.DataIsText = true;
        FData += row.TransData.toUtf8();
    }
    stored.DataSize = quint32(FData.size() - stored.DataOffset);
    FRows.push_back(stored);
    // Counting at each Append is what lets AddressCounts answer without a scan.
    Count(stored);
}

void TTraceTable::Count(const TStoredRow &row)
{
    auto count = [&](qint16 address) {
        ++FCounts[size_t(address)].Transfers;
        if (!row.Success)
            ++FCounts[size_t(address)].Failed;
    };
    if (row.Src >= 0)
        count(row.Src);
    // Source 05 with destination 05 adds one transfer to 05. Source 05 with destination 07 adds
    // one to each.
    if (row.Dest >= 0 && row.Dest != row.Src) // a transfer to itself counts once
        count(row.Dest);
}

void TTraceTable::Clear()
{
    // The status list and its index are emptied too, so status indexes start again from 0.
    FRows = {};
    FData = QByteArray();
    FStatusTexts.clear();
    FStatusIndex.clear();
    FCounts = {};
}

qsizetype TTraceTable::Count() const
{
    return qsizetype(FRows.size());
}

TTraceRow TTraceTable::Row(qsizetype index) const
{
    const TStoredRow &stored = FRows.at(size_t(index));
    TTraceRow row;
    // No comes from the position, so rows are numbered 1, 2, 3 … whatever No was passed to Append.
    row.No = int(index + 1);
    if (stored.TimeMs >= 0)
        row.Time = QTime::fromMSecsSinceStartOfDay(stored.TimeMs);
    row.Status = FStatusTexts.at(stored.StatusIndex);
    row.Success = stored.Success;
    row.SrcAddr = HexText(stored.Src);
    row.DestAddr = HexText(stored.Dest);
    row.TransCode = HexText(stored.Code);
    // The slice stays inside FData because its offset and size were recorded when the bytes were
    // appended.
    const QByteArrayView data = QByteArrayView(FData).sliced(stored.DataOffset, stored.DataSize);
    row.TransData = stored.DataIsText ? QString::fromUtf8(data) : HexDataText(data);
    return row;
}

QMap<QString, TTraceAddressCounts> TTraceTable::AddressCounts() const
{
    QMap<QString, TTraceAddressCounts> map;
    // Only addresses with at least one transfer appear. Keys are all two upper-case digits, so the
    // map's text order equals address order.
    for (int address = 0; address < ByteValues; ++address)
        if (FCounts[size_t(address)].Transfers > 0)
            map.insert(HexText(qint16(address)), FCounts[size_t(address)]);
    return map;
}

std::vector<qsizetype> TTraceTable::Filter(const QString &text, const QMap<QString, QString> &codeNames) const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<TFilterTerm> terms;
    // Splitting at blanks: an empty or blank text gives no terms, so every row matches below.
    for (const QString &term : text.split(blanks, Qt::SkipEmptyParts)) {
        TFilterTerm &filter = terms.emplace_back();
        bool ok = false;
        // "5" and "05" both give 5. A term such as "a" counts both as byte 0x0A and as text; a
        // term such as "fail" is only text.
        const int value = term.toInt(&ok, 16);
        if (ok && value >= 0 && value < ByteValues)
            filter.Value = value;
        // Worked out per distinct status, not per row. Entries line up with FStatusTexts, so
        // StatusIndex selects them.
        for (const QString &status : FStatusTexts)
            filter.Statuses.push_back(status.contains(term, Qt::CaseInsensitive));
        for (auto name = codeNames.cbegin(); name != codeNames.cend(); ++name) {
            // Code names whose key is not one or two hexadecimal digits are ignored.
            const qint16 code = HexByte(name.key());
            if (code >= 0 && name.value().contains(term, Qt::CaseInsensitive))
                filter.NamedCodes.set(size_t(code));
        }
    }

    std::vector<qsizetype> matches;
    for (size_t index = 0; index < FRows.size(); ++index) {
        const TStoredRow &row = FRows[index];
        bool all = true;
        for (const TFilterTerm &term : terms) {
            // An empty field holds -1, and a term value is at least 0, so an empty address or code
            // never equals a term.
            const bool hit = (term.Value >= 0 &&
                              (row.Src == term.Value || row.Dest == term.Value || row.Code == term.Value)) ||
                             term.Statuses[row.StatusIndex] ||
                             (row.Code >= 0 && term.NamedCodes[size_t(row.Code)]);
            // Terms combine with AND: the first term a row misses rejects it.
            if (!hit) {
                all = false;
                break;
            }
        }
        if (all)
            matches.push_back(qsizetype(index));
    }
    return matches;
}

quint32 TTraceTable::StatusIndexOf(const QString &status)
{
    // A status seen before returns its index. A new one is appended, so its index equals its
    // position in FStatusTexts.
    const auto found = FStatusIndex.constFind(status);
    if (found != FStatusIndex.cend())
        return found.value();
    const auto index = quint32(FStatusTexts.size());
    FStatusTexts.append(status);
    FStatusIndex.insert(status, index);
    return index;
}

QString TraceRoomsAt(const TNameList &rooms, const QString &hexAddress)
{
    const qint16 address = HexByte(hexAddress);
    if (address < 0)
        return QString();
    QStringList found;
    for (int index = 0; index < rooms.Count(); ++index) {
        const TNameListItem *room = rooms.Objects(index);
        // Rooms without an object are skipped. Each match adds "user code, blank, owner name" with
        // padding trimmed.
        if (room && room->RoomAddr() == address)
            found.append(room->UserCode().trimmed() + QLatin1Char(' ') + room->OwnerName().trimmed());
    }
    return found.join(QStringLiteral("; "));
}

bool IsTraceHexData(QStringView text)
{
    // An odd length fails at once. Empty text passes as zero pairs.
    if (text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!IsHexDigit(c))
            return false;
    return true;
}

QString TraceTimeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    QString text;
    // "hh:mm:ss.zzz" is 12 characters.
    text.reserve(12);
    AppendDigits(text, time.hour(), 2);
    text += u':';
    AppendDigits(text, time.minute(), 2);
    text += u':';
    AppendDigits(text, time.second(), 2);
    text += u'.';
    AppendDigits(text, time.msec(), 3);
    return text;
}

QTime TraceTimeFromText(QStringView text)
{
    // Read by hand: a capture of a million rows reads a million times.
    static constexpr char Pattern[] = "00:00:00.000";
    // Length must be exactly 12, then each '0' position must hold a digit and every other position
    // the same separator. For example, "9:05:00.000" fails on length.
    if (text.size() != qsizetype(sizeof(Pattern) - 1))
        return QTime();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Pattern[i] == '0' ? text[i] < u'0' || text[i] > u'9' : text[i] != QLatin1Char(Pattern[i]))
            return QTime();
    const auto number = [text](qsizetype from, qsizetype count) { return text.sliced(from, count).toInt(); };
    // The digit checks pass "25:00:00.000" or "12:60:00.000". For these QTime is invalid, and a
    // null time is returned.
    const QTime time(number(0, 2), number(3, 2), number(6, 2), number(9, 3));
    return time.isValid() ? time : QTime();
}
