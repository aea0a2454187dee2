#pragma once
// The captured bus trace: one row per transfer the door station forwarded,
// kept compactly so that a whole day of traffic (a million rows and more)
// stays small and quick to filter, count and export. The trace page's grid,
// its export and report, the capture files and `zan64ctl trace` share it.

#include "DeviceDataUnit.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>

#include <vector>

// One row as the grid and the export show it.
struct TTraceRow {
    int No = 0;         // 1 for the first row after creation or Clear
    QTime Time;         // when the link received the record, with milliseconds
    QString Status;     // the status text as it was when the row was added
    bool Success = false; // the status byte was 0x30
    QString SrcAddr;    // two upper-case hexadecimal digits, or empty
    QString DestAddr;
    QString TransCode;
    QString TransData;  // two hexadecimal digits per byte, no separators
};

// Transfers per address, counted once as source and once as destination.
struct TTraceAddressCounts {
    qint64 Transfers = 0;
    qint64 Failed = 0; // of those, transfers whose status was not success
};

class TTraceTable
{
public:
    void Append(const TTraceRow &row); // row.No is ignored: numbered in order
    void Clear();
    qsizetype Count() const;
    TTraceRow Row(qsizetype index) const;

    // Per address (two hexadecimal digits), in address order.
    QMap<QString, TTraceAddressCounts> AddressCounts() const;

    // Indexes of the rows that match every blank-separated term of `text`
    // (all rows for an empty text). A term matches a row when it equals the
    // row's source address, destination address or command code (hexadecimal,
    // letter case ignored, "5" matching "05"), or when the row's status text
    // or the code's name (codeNames, see TraceCodesUnit) contains it, letter
    // case ignored.
    std::vector<qsizetype> Filter(const QString &text, const QMap<QString, QString> &codeNames = {}) const;

private:
    // Implementation's choice; compact (a few dozen bytes a row).
};

// "the rooms at an address": the user code and name of every room of the
// room table whose room address equals the hexadecimal bus address, joined
// by "; "; empty when none (or the address is empty).
QString TraceRoomsAt(const TNameList &rooms, const QString &hexAddress);
