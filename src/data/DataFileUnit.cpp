/*
 * Shared helpers for the device file and the card file. The XML and byte loaders report failure as
 * false plus an error text, and each helper turns that into an EFileError carrying the text.
 * Element and attribute lookups throw EInvalidFile or EConvertError, so callers read a document
 * with no checks of their own.
 */
#include "DataFileUnit.h"

#include "BaseDataUnit.h"
#include "LanguageStringsUnit.h"

#include <QFileInfo>

// The text is stored as UTF-8 through toStdString, and Message decodes it back with fromUtf8, so
// non-ASCII characters survive the round trip.
EFileError::EFileError(const QString &message) : std::runtime_error(message.toStdString()) {}

EInvalidFile::EInvalidFile() : EFileError(Texts::APP_InvalidFile) {}

bool DataFileExists(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

QDomDocument ReadDataFile(const QString &fileName)
{
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocument(fileName, &doc, &error))
        throw EFileError(error);
    return doc;
}

QDomElement RequiredElement(const QDomNode &parent, const QString &name)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull())
        throw EInvalidFile();
    return element;
}

int IntAttribute(const QDomElement &element, const QString &name)
{
    // A missing attribute gets its own message, so it is not reported as an empty value that
    // failed to convert.
    if (!element.hasAttribute(name))
        throw EConvertError(
            QStringLiteral("Attribute \"%1\" of element \"%2\" is missing").arg(name, element.tagName()));
    const QString text = element.attribute(name);
    try {
        // When StrToInt throws EConvertError, the catch below replaces it with a message that
        // names the attribute and the element.
        return StrToInt(text);
    } catch (const EConvertError &) {
        // A value too long to show is cut, so the message stays readable.
        constexpr int ShownLength = 24;
        // For example, a 30-character value shows as its first 24 characters followed by "...",
        // while a value of exactly 24 characters is shown whole.
        const QString shown =
            text.size() > ShownLength ? text.left(ShownLength) + QStringLiteral("...") : text;
        throw EConvertError(
            QStringLiteral("Attribute \"%1\" of element \"%2\": '%3' is not a valid integer value")
                .arg(name, element.tagName(), shown));
    }
}

void WriteDataFile(TXmlTextWriter &writer, const QString &fileName)
{
    QString error;
    // Finish gives the writer's completed text, which is then saved as the file; a failed save
    // becomes an EFileError.
    if (!SaveXmlText(writer.Finish(), fileName, &error))
        throw EFileError(error);
}

QByteArray ReadDataBytes(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    if (!LoadFileBytes(fileName, &bytes, &error))
        throw EFileError(error);
    return bytes;
}

void WriteDataBytes(const QByteArray &bytes, const QString &fileName)
{
    QString error;
    if (!SaveFileBytes(bytes, fileName, &error))
        throw EFileError(error);
}
