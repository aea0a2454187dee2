/*
 * Turns the lines of the optional TraceCodes.ini into a map from two upper-case hexadecimal digits
 * to a name. When the file is absent or unreadable, an empty line list gives an empty map.
 */
#include "TraceCodesUnit.h"

#include "NameValueFileUnit.h"
#include "ProgramFolderUnit.h"
#include "TraceTableUnit.h"

QMap<QString, QString> LoadTraceCodeNames()
{
    return ParseTraceCodeNames(
        LoadNameValueLines(FindProgramFile(QStringLiteral("TraceCodes.ini"))).value_or(QStringList()));
}

QMap<QString, QString> ParseTraceCodeNames(const QStringList &lines)
{
    QMap<QString, QString> names;
    for (const QString &line : lines) {
        const auto nameValue = SplitNameValue(line);
        if (!nameValue)
            continue;
        QString code = nameValue->first.trimmed().toUpper();
        // A one-digit code is padded, so "a=Door" is stored under "0A". A code of three or more
        // characters, or one with a non-hexadecimal character, fails the check below and its line
        // is skipped.
        if (code.size() == 1)
            code.prepend(QLatin1Char('0'));
        if (code.size() != 2 || !IsTraceHexData(code))
            continue;
        if (!names.contains(code)) // the first line naming a code holds
            names.insert(code, nameValue->second.trimmed());
    }
    return names;
}
