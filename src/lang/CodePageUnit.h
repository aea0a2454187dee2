#pragma once
// The 8-bit ("ANSI") code page of texts and the system's three-letter language
// abbreviation, as a Windows system would report them.
//
// The code page is the Windows default for the interface language in use
// (1252 Western, 1250 Central European, 1251 Cyrillic, 1254 Turkish, 936
// Simplified Chinese, 950 Traditional Chinese), so the texts a door station
// gets match the language its installer works in. The environment variable
// ZAN64_CODEPAGE (a number such as 1251) overrides it.
//
// The program's own text files are read here as well: DecodeTextBytes decodes
// them, SplitTextLines splits the line-based ones into lines.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// Windows abbreviated language name of a locale: "ENU", "ENG", "DEU", "CHS", ...
QString LocaleLanguageCode(const QLocale &locale);
// The same for the user's default locale.
QString SystemLanguageCode();

// Windows default ANSI code page of a locale.
int LocaleAnsiCodePage(const QLocale &locale);
// The same for a three-letter language code ("RUS": 1251, "CHT": 950), letter
// case ignored; 1252 for a code of no locale.
int LanguageAnsiCodePage(const QString &code);
// The code page used for 8-bit text: ZAN64_CODEPAGE when set, else that of the
// interface language in use (LanguageIndex, LanguageUnit.h). A code page the
// converter does not know reads and writes as Latin-1.
int AnsiCodePage();

// 8-bit text <-> Unicode through a code page; bytes a code page cannot map
// become U+FFFD, characters it cannot encode become '?'.
QString AnsiToUnicode(const QByteArray &bytes, int codePage = AnsiCodePage());
QByteArray UnicodeToAnsi(const QString &text, int codePage = AnsiCodePage());
// The characters of the text (each once, in order of appearance) that do not
// come back unchanged from the code page: those UnicodeToAnsi would replace.
QStringList UncarriedCharacters(const QString &text, int codePage = AnsiCodePage());

// How DecodeTextBytes reads bytes without a byte-order mark.
enum class TTextFallback { Ansi, Utf8 };

// The text of a file's bytes: a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE)
// selects the encoding and is dropped; bytes without one are read in the PC's
// ANSI code page or as UTF-8.
QString DecodeTextBytes(const QByteArray &bytes, TTextFallback fallback);

// The lines of a text, split at CR LF, LF or CR; a line break at the very end
// opens no further line.
QStringList SplitTextLines(const QString &text);
