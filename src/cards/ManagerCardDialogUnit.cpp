/*
 * Reads the two manager card numbers, typed in or swiped at a reader polled every ScanIntervalMs
 * while the dialog is shown. OK stops polling, checks both edits, writes the normalized numbers
 * back and sends them through SetManagerCards inside RunUserAction. FSending pauses polling during
 * the send. On failure polling restarts and the dialog stays open; on success an info message
 * shows and the dialog is accepted.
 */
#include "ManagerCardDialogUnit.h"

#include "AccessCardOpsUnit.h"
#include "CardNumberUnit.h"
#include "CardScanUnit.h"
#include "LanguageStringsUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace
{

// Milliseconds between reader polls.
constexpr int ScanIntervalMs = 200;

// The manager card of one edit by the tool's one rule; an empty edit is
// refused with `missing` (nothing could be sent for it).
QString CheckedManagerCard(const QLineEdit *edit, const QString &missing)
{
    const QString input = edit->text().trimmed();
    if (input.isEmpty())
        ShowErrorAndAbort(missing);
    QString cardNo, error;
    if (!CheckManagerCardNo(input, cardNo, error))
        ShowErrorAndAbort(error);
    return cardNo;
}

} // namespace

TMCardSettingForm::TMCardSettingForm(TDeviceOps ops, QWidget *owner)
    : TBaseBoxForm(owner), FOps(std::move(ops)), FScanner(new TCardScanner(FOps, ScanIntervalMs, this)),
      FLabel_MCardAdd(new QLabel(QStringLiteral("Card For Add"))), FEdit_CardAdd(new QLineEdit),
      FLabel_MCardDelete(new QLabel(QStringLiteral("Card For Delete"))), FEdit_CardDel(new QLineEdit)
{
    setObjectName(QStringLiteral("MCardSettingForm"));
    setWindowTitle(QStringLiteral("Setting Manage Card"));
    FLabel_MCardAdd->setObjectName(QStringLiteral("Label_MCardAdd"));
    FEdit_CardAdd->setObjectName(QStringLiteral("Edit_CardAdd"));
    FLabel_MCardDelete->setObjectName(QStringLiteral("Label_MCardDelete"));
    FEdit_CardDel->setObjectName(QStringLiteral("Edit_CardDel"));
    for (QLineEdit *edit : {FEdit_CardAdd, FEdit_CardDel})
        edit->setMinimumWidth(160);
    FLabel_MCardAdd->setBuddy(FEdit_CardAdd);
    FLabel_MCardDelete->setBuddy(FEdit_CardDel);

    auto *grid = new QGridLayout(ContentPanel());
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(FLabel_MCardAdd, 0, 0);
    grid->addWidget(FEdit_CardAdd, 0, 1);
    grid->addWidget(FLabel_MCardDelete, 1, 0);
    grid->addWidget(FEdit_CardDel, 1, 1);

    // The reader is not polled while the cards are being sent.
    FScanner->CanPoll = [this] { return !FSending; };
    FScanner->ScanWhileShown();
    FScanner->OnCard = [this](const QString &cardNo) { CardSwiped(cardNo); };
    connect(Btn_OK(), &QPushButton::clicked, this, &TMCardSettingForm::Btn_OKClick);
}

void TMCardSettingForm::ApplyLanguage()
{
    TBaseBoxForm::ApplyLanguage();
    FLabel_MCardAdd->setText(Texts::Label_MCardAdd);
    FLabel_MCardDelete->setText(Texts::Label_MCardDelete);
    setWindowTitle(Texts::Title_MCardSetting);
}

void TMCardSettingForm::CardSwiped(const QString &cardNo)
{
    // A swipe into the add edit moves the focus on so the next swipe fills the delete edit; with
    // neither edit focused the swipe is dropped.
    if (FEdit_CardAdd->hasFocus()) {
        FEdit_CardAdd->setText(cardNo);
        FEdit_CardDel->setFocus();
    } else if (FEdit_CardDel->hasFocus()) {
        FEdit_CardDel->setText(cardNo);
    }
}

void TMCardSettingForm::Btn_OKClick()
{
    // No swipe can change the edits while they are checked and sent.
    FScanner->Stop();
    const bool set = RunUserAction(FOps.Ui(), [this] {
        const QString addCard = CheckedManagerCard(FEdit_CardAdd, Texts::APP_InputMCard_Add);
        const QString delCard = CheckedManagerCard(FEdit_CardDel, Texts::APP_InputMCard_Del);
        // The edits show the numbers in their checked form before sending, and keep them if the
        // send fails.
        FEdit_CardAdd->setText(addCard);
        FEdit_CardDel->setText(delCard);
        FSending = true;
        // FSending is reset whether SetManagerCards returns or throws.
        const auto sent = qScopeGuard([this] { FSending = false; });
        SetManagerCards(FOps, addCard, delCard);
    });
    if (!set) {
        // The dialog stays open for correction, with the reader polled again.
        FScanner->Start();
        return;
    }
    FOps.Ui().ShowInfo(Texts::APP_ManageCardAddSucc);
    accept();
}
