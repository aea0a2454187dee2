/*
 * Gathers named values in the order added and prints them in one go, either as text lines or as a
 * single JSON object.
 */
#include "CliReportUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

// Duplicate names are kept. The text form prints each one, while the JSON form keeps only the
// last, as insert replaces an earlier key.
void TReport::Add(const QString &name, const QJsonValue &value, const QString &note)
{
    FFields.append({name, value, note});
}

// Lists carry no note. An empty list prints no text lines but still appears in JSON as [].
void TReport::AddList(const QString &name, const QStringList &items)
{
    FFields.append({name, QJsonArray::fromStringList(items), QString()});
}

void TReport::Print(QTextStream &out, bool json) const
{
    if (json) {
        QJsonObject object;
        for (const TField &field : FFields)
            object.insert(field.Name, field.Value);
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        out.flush();
        return;
    }
    for (const TField &field : FFields) {
        if (field.Value.isArray()) {
            const QJsonArray items = field.Value.toArray();
            for (qsizetype i = 0; i < items.size(); ++i)
                out << field.Name << '[' << i << "]=" << ValueText(items[i]) << '\n';
            continue;
        }
        out << field.Name << '=' << ValueText(field.Value);
        if (!field.Note.isEmpty())
            out << "  # " << field.Note;
        out << '\n';
    }
    out.flush();
}

// Doubles are printed in their shortest form, so 600 prints as "600" and 0.5 as "0.5". Null,
// arrays and objects print as empty text.
QString TReport::ValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::String:
        return value.toString();
    default:
        return QString();
    }
}
