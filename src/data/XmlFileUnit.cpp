#include "XmlFileUnit.h"

#include "CodePageUnit.h"
#include "FileReplaceUnit.h"

#include <QFile>
#include <QRegularExpression>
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
    // Appended as code points: converting each one as a string of its own would
    // take a lone U+FEFF for a byte-order mark and drop it.
    for (char32_t c : QStringView(text).toUcs4()) {
        if (IsXmlChar(c))
            out += QChar::fromUcs4(c);
        else
            out += u'?';
    }
    return out;
}

// The encoding named in the XML declaration at the start of bytes without a
// byte-order mark, or an empty name when there is none.
QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([^"']*)["'])"));
    // The declaration is ASCII; a valid one ends within the first few hundred bytes.
    constexpr int DeclarationLength = 256;
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(DeclarationLength)));
    return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

// True for the names under which a file claims UTF-8 or Unicode: such bytes are
// read as UTF-8, as are bytes without a declaration.
bool IsUnicodeName(const QByteArray &name)
{
    static const QList<QByteArray> names{"", "utf-8", "utf8", "unicode", "utf-16", "utf-16le", "utf-16be"};
    return names.contains(name.toLower());
}

// The text of an XML file's bytes. A byte-order mark decides the encoding; else
// an encoding named in the declaration is honoured, and bytes that claim UTF-8
// or Unicode (or nothing) but are not valid UTF-8 are read in the PC's 8-bit
// code page. An encoding this program does not know is an error naming it.
bool DecodeXmlBytes(const QByteArray &bytes, QString *text, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        *text = DecodeTextBytes(bytes, TTextFallback::Utf8);
        return true;
    }
    const QByteArray name = DeclaredEncoding(bytes);
    if (IsUnicodeName(name)) {
        QStringDecoder utf8(QStringConverter::Utf8);
        *text = utf8.decode(bytes);
        if (utf8.hasError())
            *text = AnsiToUnicode(bytes);
        return true;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) {
        if (error)
            *error = QStringLiteral("unknown encoding \"%1\"").arg(QString::fromLatin1(name));
        return false;
    }
    *text = decoder.decode(bytes);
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
    return ReplaceFileContent(bytes, fileName, error);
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
    QString text;
    if (!DecodeXmlBytes(bytes, &text, error)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, *error);
        return false;
    }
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
