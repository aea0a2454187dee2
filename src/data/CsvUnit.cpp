#include "CsvUnit.h"

#include "BaseDataUnit.h"

#include <QStringDecoder>

namespace
{

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool NeedsQuotes(const QString &field)
{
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
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

[[noreturn]] void Fail(int line, const QString &reason)
{
    throw EConvertError(QStringLiteral("Line %1: %2").arg(line).arg(reason));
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
    explicit TCsvReader(const QString &text) : FText(text) {}

    QList<TCsvRecord> Records()
    {
        QList<TCsvRecord> records;
        while (FPos < FText.size()) {
            TCsvRecord record;
            record.LineNumber = FLine;
            if (AtLineEnd()) { // a blank line holds no record
                SkipLineEnd();
                continue;
            }
            for (;;) {
                record.Fields.append(ReadField());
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
                if (FPos < FText.size() && FText[FPos] != QLatin1Char(',') && !AtLineEnd())
                    Fail(FLine,
                         QStringLiteral("a closing quote must be followed by a comma or the line end"));
                return field;
            }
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
    for (const QStringList &record : records)
        text += CsvLine(record) + QLatin1String("\r\n");
    return text.toUtf8();
}

QList<TCsvRecord> ReadCsv(const QByteArray &bytes)
{
    const QString text = DecodeUtf8(bytes.startsWith(Utf8Bom) ? bytes.mid(Utf8Bom.size()) : bytes);
    return TCsvReader(text).Records();
}
