#pragma once
// Shared helpers of the data and command layers: the payload number encodings,
// 8-bit payload text, the conversion error, and the owning text-keyed list.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// A value that cannot be converted: a malformed number in a payload or file,
// or a text that is not a decimal integer. Carries the message shown to the user.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Packed decimal: the value in decimal with leading zeros to 2k digits, each
// digit pair (d1, d2) one byte 0x30 + 16*d1 + d2. A longer number keeps its
// first 2k digits. Negative values are written as their magnitude.
QByteArray IntToPackedStr(int value, int byteCount);
// Reads packed decimal of any length; throws EConvertError on a nibble above 9
// or a value beyond 32 bits.
int PackedStrToInt(const QByteArray &bytes);
// Each byte minus 0x30 as two upper-case hexadecimal digits, joined (no check).
QString PackedStrToHexDigits(const QByteArray &bytes);

// Decimal text of the value, left-padded with '0' to the width.
QString IntToZeroStr(int value, int width);

// Offset byte: n travels as 0x30 + n modulo 256 (so -1 is 0x2F).
char IntToOffsetByte(int value);
int OffsetByteToInt(char byte);

// Fill bytes of reserved payload positions.
inline constexpr char FillByte = char(0xA1);
inline const QByteArray FillPair = QByteArrayLiteral("\xA1\xA1");

// Decimal integer from a text; throws EConvertError naming the text when it is
// empty or not a decimal integer.
int StrToInt(const QString &text);

// 8-bit payload text in the PC's ANSI code page.
QByteArray TextToPayload(const QString &text);
QString PayloadToText(const QByteArray &bytes);

// A list of text entries, each optionally holding an object that the list owns.
// Destroying or clearing the list releases the objects from the last entry to
// the first.
template <typename T> class TMyObjectList
{
public:
    TMyObjectList() = default;
    TMyObjectList(const TMyObjectList &) = delete;
    TMyObjectList &operator=(const TMyObjectList &) = delete;
    ~TMyObjectList() { Clear(); }

    int Count() const { return int(FEntries.size()); }
    // Appends an entry; the list takes the object (which may be null).
    int AddObject(const QString &text, std::unique_ptr<T> object)
    {
        FEntries.push_back(Entry{text, std::move(object)});
        return Count() - 1;
    }
    const QString &Strings(int index) const { return FEntries.at(index).text; }
    T *Objects(int index) const { return FEntries.at(index).object.get(); }
    // Position of the first entry with this text, or -1.
    int IndexOf(const QString &text) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FEntries[i].text == text)
                return i;
        return -1;
    }
    void Delete(int index) { FEntries.erase(FEntries.begin() + index); }
    // Moves every entry of `source`, in order, to the end of this list; `source`
    // is left empty.
    void AppendFrom(TMyObjectList &source)
    {
        if (&source == this)
            return;
        for (Entry &entry : source.FEntries)
            FEntries.push_back(std::move(entry));
        source.FEntries.clear();
    }
    void Clear()
    {
        while (!FEntries.empty())
            FEntries.pop_back();
    }

private:
    struct Entry {
        QString text;
        std::unique_ptr<T> object;
    };
    std::vector<Entry> FEntries;
};
