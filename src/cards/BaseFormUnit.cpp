/*
 * Builds the shared dialog skeleton. TBaseForm fills itself with one panel that has no margins.
 * TBaseBoxForm puts a content panel above a right-aligned OK/Cancel row on that panel. The button
 * captions stay empty until ApplyLanguage runs.
 */
#include "BaseFormUnit.h"

#include "LanguageStringsUnit.h"

#include <QHBoxLayout>

namespace
{
// The smallest size of the OK and Cancel buttons; longer captions widen them.
constexpr QSize BoxButtonSize(60, 25);

QPushButton *NewBoxButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(BoxButtonSize);
    // With autoDefault off, focusing a button does not make it the Enter target; only OK is set as
    // default below.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TBaseForm::TBaseForm(QWidget *owner) : QDialog(owner), FBKPanel(new QWidget(this))
{
    FBKPanel->setObjectName(QStringLiteral("BKPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBKPanel);
}

TBaseBoxForm::TBaseBoxForm(QWidget *owner)
    : TBaseForm(owner), FContentPanel(new QWidget(BKPanel())), FBtn_OK(NewBoxButton("Btn_OK", BKPanel())),
      FBtn_Cancel(NewBoxButton("Btn_Cancel", BKPanel()))
{
    FContentPanel->setObjectName(QStringLiteral("ContentPanel"));
    FBtn_OK->setDefault(true);
    // Only Cancel is wired here. OK stays unconnected so that each derived dialog can connect it
    // itself.
    connect(FBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FBtn_OK);
    buttons->addWidget(FBtn_Cancel);

    auto *layout = new QVBoxLayout(BKPanel());
    // Stretch 1 gives spare height to the content, keeping the button row at the bottom.
    layout->addWidget(FContentPanel, 1);
    layout->addLayout(buttons);
}

void TBaseBoxForm::ApplyLanguage()
{
    TBaseForm::ApplyLanguage();
    FBtn_OK->setText(Texts::Btn_OK);
    FBtn_Cancel->setText(Texts::Btn_Cancel);
}

TBaseFrame::TBaseFrame(QWidget *owner) : QFrame(owner) {}
