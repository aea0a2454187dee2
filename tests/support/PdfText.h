#pragma once
// The text of a PDF file as pdftotext (poppler-utils) reads it, laid out as
// on the page: what a reader of the file can find and copy.

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of the whole file, or of one page (counted from 1); empty when
// the file cannot be read.
inline QString PdfText(const QString &fileName, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << fileName << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
