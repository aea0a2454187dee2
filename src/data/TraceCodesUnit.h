#pragma once
// "TraceCodes.ini": optional names of bus transfer codes for the trace page,
// one "code=name" line each (code as two hexadecimal digits), read like
// "CusLabel.ini" from the program files.

#include <QMap>
#include <QString>

// Code (two upper-case hexadecimal digits) to name; empty when the file does
// not exist or cannot be read. Lines that do not name a code are skipped.
QMap<QString, QString> LoadTraceCodeNames();
QMap<QString, QString> ParseTraceCodeNames(const QStringList &lines);
