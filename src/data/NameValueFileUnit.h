#pragma once
// Optional program files of "name=value" lines ("CusLabel.ini",
// "TraceCodes.ini"): reading their lines and splitting a line at its first
// "=".

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The lines of the file; none when path is empty (no such program file) or
// the file cannot be read. A byte-order mark selects the encoding, otherwise
// the text is in the PC's ANSI code page.
std::optional<QStringList> LoadNameValueLines(const QString &path);

// The text before the first "=" and the rest; none for a line without "=".
std::optional<std::pair<QString, QString>> SplitNameValue(const QString &line);
