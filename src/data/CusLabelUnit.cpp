/*
 * Maps texts reported by the device to replacements from CusLabel.ini: the file's path is found,
 * its lines are loaded once, and each lookup scans those lines.
 */
#include "CusLabelUnit.h"

#include "NameValueFileUnit.h"
#include "ProgramFolderUnit.h"

QString CusLabelFilePath()
{
    return FindProgramFile(QStringLiteral("CusLabel.ini"));
}

std::optional<QStringList> LoadCusLabelFile(const QString &path)
{
    return LoadNameValueLines(path);
}

QString LookUpCusLabel(const QStringList &lines, const QString &deviceText)
{
    for (const QString &line : lines) {
        const auto nameValue = SplitNameValue(line);
        if (nameValue && nameValue->first.compare(deviceText, Qt::CaseInsensitive) == 0)
            return nameValue->second;
    }
    // No match leaves the device text unchanged, so an empty or absent file changes nothing.
    return deviceText;
}
