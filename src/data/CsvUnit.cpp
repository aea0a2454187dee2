/*
 * Writes and reads CSV as UTF-8 text and maps a headed table onto named columns. ReadCsv strips a
 * UTF-8 BOM, decodes strictly and hands the text to TCsvReader. The reader splits it into records,
 * each tagged with the line number where it starts. ReadCsvTable then finds the requested columns
 * in the first record and passes each later row's values, in column order, to the caller's
 * function, collecting one message per bad line. Parse errors travel as EConvertError carrying a
 * "Line n: reason" text built by CsvLineMessage.
 */
#include "CsvUnit.h"

#include "BaseDataUnit.h"

#include <QStringDecoder>

namespace
{

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool NeedsQuotes(const QString &field)
{
    // An empty field is written bare, so it reads back the same as a quoted empty field would.
    if (field.isEmpty())
        return false;
    for (QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    return field.front().isSpace() || field.back().isSpace();
}

QString QuotedField(const QString &field)
{
    if (!NeedsQuotes(field))
        return field;
    QString quoted = field;
    // Quotes are doubled: a"b is written as "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

[[noreturn]] void Fail(int line, const QString &reason)
{
    throw EConvertError(CsvLineMessage(line, reason));
}

// The text of the bytes, which must be UTF-8 throughout; the failing line is
// named otherwise. A '\n' byte is never part of a longer UTF-8 sequence, so
// the lines can be checked one by one.
QString DecodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    int line = 1;
    // The whole text failed to decode, so each line is decoded alone until the first bad one is
    // found. start may equal bytes.size(), which checks the empty text after a final newline.
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString lineText = lineDecoder.decode(QByteArrayView(bytes).sliced(start, end - start));
        if (lineDecoder.hasError())
            break;
        start = end + 1;
    }
    Fail(line, QStringLiteral("the text is not UTF-8"));
}

// Reads the records of a text one character at a time (RFC 4180).
class TCsvReader
{
public:
    // FText is a reference, so the text must outlive the reader; ReadCsv uses a temporary reader
    // within one expression.
    explicit TCsvReader(const QString &text) : FText(text) {}

    QList<TCsvRecord> Records()
    {
        QList<TCsvRecord> records;
        while (FPos < FText.size()) {
            TCsvRecord record;
            record.LineNumber = FLine;
            // A line holding only spaces is not blank: it becomes a record of one field.
            if (AtLineEnd()) { // a blank line holds no record
                SkipLineEnd();
                continue;
            }
            for (;;) {
                record.Fields.append(ReadField());
                // A trailing comma yields an empty last field, because ReadField stops at the line
                // end at once.
                if (FPos < FText.size() && FText[FPos] == QLatin1Char(',')) {
                    ++FPos;
                    continue;
                }
                SkipLineEnd();
                break;
            }
            records.append(record);
        }
        return records;
    }

private:
    bool AtLineEnd() const { return FText[FPos] == QLatin1Char('\n') || FText[FPos] == QLatin1Char('\r'); }

    // Past one line end: CR LF, LF or a lone CR; nothing at the end of the text.
    void SkipLineEnd()
    {
        if (FPos >= FText.size())
            return;
        // CR LF counts as one line end, so FLine rises once.
        if (FText[FPos] == QLatin1Char('\r') && FPos + 1 < FText.size() &&
            FText[FPos + 1] == QLatin1Char('\n'))
            ++FPos;
        ++FPos;
        ++FLine;
    }

    // One field, up to (not past) the comma or line end after it.
    QString ReadField()
    {
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('"'))
            return ReadQuotedField();
        const qsizetype start = FPos;
        // Unquoted fields keep their spaces; trimming is left to callers.
        while (FPos < FText.size() && FText[FPos] != QLatin1Char(',') && !AtLineEnd()) {
            if (FText[FPos] == QLatin1Char('"'))
                Fail(FLine, QStringLiteral("a quote inside a field that does not start with one"));
            ++FPos;
        }
        return FText.mid(start, FPos - start);
    }

    QString ReadQuotedField()
    {
        const int startLine = FLine;
        ++FPos; // the opening quote
        QString field;
        for (;;) {
            if (FPos >= FText.size())
                Fail(startLine, QStringLiteral("a quoted field is not closed"));
            const QChar c = FText[FPos++];
            if (c == QLatin1Char('"')) {
                if (FPos < FText.size() && FText[FPos] == QLatin1Char('"')) {
                    field += c;
                    ++FPos;
                    continue;
                }
                // Only a comma, a line end or the end of the text may follow a closing quote, so
                // "a" ,b fails.
                if (FPos < FText.size() && FText[FPos] != QLatin1Char(',') && !AtLineEnd())
                    Fail(FLine,
                         QStringLiteral("a closing quote must be followed by a comma or the line end"));
                return field;
            }
            // Line ends inside quotes stay in the field but still advance FLine (CR LF once), so
            // later records keep true line numbers. An unclosed field names the line it started
            // on.
            if (c == QLatin1Char('\n') ||
                (c == QLatin1Char('\r') && (FPos >= FText.size() || FText[FPos] != QLatin1Char('\n'))))
                ++FLine;
            field += c;
        }
    }

    const QString &FText;
    qsizetype FPos = 0;
    int FLine = 1;
};

} // namespace

QString CsvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(QuotedField(field));
    return quoted.join(QLatin1Char(','));
}

QByteArray WriteCsv(const QList<QStringList> &records)
{
    QString text;
    // Each record ends with CR LF, the last one included, and the output has no BOM.
    for (const QStringList &record : records)
        text += CsvLine(record) + QLatin1String("\r\n");
    return text.toUtf8();
}

QList<TCsvRecord> ReadCsv(const QByteArray &bytes)
{
    const QString text = DecodeUtf8(bytes.startsWith(Utf8Bom) ? bytes.mid(Utf8Bom.size()) : bytes);
    return TCsvReader(text).Records();
}

QString CsvLineMessage(int line, const QString &reason)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(reason);
}

namespace
{

// Where each column asked for stands in the header; a reason when one is
// missing or named twice.
QString FindColumns(const QStringList &header, const QStringList &columns, QList<int> &positions)
{
    positions.clear();
    for (const QString &column : columns) {
        int position = -1;
        for (int field = 0; field < header.size(); ++field) {
            // Header names match after trimming and ignoring case. Extra header columns are
            // ignored, and positions follow the order of columns, not of the header.
            if (header[field].trimmed().compare(column, Qt::CaseInsensitive) != 0)
                continue;
            if (position >= 0)
                return QStringLiteral("the header has the column %1 twice").arg(column);
            position = field;
        }
        if (position < 0)
            return QStringLiteral("the header lacks the column %1").arg(column);
        positions.append(position);
    }
    return QString();
}

bool AllBlank(const QStringList &fields)
{
    for (const QString &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

bool ReadCsvTable(const QByteArray &bytes, const QStringList &columns, const TCsvRowReader &readRow,
                  QStringList &errors)
{
    QList<TCsvRecord> records;
    try {
        records = ReadCsv(bytes);
    } catch (const EConvertError &error) {
        errors.append(error.Message());
        return false;
    }
    if (records.isEmpty()) {
        errors.append(CsvLineMessage(1, QStringLiteral("the header row is missing")));
        return false;
    }
    const TCsvRecord &header = records.first();
    QList<int> positions;
    if (const QString reason = FindColumns(header.Fields, columns, positions); !reason.isEmpty()) {
        errors.append(CsvLineMessage(header.LineNumber, reason));
        return false;
    }

    bool good = true;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const TCsvRecord &record = records[i];
        QString reason;
        // The field count is checked first, so a line of spaces, which is one field, is still an
        // error under a wider header. Only a row of full width with every field blank is skipped.
        if (record.Fields.size() != header.Fields.size()) {
            reason = QStringLiteral("%1 fields where the header has %2")
                         .arg(record.Fields.size())
                         .arg(header.Fields.size());
        } else if (!AllBlank(record.Fields)) { // else a spreadsheet's empty row
            TCsvRow row{record.LineNumber, {}};
            for (int position : positions)
                row.Values.append(record.Fields[position]);
            // An empty text from readRow accepts the row; any other text is reported with the
            // row's line number, and later rows are still read.
            reason = readRow(row);
        }
        if (!reason.isEmpty()) {
            errors.append(CsvLineMessage(record.LineNumber, reason));
            good = false;
        }
    }
    // A file with only a header gives true without calling readRow.
    return good;
}
