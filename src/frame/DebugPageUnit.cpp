/*
 * Builds the Debug page in three parts: a result dataset Query_Debug with seven fields, a table
 * model that shows six of them, and a grid with a picture delegate for the state column, under a
 * bar of two address boxes and four buttons. RunScan clears the table and then runs RunBusScan
 * with hooks. Each row read is appended both to the table and to FLastScan, so the two grow
 * together. Export walks the table through the model's header captions and each field's display
 * text, while print builds its report from FLastScan's rows. ApplyLanguage sets the field labels,
 * and the model then shows them as headers.
 */
#include "DebugPageUnit.h"

#include "BusReportsUnit.h"
#include "DataSetGridUnit.h"
#include "LanguageStringsUnit.h"
#include "ReportPreviewUnit.h"
#include "StepProgressUnit.h"
#include "TraceFileUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace
{

// One name per field, shared by the dataset, the model's column list and both export lists, so
// every lookup by name meets the same column.
const QString AddressField = QStringLiteral("Address");
const QString RoomNoField = QStringLiteral("RoomNo");
const QString NameField = QStringLiteral("Name");
const QString FDDipField = QStringLiteral("FDDip");
const QString WorkVoltageField = QStringLiteral("WorkVoltage");
const QString StandbyVoltageField = QStringLiteral("StandbyVoltage");
const QString OnlineField = QStringLiteral("Online");

// The grid's columns, in this order; FDDip has none.
const QStringList GridColumns{AddressField, RoomNoField,      NameField,
                              OnlineField,  WorkVoltageField, StandbyVoltageField};
// The columns of an export, the state last.
const QStringList DiagnoseExportColumns{AddressField,     RoomNoField,         NameField,
                                        WorkVoltageField, StandbyVoltageField, OnlineField};
// An online check leaves out the two voltage columns, which the grid also hides for that kind of
// scan.
const QStringList OnlineCheckExportColumns{AddressField, RoomNoField, NameField, OnlineField};

// The kind of the last scan chooses between these two save prompts.
const TFilePrompt ExportDiagnoseDialog{QStringLiteral("Export Diagnose Result"),
                                       QStringLiteral("TXT File(*.TXT)"), QStringLiteral("TXT")};
const TFilePrompt ExportOnlineCheckDialog{QStringLiteral("Export Online Check Result"),
                                          QStringLiteral("TXT File(*.TXT)"), QStringLiteral("TXT")};

// The online state as its text in the current language, which the export
// writes; the grid shows the state through TBusStateDelegate.
class TBusStateField : public TIntegerField
{
public:
    using TIntegerField::TIntegerField;
    // A null value, with no state stored, gives empty text rather than the text of state 0.
    QString DisplayTextOf(const QVariant &value) const override
    {
        return value.isNull() ? QString() : BusStateText(value.toInt());
    }
};

// The state column: the state's picture before its text, which stays in
// English whatever the language.
class TBusStateDelegate : public QStyledItemDelegate
{
public:
    // FIcons is indexed by the state value itself, so the states from BusOnline to BusError have
    // to fit its three slots. Each icon is built once, here, not on every paint.
    explicit TBusStateDelegate(QObject *parent) : QStyledItemDelegate(parent)
    {
        for (int state = BusOnline; state <= BusError; ++state)
            FIcons[state] = QIcon(QPixmap::fromImage(BusStateImage(state)));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The state is read in the edit role as text. An empty string leaves the cell exactly as
        // the base delegate drew it, with no picture.
        const QString state = index.data(Qt::EditRole).toString();
        if (state.isEmpty())
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // A value outside the known states is clamped: a value above BusError is drawn as
        // BusError, and text that is not a number gives 0 from toInt before clamping. This keeps
        // the FIcons index in range.
        const int online = qBound(int(BusOnline), state.toInt(), int(BusError));
        option->icon = FIcons[online];
        option->text = BusStateShownText(online);
        // A fixed 16x16 decoration gives every row the same picture size, whatever size the state
        // images have.
        option->decorationSize = QSize(16, 16);
    }

private:
    std::array<QIcon, 3> FIcons;
};

} // namespace

// The order matters: BuildLayout creates the model on the table that BuildTable made, and
// ApplyLanguage labels the fields of that table and the headers of that model.
TDebugPage::TDebugPage(TDefDeviceWorkFrame &frame) : FFrame(frame)
{
    setObjectName(QStringLiteral("Page_Debug"));
    BuildTable();
    BuildLayout();
    ApplyLanguage();
}

void TDebugPage::BuildTable()
{
    // The dataset is parented to the page.
    FQuery_Debug = new TMySimpleADODataset(this);
    FQuery_Debug->setObjectName(QStringLiteral("Query_Debug"));
    TMySimpleADODataset &table = *FQuery_Debug;
    // The string sizes are field widths. The address takes two characters, which matches the
    // zero-padded two digits that AppendRow writes.
    table.AddField<TStringField>(AddressField, 2);
    table.AddField<TStringField>(RoomNoField, 10);
    table.AddField<TStringField>(NameField, 20);
    // FDDip is in the dataset but in neither the grid columns nor any export. AppendRow never sets
    // it, nor RoomNo or Name.
    table.AddField<TStringField>(FDDipField, 10);
    table.AddField<TFloatField>(WorkVoltageField);
    table.AddField<TFloatField>(StandbyVoltageField);
    table.AddField<TBusStateField>(OnlineField);
    // Every field is centred, including FDDip, which no grid column shows.
    for (int i = 0; i < table.FieldCount(); ++i)
        table.Fields(i).SetAlignment(Qt::AlignCenter);
}

void TDebugPage::BuildLayout()
{
    // The model shows only the fields in GridColumns, in that order. Marking them read-only,
    // together with NoEditTriggers on the grid, keeps the results from being edited.
    FModel = new TDataSetTableModel(*FQuery_Debug, this);
    FModel->SetColumns(GridColumns);
    for (const QString &column : GridColumns)
        FModel->SetColumnReadOnly(column, true);

    FGrid_Debug = new TDataSetGrid;
    FGrid_Debug->setObjectName(QStringLiteral("Grid_Debug"));
    new TDataSetGridBinding(*FGrid_Debug, *FModel);
    // With sorting off, the grid's rows stay in dataset order. That is the order export walks by
    // record number and the order in which print receives FLastScan's rows.
    FGrid_Debug->setSortingEnabled(false);
    FGrid_Debug->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid_Debug->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid_Debug->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each row is the font height plus 10 pixels; a 16-pixel font gives 26-pixel rows, which
    // leaves room for the 16x16 state picture.
    FGrid_Debug->verticalHeader()->setDefaultSectionSize(FGrid_Debug->fontMetrics().height() + 10);
    // The delegate is placed at the position of Online in GridColumns, which is 3 here, so moving
    // the field in that list moves the delegate with it.
    FGrid_Debug->setItemDelegateForColumn(int(GridColumns.indexOf(OnlineField)),
                                          new TBusStateDelegate(FGrid_Debug));
    FGrid_Debug->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The voltage columns start hidden, as they are for an online check, and RunScan shows them
    // for a diagnose. This needs the model's columns to be set already, because it looks them up
    // by field.
    ShowVoltageColumns(false);

    // Makes a button that calls the given member function on click. Its object name is what the
    // frame's ApplyLanguage looks up to set the caption.
    const auto newButton = [this](const char *name, const QString &text, void (TDebugPage::*click)()) {
        auto *button = new QPushButton(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumWidth(120);
        connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    // Each box is bounded to FirstBusAddress..LastBusAddress. Typed text outside that range is
    // pulled to the nearest bound instead of being rejected.
    const auto newAddressBox = [](const char *name, int value) {
        auto *box = new QSpinBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(FirstBusAddress, LastBusAddress);
        box->setValue(value);
        box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        box->setMinimumWidth(70);
        return box;
    };
    auto *caption = new QLabel(QStringLiteral("User Code"));
    caption->setObjectName(QStringLiteral("Label_PDebugUserCode"));
    // The default range is addresses 1 to 8.
    FEdit_StartAddr = newAddressBox("Edit_StartAddr", 1);
    auto *dash = new QLabel(QStringLiteral("-"));
    dash->setObjectName(QStringLiteral("Label3"));
    FEdit_EndAddr = newAddressBox("Edit_EndAddr", 8);
    // Makes the caption's mnemonic move focus to the start box.
    caption->setBuddy(FEdit_StartAddr);

    auto *bar = new QHBoxLayout;
    bar->addWidget(caption);
    bar->addWidget(FEdit_StartAddr);
    bar->addWidget(dash);
    bar->addWidget(FEdit_EndAddr);
    bar->addSpacing(16);
    bar->addWidget(
        newButton("Btn_OnlineCheck", QStringLiteral("Online Check "), &TDebugPage::Btn_OnlineCheckClick));
    bar->addWidget(newButton("Btn_Diagnose", QStringLiteral("Diagnose"), &TDebugPage::Btn_DiagnoseClick));
    bar->addStretch(1);
    bar->addWidget(newButton("Btn_PrintDebug", QStringLiteral("Print"), &TDebugPage::Btn_PrintDebugClick));
    bar->addWidget(newButton("Btn_ExportDebug", QStringLiteral("Export"), &TDebugPage::Btn_ExportDebugClick));

    // The layout is set on the page itself, so the page takes over the bar's widgets and the grid.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(FGrid_Debug, 1);
}

void TDebugPage::ApplyLanguage()
{
    // The pairs hold references, so the texts are read at the moment the loop runs. FDDip is
    // labelled too, though no column shows it.
    const std::pair<const QString &, const QString &> labels[] = {
        {AddressField, Texts::Field_Query_DebugAddress},
        {RoomNoField, Texts::Field_Query_DebugRoomNo},
        {NameField, Texts::Field_Query_DebugName},
        {FDDipField, Texts::Field_Query_DebugFDDip},
        {WorkVoltageField, Texts::Field_Query_DebugWorkVoltage},
        {StandbyVoltageField, Texts::Field_Query_DebugStandbyVoltage},
        {OnlineField, Texts::Field_Query_DebugOnline},
    };
    for (const auto &[field, label] : labels)
        FQuery_Debug->FieldByName(field).SetDisplayLabel(label);
    // Headers come from the field labels, so they must be set first. Export reads these headers,
    // so a language switch also renames the exported columns.
    FModel->ShowFieldLabels();
}

void TDebugPage::ClearDebugResult()
{
    // Closing before CreateDataSet starts a fresh, empty table. FLastScan is reset to an empty
    // result at the same point, so the table and FLastScan->Rows both begin without rows.
    if (FQuery_Debug->Active())
        FQuery_Debug->Close();
    FQuery_Debug->CreateDataSet();
    FLastScan.emplace();
}

void TDebugPage::ShowVoltageColumns(bool shown)
{
    // Columns are found by field, not by position, so reordering GridColumns does not break this.
    for (const QString &field : {WorkVoltageField, StandbyVoltageField})
        FGrid_Debug->setColumnHidden(FModel->ColumnOfField(field), !shown);
}

bool TDebugPage::HasResult() const
{
    // The table is inactive before the first scan and empty after a scan that read no rows. Export
    // and print do nothing in either case.
    return FQuery_Debug->Active() && !FQuery_Debug->IsEmpty();
}

void TDebugPage::RunScan(TBusScanKind kind)
{
    const TDeviceOps ops = FFrame.Ops();
    // Without a linked device nothing happens, and the result of the last scan stays.
    if (!ops.DeviceLinked())
        return;
    // The lambda captures everything by reference, so it is only valid while RunScan is running.
    FFrame.RunAction([&] {
        TUserInterface &ui = FFrame.Ui();
        TBusyCursor busy(ui);
        TProgressGuard progress(ui);
        ClearDebugResult();
        // The kind is recorded before scanning, so export and print after a cancel use the kind of
        // the rows shown.
        FScanKind = kind;
        ShowVoltageColumns(kind == TBusScanKind::Diagnose);
        const int from = FEdit_StartAddr->value();
        const int to = FEdit_EndAddr->value();
        const TCancelRequest cancel(FFrame.ProgressCancelButton());
        // An empty range, with the end below the start, sets no maximum but still calls the scan.
        // A range of 3 to 5 gives a maximum of 3 steps.
        if (to >= from) {
            ui.SetProgressMax(to - from + 1);
            ui.StepProgress(0);
        }
        TBusScanHooks hooks;
        // Only the address is used. The other two arguments are ignored.
        hooks.BeforeAddress = [&](int address, int, int) {
            ui.SetProgressTip(Texts::WithNumber(Texts::APP_AskingAddress, address));
        };
        // Each row appears as soon as it is read: it is appended, scrolled into view, and the
        // progress bar takes a step.
        hooks.RowRead = [&](const TBusScanRow &row) {
            AppendRow(row);
            FGrid_Debug->scrollToBottom();
            ui.StepProgress(-1);
        };
        hooks.CancelRequested = [&] { return cancel.Requested(); };
        // Only the cancel flag comes from the returned result. The rows come from the RowRead
        // hook, so rows read before a cancel stay in both the table and FLastScan.
        FLastScan->Cancelled = RunBusScan(ops, kind, from, to, hooks).Cancelled;
    });
}

// The address is written in two digits, so address 5 is stored as "05".
void TDebugPage::AppendRow(const TBusScanRow &row)
{
    TMySimpleADODataset &table = *FQuery_Debug;
    table.Append();
    table.FieldByName(AddressField)
        .SetAsString(QStringLiteral("%1").arg(row.Address, 2, 10, QLatin1Char('0')));
    table.FieldByName(OnlineField).SetAsInteger(row.Online);
    // A voltage missing from the row leaves its field unset.
    if (row.WorkVoltage)
        table.FieldByName(WorkVoltageField).SetAsFloat(*row.WorkVoltage);
    if (row.StandbyVoltage)
        table.FieldByName(StandbyVoltageField).SetAsFloat(*row.StandbyVoltage);
    table.Post();
    // The row is kept in FLastScan too. Print reads from this list, so it has to match the table
    // row by row.
    FLastScan->Rows.push_back(row);
}

void TDebugPage::Btn_ExportDebugClick()
{
    if (!HasResult())
        return;
    FFrame.RunAction([this] {
        // The kind of the last scan chooses both the prompt and the export columns.
        const bool diagnose = FScanKind == TBusScanKind::Diagnose;
        const QString fileName =
            FFrame.Ui().PromptSaveFile(diagnose ? ExportDiagnoseDialog : ExportOnlineCheckDialog);
        // An empty name means no file was chosen, and nothing is written.
        if (fileName.isEmpty())
            return;
        const QStringList &columns = diagnose ? DiagnoseExportColumns : OnlineCheckExportColumns;
        QStringList header;
        for (const QString &column : columns)
            header << FModel->headerData(FModel->ColumnOfField(column), Qt::Horizontal).toString();
        QStringList lines{header.join(QLatin1Char('\t'))};
        const TMySimpleADODataset &table = *FQuery_Debug;
        for (int row = 0; row < table.RecordCount(); ++row) {
            QStringList cells;
            for (const QString &column : columns) {
                const TField &field = table.FieldByName(column);
                // Each value is read by row number and field index and passed through its field's
                // display text, so the state comes out in the current language, and a null state
                // comes out as empty.
                cells << field.DisplayTextOf(table.RowValue(row, field.Index()));
            }
            lines << cells.join(QLatin1Char('\t'));
        }
        WriteAnsiTextLines(fileName, lines);
        FQuery_Debug->First();
    });
}

void TDebugPage::Btn_PrintDebugClick()
{
    if (!HasResult())
        return;
    FFrame.RunAction([this] {
        // The report takes FLastScan's rows rather than the table's; AppendRow keeps the two the
        // same.
        ShowReportPreview(FScanKind == TBusScanKind::Diagnose ? DiagnoseReport(FLastScan->Rows)
                                                              : OnlineCheckReport(FLastScan->Rows),
                          FFrame.Ui(), this);
    });
}
