#pragma once
// What the device file and the card file share: their errors, reading the
// document, finding the elements they require, reading a whole-number
// attribute, and writing the finished text.

#include "XmlFileUnit.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <stdexcept>

// A data file that cannot be read, is not well-formed XML, or cannot be
// written. Carries the message shown to the user.
class EFileError : public std::runtime_error
{
public:
    explicit EFileError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// A well-formed XML file that is not a file of the expected kind; its message
// is the keyed text "Invalid file".
class EInvalidFile : public EFileError
{
public:
    EInvalidFile();
};

// True when a file of that name exists (a folder is not a file).
bool DataFileExists(const QString &fileName);

// Reads and parses the file; throws EFileError.
QDomDocument ReadDataFile(const QString &fileName);

// The first child element of that name; throws EInvalidFile when there is none.
QDomElement RequiredElement(const QDomNode &parent, const QString &name);

// A decimal whole-number attribute; throws EConvertError naming the element and
// the attribute when it is missing or not a decimal number.
int IntAttribute(const QDomElement &element, const QString &name);

// Writes the text built by the writer as the file; throws EFileError.
void WriteDataFile(TXmlTextWriter &writer, const QString &fileName);

// A whole file as it is (a CSV file, for example), and writing one through a
// temporary file renamed into place; both throw EFileError.
QByteArray ReadDataBytes(const QString &fileName);
void WriteDataBytes(const QByteArray &bytes, const QString &fileName);
