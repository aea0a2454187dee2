#pragma once
// The tool's CSV reader and writer (room tables, card lists): RFC 4180
// quoting, UTF-8, comma separated. Reading accepts a UTF-8 byte-order mark and
// CR LF or LF line ends; writing uses CR LF and no byte-order mark.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

struct TCsvRecord {
    int LineNumber = 0; // the line on which the record starts, 1-based
    QStringList Fields;
};

// One data row of a CSV table: its line and the values of the columns asked
// for, in the order asked.
struct TCsvRow {
    int LineNumber = 0;
    QStringList Values;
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

// Takes one row of a CSV table; returns why the row is refused, or an empty
// text when the row is good.
using TCsvRowReader = std::function<QString(const TCsvRow &row)>;
// A CSV table whose header row names its columns. The columns asked for may
// stand in any order (names compared without letter case and surrounding
// blanks); other columns are ignored. Rows of empty or blank fields only are
// skipped; every other row goes to readRow, in order. Appends one "Line 7:
// ..." message to `errors` for text that cannot be read, a missing header
// row, a column missing or named twice, a row with another number of fields
// than the header and a row that readRow refuses. True when no message was
// added.
bool ReadCsvTable(const QByteArray &bytes, const QStringList &columns, const TCsvRowReader &readRow,
                  QStringList &errors);
// "Line 7: reason", the form of every message about a line of a CSV file.
QString CsvLineMessage(int line, const QString &reason);
