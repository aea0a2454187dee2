/*
 * Builds the Room Table page: an in-memory dataset of six fields, of which the grid shows five
 * with an editor per column, beside the action buttons. Rooms move between the dataset and a
 * TNameList through ReadRows (table to list) and ShowRows (list to table). ShowRoomTable and
 * StoreRoomTable use these two to copy between the table and the device record's name list.
 * FFilling is set while ShowRows fills the table. During that time the address range check and the
 * change mark are off; otherwise any field edit or deletion raises them. Button work runs inside
 * FFrame.RunAction, and address checks use Layout(), which comes from the device's parameter
 * version.
 */
#include "RoomTablePageUnit.h"

#include "DataFileUnit.h"
#include "DataSetGridUnit.h"
#include "LanguageStringsUnit.h"
#include "MyFieldUnit.h"
#include "RoomTableCsvUnit.h"
#include "RoomTableOpsUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{

// The grid's columns, in this order; the table's RoomNo has none.
const QStringList GridColumns{QStringLiteral("RoomAddr"), QStringLiteral("UserCode"),
                              QStringLiteral("UserName"), QStringLiteral("RouterID"),
                              QStringLiteral("GatewayID")};
// Each value is the index of its name in GridColumns, so the two must keep the same order.
enum TGridColumn { AddressColumn, UserCodeColumn, NameColumn, RouterColumn, GatewayColumn };

// The most characters the address editor accepts; the range itself is checked by CheckRoomAddress.
constexpr int RoomAddrEditLength = 10;
constexpr int RoomNoLength = 10;
// Bad rows listed in the box of a refused import; the rest are counted only.
constexpr int ListedImportErrors = 20;

const TFilePrompt ImportRoomsDialog{QStringLiteral("Import"),
                                    QStringLiteral("CSV File(*.csv);;All File(*.*)"), QStringLiteral("csv")};
const TFilePrompt ExportRoomsDialog{QStringLiteral("Export"), QStringLiteral("CSV File(*.csv)"),
                                    QStringLiteral("csv"), true};

// The resident's name. It keeps 16-bit text, so that a name read in layout B
// keeps the characters the PC's code page lacks; like the validated text
// column it drops the blanks at its end, and a blank name is none.
class TRoomNameField : public TWideStringField
{
public:
    using TWideStringField::TWideStringField;
    // Trailing blanks are cut before storing, so "Smith   " is stored as "Smith" and "   " becomes
    // empty, which StoreRoomTable treats as a room with no name.
    void SetAsString(const QString &text) override { TWideStringField::SetAsString(TrimRightBlanks(text)); }
};

bool SameRoom(const TNameListItem &a, const TNameListItem &b)
{
    // All six fields are compared, RoomNo too, although the grid does not show it.
    return a.RoomAddr() == b.RoomAddr() && a.UserCode() == b.UserCode() && a.OwnerName() == b.OwnerName() &&
           a.RouterID() == b.RouterID() && a.GatewayID() == b.GatewayID() && a.RoomNo() == b.RoomNo();
}

bool SameRooms(const TNameList &a, const TNameList &b)
{
    // The order counts: the same rooms in another order are different, so a re-sorted list counts
    // as a change.
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!SameRoom(*a.Objects(i), *b.Objects(i)))
            return false;
    return true;
}

void AddCopy(TNameList &rooms, const TNameListItem &room)
{
    // The copy goes in under an empty string key.
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(room));
}

QString ImportErrorMessage(const QStringList &errors)
{
    // With 25 bad rows the message is a count line naming 25, then the first 20 errors, then a
    // line "...".
    QStringList lines{Texts::WithNumber(Texts::APP_ImportRoomsFailed, int(errors.size()))};
    lines += errors.mid(0, ListedImportErrors);
    if (errors.size() > ListedImportErrors)
        lines << QStringLiteral("...");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TRoomTablePage::TRoomTablePage(TDefDeviceWorkFrame &frame) : FFrame(frame)
{
    setObjectName(QStringLiteral("Page_RoomTable"));
    // The table comes first because the model built in BuildLayout is made over it; ApplyLanguage
    // comes last because it labels fields and buttons created by the two calls before it.
    BuildTable();
    BuildLayout();
    ApplyLanguage();
}

TRoomTablePage::~TRoomTablePage()
{
    // The children go after this page: the table's end resets the model, which must not reach the page.
    disconnect(FModel, nullptr, this, nullptr);
}

void TRoomTablePage::BuildTable()
{
    // The dataset is a child of the page, so Qt deletes it with the page.
    FQuery_RoomTable = new TMySimpleADODataset(this);
    FQuery_RoomTable->setObjectName(QStringLiteral("Query_RoomTable"));
    TMySimpleADODataset &table = *FQuery_RoomTable;
    // Fields are added in this order, which fixes the Index that ReadRows uses to read each value.
    FRoomAddr = &table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
    FUserCode = &table.AddField<TStringField>(QStringLiteral("UserCode"), RoomUserCodeLength);
    FUserName = &table.AddField<TRoomNameField>(QStringLiteral("UserName"), RoomNameLength);
    FRouterID = &table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
    FGatewayID = &table.AddField<TMyIntegerField>(QStringLiteral("GatewayID"));
    FRoomNo = &table.AddField<TStringField>(QStringLiteral("RoomNo"), RoomNoLength);
    // UserName and RoomNo keep the default alignment.
    for (TField *field : std::initializer_list<TField *>{FRoomAddr, FUserCode, FRouterID, FGatewayID})
        field->SetAlignment(Qt::AlignCenter);
    // Runs before a value is assigned to the address field; the exception from CheckRoomAddress
    // leaves the assignment.
    FRoomAddr->BeforeAssignValue = [this](TField &, QVariant &value) { CheckRoomAddress(value); };

    // Every field change and every deletion marks the frame's data changed, unless FFilling is
    // set.
    for (int i = 0; i < table.FieldCount(); ++i)
        table.Fields(i).OnChange = [this](TField &) { TableChanged(); };
    table.AfterDelete = [this](TMySimpleADODataset &) { TableChanged(); };
}

void TRoomTablePage::BuildLayout()
{
    FModel = new TDataSetTableModel(*FQuery_RoomTable, this);
    // Only the columns in GridColumns are shown; RoomNo stays in the dataset without a column.
    FModel->SetColumns(GridColumns);
    // Grid edits run through RunUserAction with the frame's interface, so an exception thrown
    // during an edit, such as the range error of CheckRoomAddress, is handled there and does not
    // escape the model.
    FModel->SetActionRunner(
        [this](const std::function<void()> &action) { return RunUserAction(FFrame.Ui(), action); });

    // Rows come and go only through the page's buttons; a grid column is
    // never sorted by clicking its caption.
    FGrid_RoomTable = new TDataSetGrid;
    FGrid_RoomTable->setObjectName(QStringLiteral("Grid_RoomTable"));
    new TDataSetGridBinding(*FGrid_RoomTable, *FModel);
    FGrid_RoomTable->setSortingEnabled(false);
    FGrid_RoomTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are 10 pixels taller than the font.
    FGrid_RoomTable->verticalHeader()->setDefaultSectionSize(FGrid_RoomTable->fontMetrics().height() + 10);
    // AnyKeyPressed lets typing over a cell start an edit.
    FGrid_RoomTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    // Text columns get line editors limited in length; the router and gateway columns get spin
    // boxes from 0 to their maxima.
    FGrid_RoomTable->setItemDelegateForColumn(AddressColumn,
                                              new TLineEditDelegate(RoomAddrEditLength, FGrid_RoomTable));
    FGrid_RoomTable->setItemDelegateForColumn(UserCodeColumn,
                                              new TLineEditDelegate(RoomUserCodeLength, FGrid_RoomTable));
    FGrid_RoomTable->setItemDelegateForColumn(NameColumn,
                                              new TLineEditDelegate(RoomNameLength, FGrid_RoomTable));
    FGrid_RoomTable->setItemDelegateForColumn(RouterColumn,
                                              new TSpinBoxDelegate(0, MaxRoomRouterID, FGrid_RoomTable));
    FGrid_RoomTable->setItemDelegateForColumn(GatewayColumn,
                                              new TSpinBoxDelegate(0, MaxRoomGatewayID, FGrid_RoomTable));
    // The header forgets its sections whenever the table is recreated.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TRoomTablePage::SetColumnWidths);
    // This first call sets the widths; later model resets repeat it through the connection above.
    SetColumnWidths();

    // Each button is at least 170 pixels wide, and its click calls the given member function on
    // this page.
    const auto newButton = [this](const char *name, const QString &text, void (TRoomTablePage::*click)()) {
        auto *button = new QPushButton(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumWidth(170);
        connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    // Captions of the layout that stay English in every language.
    auto *download = newButton("Btn_DownloadRoomTable", QStringLiteral("Download Room Table"),
                               &TRoomTablePage::Btn_DownloadRoomTableClick);
    // Insert, Edit and Delete are created without text; ApplyLanguage gives them their captions.
    FBtn_RT_Insert = newButton("Btn_RT_Insert", QString(), &TRoomTablePage::Btn_RT_InsertClick);
    FBtn_RT_Edit = newButton("Btn_RT_Edit", QString(), &TRoomTablePage::Btn_RT_EditClick);
    FBtn_RT_Delete = newButton("Btn_RT_Delete", QString(), &TRoomTablePage::Btn_RT_DeleteClick);
    auto *import = newButton("Btn_RT_Import", QStringLiteral("Import"), &TRoomTablePage::Btn_RT_ImportClick);
    auto *exportRooms =
        newButton("Btn_RT_Export", QStringLiteral("Export"), &TRoomTablePage::Btn_RT_ExportClick);
    auto *sortByRoomNo = newButton("Btn_SortByRoomNo", QStringLiteral("Sort By RoomNo"),
                                   &TRoomTablePage::Btn_SortByRoomNoClick);
    auto *sortByName =
        newButton("Btn_SortByName", QStringLiteral("Sort By Name"), &TRoomTablePage::Btn_SortByNameClick);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(download);
    buttons->addSpacing(16);
    for (QPushButton *button : {FBtn_RT_Insert, FBtn_RT_Edit, FBtn_RT_Delete})
        buttons->addWidget(button);
    buttons->addSpacing(16);
    buttons->addWidget(import);
    buttons->addWidget(exportRooms);
    buttons->addSpacing(16);
    buttons->addWidget(sortByRoomNo);
    buttons->addWidget(sortByName);
    // The stretch keeps the buttons at the top of the column.
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    // The grid's stretch factor of 1 gives it all the width the buttons do not need.
    layout->addWidget(FGrid_RoomTable, 1);
    layout->addLayout(buttons);
}

void TRoomTablePage::SetColumnWidths()
{
    QHeaderView *header = FGrid_RoomTable->horizontalHeader();
    // The name column is left out here because it stretches to fill the rest of the width.
    for (const auto &[column, width] :
         {std::pair{AddressColumn, 90}, {UserCodeColumn, 110}, {RouterColumn, 80}, {GatewayColumn, 80}})
        FGrid_RoomTable->setColumnWidth(column, width);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(60);
}

void TRoomTablePage::ApplyLanguage()
{
    FRoomAddr->SetDisplayLabel(Texts::Field_Query_NameListAddress);
    FUserCode->SetDisplayLabel(Texts::Fixed_UserCode);
    FUserName->SetDisplayLabel(Texts::Field_Query_NameListName);
    FRouterID->SetDisplayLabel(Texts::Fixed_Router);
    FGatewayID->SetDisplayLabel(Texts::Fixed_Gateway);
    FRoomNo->SetDisplayLabel(Texts::Field_Query_NameListRoom);
    // Called after the labels are set, so the grid's captions take the new texts.
    FModel->ShowFieldLabels();
    FBtn_RT_Insert->setText(Texts::Btn_Insert);
    FBtn_RT_Edit->setText(Texts::Btn_Edit);
    FBtn_RT_Delete->setText(Texts::Btn_Delete);
}

TNameListLayout TRoomTablePage::Layout() const
{
    // Read at each call, so it follows the device's current parameter version.
    return NameListLayoutOf(FFrame.Ops().ParamVer());
}

void TRoomTablePage::CheckRoomAddress(QVariant &value) const
{
    // What the program fills in is checked where it leaves the page (a
    // download); rows read from a device are in its layout anyway.
    if (FFilling || value.isNull())
        return;
    // If MaxRoomAddress gives 255, then 300 or -1 raises the error with the text "(0 to 255)".
    const int highest = MaxRoomAddress(Layout());
    const int address = value.toInt();
    if (address < 0 || address > highest)
        throw EDatabaseError(QStringLiteral("Field [%1] illegal range of input (0 to %2)")
                                 .arg(FRoomAddr->DisplayLabel())
                                 .arg(highest));
}

void TRoomTablePage::TableChanged()
{
    if (!FFilling)
        FFrame.SetDataChanged();
}

// ---- The table and the record

void TRoomTablePage::ClearRoomTable()
{
    // The table is closed first when it is open; CreateDataSet then gives an empty table.
    if (FQuery_RoomTable->Active())
        FQuery_RoomTable->Close();
    FQuery_RoomTable->CreateDataSet();
}

void TRoomTablePage::ReadRows(TNameList &rooms)
{
    // Commits an open grid editor first, so text still being typed is counted.
    FGrid_RoomTable->CommitEditor();
    TMySimpleADODataset &table = *FQuery_RoomTable;
    // A closed table adds nothing, and rooms is left as it was.
    if (!table.Active())
        return;
    // Posts a pending insert or edit, so that row is read like the others.
    table.CheckBrowseMode();
    for (int row = 0; row < table.RecordCount(); ++row) {
        const auto value = [&](const TField *field) { return table.RowValue(row, field->Index()); };
        const auto text = [&](const TField *field) { return field->TextOf(value(field)); };
        // The item's constructor takes the name, address, user code, router and gateway; RoomNo is
        // set on its own below.
        auto room =
            std::make_unique<TNameListItem>(text(FUserName), value(FRoomAddr).toInt(), text(FUserCode),
                                            value(FRouterID).toInt(), value(FGatewayID).toInt());
        room->SetRoomNo(text(FRoomNo));
        // Rows are appended to what rooms already holds.
        rooms.AddObject(QString(), std::move(room));
    }
}

void TRoomTablePage::ShowRows(const TNameList &rooms)
{
    TMySimpleADODataset &table = *FQuery_RoomTable;
    // FFilling is set before the table is cleared and filled, so these assignments skip the range
    // check and the change mark. The scope guard clears the flag and enables controls again even
    // when an exception leaves early.
    FFilling = true;
    // Controls are disabled so the grid does not refresh once per appended row.
    table.DisableControls();
    const auto done = qScopeGuard([&] {
        table.EnableControls();
        FFilling = false;
    });
    ClearRoomTable();
    for (int i = 0; i < rooms.Count(); ++i) {
        const TNameListItem &room = *rooms.Objects(i);
        table.Append();
        FRoomAddr->SetAsInteger(room.RoomAddr());
        FUserCode->SetAsString(room.UserCode());
        FUserName->SetAsString(room.OwnerName());
        FRouterID->SetAsInteger(room.RouterID());
        FGatewayID->SetAsInteger(room.GatewayID());
        FRoomNo->SetAsString(room.RoomNo());
        table.Post();
    }
    table.First();
}

void TRoomTablePage::ShowRoomTable()
{
    // Comparing the rows before and after means reloading an identical list leaves the data
    // unmarked. On the first call the table is closed, so before is empty, and an empty device
    // list also gives no mark.
    TNameList before;
    ReadRows(before);
    ShowRows(FFrame.Device().NameList());
    TNameList shown;
    ReadRows(shown);
    if (!SameRooms(before, shown))
        TableChanged();
}

void TRoomTablePage::StoreRoomTable()
{
    TNameList rows;
    ReadRows(rows);
    TNameList named;
    // Only rooms with a name reach the record: 5 rows with 2 blank names store 3 rooms. The table
    // keeps all 5 rows.
    for (int i = 0; i < rows.Count(); ++i)
        if (!rows.Objects(i)->OwnerName().isEmpty())
            AddCopy(named, *rows.Objects(i));
    FFrame.Device().SetNameList(named);
    if (FQuery_RoomTable->Active())
        FQuery_RoomTable->First();
}

void TRoomTablePage::CheckDeviceFile(const QString &fileName) const
{
    // The file is loaded into a separate device object, so the frame's record stays as it was
    // while the addresses are checked.
    TDevice_ZAN64S loaded;
    loaded.LoadFromFile(fileName);
    CheckRoomAddresses(loaded.NameList(), Layout());
}

void TRoomTablePage::ConfirmNamelessRooms()
{
    TNameList rows;
    ReadRows(rows);
    const int nameless = CountNamelessRooms(rows);
    // Abort ends the action only when there are nameless rooms and the user answers No.
    if (nameless > 0 && !FFrame.Ui().ConfirmYesNo(NamelessRoomsNote(nameless)))
        Abort();
}

// ---- Buttons

void TRoomTablePage::Btn_DownloadRoomTableClick()
{
    FFrame.RunAction([this] {
        // The ops are taken once, so the address check and the download use the same layout.
        const TDeviceOps ops = FFrame.Ops();
        // Checked on every row, so that the message names the row of the grid.
        TNameList rows;
        ReadRows(rows);
        CheckRoomAddresses(rows, NameListLayoutOf(ops.ParamVer()));
        ConfirmNamelessRooms();
        // The table is stored first, so the device gets the record's list without the nameless
        // rows.
        StoreRoomTable();
        DownloadRoomTable(ops, FFrame.Device().NameList());
    });
}

void TRoomTablePage::Btn_RT_InsertClick()
{
    FFrame.RunAction([this] {
        FGrid_RoomTable->CommitEditor();
        TMySimpleADODataset &table = *FQuery_RoomTable;
        // A row being edited or inserted is posted before the new row is appended.
        if (table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert)
            table.Post();
        table.Append();
        FGrid_RoomTable->setFocus();
    });
}

void TRoomTablePage::Btn_RT_EditClick()
{
    FFrame.RunAction([this] {
        TMySimpleADODataset &table = *FQuery_RoomTable;
        // Does nothing while a row is already being edited or inserted, or when the table has no
        // rows.
        if (table.State() != TDataSetState::dsBrowse || table.IsEmpty())
            return;
        table.Edit();
        FGrid_RoomTable->setFocus();
        // Opens the editor on the grid's current cell.
        FGrid_RoomTable->edit(FGrid_RoomTable->currentIndex());
    });
}

void TRoomTablePage::Btn_RT_DeleteClick()
{
    FFrame.RunAction([this] {
        // On an empty table the button does nothing.
        if (FQuery_RoomTable->RowCount() > 0)
            FQuery_RoomTable->Delete();
    });
}

void TRoomTablePage::Btn_RT_ImportClick()
{
    FFrame.RunAction([this] {
        const QString fileName = FFrame.Ui().PromptOpenFile(ImportRoomsDialog);
        if (fileName.isEmpty())
            return;
        TNameList rooms;
        QStringList errors;
        // A file that fails to parse shows its errors and abandons the action; the table is not
        // touched.
        if (!RoomTableFromCsv(ReadDataBytes(fileName), Layout(), rooms, errors))
            ShowErrorAndAbort(ImportErrorMessage(errors));
        TNameList current;
        ReadRows(current);
        // Asks only when the table already holds rows; No keeps them.
        if (current.Count() > 0 &&
            !FFrame.Ui().ConfirmYesNo(Texts::WithNumber(Texts::APP_ConfirmReplaceRooms, current.Count())))
            return;
        ShowRows(rooms);
        // The change is marked here because ShowRows suppresses the mark while it fills the table.
        TableChanged();
    });
}

void TRoomTablePage::Btn_RT_ExportClick()
{
    FFrame.RunAction([this] {
        TNameList rooms;
        // The rows are read before the prompt, so they include the text of an editor that was open
        // at the click.
        ReadRows(rooms);
        const QString fileName = FFrame.Ui().PromptSaveFile(ExportRoomsDialog);
        if (!fileName.isEmpty())
            WriteDataBytes(RoomTableToCsv(rooms), fileName);
    });
}

void TRoomTablePage::Btn_SortByRoomNoClick()
{
    // Orders the rows by ascending room address.
    SortRows([](const TNameListItem &a, const TNameListItem &b) { return a.RoomAddr() < b.RoomAddr(); });
}

void TRoomTablePage::Btn_SortByNameClick()
{
    SortRows([](const TNameListItem &a, const TNameListItem &b) {
        // Orders the rows by name, ignoring case.
        return a.OwnerName().compare(b.OwnerName(), Qt::CaseInsensitive) < 0;
    });
}

void TRoomTablePage::SortRows(const std::function<bool(const TNameListItem &, const TNameListItem &)> &less)
{
    FFrame.RunAction([&] {
        TNameList rooms;
        ReadRows(rooms);
        // Row indices are sorted instead of the items, and stable_sort keeps rows with equal keys
        // in their current order.
        std::vector<int> order(size_t(rooms.Count()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return less(*rooms.Objects(a), *rooms.Objects(b)); });
        // Addresses 3,1,2 give order 1,2,0, so the table is refilled; addresses 1,2,3 give order
        // 0,1,2, so nothing is redrawn and no change is marked.
        if (std::is_sorted(order.begin(), order.end()))
            return; // already in order
        TNameList sorted;
        for (int i : order)
            AddCopy(sorted, *rooms.Objects(i));
        ShowRows(sorted);
        // Marked here because ShowRows suppresses the mark while it fills the table.
        TableChanged();
    });
}
