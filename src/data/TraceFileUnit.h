#pragma once
// Tab-separated text files of the bus trace and the bus scan results: the
// exports of the debug and trace pages, and trace captures that
// `zan64ctl trace -o` saves and the trace page opens again for review.
//
// An export: a header line of column captions, then one line per row, the
// fields joined by TAB; every line ends with CR LF; the text is in the PC's
// 8-bit code page without a byte-order mark. A capture is a trace export
// preceded by one line naming the station.

#include "TraceTableUnit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The export text of a trace table (seven columns, captions given).
QByteArray TraceExportText(const TTraceTable &table, const QStringList &captions);
// One row's export line without its line end; used for live output too.
QString TraceExportLine(const TTraceRow &row);

// Writes a trace capture: the station line, then TraceExportText. Written to
// a temporary file and renamed, so an existing file is replaced whole or
// not at all. Throws the file error.
void SaveTraceCapture(const QString &fileName, const QString &station, const TTraceTable &table,
                      const QStringList &captions);

struct TTraceCapture {
    QString Station;
    TTraceTable Table;
};
// Reads a capture (or a plain trace export, whose station is then empty);
// the header line is skipped, the rows are numbered anew and a status equal
// to the current or the English success text counts as success. Throws
// EFileError when the file cannot be read and EConvertError naming the file,
// the line and the reason for a line that is not a trace export's.
TTraceCapture LoadTraceCapture(const QString &fileName);

// Writes lines (each without its line end) with CR LF in the 8-bit code
// page, replacing the file whole. Throws the file error.
void WriteAnsiTextLines(const QString &fileName, const QStringList &lines);
