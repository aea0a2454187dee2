/*
 * Provides a dialog that adds one card: the user types or swipes a card number and picks a user
 * code. OK checks the number, sends the card to the device, reports success and closes. A
 * TCardScanner polls the reader while the dialog is shown and fills the edit when a card is
 * swiped. FSending holds polling off during OK's exchange. OK also stops the scanner itself and
 * restarts it when the add fails.
 */
#include "CardInputDialogUnit.h"

#include "AccessCardOpsUnit.h"
#include "CardNumberUnit.h"
#include "CardScanUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace
{
// The scanner's timer interval, in milliseconds.
constexpr int ScanIntervalMs = 200;
} // namespace

QStringList CardUserCodes()
{
    QStringList codes;
    // Width 2 with a '0' fill: 0 gives "00" and 7 gives "07".
    for (int code = 0; code <= MaxUserCode; ++code)
        codes << QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    return codes;
}

TAccessCardInputForm::TAccessCardInputForm(TDeviceOps ops, const TDevice_ZAN64S &device, QWidget *owner)
    : TBaseBoxForm(owner), FOps(std::move(ops)), FDevice(device),
      FScanner(new TCardScanner(FOps, ScanIntervalMs, this)),
      FLabel_CardNo(new QLabel(QStringLiteral("Card No."))), FEdit_CardNo(new QLineEdit),
      FLabel_UserCode(new QLabel(QStringLiteral("User Code"))), FCB_UserCode(new QComboBox)
{
    setObjectName(QStringLiteral("AccessCardInputForm"));
    setWindowTitle(QStringLiteral("Input Card"));
    FLabel_CardNo->setObjectName(QStringLiteral("Label_CardNo"));
    FEdit_CardNo->setObjectName(QStringLiteral("Edit_CardNo"));
    FLabel_UserCode->setObjectName(QStringLiteral("Label_UserCode"));
    FCB_UserCode->setObjectName(QStringLiteral("CB_UserCode"));
    FCB_UserCode->addItems(CardUserCodes());
    FCB_UserCode->setCurrentIndex(0);
    FEdit_CardNo->setMinimumWidth(160);
    FLabel_CardNo->setBuddy(FEdit_CardNo);
    FLabel_UserCode->setBuddy(FCB_UserCode);

    // The labels, edit and combo box were created without a parent; adding them to this grid on
    // ContentPanel reparents them.
    auto *grid = new QGridLayout(ContentPanel());
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(FLabel_CardNo, 0, 0);
    grid->addWidget(FEdit_CardNo, 0, 1);
    grid->addWidget(FLabel_UserCode, 1, 0);
    grid->addWidget(FCB_UserCode, 1, 1);

    // Polling pauses while OK's own exchange with the device runs.
    FScanner->CanPoll = [this] { return !FSending; };
    // The scanner starts on each showing of this dialog and stops when it hides, through its event
    // filter on the dialog.
    FScanner->ScanWhileShown();
    FScanner->OnCard = [this](const QString &cardNo) {
        FEdit_CardNo->setText(cardNo);
        // Focus moves to the edit so the user can correct the number; leaving the edit then runs
        // Edit_CardNoExit.
        FEdit_CardNo->setFocus();
    };
    connect(FEdit_CardNo, &QLineEdit::editingFinished, this, &TAccessCardInputForm::Edit_CardNoExit);
    connect(Btn_OK(), &QPushButton::clicked, this, &TAccessCardInputForm::Btn_OKClick);
}

void TAccessCardInputForm::ApplyLanguage()
{
    TBaseBoxForm::ApplyLanguage();
    FLabel_CardNo->setText(Texts::Label_CardNo);
    FLabel_UserCode->setText(Texts::Label_UserCode);
    setWindowTitle(Texts::Title_InputCard);
}

void TAccessCardInputForm::Edit_CardNoExit()
{
    const QString text = FEdit_CardNo->text().trimmed();
    // Keeps only the rightmost CardNoLength characters. With a limit of 4, for example, "123456"
    // would become "3456".
    if (text.size() > CardNoLength)
        FEdit_CardNo->setText(text.right(CardNoLength));
}

QString TAccessCardInputForm::CheckCardNo() const
{
    QString cardNo, error;
    // The free function ::CheckCardNo does the format check. ShowErrorAndAbort ends the
    // surrounding user action, so RunUserAction in Btn_OKClick returns false.
    if (!::CheckCardNo(FEdit_CardNo->text().trimmed(), cardNo, error))
        ShowErrorAndAbort(error);
    // A user card may not equal either of the device's manager cards.
    if (cardNo == FDevice.MCard_Add() || cardNo == FDevice.MCard_Del())
        ShowErrorAndAbort(Texts::APP_UserManageCardSameError);
    return cardNo;
}

void TAccessCardInputForm::Btn_OKClick()
{
    // The scanner stops before validation, so no tick can run an exchange between the check and
    // the send.
    FScanner->Stop();
    const bool added = RunUserAction(FOps.Ui(), [this] {
        const QString cardNo = CheckCardNo();
        // Writes the checked number back, so the edit shows exactly what is sent.
        FEdit_CardNo->setText(cardNo);
        FSending = true;
        // The guard clears FSending even when AddDeviceCards aborts.
        const auto sent = qScopeGuard([this] { FSending = false; });
        TCardList card;
        card.AddObject(cardNo, std::make_unique<TCardItem>(FCB_UserCode->currentText(), cardNo));
        AddDeviceCards(FOps, card);
    });
    // On failure the dialog stays open and polling resumes; on success it reports the add and
    // accepts.
    if (!added) {
        FScanner->Start();
        return;
    }
    FOps.Ui().ShowInfo(Texts::APP_CardAddToDevice);
    accept();
}
