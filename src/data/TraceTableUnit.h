#pragma once
// The captured bus trace: one row per transfer the door station forwarded,
// kept compactly so that a whole day of traffic (a million rows and more)
// stays small and quick to filter, count and export. The trace page's grid,
// its export and report, the capture files and `zan64ctl trace` share it.

#include "DeviceDataUnit.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <vector>

// One row as the grid and the export show it.
struct TTraceRow {
    int No = 0;           // 1 for the first row after creation or Clear
    QTime Time;           // when the link received the record, with milliseconds
    QString Status;       // the status text as it was when the row was added
    bool Success = false; // the status byte was 0x30
    QString SrcAddr;      // two upper-case hexadecimal digits, or empty
    QString DestAddr;
    QString TransCode;
    QString TransData; // two hexadecimal digits per byte, no separators
};

// Transfers per address: a transfer counts for its source and for its
// destination (once when the two are the same address).
struct TTraceAddressCounts {
    qint64 Transfers = 0;
    qint64 Failed = 0; // of those, transfers whose status was not success
};

class TTraceTable
{
public:
    // row.No is ignored: rows are numbered in order. An address or code that is
    // not one or two hexadecimal digits is kept as empty.
    void Append(const TTraceRow &row);
    void Clear();
    qsizetype Count() const;
    TTraceRow Row(qsizetype index) const;

    // Per address (two hexadecimal digits), in address order; kept up to date
    // by Append, so asking costs nothing however long the trace is.
    QMap<QString, TTraceAddressCounts> AddressCounts() const;

    // Indexes of the rows that match every blank-separated term of `text`
    // (all rows for an empty text). A term matches a row when it equals the
    // row's source address, destination address or command code (hexadecimal,
    // letter case ignored, "5" matching "05"), or when the row's status text
    // or the code's name (codeNames, see TraceCodesUnit) contains it, letter
    // case ignored.
    std::vector<qsizetype> Filter(const QString &text, const QMap<QString, QString> &codeNames = {}) const;

private:
    // One row in 32 bytes; the data bytes live in FData, the status texts in
    // FStatusTexts (a trace has a handful of different ones).
    struct TStoredRow {
        qint64 DataOffset = 0;
        qint32 TimeMs = -1; // milliseconds of the day; -1: no time
        quint32 StatusIndex = 0;
        quint32 DataSize = 0;
        qint16 Src = -1, Dest = -1, Code = -1; // byte value; -1: empty
        bool Success = false;
        bool DataIsText = false; // data that was not hexadecimal, kept as UTF-8
    };
    quint32 StatusIndexOf(const QString &status);
    void Count(const TStoredRow &row);

    std::vector<TStoredRow> FRows;
    std::array<TTraceAddressCounts, 256> FCounts{}; // by address byte
    QByteArray FData;
    QStringList FStatusTexts;
    QHash<QString, quint32> FStatusIndex;
};

// The time of a row as the grid, the exports and the capture files show it:
// "hh:mm:ss.zzz" (24 hours, milliseconds); empty for no time.
QString TraceTimeText(const QTime &time);
// Reads that text back; a null time when it is not one.
QTime TraceTimeFromText(QStringView text);
// Transfer data as the rows hold it: hexadecimal digits in pairs (letter case
// ignored), or nothing.
bool IsTraceHexData(QStringView text);

// "the rooms at an address": the user code and name of every room of the
// room table whose room address equals the hexadecimal bus address (without
// the blanks that pad them), joined by "; "; empty when none (or the address
// is empty).
QString TraceRoomsAt(const TNameList &rooms, const QString &hexAddress);
