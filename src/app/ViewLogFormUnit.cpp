#include "ViewLogFormUnit.h"

#include "LanguageStringsUnit.h"

#include <QFontDatabase>

#include <QVBoxLayout>
#include <climits>

TViewLogForm::TViewLogForm(QWidget *owner) : TBaseBoxForm(owner), FLogList(new QPlainTextEdit(ContentPanel()))
{
    // A fixed caption: the log viewer's title is not a keyed text.
    setWindowTitle(QStringLiteral("View Log"));
    FLogList->setObjectName(QStringLiteral("LogList"));
    FLogList->setReadOnly(true);
    FLogList->setLineWrapMode(QPlainTextEdit::NoWrap);
    FLogList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLogList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLogList->setMinimumSize(378, 179);
    FLogList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLogList);

    Btn_Cancel()->hide();
    connect(Btn_OK(), &QPushButton::clicked, this, &QDialog::accept);
}

void TViewLogForm::ShowLog(const QStringList &lines, qint64 droppedLines)
{
    QStringList shown;
    if (droppedLines > 0)
        shown << Texts::WithNumber(Texts::APP_LogLinesDropped, int(qMin<qint64>(droppedLines, INT_MAX)));
    shown << lines;
    FLogList->setPlainText(shown.join(QLatin1Char('\n')));
}
