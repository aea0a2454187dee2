#pragma once
// Reading and writing the program's XML files (settings, device and card files).
//
// Files are written as UTF-16 LE with a byte-order mark, the declaration
// version="1.0" encoding="Unicode" and indented elements. Every save replaces
// the file in one step (FileReplaceUnit.h), so a failed or interrupted save
// leaves the old file intact.
//
// Reading decodes the bytes first and parses the text, so the unusual encoding
// name never stops the parser and files from other XML writers load as well:
// a byte-order mark selects UTF-16 LE/BE or UTF-8; without one, an encoding
// named in the declaration (ISO-8859-1, windows-1252, ...) is honoured, and
// bytes declared UTF-8 or Unicode, or not declared, are read as UTF-8 unless
// they are not valid UTF-8, which are read in the PC's 8-bit code page.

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

// Writes XML text as a file (UTF-16 LE with byte-order mark, replacing the
// file in one step); on failure returns false and sets *error to the reason.
bool SaveXmlText(const QString &text, const QString &fileName, QString *error);

// Writes bytes as a file, replacing it in one step as SaveXmlText does.
bool SaveFileBytes(const QByteArray &bytes, const QString &fileName, QString *error);
// The whole content of a file; on failure returns false and sets *error.
bool LoadFileBytes(const QString &fileName, QByteArray *bytes, QString *error);

// Reads and parses a file; on failure returns false and sets *error.
bool LoadXmlDocument(const QString &fileName, QDomDocument *doc, QString *error);
