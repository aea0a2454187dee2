/*
 * Runs the card list sub-page: a two-column in-memory table (card number, user code) shown in an
 * editable grid, loaded from and saved to card list files, appended to from the device or another
 * file, and downloaded to the device. The dataset hooks set in BuildTable enforce the record rules
 * and set FAccessFileChange after user posts and deletes. FLoadingAccess silences those hooks
 * during bulk loads, whose scope guards then settle the count and the changed flag themselves.
 * Each handler runs its work through FFrame.RunAction, and a TCardScanner feeds each swiped card
 * through the same QuickEntry path as typed input.
 */
#include "AccessFilePageUnit.h"

#include "AccessCardOpsUnit.h"
#include "AccessDevicePageUnit.h"
#include "CardInputDialogUnit.h"
#include "CardListCsvUnit.h"
#include "CardNumberUnit.h"
#include "CardScanUnit.h"
#include "DataSetGridUnit.h"
#include "LanguageStringsUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Grid column indices; they follow the order given to FModel->SetColumns in BuildLayout, so the
// delegates and setCurrentIndex calls land on the intended column.
enum TGridColumn { CardNoColumn, UserCodeColumn };
constexpr int ScanIntervalMs = 100;
// A card number may be typed longer: the table keeps its last 8 characters.
constexpr int CardNoFieldSize = 20;

// Sets the object name and returns the same widget, so creating, naming and adding to a layout fit
// in one expression.
template <typename TWidget> TWidget *Named(TWidget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every action button gets the same minimum width so the button grid lines up.
QPushButton *NewButton(const char *name, const QString &text)
{
    auto *button = Named(new QPushButton(text), name);
    button->setMinimumWidth(140);
    return button;
}

// Whether `page` is the page its tab widget shows.
bool IsCurrentTab(const QWidget *page)
{
    // A QTabWidget keeps its pages in an internal QStackedWidget, so a tab page's parent is that
    // stack; a null page or one outside a stack counts as not current.
    const auto *stack = page ? qobject_cast<const QStackedWidget *>(page->parentWidget()) : nullptr;
    return stack && stack->currentWidget() == page;
}

} // namespace

// The table is built before BuildLayout, which binds the model to it, and InitAccessList runs last
// because it needs both the dataset and the file-name label.
TAccessFilePage::TAccessFilePage(TDefDeviceWorkFrame &frame) : FFrame(frame)
{
    setObjectName(QStringLiteral("AccessPager_File"));
    BuildTable();
    BuildLayout();
    FScanner = new TCardScanner(FFrame.Ops(), ScanIntervalMs, this);
    // Polling waits while the page is hidden or another frame action is running, so a scan
    // exchange does not overlap another device operation.
    FScanner->CanPoll = [this] { return Shown() && !FFrame.ActionRunning(); };
    // Each scan exchange runs through FFrame.RunAction, like the button handlers.
    FScanner->RunExchange = [this](const std::function<void()> &body) { FFrame.RunAction(body); };
    // A swiped card is entered exactly like a typed one, with the user code chosen in the combo
    // box.
    FScanner->OnCard = [this](const QString &cardNo) {
        FEdit_QuickCardNo->setText(cardNo);
        QuickEntry();
    };
    InitAccessList();
}

TAccessFilePage::~TAccessFilePage() = default;

void TAccessFilePage::BuildTable()
{
    FQuery_Access = new TMySimpleADODataset(this);
    FQuery_Access->setObjectName(QStringLiteral("Query_Access"));
    TMySimpleADODataset &table = *FQuery_Access;
    // The field is wider than CardNoLength so a longer typed number reaches OnChange whole and is
    // trimmed there rather than cut off at the start.
    FCardNo = &table.AddField<TStringField>(QStringLiteral("CardNo"), CardNoFieldSize);
    FUserCode = &table.AddField<TStringField>(QStringLiteral("UserCode"), 2);
    FCardNo->SetAlignment(Qt::AlignCenter);
    FUserCode->SetAlignment(Qt::AlignCenter);

    // Trims an over-long card number to its last CardNoLength characters; with CardNoLength at 8,
    // 0012345678 becomes 12345678. Setting the value fires OnChange again, but the text then fits
    // and the handler stops.
    FCardNo->OnChange = [this](TField &) {
        const QString text = FCardNo->AsString();
        if (text.size() > CardNoLength)
            FCardNo->SetAsString(text.right(CardNoLength));
    };
    // Default user code for every appended record, including rows added through the grid's Add
    // button.
    table.OnNewRecord = [this](TMySimpleADODataset &) { FUserCode->SetAsString(QStringLiteral("00")); };
    // Refuses a new record once the table holds MaxCardCount records; this hook does not look at
    // FLoadingAccess, so it applies to bulk loads too.
    table.BeforeInsert = [](TMySimpleADODataset &dataSet) {
        if (dataSet.RecordCount() >= MaxCardCount)
            ShowErrorAndAbort(Texts::APP_MaxCardError);
    };
    // Remembers the card number as editing began, so BeforePost can skip the duplicate search when
    // the number is unchanged.
    table.AfterEdit = [this](TMySimpleADODataset &) { FSaveCardNo = FCardNo->AsString(); };
    table.BeforePost = [this](TMySimpleADODataset &) { BeforePost(); };
    // Shared by post and delete. User changes refresh the count and mark the list changed, while
    // bulk loads set FLoadingAccess and do both in their own scope guards.
    const auto changed = [this](TMySimpleADODataset &) {
        if (FLoadingAccess)
            return;
        ShowCardCount();
        FAccessFileChange = true;
    };
    table.AfterPost = changed;
    table.AfterDelete = changed;
    // Opening the table, as CreateDataSet does, refreshes the count label.
    table.AfterOpen = [this](TMySimpleADODataset &) { ShowCardCount(); };
}

void TAccessFilePage::BuildLayout()
{
    auto *fileName = Named(new QLabel(QStringLiteral("Current File Name:")), "Label_PCurrFileName");
    FLabel_CurrentAccessFile = Named(new QLabel, "Label_CurrentAccessFile");
    FLabel_CurrentAccessFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileName);
    fileRow->addWidget(FLabel_CurrentAccessFile, 1);

    // Binds a button's clicked signal to a member handler through a lambda, because the handlers
    // take no arguments while clicked carries a bool.
    const auto connectClick = [this](QPushButton *button, void (TAccessFilePage::*click)()) {
        connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->addWidget(connectClick(NewButton("Btn_NewAccessFile", QStringLiteral("New ")),
                                    &TAccessFilePage::Btn_NewAccessFileClick),
                       0, 0);
    buttons->addWidget(connectClick(NewButton("Btn_OpenAccessFile", QStringLiteral("Open")),
                                    &TAccessFilePage::Btn_OpenAccessFileClick),
                       0, 1);
    buttons->addWidget(connectClick(NewButton("Btn_SaveAccessFile", QStringLiteral("Save")),
                                    &TAccessFilePage::Btn_SaveAccessFileClick),
                       0, 2);
    buttons->addWidget(connectClick(NewButton("Btn_SaveAsAccessFile", QStringLiteral("Save As")),
                                    &TAccessFilePage::Btn_SaveAsAccessFileClick),
                       0, 3);
    buttons->addWidget(connectClick(NewButton("Btn_Importfromdevice", QStringLiteral("Append From Device")),
                                    &TAccessFilePage::Btn_ImportfromdeviceClick),
                       1, 0);
    buttons->addWidget(connectClick(NewButton("Btn_ImportfromFile", QStringLiteral("Append From File")),
                                    &TAccessFilePage::Btn_ImportfromFileClick),
                       1, 1);
    buttons->addWidget(connectClick(NewButton("Btn_DownloadFile", QStringLiteral("Download To Device")),
                                    &TAccessFilePage::Btn_DownloadFileClick),
                       1, 2);
    // Verify starts ticked; Btn_DownloadFileClick passes its state on to
    // RestoreCardsShowingProgress.
    FChk_Verify = Named(new QCheckBox(QStringLiteral("Verify")), "Chk_VerifyFile");
    FChk_Verify->setChecked(true);
    buttons->addWidget(FChk_Verify, 1, 3);
    // The empty fifth column takes the spare width, keeping the buttons packed to the left.
    buttons->setColumnStretch(4, 1);

    // The card list: count and quick entry above the grid, its buttons beside it.
    auto *group = Named(new QGroupBox(QStringLiteral("Card List")), "GB_CardList");
    FLabel_CardCount = Named(new QLabel(QStringLiteral("0")), "Label_CardCount");
    FCB_QuickUserCode = Named(new QComboBox, "CB_QuickUserCode");
    // Same user code list as the grid's combo delegate, so quick entry and grid editing offer the
    // same choices.
    FCB_QuickUserCode->addItems(CardUserCodes());
    FEdit_QuickCardNo = Named(new QLineEdit, "Edit_QuickCardNo");
    FEdit_QuickCardNo->setMinimumWidth(120);
    FChk_ScanFromDevice = Named(new QCheckBox(QStringLiteral("Scan From Device")), "Chk_ScanFromDevice");
    // Enter in the quick entry adds the card; clicking the scan box starts or stops polling the
    // device.
    connect(FEdit_QuickCardNo, &QLineEdit::returnPressed, this, &TAccessFilePage::Edit_QuickCardNoKeyDown);
    connect(FChk_ScanFromDevice, &QCheckBox::clicked, this, &TAccessFilePage::Chk_ScanFromDeviceClick);

    auto *quick = new QHBoxLayout;
    quick->setSpacing(8);
    quick->addWidget(Named(new QLabel(QStringLiteral("Total Card Count:")), "Label_PTotalCardCount"));
    quick->addWidget(FLabel_CardCount);
    quick->addStretch(1);
    quick->addWidget(Named(new QLabel(QStringLiteral("Quick Scan Input")), "Label_PQuickScanInput"));
    quick->addSpacing(8);
    quick->addWidget(Named(new QLabel(QStringLiteral("User Code")), "Label_PUserCode"));
    quick->addWidget(FCB_QuickUserCode);
    quick->addWidget(Named(new QLabel(QStringLiteral("Card No.")), "Label_PCardNo"));
    quick->addWidget(FEdit_QuickCardNo);
    quick->addWidget(FChk_ScanFromDevice);

    FModel = new TDataSetTableModel(*FQuery_Access, this);
    FModel->SetColumns({QStringLiteral("CardNo"), QStringLiteral("UserCode")});
    // Edits made through the model run via RunUserAction with the frame's UI, as other user
    // actions do.
    FModel->SetActionRunner(
        [this](const std::function<void()> &action) { return RunUserAction(FFrame.Ui(), action); });
    FGrid_Access = Named(new TDataSetGrid, "Grid_Access");
    new TDataSetGridBinding(*FGrid_Access, *FModel);
    FGrid_Access->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start editing it at once.
    FGrid_Access->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // The card-number editor accepts up to CardNoFieldSize characters; OnChange then trims the
    // value to CardNoLength.
    FGrid_Access->setItemDelegateForColumn(CardNoColumn,
                                           new TLineEditDelegate(CardNoFieldSize, FGrid_Access));
    FGrid_Access->setItemDelegateForColumn(UserCodeColumn,
                                           new TComboBoxDelegate(CardUserCodes(), FGrid_Access));
    FGrid_Access->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The viewport filter catches clicks on the empty area below the rows; see eventFilter.
    FGrid_Access->viewport()->installEventFilter(this);

    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(connectClick(NewButton("Btn_AccessFileAdd", QStringLiteral("Add")),
                                        &TAccessFilePage::Btn_AccessFileAddClick));
    listButtons->addWidget(connectClick(NewButton("Btn_AccessFileDelete", QStringLiteral("Delete")),
                                        &TAccessFilePage::Btn_AccessFileDeleteClick));
    listButtons->addWidget(connectClick(NewButton("Btn_ClearFileCard", QStringLiteral("Clear All")),
                                        &TAccessFilePage::Btn_ClearFileCardClick));
    listButtons->addStretch(1);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(FGrid_Access, 1);
    gridRow->addLayout(listButtons);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(quick);
    groupLayout->addLayout(gridRow, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(buttons);
    layout->addWidget(group, 1);
}

// The current-file caption is translated only while it shows UnNamed; a real file name stays as it
// is.
void TAccessFilePage::ApplyLanguage()
{
    FCardNo->SetDisplayLabel(Texts::Field_Query_AccessCardNo);
    FUserCode->SetDisplayLabel(Texts::Field_Query_AccessUserCode);
    FModel->ShowFieldLabels();
    FChk_Verify->setText(Texts::Label_Chk_Verify);
    if (FCurrAccessFile.isEmpty())
        FLabel_CurrentAccessFile->setText(Texts::APP_UnNamed);
}

bool TAccessFilePage::Verify() const
{
    return FChk_Verify->isChecked();
}

void TAccessFilePage::ShowCardCount()
{
    FLabel_CardCount->setText(QString::number(FQuery_Access->RecordCount()));
}

bool TAccessFilePage::Shown() const
{
    // True only when this page is the current tab of the access pager and the widget holding the
    // pager is itself the current page of its outer stack, so both levels must be showing.
    return IsCurrentTab(this) && FAccessPager && IsCurrentTab(FAccessPager->parentWidget());
}

// ---- Pager

void TAccessFilePage::WatchPager(QTabWidget *accessPager)
{
    // currentChanged reports only the new index, so the previous one is kept in a shared int
    // captured by the lambda; std::exchange reads the page being left and stores the new index in
    // one step.
    FAccessPager = accessPager;
    auto previous = std::make_shared<int>(accessPager->currentIndex());
    connect(accessPager, &QTabWidget::currentChanged, this, [this, previous](int index) {
        const int left = std::exchange(*previous, index);
        // The programmatic switch back below fires currentChanged again; this flag stops that
        // nested call from asking to save a second time.
        if (FPagerGoingBack)
            return;
        // Only leaving this page for another asks to save. If QuerySaveAccessFile abandons the
        // action (Cancel, or Yes with the save prompt cancelled), leave stays false.
        if (FAccessPager->widget(left) == this && FAccessPager->widget(index) != this) {
            bool leave = false;
            FFrame.RunAction([&] {
                QuerySaveAccessFile();
                leave = true;
            });
            if (!leave) {
                // Puts the tab back on this page while the flag keeps the handler from reacting to
                // its own switch.
                FPagerGoingBack = true;
                FAccessPager->setCurrentWidget(this);
                *previous = FAccessPager->currentIndex();
                FPagerGoingBack = false;
            }
        } else if (FAccessPager->widget(index) == this) {
            // Arriving at this page resets the reader while scanning is ticked.
            PageShown();
        }
    });
}

void TAccessFilePage::PageShown()
{
    // Resets only when the page is really visible, scanning is ticked and a device is linked; the
    // reset runs as a frame action.
    if (Shown() && FChk_ScanFromDevice->isChecked() && FFrame.Ops().DeviceLinked())
        FFrame.RunAction([this] { ResetCardScan(); });
}

// ---- The list and its file

void TAccessFilePage::InitAccessList()
{
    // Closing first lets CreateDataSet rebuild an open table empty. FAccessFileChange is left for
    // the caller to set.
    if (FQuery_Access->Active())
        FQuery_Access->Close();
    FQuery_Access->CreateDataSet();
    FCurrAccessFile.clear();
    FLabel_CurrentAccessFile->setText(Texts::APP_UnNamed);
}

void TAccessFilePage::QuerySaveAccessFile()
{
    // Nothing to ask while the list has no unsaved change.
    if (!FAccessFileChange)
        return;
    switch (FFrame.Ui().ConfirmYesNoCancel(Texts::APP_QuerySaveAccessFile)) {
    case TConfirmAnswer::Yes:
        // A save that did not happen must not let the list go.
        if (!Save())
            Abort();
        break;
    case TConfirmAnswer::No:
        break;
    case TConfirmAnswer::Cancel:
        // Cancel abandons the calling action, so what was to follow (a new list, an open, leaving
        // the page) does not happen.
        Abort();
    }
}

QString TAccessFilePage::CheckCardNo(const QString &text) const
{
    // The free ::CheckCardNo applies the shared card rule and fills cardNo with the number as
    // accepted, which can differ from text, or error with the reason.
    QString cardNo, error;
    if (!::CheckCardNo(text, cardNo, error))
        ShowErrorAndAbort(error);
    const TDevice_ZAN64S &device = FFrame.Device();
    // A number equal to the device's add or delete manager card is refused, so no user card can
    // double as a manager card.
    if (cardNo == device.MCard_Add() || cardNo == device.MCard_Del())
        ShowErrorAndAbort(Texts::APP_UserManageCardSameError);
    return cardNo;
}

void TAccessFilePage::BeforePost()
{
    // Bulk loads post without these checks; AppendCards avoids duplicates itself through Locate.
    if (FLoadingAccess)
        return;
    TMySimpleADODataset &table = *FQuery_Access;
    const QString text = FCardNo->AsString();
    // Searches for a duplicate on insert, or on edit when the number changed; an edit that kept
    // its number would otherwise find its own record.
    if (table.State() != TDataSetState::dsEdit || text != FSaveCardNo) {
        if (table.UnderFindRecord(QStringLiteral("CardNo"), text, QString(), QString())) {
            FFrame.Ui().ShowError(Texts::APP_AlreadyExistsCardNo);
            FGrid_Access->setFocus();
            // Puts the grid cursor on the card cell of the current row so the user can correct it
            // once Abort cancels the post.
            FGrid_Access->setCurrentIndex(FModel->index(table.CurrentRow(), CardNoColumn));
            Abort();
        }
    }
    // An accepted number in a different form is written back before the post goes through.
    const QString cardNo = CheckCardNo(text);
    if (cardNo != text)
        FCardNo->SetAsString(cardNo);
    QString userCode, error;
    if (!CheckUserCode(FUserCode->AsString(), userCode, error))
        ShowErrorAndAbort(error);
}

std::unique_ptr<TCardList> TAccessFilePage::GetAccessCardList()
{
    // Commits an open cell editor, then CheckBrowseMode posts the pending record, so the list
    // matches what the grid shows; a failing post stops here.
    FGrid_Access->CommitEditor();
    TMySimpleADODataset &table = *FQuery_Access;
    table.CheckBrowseMode();
    auto cards = std::make_unique<TCardList>();
    for (int row = 0; row < table.RecordCount(); ++row) {
        // Reads values row by row through RowValue instead of walking the dataset cursor.
        const QString cardNo = FCardNo->TextOf(table.RowValue(row, FCardNo->Index()));
        const QString userCode = FUserCode->TextOf(table.RowValue(row, FUserCode->Index()));
        // The list keys each item by card number and takes ownership of the TCardItem.
        cards->AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo));
    }
    // Leaves the cursor on the first record.
    if (!table.IsEmpty())
        table.First();
    return cards;
}

void TAccessFilePage::WriteAccessFile(const QString &fileName)
{
    const std::unique_ptr<TCardList> cards = GetAccessCardList();
    SaveCardListFile(*cards, QString(), QString(), fileName);
}

// With a current file, saves over it; otherwise asks for a name and adopts it. Only a cancelled
// prompt returns false, and an error thrown by the write leaves FAccessFileChange set.
bool TAccessFilePage::Save()
{
    if (!FCurrAccessFile.isEmpty()) {
        WriteAccessFile(FCurrAccessFile);
    } else {
        const QString fileName = FFrame.Ui().PromptSaveFile(SaveAccessDialog);
        if (fileName.isEmpty())
            return false;
        WriteAccessFile(fileName);
        FCurrAccessFile = fileName;
        FLabel_CurrentAccessFile->setText(fileName);
    }
    FAccessFileChange = false;
    return true;
}

void TAccessFilePage::AppendCards(const TCardList &cards)
{
    TMySimpleADODataset &table = *FQuery_Access;
    // Counted in the loop and read by the scope guard, so the changed flag is set even when a
    // later append fails.
    int added = 0;
    {
        // Silences BeforePost and the changed hook, and holds the grid's updates until the guard
        // releases them.
        FLoadingAccess = true;
        table.DisableControls();
        const auto done = qScopeGuard([&] {
            table.EnableControls();
            FLoadingAccess = false;
            ShowCardCount();
            // Appended cards are not in any file yet.
            if (added > 0)
                FAccessFileChange = true;
        });
        // Stops once the table holds MaxCardCount records: with 998 records and five new cards,
        // only two are added and the message says 2.
        for (int i = 0; i < cards.Count() && table.RecordCount() < MaxCardCount; ++i) {
            const TCardItem &card = *cards.Objects(i);
            // Cards the table already holds are skipped by card number.
            if (table.Locate(QStringLiteral("CardNo"), card.CardNo()))
                continue;
            table.Append();
            FCardNo->SetAsString(card.CardNo());
            FUserCode->SetAsString(card.UserCode());
            table.Post();
            ++added;
        }
    }
    // Shown only after the loop ends normally; if a post throws, the error replaces this message.
    FFrame.Ui().ShowInfo(Texts::WithNumber(Texts::APP_ImportAccessSucc, added));
}

// ---- Buttons

void TAccessFilePage::Btn_NewAccessFileClick()
{
    // If QuerySaveAccessFile abandons the action, the list stays as it was.
    FFrame.RunAction([this] {
        QuerySaveAccessFile();
        InitAccessList();
        FAccessFileChange = false;
    });
}

void TAccessFilePage::Btn_OpenAccessFileClick()
{
    FFrame.RunAction([this] {
        QuerySaveAccessFile();
        const QString fileName = FFrame.Ui().PromptOpenFile(OpenAccessDialog);
        if (fileName.isEmpty())
            return;
        // Read first: a file that cannot be taken leaves the list as it was.
        QString addCard, delCard;
        const std::unique_ptr<TCardList> cards = LoadCardListFile(fileName, addCard, delCard);
        TMySimpleADODataset &table = *FQuery_Access;
        // From here the table is rebuilt; the guard sets the name and changed flag according to
        // whether every card was posted.
        FLoadingAccess = true;
        // InitAccessList clears FCurrAccessFile, so it is set again only by the guard once loading
        // succeeds.
        InitAccessList();
        FLabel_CurrentAccessFile->setText(fileName);
        table.DisableControls();
        bool loaded = false;
        const auto done = qScopeGuard([&] {
            table.EnableControls();
            FLoadingAccess = false;
            ShowCardCount();
            if (loaded) {
                FCurrAccessFile = fileName;
                FAccessFileChange = false;
            } else {
                // Part of the file is shown, under no name.
                FLabel_CurrentAccessFile->setText(Texts::APP_UnNamed);
                FAccessFileChange = true;
            }
        });
        // Records are posted without the duplicate and card checks, since FLoadingAccess makes
        // BeforePost return early.
        for (int i = 0; i < cards->Count(); ++i) {
            const TCardItem &card = *cards->Objects(i);
            table.Append();
            FCardNo->SetAsString(card.CardNo());
            FUserCode->SetAsString(card.UserCode());
            table.Post();
        }
        if (!table.IsEmpty())
            table.First();
        loaded = true;
    });
}

void TAccessFilePage::Btn_SaveAccessFileClick()
{
    FFrame.RunAction([this] { Save(); });
}

void TAccessFilePage::Btn_SaveAsAccessFileClick()
{
    FFrame.RunAction([this] {
        // Unlike Save, always prompts, and the chosen name becomes the current file.
        const QString fileName = FFrame.Ui().PromptSaveFile(SaveAccessDialog);
        if (fileName.isEmpty())
            return;
        WriteAccessFile(fileName);
        FCurrAccessFile = fileName;
        FLabel_CurrentAccessFile->setText(fileName);
        FAccessFileChange = false;
    });
}

void TAccessFilePage::Btn_ImportfromdeviceClick()
{
    FFrame.RunAction([this] {
        const TDeviceOps ops = FFrame.Ops();
        // A missing link is reported here, while Download returns without a message.
        if (!ops.DeviceLinked())
            ShowErrorAndAbort(Texts::APP_DeviceOnlineError);
        CheckAccessSupport(ops);
        const TDeviceCards read = ReadCardsShowingProgress(ops);
        // Without a card list there is nothing to append, and the action ends quietly.
        if (!read.Cards)
            return;
        // A read that stopped short is reported, and whatever was read is still appended.
        if (!read.Complete())
            ops.Ui().ShowError(ShortReadNote(read));
        AppendCards(*read.Cards);
    });
}

void TAccessFilePage::Btn_ImportfromFileClick()
{
    FFrame.RunAction([this] {
        const QString fileName = FFrame.Ui().PromptOpenFile(OpenAccessDialog);
        if (fileName.isEmpty())
            return;
        QString addCard, delCard;
        const std::unique_ptr<TCardList> cards = LoadCardListFile(fileName, addCard, delCard);
        AppendCards(*cards);
    });
}

void TAccessFilePage::Btn_DownloadFileClick()
{
    FFrame.RunAction([this] {
        // Gathered before the link check, so a pending grid edit is posted even when no device is
        // linked.
        const std::unique_ptr<TCardList> cards = GetAccessCardList();
        const TDeviceOps ops = FFrame.Ops();
        if (!ops.DeviceLinked())
            return;
        // Verify decides whether the written cards are read back and a broken write resumed.
        RestoreCardsShowingProgress(ops, *cards, Verify(), Texts::APP_DownloadSucc);
    });
}

void TAccessFilePage::Btn_AccessFileAddClick()
{
    FFrame.RunAction([this] {
        // Posts any pending record first so Append starts a fresh one; BeforeInsert aborts here
        // when the table is full.
        FGrid_Access->CommitEditor();
        TMySimpleADODataset &table = *FQuery_Access;
        table.CheckBrowseMode();
        table.Append();
        FGrid_Access->setFocus();
        // Focus goes to the new row's card cell so typing starts editing it.
        FGrid_Access->setCurrentIndex(FModel->index(table.CurrentRow(), CardNoColumn));
    });
}

void TAccessFilePage::Btn_AccessFileDeleteClick()
{
    FFrame.RunAction([this] {
        TMySimpleADODataset &table = *FQuery_Access;
        // A record being inserted and not yet posted is dropped without confirmation.
        if (table.State() == TDataSetState::dsInsert) {
            table.Cancel();
            return;
        }
        if (!table.IsEmpty() && FFrame.Ui().ConfirmYesNo(Texts::APP_ConfirmDeleteCard))
            table.Delete();
    });
}

void TAccessFilePage::Btn_ClearFileCardClick()
{
    FFrame.RunAction([this] {
        TMySimpleADODataset &table = *FQuery_Access;
        if (table.State() == TDataSetState::dsInsert)
            table.Cancel();
        if (table.IsEmpty() || !FFrame.Ui().ConfirmYesNo(Texts::APP_ConfirmClearCards))
            return;
        // Each Delete runs AfterDelete, which refreshes the count and marks the list changed.
        table.DisableControls();
        const auto done = qScopeGuard([&] { table.EnableControls(); });
        // Deletes from the front one record at a time until the table is empty.
        while (!table.IsEmpty()) {
            table.First();
            table.Delete();
        }
    });
}

// ---- Quick entry and scanning

void TAccessFilePage::QuickEntry()
{
    // Trims spaces, then keeps the last CardNoLength characters, as the table's OnChange would.
    QString text = FEdit_QuickCardNo->text().trimmed();
    if (text.size() > CardNoLength)
        text = text.right(CardNoLength);
    // Focus returns to the entry on every way out, including an abort.
    const auto refocus = qScopeGuard([this] { FEdit_QuickCardNo->setFocus(); });
    if (text.isEmpty())
        return;
    const QString cardNo = CheckCardNo(text);
    TMySimpleADODataset &table = *FQuery_Access;
    FGrid_Access->CommitEditor();
    table.CheckBrowseMode();
    // A duplicate is reported without aborting, and the entry keeps its text for correction.
    if (table.Locate(QStringLiteral("CardNo"), cardNo)) {
        FFrame.Ui().ShowError(Texts::APP_AlreadyExistsCardNo);
        return;
    }
    table.Append();
    // If setting a field or posting fails, the appended record is cancelled before the error
    // passes on, so no half-filled row stays in the table.
    try {
        FCardNo->SetAsString(cardNo);
        FUserCode->SetAsString(FCB_QuickUserCode->currentText());
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
    // Cleared only after a successful post, ready for the next card.
    FEdit_QuickCardNo->clear();
}

void TAccessFilePage::Edit_QuickCardNoKeyDown()
{
    FFrame.RunAction([this] { QuickEntry(); });
}

bool TAccessFilePage::ResetCardScan()
{
    return FScanner->ResetCardScan();
}

void TAccessFilePage::Chk_ScanFromDeviceClick(bool checked)
{
    // Set inside the action. It stays false when no device is linked, the box was unticked, the
    // reset failed or the action aborted, and then the scanner is stopped and the box unticked.
    bool scanning = false;
    FFrame.RunAction([&] {
        if (!FFrame.Ops().DeviceLinked())
            return;
        if (!checked) {
            FScanner->Stop();
            return;
        }
        scanning = ResetCardScan();
        if (scanning)
            FScanner->Start();
    });
    if (!scanning) {
        FScanner->Stop();
        FChk_ScanFromDevice->setChecked(false);
    }
}

bool TAccessFilePage::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the grid's empty area posts the pending record.
    if (watched == FGrid_Access->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Only presses outside every cell count; a press on a row is left to the grid.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!FGrid_Access->indexAt(mouse->position().toPoint()).isValid())
            FFrame.RunAction([this] {
                FGrid_Access->CommitEditor();
                FQuery_Access->CheckBrowseMode();
            });
    }
    // The base filter returns false, so the press still reaches the grid.
    return QWidget::eventFilter(watched, event);
}
