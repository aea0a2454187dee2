#pragma once
// The tool's CSV reader and writer (room tables, card lists): RFC 4180
// quoting, UTF-8, comma separated. Reading accepts a UTF-8 byte-order mark and
// CR LF or LF line ends; writing uses CR LF and no byte-order mark.

#include <QByteArray>
#include <QList>
#include <QStringList>

struct TCsvRecord {
    int LineNumber = 0; // the line on which the record starts, 1-based
    QStringList Fields;
};

// The records as CSV text; the first record is the header row. A field is
// quoted when it holds a comma, a quote, a line break or leading/trailing blanks.
QByteArray WriteCsv(const QList<QStringList> &records);
// One record as a line of CSV text, without the line end.
QString CsvLine(const QStringList &fields);
// Every record of the text, the header row included; blank lines are skipped.
// Throws EConvertError naming the line for bad quoting or bytes that are not
// UTF-8.
QList<TCsvRecord> ReadCsv(const QByteArray &bytes);
