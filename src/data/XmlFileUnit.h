#pragma once
// Reading and writing the program's XML files (settings, device and card files).
//
// Files are written as UTF-16 LE with a byte-order mark, the declaration
// version="1.0" encoding="Unicode" and indented elements. The write goes to a
// temporary file in the same folder that is renamed over the target, so a
// failed or interrupted save leaves the old file intact.
//
// Reading decodes the bytes first (UTF-16 LE/BE or UTF-8 by byte-order mark,
// else UTF-8) and parses the text, so the unusual encoding name never stops
// the parser and files from other XML writers load as well.

#include <QDomDocument>
#include <QString>
#include <QXmlStreamWriter>

// Builds the text of a file element by element, starting with the declaration
// and indenting each level by two spaces. Unlike QDomDocument, which keeps
// attributes in a hash, it writes attributes in the order they are set, which
// the device and card files need. Characters that XML cannot carry are
// replaced (control characters other than tab, CR and LF by '?', a lone
// surrogate by U+FFFD), so every file written reads back.
class TXmlTextWriter
{
public:
    TXmlTextWriter();
    TXmlTextWriter(const TXmlTextWriter &) = delete;
    TXmlTextWriter &operator=(const TXmlTextWriter &) = delete;

    void StartElement(const QString &name);
    void Attribute(const QString &name, const QString &value);
    void EndElement();
    // Closes every open element and returns the whole text.
    QString Finish();

private:
    QString FText;
    QXmlStreamWriter FWriter;
};

// Writes XML text as a file (UTF-16 LE with byte-order mark, through a
// temporary file); on failure returns false and sets *error to the reason.
bool SaveXmlText(const QString &text, const QString &fileName, QString *error);

// Writes bytes as a file through a temporary file, as SaveXmlText does.
bool SaveFileBytes(const QByteArray &bytes, const QString &fileName, QString *error);
// The whole content of a file; on failure returns false and sets *error.
bool LoadFileBytes(const QString &fileName, QByteArray *bytes, QString *error);

// Reads and parses a file; on failure returns false and sets *error.
bool LoadXmlDocument(const QString &fileName, QDomDocument *doc, QString *error);
