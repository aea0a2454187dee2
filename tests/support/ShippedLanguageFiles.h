#pragma once
// The language files shipped in resources/, as the translator wrote them: the
// tests read them here, beside the program's own loader, to compare them with
// the English file and the captions on screen with their texts, and take
// pictures of the windows in one of the languages.

#include "CodePageUnit.h"
#include "LanguageUnit.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>

inline QString ShippedLanguageFolder()
{
    return qEnvironmentVariable("ZAN64_FIXTURES") + QStringLiteral("/../../resources");
}

// The names of the shipped language files ("Language.DEU", ...), sorted.
inline QStringList ShippedLanguageFiles()
{
    return QDir(ShippedLanguageFolder()).entryList({QStringLiteral("Language.*")}, QDir::Files, QDir::Name);
}

// A shipped language file: whether it is UTF-8 with a byte-order mark, and
// the value of each key (case-folded; the first line of a key counts).
struct TShippedLanguageFile {
    bool Utf8WithMark = false;
    QHash<QString, QString> Values;

    QString Text(const QString &key) const { return Values.value(key.toCaseFolded()); }
};

inline TShippedLanguageFile ReadShippedLanguageFile(const QString &name)
{
    TShippedLanguageFile shipped;
    QFile file(ShippedLanguageFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return shipped;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes.mid(3));
    shipped.Utf8WithMark = bytes.startsWith("\xEF\xBB\xBF") && !utf8.hasError();
    for (const QString &line : SplitTextLines(text)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).toCaseFolded();
        if (equals >= 0 && !shipped.Values.contains(key))
            shipped.Values.insert(key, line.mid(equals + 1));
    }
    return shipped;
}

// For pictures of the work frame: its size in the main window as designed,
// where texts that are too long show.
inline constexpr QSize ScreenshotFrameSize(926, 587);

// For pictures of the windows (ZAN64_SCREENSHOT_DIR): with
// ZAN64_SCREENSHOT_LANGUAGE set to a language code, the keyed texts become
// those of its shipped file. False when there is no such file.
inline bool LoadScreenshotLanguage()
{
    const QString code = qEnvironmentVariable("ZAN64_SCREENSHOT_LANGUAGE").toUpper();
    if (code.isEmpty())
        return true;
    LanguageIndex = FindLanguageCode(code);
    if (LanguageIndex < 0 || !LoadLanguageFile(ShippedLanguageFolder() + QStringLiteral("/Language.") + code))
        return false;
    LoadLanguageStrings();
    return true;
}
