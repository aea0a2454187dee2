#include "ViewLogFormUnit.h"

#include <QFontDatabase>
#include <QVBoxLayout>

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
