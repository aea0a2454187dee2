#pragma once
// "CusLabel.ini": optional replacements for texts the device reports (model,
// hardware and software version), one "name=value" line each, read once when
// the work frame is created, and by `zan64ctl report`.

#include <QString>
#include <QStringList>

#include <optional>

// "CusLabel.ini" among the program files (FindProgramFile: the program folder
// first, the name matched without regard to letter case); empty when there is none.
QString CusLabelFilePath();

// The lines of the file; none when it does not exist or cannot be read. A
// byte-order mark selects the encoding, otherwise the PC's ANSI code page.
std::optional<QStringList> LoadCusLabelFile(const QString &path);

// The value of the first line whose name (the text before its first "=")
// equals the device text, letter case ignored; else the device text itself.
// Lines without "=" never match.
QString LookUpCusLabel(const QStringList &lines, const QString &deviceText);
