/*
 * A page of buttons for the access-card operations of the connected device. BuildLayout creates
 * each button and its description from one table and wires the button to its click handler. Each
 * handler runs its work inside FFrame.RunAction: it checks the link and access support, then
 * reads, writes or clears cards, with a busy cursor and progress shown. ShowErrorAndAbort and
 * Abort end an action early, and the Verify box is passed to RestoreCards when a backup is
 * restored.
 */
#include "AccessDevicePageUnit.h"

#include "AccessCardOpsUnit.h"
#include "CardInputDialogUnit.h"
#include "CardListCsvUnit.h"
#include "CardViewDialogUnit.h"
#include "DeviceCmdAccessUnit.h"
#include "LanguageStringsUnit.h"
#include "ManagerCardDialogUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The open prompt also lists all files. The save prompt lists only card and CSV files, with acd as
// the default extension.
const TFilePrompt OpenAccessDialog{QStringLiteral("Open"),
                                   QStringLiteral("Access Card File(*.acd);;CSV File(*.csv);;All File(*.*)"),
                                   QStringLiteral("acd")};
const TFilePrompt SaveAccessDialog{QStringLiteral("Save"),
                                   QStringLiteral("Access Card File(*.acd);;CSV File(*.csv)"),
                                   QStringLiteral("acd"), true};

TDeviceCards ReadCardsShowingProgress(const TDeviceOps &ops)
{
    // Both guards are locals, so the cursor and the progress display end when the read returns or
    // throws.
    TBusyCursor busy(ops.Ui());
    TProgressGuard progress(ops.Ui());
    return ReadDeviceCards(ops);
}

void RestoreCardsShowingProgress(const TDeviceOps &ops, const TCardList &cards, bool verify,
                                 const QString &successMessage)
{
    TBusyCursor busy(ops.Ui());
    TProgressGuard progress(ops.Ui());
    // The tip is set after the guard has opened the progress display.
    ops.Ui().SetProgressTip(Texts::APP_Downloading);
    RestoreCards(ops, cards, verify, successMessage);
}

TAccessDevicePage::TAccessDevicePage(TDefDeviceWorkFrame &frame) : FFrame(frame)
{
    setObjectName(QStringLiteral("AccessPager_Device"));
    BuildLayout();
}

void TAccessDevicePage::BuildLayout()
{
    // Each entry gives a button's object name and text, its label's object name and text, and the
    // handler the button calls.
    struct TRow {
        const char *Button, *ButtonText, *Label, *LabelText;
        void (TAccessDevicePage::*Click)();
    };
    const TRow rows[] = {
        {"Btn_BackupAccess", "Backup to File", "Label_FBackupToFile",
         "To upload card data from device and save to a backup file.",
         &TAccessDevicePage::Btn_BackupAccessClick},
        {"Btn_RestoreAccess", "Restore From File", "Label_FRestoreFromFile",
         "To select a card data backup file and download, note that old cards will be lost!",
         &TAccessDevicePage::Btn_RestoreAccessClick},
        {"Btn_AddAccess", "Add Card", "Label_FAddCard", "To add User Cards to device directly.",
         &TAccessDevicePage::Btn_AddAccessClick},
        {"Btn_DeleteAccess", "Delete Card", "Label_FDeleteCard", "To delete User Cards from device directly.",
         &TAccessDevicePage::Btn_DeleteAccessClick},
        {"Btn_ViewCard", "View Card", "Label_FViewCard", "To view the User Cards information.",
         &TAccessDevicePage::Btn_ViewCardClick},
        {"Btn_ClearCard", "Clear Card", "Label_ClearCard",
         "To clear User Cards of device, please be careful.", &TAccessDevicePage::Btn_ClearCardClick},
        {"Btn_SettingManangerCard", "Setup Master Card", "Label_FSetMasterCard",
         "To display and change Master Cards of device.", &TAccessDevicePage::Btn_SettingManangerCardClick},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    for (const TRow &row : rows) {
        auto *button = new QPushButton(QString::fromLatin1(row.ButtonText));
        button->setObjectName(QString::fromLatin1(row.Button));
        button->setMinimumWidth(170);
        auto *label = new QLabel(QString::fromLatin1(row.LabelText));
        label->setObjectName(QString::fromLatin1(row.Label));
        label->setWordWrap(true);
        const auto click = row.Click;
        // The member pointer is copied into the lambda so each button calls its own handler.
        // Passing this as context ties the connection to the page's lifetime.
        connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        // Each button and its label share a new row of the grid, below the previous pair.
        const int line = grid->rowCount();
        grid->addWidget(button, line, 0);
        grid->addWidget(label, line, 1);
    }
    FChk_Verify = new QCheckBox(QStringLiteral("Verify"));
    FChk_Verify->setObjectName(QStringLiteral("Chk_VerifyAccess"));
    // Verify starts checked, so restores verify unless the user unticks it.
    FChk_Verify->setChecked(true);
    auto *note = new QLabel(QStringLiteral("Note:   Device must be connected before operation!"));
    note->setObjectName(QStringLiteral("Label_FAccessOperationNote"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(FChk_Verify);
    // The stretch pushes the note to the bottom of the page.
    layout->addStretch(1);
    layout->addWidget(note);
}

void TAccessDevicePage::ApplyLanguage()
{
    FChk_Verify->setText(Texts::Label_Chk_Verify);
}

bool TAccessDevicePage::Verify() const
{
    return FChk_Verify->isChecked();
}

void TAccessDevicePage::CheckDeviceLinked() const
{
    // Every handler calls this before touching the device, so without a link the action stops with
    // the online error.
    if (!FFrame.Ops().DeviceLinked())
        ShowErrorAndAbort(Texts::APP_DeviceOnlineError);
}

void TAccessDevicePage::ShowCardView(TViewMode mode, const TCardList &cards, const QString &addCard,
                                     const QString &delCard)
{
    auto dialog = CreateForm<TCardViewForm>(FFrame.Ops(), window());
    dialog->SetCardList(cards);
    dialog->SetManagerCards(addCard, delCard);
    // Only Delete mode tells the dialog that cards may be deleted.
    dialog->SetDeleted(mode == TViewMode::Delete);
    // Only Download keeps a way to accept. View and Delete can only be closed.
    if (mode != TViewMode::Download)
        dialog->SetCloseOnly();
    // In Download mode, closing the preview without accepting aborts the action. RestoreCards is
    // then never reached and the device keeps its old cards.
    if (dialog->exec() != QDialog::Accepted && mode == TViewMode::Download)
        Abort();
}

void TAccessDevicePage::Btn_BackupAccessClick()
{
    FFrame.RunAction([this] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        CheckAccessSupport(ops);
        // The file is chosen before reading, so cancelling (an empty name) costs no device read.
        const QString fileName = ops.Ui().PromptSaveFile(SaveAccessDialog);
        if (fileName.isEmpty())
            return;
        const TDeviceCards read = ReadCardsShowingProgress(ops);
        // Without a card list there is nothing to save, and the action ends quietly.
        if (!read.Cards)
            return;
        SaveCardListFile(*read.Cards, read.MCard_Add, read.MCard_Del, fileName);
        // A short read is saved all the same, but never reported as complete.
        if (read.Complete())
            ops.Ui().ShowInfo(Texts::APP_BackupComplete);
        else
            ops.Ui().ShowError(ShortReadNote(read));
    });
}

void TAccessDevicePage::Btn_RestoreAccessClick()
{
    FFrame.RunAction([this] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        CheckAccessSupport(ops);
        const QString fileName = ops.Ui().PromptOpenFile(OpenAccessDialog);
        if (fileName.isEmpty())
            return;
        QString addCard, delCard;
        const std::unique_ptr<TCardList> cards = LoadCardListFile(fileName, addCard, delCard);
        // The loaded cards are shown first. Accepting continues to the download, and cancelling
        // aborts it.
        ShowCardView(TViewMode::Download, *cards, addCard, delCard);
        RestoreCardsShowingProgress(ops, *cards, Verify());
    });
}

void TAccessDevicePage::Btn_AddAccessClick()
{
    FFrame.RunAction([this] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        CheckAccessSupport(ops);
        auto dialog = CreateForm<TAccessCardInputForm>(ops, FFrame.Device(), window());
        // One dialog is reused. The card number is cleared before each showing, so cards can be
        // added one after another until the dialog is cancelled.
        do
            dialog->Edit_CardNo()->clear();
        while (dialog->exec() == QDialog::Accepted);
    });
}

void TAccessDevicePage::ViewDeviceCards(TViewMode mode)
{
    FFrame.RunAction([this, mode] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        CheckAccessSupport(ops);
        // Delete and view share this read. If no card list comes back, nothing is shown.
        const TDeviceCards read = ReadCardsShowingProgress(ops);
        if (read.Cards)
            ShowCardView(mode, *read.Cards, read.MCard_Add, read.MCard_Del);
    });
}

void TAccessDevicePage::Btn_DeleteAccessClick()
{
    // The mode decides whether the card view allows deletion.
    ViewDeviceCards(TViewMode::Delete);
}

void TAccessDevicePage::Btn_ViewCardClick()
{
    ViewDeviceCards(TViewMode::View);
}

void TAccessDevicePage::Btn_ClearCardClick()
{
    FFrame.RunAction([this] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        CheckAccessSupport(ops);
        // Nothing is cleared unless the user answers yes.
        if (!ops.Ui().ConfirmYesNo(Texts::APP_ConfirmClearAccessData))
            return;
        {
            // The inner scope restores the cursor before the success message appears.
            TBusyCursor busy(ops.Ui());
            ClearDeviceCards(ops);
        }
        ops.Ui().ShowInfo(Texts::APP_ClearAccessDataSucc);
    });
}

void TAccessDevicePage::Btn_SettingManangerCardClick()
{
    FFrame.RunAction([this] {
        CheckDeviceLinked();
        const TDeviceOps ops = FFrame.Ops();
        // Access info is read directly, not through CheckAccessSupport, because the same reply
        // carries both master cards shown below.
        const std::unique_ptr<TDeviceCmd_C0_R> info = ReadAccessInfo(ops);
        if (!info->HavAccess())
            ShowErrorAndAbort(Texts::APP_NotSupportAccess);
        auto dialog = CreateForm<TMCardSettingForm>(ops, window());
        // The dialog opens filled with the device's current add and delete master cards.
        dialog->Edit_CardAdd()->setText(info->MCard_Add());
        dialog->Edit_CardDel()->setText(info->MCard_Del());
        dialog->exec();
    });
}
