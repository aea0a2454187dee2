/*
 * Maps Qt locales to three-letter language codes and to default 8-bit code pages, converts bytes
 * and Unicode through those pages, and reads and splits text files. kLocaleCodes serves both
 * directions: LocaleLanguageCode scans it from locale to code, while LanguageAnsiCodePage scans it
 * from code back to a locale and then asks LocaleAnsiCodePage. AnsiCodePage picks the page in use
 * and is the default argument of the conversion functions. Those functions share one converter per
 * thread and direction through CachedConverter. DecodeTextBytes falls back to the same page for
 * files without a byte-order mark.
 */
#include "CodePageUnit.h"

#include "LanguageUnit.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

// One row of kLocaleCodes: a language, optionally narrowed to one territory, and its three-letter
// code.
struct LocaleCode {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's default
    const char *code;
};

// Territory-specific names first; the first match wins.
const LocaleCode kLocaleCodes[] = {
    {QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {QLocale::English, QLocale::Australia, "ENA"},
    {QLocale::English, QLocale::Canada, "ENC"},
    {QLocale::English, QLocale::Ireland, "ENI"},
    {QLocale::English, QLocale::NewZealand, "ENZ"},
    {QLocale::English, QLocale::AnyTerritory, "ENU"},
    {QLocale::German, QLocale::Austria, "DEA"},
    {QLocale::German, QLocale::Switzerland, "DES"},
    {QLocale::German, QLocale::AnyTerritory, "DEU"},
    {QLocale::French, QLocale::Belgium, "FRB"},
    {QLocale::French, QLocale::Canada, "FRC"},
    {QLocale::French, QLocale::Switzerland, "FRS"},
    {QLocale::French, QLocale::AnyTerritory, "FRA"},
    {QLocale::Italian, QLocale::Switzerland, "ITS"},
    {QLocale::Italian, QLocale::AnyTerritory, "ITA"},
    {QLocale::Spanish, QLocale::Mexico, "ESM"},
    {QLocale::Spanish, QLocale::AnyTerritory, "ESP"},
    {QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {QLocale::Portuguese, QLocale::AnyTerritory, "PTG"},
    {QLocale::Russian, QLocale::AnyTerritory, "RUS"},
    {QLocale::Turkish, QLocale::AnyTerritory, "TRK"},
    {QLocale::Czech, QLocale::AnyTerritory, "CSY"},
    {QLocale::Slovak, QLocale::AnyTerritory, "SKY"},
    {QLocale::Chinese, QLocale::Taiwan, "CHT"},
    {QLocale::Chinese, QLocale::HongKong, "ZHH"},
    {QLocale::Chinese, QLocale::Macao, "ZHM"},
    {QLocale::Chinese, QLocale::Singapore, "ZHI"},
    {QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
    {QLocale::Dutch, QLocale::Belgium, "NLB"},
    {QLocale::Dutch, QLocale::AnyTerritory, "NLD"},
    {QLocale::Polish, QLocale::AnyTerritory, "PLK"},
    {QLocale::Hungarian, QLocale::AnyTerritory, "HUN"},
    {QLocale::Danish, QLocale::AnyTerritory, "DAN"},
    {QLocale::Swedish, QLocale::AnyTerritory, "SVE"},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, "NOR"},
    {QLocale::Finnish, QLocale::AnyTerritory, "FIN"},
    {QLocale::Greek, QLocale::AnyTerritory, "ELL"},
    {QLocale::Ukrainian, QLocale::AnyTerritory, "UKR"},
    {QLocale::Japanese, QLocale::AnyTerritory, "JPN"},
    {QLocale::Korean, QLocale::AnyTerritory, "KOR"},
};

// Turns a code page number into a converter name. Pages whose converter goes by another name are
// listed here; every other page is sent as "windows-" plus the number, e.g. 1251 gives
// "windows-1251". A name the converter does not know is caught in CachedConverter.
QByteArray CodecName(int codePage)
{
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

} // namespace

// Scans kLocaleCodes in order and returns the first row of the locale's language whose territory
// matches or is AnyTerritory. English in Canada passes the UnitedKingdom and Australia rows and
// stops at Canada, giving "ENC". English in the United States reaches the AnyTerritory row, giving
// "ENU". This only works while each AnyTerritory row stays below its language's territory rows.
QString LocaleLanguageCode(const QLocale &locale)
{
    for (const LocaleCode &entry : kLocaleCodes) {
        if (entry.language != locale.language())
            continue;
        if (entry.territory == QLocale::AnyTerritory || entry.territory == locale.territory())
            return QString::fromLatin1(entry.code);
    }
    // Other languages: the ISO 639-2 code, which is what Windows uses for most.
    return locale.languageToCode(locale.language(), QLocale::ISO639Part2).toUpper();
}

// The code of QLocale::system(), so it follows the user's locale settings and not the interface
// language chosen in the program.
QString SystemLanguageCode()
{
    return LocaleLanguageCode(QLocale::system());
}

// Cases fall through in groups, so every language of a group shares that group's page. Languages
// not listed get 1252.
int LocaleAnsiCodePage(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
        return 1250;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Belarusian:
    case QLocale::Serbian:
    case QLocale::Macedonian:
        return 1251;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return 1254;
    case QLocale::Hebrew:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
        return 1256;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        // Only Chinese depends on the territory: Taiwan, Hong Kong and Macao give 950, and any
        // other territory, including the default one, gives 936.
        switch (locale.territory()) {
        case QLocale::Taiwan:
        case QLocale::HongKong:
        case QLocale::Macao:
            return 950;
        default:
            return 936;
        }
    default:
        return 1252;
    }
}

// Goes back from a code to a locale built from the first row whose code matches, then takes that
// locale's page. For an AnyTerritory row Qt picks the language's default territory, so "CHS" ends
// in the Chinese default case (936), while "CHT" keeps Taiwan (950). A code outside the table gets
// 1252 even if it names a real language, such as an ISO fallback code from LocaleLanguageCode.
int LanguageAnsiCodePage(const QString &code)
{
    for (const LocaleCode &entry : kLocaleCodes)
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return LocaleAnsiCodePage(QLocale(entry.language, entry.territory));
    return 1252;
}

int AnsiCodePage()
{
    bool ok = false;
    // ok stays false when the variable is unset or is not a whole number. Zero and negative values
    // are ignored as well, so a page of 0 can never reach CachedConverter.
    const int forced = qEnvironmentVariableIntValue("ZAN64_CODEPAGE", &ok);
    if (ok && forced > 0)
        return forced;
    return LanguageAnsiCodePage(GetLanguageCode());
}

namespace
{

// Opening a named converter is costly (it goes through ICU), so each thread
// keeps the last one it used; converters are stateful and never shared.
template <typename Converter> Converter &CachedConverter(int codePage)
{
    // Starts at 0, which no caller passes (AnsiCodePage never returns 0), so the first call always
    // opens a converter. Each thread and each converter type keeps its own pair.
    thread_local int cachedPage = 0;
    thread_local Converter converter;
    if (cachedPage != codePage) {
        converter = Converter(CodecName(codePage).constData());
        // An unknown name leaves the converter invalid. Latin-1 replaces it, and cachedPage is
        // still set afterwards, so later calls with the same page reuse the Latin-1 converter
        // instead of retrying the name.
        if (!converter.isValid())
            converter = Converter(QStringConverter::Latin1);
        cachedPage = codePage;
    }
    // Clears any state a previous call left behind, such as an unfinished multi-byte sequence, so
    // each call converts its input independently.
    converter.resetState();
    return converter;
}

} // namespace

// Looks up the decoder for the page and decodes all bytes in one call. A later call with another
// page on the same thread replaces the cached decoder.
QString AnsiToUnicode(const QByteArray &bytes, int codePage)
{
    return CachedConverter<QStringDecoder>(codePage).decode(bytes);
}

// The encoding counterpart of AnsiToUnicode. It uses its own cached encoder, so encoding does not
// evict the decoder for the same page.
QByteArray UnicodeToAnsi(const QString &text, int codePage)
{
    return CachedConverter<QStringEncoder>(codePage).encode(text);
}

// Round-trips each character through the page and keeps those that come back different, once each
// and in order of first appearance. For example, "Müller" in page 1251 gives ["ü"], because ü
// encodes to '?' and decodes back as '?'. Empty text gives an empty list.
QStringList UncarriedCharacters(const QString &text, int codePage)
{
    QStringList uncarried;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested as one character, so a character outside the BMP is never
        // split in half. A high surrogate in the last position is tested on its own.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (AnsiToUnicode(UnicodeToAnsi(character, codePage), codePage) != character &&
            !uncarried.contains(character))
            uncarried.append(character);
        i += length;
    }
    return uncarried;
}

// The byte-order marks are tested longest first, and the mark is dropped before decoding. Without
// a mark the fallback decides the encoding.
QString DecodeTextBytes(const QByteArray &bytes, TTextFallback fallback)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    if (fallback == TTextFallback::Utf8)
        return QStringDecoder(QStringConverter::Utf8).decode(bytes);
    // The default argument is evaluated on each call, so the page follows the current
    // ZAN64_CODEPAGE value or interface language at the moment of reading.
    return AnsiToUnicode(bytes);
}

// Each CR, LF or CR LF ends a line. Trace for "a\r\nb\n\nc\r": it yields "a", skips the LF after
// the CR, yields "b", yields an empty line between the two LFs, and yields "c" at the final CR. No
// line follows, because start then equals the length. Empty text gives an empty list.
QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
