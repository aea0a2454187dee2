#include "XmlFileUnit.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QDomDocument NewXmlDocument()
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"Unicode\"")));
    return doc;
}

bool SaveXmlDocument(const QDomDocument &doc, const QString &fileName, QString *error)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(doc.toString(2));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QString DecodeByBom(const QByteArray &bytes, QStringConverter::Encoding fallback)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    return QStringDecoder(fallback).decode(bytes);
}

bool LoadXmlDocument(const QString &fileName, QDomDocument *doc, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    const QString text = DecodeByBom(file.readAll(), QStringConverter::Utf8);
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
