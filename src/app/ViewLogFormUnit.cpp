#include "ViewLogFormUnit.h"

#include "LanguageStringsUnit.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <QVBoxLayout>
#include <climits>

namespace
{

// A menu caption as a title: without its accelerator, whether marked inside a
// word ("&View Log") or after it in brackets ("查看日志(&V)").
QString WithoutAccelerator(const QString &caption)
{
    static const QRegularExpression bracketed(QStringLiteral("\\s*\\(&[^&]\\)"));
    static const QRegularExpression marked(QStringLiteral("&(.)"));
    QString title = caption;
    title.remove(bracketed);
    return title.replace(marked, QStringLiteral("\\1"));
}

} // namespace

TViewLogForm::TViewLogForm(QWidget *owner) : TBaseBoxForm(owner), FLogList(new QPlainTextEdit(ContentPanel()))
{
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

// The title is the caption of the Help menu's item that opens the viewer.
void TViewLogForm::ApplyLanguage()
{
    TBaseBoxForm::ApplyLanguage();
    setWindowTitle(WithoutAccelerator(Texts::Label_MM_Help_ViewLog));
}

void TViewLogForm::ShowLog(const QStringList &lines, qint64 droppedLines)
{
    QStringList shown;
    if (droppedLines > 0)
        shown << Texts::WithNumber(Texts::APP_LogLinesDropped, int(qMin<qint64>(droppedLines, INT_MAX)));
    shown << lines;
    FLogList->setPlainText(shown.join(QLatin1Char('\n')));
}
