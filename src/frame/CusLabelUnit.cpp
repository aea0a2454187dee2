/*
 * Reads the CusLabel.ini file found in the program folder as text lines, and maps a device text to
 * a custom label through its key=value lines, with keys compared without regard to case.
 */
#include "CusLabelUnit.h"

#include "CodePageUnit.h"
#include "ProgramFolderUnit.h"

#include <QFile>

QString CusLabelFilePath()
{
    return FindProgramFile(QStringLiteral("CusLabel.ini"));
}

std::optional<QStringList> LoadCusLabelFile(const QString &path)
{
    if (path.isEmpty()) // no such file in the program folder
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SplitTextLines(DecodeTextBytes(file.readAll(), TTextFallback::Ansi));
}

QString LookUpCusLabel(const QStringList &lines, const QString &deviceText)
{
    for (const QString &line : lines) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        // The first matching line wins. A line without '=' never matches, and the value after the
        // first '=' may itself hold '='. A text with no line is returned as it is.
        if (separator >= 0 && QStringView(line).left(separator).compare(deviceText, Qt::CaseInsensitive) == 0)
            return line.mid(separator + 1);
    }
    return deviceText;
}
