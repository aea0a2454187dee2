#pragma once
// "TraceCodes.ini": optional names of bus transfer codes for the trace page,
// one "code=name" line each (code as two hexadecimal digits), read like
// "CusLabel.ini" from the program files.

#include <QMap>
#include <QString>
#include <QStringList>

// Code (two upper-case hexadecimal digits) to name; empty when the file does
// not exist or cannot be read. The code may be written with one or two
// digits in either letter case; lines that do not name a code 00-FF are
// skipped, and the first line naming a code holds. Blanks around the code
// and the name are dropped.
QMap<QString, QString> LoadTraceCodeNames();
QMap<QString, QString> ParseTraceCodeNames(const QStringList &lines);
