#pragma once
// The traffic log viewer: shows the lines of the link's traffic log, one per
// line, scrollable both ways. The main window fills it with ShowLog and shows it.

#include "BaseFormUnit.h"

#include <QPlainTextEdit>

class TViewLogForm : public TBaseBoxForm
{
    Q_OBJECT
public:
    explicit TViewLogForm(QWidget *owner = nullptr);

    void ApplyLanguage() override;

    QPlainTextEdit *LogList() const { return FLogList; }
    // Shows the lines; when older lines were dropped, a first line says how many.
    void ShowLog(const QStringList &lines, qint64 droppedLines);

private:
    QPlainTextEdit *FLogList;
};
