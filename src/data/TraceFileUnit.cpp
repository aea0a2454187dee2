/*
 * Writes and reads the tab-separated trace exports and captures. TraceExportText turns a
 * TTraceTable into code-page bytes, building each line with AppendExportLine, and SaveTraceCapture
 * puts the station line in front of those bytes. LoadTraceCapture decodes the file, takes an
 * optional station line, checks that the caption header has seven columns, and rebuilds the table
 * row by row with ParseTraceLine. Any malformed line throws EConvertError through FailAt, with the
 * file name and line number.
 */
#include "TraceFileUnit.h"

#include "BaseDataUnit.h"
#include "CodePageUnit.h"
#include "CsvUnit.h"
#include "DataFileUnit.h"
#include "LanguageStringsUnit.h"

namespace
{

const QLatin1String LineEnd("\r\n");
const QLatin1Char Tab('\t');
// The first line of a capture: this mark, then the station's text.
const QLatin1String StationMark("Station:\t");
// The columns are number, time, status, source, destination, code and data, in the order
// AppendExportLine writes them. The header check and every row parse require exactly this count.
constexpr int TraceColumns = 7;
// Rows encoded to the code page at a time while an export is built.
constexpr qsizetype ExportChunkRows = 4096;

// A station text kept on its one line and out of the way of the TAB that
// ends the mark.
QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return line;
}

bool IsHexByteText(QStringView text)
{
    // An empty field passes because a stored address or code of -1 exports as an empty field. That
    // lets such rows load again.
    return text.isEmpty() || (text.size() == 2 && IsTraceHexData(text));
}

// Appends in place, so an export of a million rows makes no text per field.
void AppendExportLine(QString &text, const TTraceRow &row)
{
    text += QString::number(row.No);
    text += Tab;
    text += TraceTimeText(row.Time);
    for (const QString *field : {&row.Status, &row.SrcAddr, &row.DestAddr, &row.TransCode, &row.TransData}) {
        text += Tab;
        text += *field;
    }
}

[[noreturn]] void FailAt(const QString &fileName, int line, const QString &reason)
{
    // The message is the file name followed by the line and reason, as CsvLineMessage formats
    // them.
    throw EConvertError(QStringLiteral("%1: %2").arg(fileName, CsvLineMessage(line, reason)));
}

// The row of an export line; throws naming the line when it is not one.
TTraceRow ParseTraceLine(const QString &fileName, int lineNumber, QStringView line)
{
    // Splitting keeps empty fields, so a row with empty address columns still yields seven fields.
    const QList<QStringView> fields = line.split(Tab);
    if (fields.size() != TraceColumns)
        FailAt(
            fileName, lineNumber,
            QStringLiteral("%1 fields separated by TAB, %2 expected").arg(fields.size()).arg(TraceColumns));
    TTraceRow row;
    // An empty time field is allowed and leaves Time invalid, which the table stores as no time.
    if (!fields[1].isEmpty()) {
        row.Time = TraceTimeFromText(fields[1]);
        if (!row.Time.isValid())
            FailAt(fileName, lineNumber,
                   QStringLiteral("the time \"%1\" is not hh:mm:ss.zzz").arg(fields[1]));
    }
    row.Status = fields[2].toString();
    // Accepting the current language's success text or the English one lets a capture saved under
    // another language still mark its successful rows.
    row.Success = row.Status == Texts::APP_Succ || row.Status == QLatin1String("Success");
    const char *const addressNames[] = {"source address", "destination address", "command code"};
    // Columns 3 to 5 map to addressNames[0] to [2], so a bad field in column 5 is reported as the
    // command code.
    for (int column = 3; column <= 5; ++column)
        if (!IsHexByteText(fields[column]))
            FailAt(fileName, lineNumber,
                   QStringLiteral("the %1 \"%2\" is not two hexadecimal digits")
                       .arg(QLatin1String(addressNames[column - 3]), fields[column]));
    // Empty data passes as zero pairs. An odd digit count or a non-hexadecimal character fails.
    if (!IsTraceHexData(fields[6]))
        FailAt(fileName, lineNumber, QStringLiteral("the command data is not hexadecimal digits in pairs"));
    // the table keeps bytes, so letter case does not matter here
    row.SrcAddr = fields[3].toString();
    row.DestAddr = fields[4].toString();
    row.TransCode = fields[5].toString();
    row.TransData = fields[6].toString();
    return row;
}

} // namespace

QString TraceExportLine(const TTraceRow &row)
{
    QString line;
    AppendExportLine(line, row);
    return line;
}

QByteArray TraceExportText(const TTraceTable &table, const QStringList &captions)
{
    // The caption line is encoded first, and no byte-order mark is written.
    QByteArray bytes = UnicodeToAnsi(captions.join(Tab) + LineEnd);
    QString chunk;
    for (qsizetype index = 0; index < table.Count(); ++index) {
        AppendExportLine(chunk, table.Row(index));
        chunk += LineEnd;
        // Rows are encoded every 4096 rows so no single string holds the whole table. For example,
        // 10000 rows are encoded as 4096, 4096, and then 1808 after the loop.
        if ((index + 1) % ExportChunkRows == 0) {
            bytes += UnicodeToAnsi(chunk);
            chunk.clear();
        }
    }
    // Encodes the rows left over after the last full chunk, fewer than 4096.
    bytes += UnicodeToAnsi(chunk);
    return bytes;
}

void SaveTraceCapture(const QString &fileName, const QString &station, const TTraceTable &table,
                      const QStringList &captions)
{
    // The station line is encoded separately and placed ahead of the export. LoadTraceCapture
    // looks for StationMark only on this first line.
    WriteDataBytes(UnicodeToAnsi(StationMark + OneLine(station) + LineEnd) + TraceExportText(table, captions),
                   fileName);
}

TTraceCapture LoadTraceCapture(const QString &fileName)
{
    const QStringList lines = SplitTextLines(DecodeTextBytes(ReadDataBytes(fileName), TTextFallback::Ansi));
    TTraceCapture capture;
    qsizetype header = 0;
    // Without the mark, the first line is taken as the caption header and Station stays empty.
    // This is how a plain export loads.
    if (!lines.isEmpty() && lines.first().startsWith(StationMark)) {
        capture.Station = lines.first().mid(StationMark.size());
        header = 1;
    }
    if (header >= lines.size())
        FailAt(fileName, int(header + 1),
               QStringLiteral("the header line of the column captions is missing"));
    // Only the TAB count is checked, six for seven columns, so captions in any language are
    // accepted.
    if (lines[header].count(Tab) != TraceColumns - 1)
        FailAt(
            fileName, int(header + 1),
            QStringLiteral("not a trace export: the header line does not have %1 columns").arg(TraceColumns));
    // Blank lines are skipped. Error line numbers are index + 1 and include the station line, so
    // they match the line as seen in an editor. Append renumbers the rows.
    for (qsizetype index = header + 1; index < lines.size(); ++index)
        if (!lines[index].isEmpty())
            capture.Table.Append(ParseTraceLine(fileName, int(index + 1), lines[index]));
    return capture;
}

void WriteAnsiTextLines(const QString &fileName, const QStringList &lines)
{
    QString text;
    // Every line, including the last, gets CR LF.
    for (const QString &line : lines)
        text += line + LineEnd;
    WriteDataBytes(UnicodeToAnsi(text), fileName);
}
