#include "CusLabelUnit.h"

#include "CodePageUnit.h"
#include "ProgramFolderUnit.h"

#include <QFile>
#include <QRegularExpression>

QString CusLabelFilePath()
{
    return FindProgramFile(QStringLiteral("CusLabel.ini"));
}

std::optional<QStringList> LoadCusLabelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = DecodeTextBytes(file.readAll(), TTextFallback::Ansi)
                            .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString LookUpCusLabel(const QStringList &lines, const QString &deviceText)
{
    for (const QString &line : lines) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator >= 0 && QStringView(line).left(separator).compare(deviceText, Qt::CaseInsensitive) == 0)
            return line.mid(separator + 1);
    }
    return deviceText;
}
