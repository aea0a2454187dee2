#pragma once
// What a command prints on standard output: named values in order, written
// as NAME=VALUE lines (a list as NAME[i]=VALUE, an explanation after "  # ")
// or, with --json, as one JSON object.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

class TReport
{
public:
    // A value with an optional explanation shown in the text form only.
    void Add(const QString &name, const QJsonValue &value, const QString &note = QString());
    void AddList(const QString &name, const QStringList &items);

    void Print(QTextStream &out, bool json) const;

private:
    struct TField {
        QString Name;
        QJsonValue Value;
        QString Note;
    };
    static QString ValueText(const QJsonValue &value);

    QList<TField> FFields;
};
