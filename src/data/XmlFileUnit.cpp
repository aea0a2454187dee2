#include "XmlFileUnit.h"

#include "CodePageUnit.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>

namespace
{
const QString DeclarationData = QStringLiteral("version=\"1.0\" encoding=\"Unicode\"");
constexpr int IndentWidth = 2;

// True for the characters an XML 1.0 document may hold.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

QString ToXmlChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : QStringView(text).toUcs4())
        out += IsXmlChar(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return out;
}

// Writes until every byte is written or a write fails: a write cut short (a
// full disk) is retried, so the failing one reports the reason.
bool WriteAll(QIODevice &device, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = device.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}
} // namespace

TXmlTextWriter::TXmlTextWriter() : FText(QStringLiteral("<?xml %1?>").arg(DeclarationData)), FWriter(&FText)
{
    FWriter.setAutoFormatting(true);
    FWriter.setAutoFormattingIndent(IndentWidth);
}

void TXmlTextWriter::StartElement(const QString &name)
{
    FWriter.writeStartElement(name);
}

void TXmlTextWriter::Attribute(const QString &name, const QString &value)
{
    FWriter.writeAttribute(name, ToXmlChars(value));
}

void TXmlTextWriter::EndElement()
{
    FWriter.writeEndElement();
}

QString TXmlTextWriter::Finish()
{
    FWriter.writeEndDocument();
    return FText;
}

bool SaveXmlText(const QString &text, const QString &fileName, QString *error)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return SaveFileBytes(encoder.encode(text), fileName, error);
}

bool SaveFileBytes(const QByteArray &bytes, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    // QSaveFile::commit() does not report a failure of its final flush, so a
    // write cut short (full disk, size limit) would replace the old file with
    // a truncated one: flush first and check. Unbuffered, so every write
    // reaches the file in WriteAll and the failing one reports its reason (a
    // buffered flush that stops short reports none).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(file, bytes) || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool LoadFileBytes(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool LoadXmlDocument(const QString &fileName, QDomDocument *doc, QString *error)
{
    QByteArray bytes;
    if (!LoadFileBytes(fileName, &bytes, error))
        return false;
    const QString text = DecodeTextBytes(bytes, TTextFallback::Utf8);
    QString message;
    int line = 0;
    int column = 0;
    if (!doc->setContent(text, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a well-formed XML file: %2 (line %3, column %4)")
                         .arg(fileName, message)
                         .arg(line)
                         .arg(column);
        return false;
    }
    return true;
}
