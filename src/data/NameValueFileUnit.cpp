/*
 * Reads an optional program file into lines and splits a line at its first "=", the two steps the
 * name=value readers chain together.
 */
#include "NameValueFileUnit.h"

#include "CodePageUnit.h"

#include <QFile>

std::optional<QStringList> LoadNameValueLines(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SplitTextLines(DecodeTextBytes(file.readAll(), TTextFallback::Ansi));
}

std::optional<std::pair<QString, QString>> SplitNameValue(const QString &line)
{
    // Only the first "=" splits, so "A=b=c" gives "A" and "b=c", and a line starting with "="
    // gives an empty name.
    const qsizetype separator = line.indexOf(QLatin1Char('='));
    if (separator < 0)
        return std::nullopt;
    return std::pair{line.left(separator), line.mid(separator + 1)};
}
