#pragma once
// The interface languages: the list of language codes, the current language,
// and the language file last loaded, from which the keyed texts
// (LanguageStringsUnit.h) are assigned.
//
// A language file "Language.<code>" holds lines of key "=" value. Its encoding
// comes from a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE), else it is the
// PC's ANSI code page. The key is everything before the first "=", nothing is
// trimmed, keys are compared without regard to case and the first line of a
// key counts.

#include <QString>
#include <QStringList>

#include <span>

// The three-letter codes of the interface languages; position 0 is "ENU".
extern const std::span<const char *const> LanguageList;

// Position of the current language in LanguageList.
extern int LanguageIndex;

// Position of a code in LanguageList (letter case ignored), or -1.
int FindLanguageCode(const QString &code);

// Sets LanguageIndex from the user's default interface language, or 0 when
// that language is not in the list. Runs once at program start.
void InitLanguageIndex();

// The code at LanguageIndex, for example "ENU".
QString GetLanguageCode();

// The lines of the language file last loaded, in file order.
const QStringList &LanguageTable();

// Path of the language file of a code among the program files
// (ProgramFolderUnit.h), or empty when there is none.
QString LanguageFilePath(const QString &code);

// Loads a language file into LanguageTable. A missing file returns false and
// leaves the table as it was.
bool LoadLanguageFile(const QString &path);

// Assigns every keyed text from LanguageTable; a key without a line gets the
// empty text.
void LoadLanguageStrings();

// Loads the language file of the current language and, when it was loaded,
// assigns all keyed texts from it. Returns whether the file was loaded.
bool LoadCurrentLanguage();
