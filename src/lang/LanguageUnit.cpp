#include "LanguageUnit.h"

#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"
#include "ProgramFolderUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace
{

const char *const LanguageCodes[] = {"ENU", "CHS", "CHT", "DEU", "ESP", "FRA",
                                     "ITA", "PTG", "RUS", "TRK", "CSY", "SKY"};

QStringList LoadedLines;
// Value of each key of LoadedLines, keyed by the case-folded key; the first
// line of a key wins.
QHash<QString, QString> LoadedValues;

} // namespace

const std::span<const char *const> LanguageList = LanguageCodes;

int LanguageIndex = 0;

int FindLanguageCode(const QString &code)
{
    for (size_t i = 0; i < LanguageList.size(); ++i)
        if (code.compare(QLatin1String(LanguageList[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void InitLanguageIndex()
{
    LanguageIndex = qMax(0, FindLanguageCode(SystemLanguageCode()));
}

QString GetLanguageCode()
{
    if (LanguageIndex < 0 || size_t(LanguageIndex) >= LanguageList.size())
        return QString::fromLatin1(LanguageList[0]);
    return QString::fromLatin1(LanguageList[LanguageIndex]);
}

const QStringList &LanguageTable()
{
    return LoadedLines;
}

QString LanguageFilePath(const QString &code)
{
    return FindProgramFile(QStringLiteral("Language.") + code);
}

bool LoadLanguageFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    LoadedLines.clear();
    LoadedValues.clear();
    // A file that cannot be read gives an empty table, like an empty file.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        LoadedLines = SplitTextLines(DecodeTextBytes(file.readAll(), TTextFallback::Ansi));
    for (const QString &line : std::as_const(LoadedLines)) {
        const qsizetype separator = line.indexOf(u'=');
        if (separator < 0)
            continue;
        const QString key = line.left(separator).toCaseFolded();
        if (!LoadedValues.contains(key))
            LoadedValues.insert(key, line.mid(separator + 1));
    }
    return true;
}

void LoadLanguageStrings()
{
    // The names of the device's display languages get their English names
    // first; like every other text they then take the file's value.
    for (const Texts::TDeviceLanguageName &name : Texts::DeviceLanguageNames)
        *name.Text = QString::fromLatin1(name.EnglishName);
    for (const Texts::TKeyedText &text : Texts::KeyedTexts)
        *text.Text = LoadedValues.value(QString::fromLatin1(text.Key).toCaseFolded());
}

bool LoadCurrentLanguage()
{
    const QString path = LanguageFilePath(GetLanguageCode());
    if (path.isEmpty() || !LoadLanguageFile(path))
        return false;
    LoadLanguageStrings();
    return true;
}
