/*
 * Shows a list of cards in a dialog, holding them in an in-memory dataset displayed through a
 * table model and grid. The caller fills it with SetCardList and SetManagerCards. SetDeleted shows
 * a Selected checkbox column together with the select and delete buttons. Ticking a box, selecting
 * all and deleting each run as a user action, so an error is shown and that action stops at that
 * point. Delete removes each ticked card from the device first and only then its row, and updates
 * the count afterwards. SetCloseOnly turns OK into a lone Close button, and ApplyLanguage keeps
 * that caption.
 */
#include "CardViewDialogUnit.h"

#include "AccessCardOpsUnit.h"
#include "DataSetGridUnit.h"
#include "LanguageStringsUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

// Grid column indexes in the order passed to SetColumns. SelectedColumn is the one SetDeleted
// hides or shows.
enum TGridColumn { SelectedColumn, CardNoColumn, UserCodeColumn };

QLabel *NamedLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton *NamedButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    // Every button in the selection row gets the same minimum width, 110 pixels.
    button->setMinimumWidth(110);
    return button;
}

} // namespace

TCardViewForm::TCardViewForm(TDeviceOps ops, QWidget *owner)
    : TBaseBoxForm(owner), FOps(std::move(ops)), FQuery_Access(new TMySimpleADODataset(this))
{
    setObjectName(QStringLiteral("CardViewForm"));
    setWindowTitle(QStringLiteral("View Card"));
    FQuery_Access->setObjectName(QStringLiteral("Query_Access"));
    FUserCode = &FQuery_Access->AddField<TStringField>(QStringLiteral("UserCode"), 10);
    FCardNo = &FQuery_Access->AddField<TStringField>(QStringLiteral("CardNo"));
    FSelected = &FQuery_Access->AddField<TBooleanField>(QStringLiteral("Selected"));
    FUserCode->SetAlignment(Qt::AlignCenter);
    FCardNo->SetAlignment(Qt::AlignCenter);
    FSelected->SetAlignment(Qt::AlignCenter);
    // The card number is marked required; the user code and the Selected flag are not.
    FCardNo->SetRequired(true);
    FQuery_Access->CreateDataSet();

    FModel = new TDataSetTableModel(*FQuery_Access, this);
    // The display order differs from the order the fields were added: Selected, added last, is
    // shown first.
    FModel->SetColumns({QStringLiteral("Selected"), QStringLiteral("CardNo"), QStringLiteral("UserCode")});
    FModel->SetCheckBoxColumn(QStringLiteral("Selected"), true);
    FModel->SetColumnReadOnly(QStringLiteral("CardNo"), true);
    FModel->SetColumnReadOnly(QStringLiteral("UserCode"), true);
    // A ticked or cleared box is posted at once.
    FModel->SetActionRunner([this](const std::function<void()> &action) {
        return RunUserAction(FOps.Ui(), [&] {
            action();
            if (FQuery_Access->State() == TDataSetState::dsEdit)
                FQuery_Access->Post();
        });
    });
    FGrid_AccessView = new TDataSetGrid;
    FGrid_AccessView->setObjectName(QStringLiteral("Grid_AccessView"));
    new TDataSetGridBinding(*FGrid_AccessView, *FModel);
    FGrid_AccessView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid_AccessView->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid_AccessView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid_AccessView->verticalHeader()->setDefaultSectionSize(22);
    // The columns share the grid's width evenly instead of sizing to their contents.
    FGrid_AccessView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid_AccessView->setMinimumSize(380, 300);

    FLabel_MasterCard_Add = NamedLabel("Label_MasterCard_Add", QStringLiteral("Master Card (for Add):"));
    FLabel_MCardAdd = NamedLabel("Label_MCardAdd", QString());
    FLabel_MasterCard_Delete =
        NamedLabel("Label_MasterCard_Delete", QStringLiteral("Master Card (for Delete):"));
    FLabel_MCardDel = NamedLabel("Label_MCardDel", QString());
    FLabel_TotalCardCount = NamedLabel("Label_TotalCardCount", QStringLiteral("Total Card Count:"));
    // Shows "0" until SetCardList or ShowCardCount sets the count.
    FLabel_CardCount = NamedLabel("Label_CardCount", QStringLiteral("0"));
    FBtn_Delete = NamedButton("Btn_Delete", QStringLiteral("&Delete"));
    FBtn_SelAll = NamedButton("Btn_SelAll", QStringLiteral("&Select All"));
    FBtn_UnSelAll = NamedButton("Btn_UnSelAll", QStringLiteral("&Unselect All"));
    connect(FBtn_Delete, &QPushButton::clicked, this, &TCardViewForm::Btn_DeleteClick);
    connect(FBtn_SelAll, &QPushButton::clicked, this, &TCardViewForm::Btn_SelAllClick);
    connect(FBtn_UnSelAll, &QPushButton::clicked, this, &TCardViewForm::Btn_UnSelAllClick);
    connect(Btn_OK(), &QPushButton::clicked, this, &TCardViewForm::Btn_OKClick);

    auto *info = new QGridLayout;
    info->setHorizontalSpacing(12);
    info->addWidget(FLabel_MasterCard_Add, 0, 0);
    info->addWidget(FLabel_MCardAdd, 0, 1);
    info->addWidget(FLabel_MasterCard_Delete, 1, 0);
    info->addWidget(FLabel_MCardDel, 1, 1);
    info->addWidget(FLabel_TotalCardCount, 2, 0);
    info->addWidget(FLabel_CardCount, 2, 1);
    // Column 2 takes the spare width, so the label and value columns keep their natural widths at
    // the left.
    info->setColumnStretch(2, 1);
    auto *selection = new QHBoxLayout;
    selection->addWidget(FBtn_SelAll);
    selection->addWidget(FBtn_UnSelAll);
    selection->addStretch(1);
    selection->addWidget(FBtn_Delete);

    auto *layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(info);
    layout->addWidget(FGrid_AccessView, 1);
    layout->addLayout(selection);
}

TCardViewForm::~TCardViewForm() = default;

void TCardViewForm::ApplyLanguage()
{
    TBaseBoxForm::ApplyLanguage();
    FLabel_MasterCard_Add->setText(Texts::Label_MasterCard_Add);
    FLabel_MasterCard_Delete->setText(Texts::Label_MasterCard_Delete);
    FLabel_TotalCardCount->setText(Texts::Label_TotalCardCount);
    FBtn_Delete->setText(Texts::Btn_Delete);
    FBtn_SelAll->setText(Texts::Btn_SelAll);
    FBtn_UnSelAll->setText(Texts::Btn_UnSelAll);
    FUserCode->SetDisplayLabel(Texts::Field_UserCode);
    FCardNo->SetDisplayLabel(Texts::Field_CardNo);
    FSelected->SetDisplayLabel(Texts::Field_Selected);
    FModel->ShowFieldLabels();
    setWindowTitle(Texts::Title_CardView);
    // The base ApplyLanguage has just set OK's normal caption, so a close-only dialog sets Close
    // again here.
    if (FCloseOnly)
        Btn_OK()->setText(Texts::APP_Close);
}

void TCardViewForm::SetCloseOnly()
{
    FCloseOnly = true;
    Btn_OK()->setText(Texts::APP_Close);
    // Cancel is hidden; OK still only accepts.
    Btn_Cancel()->hide();
}

void TCardViewForm::SetCardList(const TCardList &cards)
{
    // The count shown here comes from the list; after a delete, ShowCardCount reads it from the
    // table instead.
    FLabel_CardCount->setText(QString::number(cards.Count()));
    TMySimpleADODataset &table = *FQuery_Access;
    // Appending runs between DisableControls and EnableControls. The guard re-enables controls and
    // moves to the first record even when an append or post throws.
    table.DisableControls();
    const auto done = qScopeGuard([&] {
        table.EnableControls();
        table.First();
    });
    // Rows are appended in the list's order, each with Selected set to false.
    for (int i = 0; i < cards.Count(); ++i) {
        const TCardItem &card = *cards.Objects(i);
        table.Append();
        FCardNo->SetAsString(card.CardNo());
        FUserCode->SetAsString(card.UserCode());
        FSelected->SetAsBoolean(false);
        table.Post();
    }
}

void TCardViewForm::SetManagerCards(const QString &addCard, const QString &delCard)
{
    FLabel_MCardAdd->setText(addCard);
    FLabel_MCardDel->setText(delCard);
}

void TCardViewForm::SetDeleted(bool deleted)
{
    FDeleted = deleted;
    // The Selected column is hidden unless deleting is enabled.
    FGrid_AccessView->setColumnHidden(SelectedColumn, !deleted);
    for (QPushButton *button : {FBtn_Delete, FBtn_SelAll, FBtn_UnSelAll})
        button->setVisible(deleted);
}

void TCardViewForm::ShowCardCount()
{
    // Counts the table's rows, so rows removed by a delete are reflected.
    FLabel_CardCount->setText(QString::number(FQuery_Access->RecordCount()));
}

// OK only closes the dialog with accept; nothing is sent to the device.
void TCardViewForm::Btn_OKClick()
{
    accept();
}

void TCardViewForm::SelectAll(bool selected)
{
    // Each row is edited and posted in turn. The guard returns to the first record and re-enables
    // controls, also when a post fails part way through.
    RunUserAction(FOps.Ui(), [&] {
        TMySimpleADODataset &table = *FQuery_Access;
        table.DisableControls();
        const auto done = qScopeGuard([&] {
            table.First();
            table.EnableControls();
        });
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            FSelected->SetAsBoolean(selected);
            table.Post();
        }
    });
}

void TCardViewForm::Btn_SelAllClick()
{
    SelectAll(true);
}

void TCardViewForm::Btn_UnSelAllClick()
{
    SelectAll(false);
}

void TCardViewForm::Btn_DeleteClick()
{
    RunUserAction(FOps.Ui(), [this] {
        // The confirmation comes before the check for ticked rows, so a No ends the action at
        // once.
        if (!FOps.Ui().ConfirmYesNo(Texts::APP_ConfirmDeleteCards))
            return;
        TMySimpleADODataset &table = *FQuery_Access;
        // Any pending edit is finished first, so the Selected values read below are current.
        table.CheckBrowseMode();
        bool selected = false;
        // The scan stops at the first ticked row it finds.
        for (int row = 0; row < table.RecordCount() && !selected; ++row)
            selected = table.RowValue(row, FSelected->Index()).toBool();
        if (!selected) {
            FOps.Ui().ShowInfo(Texts::APP_NoSelectedCard);
            return;
        }
        // Without a device nothing can be deleted: the rows stay.
        if (!FOps.DeviceLinked())
            ShowErrorAndAbort(Texts::APP_DeviceOnlineError);
        int deleted = 0;
        {
            // Last to first; a row leaves the table only once its card left the device.
            table.DisableControls();
            const auto done = qScopeGuard([&] {
                table.EnableControls();
                table.First();
                ShowCardCount();
            });
            // Walking from the last row to the first keeps the indexes of earlier rows valid after
            // each Delete. Example: with rows 1 and 3 ticked in a 4-row table, row 3 is deleted
            // first and row 1 is still at index 1.
            for (int row = table.RecordCount() - 1; row >= 0; --row) {
                if (!table.RowValue(row, FSelected->Index()).toBool())
                    continue;
                // If DeleteDeviceCard aborts, the loop ends here: rows deleted so far stay gone,
                // this row stays, and the guard still refreshes the count.
                DeleteDeviceCard(FOps, FCardNo->TextOf(table.RowValue(row, FCardNo->Index())));
                // SetRecNo counts from 1 while row counts from 0, hence row + 1: row 0 is record
                // 1.
                table.SetRecNo(row + 1);
                table.Delete();
                ++deleted;
            }
        }
        // Reached only when the loop finishes without an abort; deleted is greater than 0 then,
        // because a ticked row was found above.
        FOps.Ui().ShowInfo(deleted > 0 ? Texts::APP_DeleteComplete : Texts::APP_NoSelectedCard);
    });
}
