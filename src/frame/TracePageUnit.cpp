/*
 * Builds the bus Trace page. While a trace runs, a 100 ms timer drains the trace queue into
 * FTable, which a TTraceTableModel shows in a filtered grid; a second grid beside it counts
 * transfers and failures per address. Start and Stop switch the trace on the device and the timer,
 * and SetIdle keeps the three buttons in step. Open loads a saved capture into the same table and
 * sets FShowingCapture, so a later Start clears it first. Print and Export work on whatever FTable
 * holds. Each batch of new rows goes through ShowAppendedRows and each whole new table through
 * ShowNewTable, and both refresh the counts.
 */
#include "TracePageUnit.h"

#include "BusReportsUnit.h"
#include "BusTraceUnit.h"
#include "DataFileUnit.h"
#include "DeviceCmdDebugUnit.h"
#include "LanguageStringsUnit.h"
#include "RS485CommThreadUnit.h"
#include "ReportPreviewUnit.h"
#include "TraceCodesUnit.h"
#include "TraceFileUnit.h"
#include "TraceTableModelUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

constexpr int TraceTimerIntervalMs = 100;

const TFilePrompt ExportTraceDialog{QStringLiteral("Export Trace"), QStringLiteral("TXT File(*.TXT)"),
                                    QStringLiteral("TXT")};

enum TCountColumn { CountAddressColumn, CountTransfersColumn, CountFailedColumn };

} // namespace

TTracePage::TTracePage(TDefDeviceWorkFrame &frame) : FFrame(frame)
{
    setObjectName(QStringLiteral("Page_Trace"));
    // The model is given the page's FTable, the device record's name list and the loaded trace
    // code names.
    FModel = new TTraceTableModel(FTable, FFrame.Device().NameList(), LoadTraceCodeNames(), this);
    FTraceTimer = new QTimer(this);
    FTraceTimer->setObjectName(QStringLiteral("TraceTimer"));
    FTraceTimer->setInterval(TraceTimerIntervalMs);
    connect(FTraceTimer, &QTimer::timeout, this, &TTracePage::TraceTimerTimer);
    BuildLayout();
    // The page starts idle: Start and Open are enabled and Stop is disabled.
    SetIdle(true);
    ApplyLanguage();
}

TTracePage::~TTracePage() = default;

void TTracePage::BuildLayout()
{
    // Each button is at least 110 pixels wide, and its click calls the given member function on
    // this page.
    const auto newButton = [this](const char *name, const QString &text, void (TTracePage::*click)()) {
        auto *button = new QPushButton(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumWidth(110);
        connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    FBtn_StartTrace =
        newButton("Btn_StartTrace", QStringLiteral("Start Trace"), &TTracePage::Btn_StartTraceClick);
    FBtn_StopTrace =
        newButton("Btn_StopTrace", QStringLiteral("Stop Trace"), &TTracePage::Btn_StopTraceClick);
    auto *clear =
        newButton("Btn_ClearTrace", QStringLiteral("Clear Trace"), &TTracePage::Btn_ClearTraceClick);
    // Open is created without text; ApplyLanguage gives it its caption.
    FBtn_OpenTrace = newButton("Btn_OpenTrace", QString(), &TTracePage::Btn_OpenTraceClick);
    auto *print = newButton("Btn_PrintTrace", QStringLiteral("Print"), &TTracePage::Btn_PrintTraceClick);
    auto *exportTrace =
        newButton("Btn_ExportTrace", QStringLiteral("Export"), &TTracePage::Btn_ExportTraceClick);

    FLabel_PTraceFilter = new QLabel;
    FLabel_PTraceFilter->setObjectName(QStringLiteral("Label_PTraceFilter"));
    FEdit_TraceFilter = new QLineEdit;
    FEdit_TraceFilter->setObjectName(QStringLiteral("Edit_TraceFilter"));
    FEdit_TraceFilter->setClearButtonEnabled(true);
    FEdit_TraceFilter->setMinimumWidth(160);
    FLabel_PTraceFilter->setBuddy(FEdit_TraceFilter);
    connect(FEdit_TraceFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Each change of the filter text refilters the rows and jumps to the newest one.
        FModel->SetFilter(text);
        FGrid_Trace->scrollToBottom();
    });

    FLabel_PTraceStation = new QLabel;
    FLabel_PTraceStation->setObjectName(QStringLiteral("Label_PTraceStation"));
    FLabel_TraceStation = new QLabel;
    FLabel_TraceStation->setObjectName(QStringLiteral("Label_TraceStation"));
    // The station name can be selected with the mouse to copy it.
    FLabel_TraceStation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty station hides both labels until a capture supplies one.
    ShowStation(QString());

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {FBtn_StartTrace, FBtn_StopTrace, clear, FBtn_OpenTrace})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(exportTrace);

    auto *filter = new QHBoxLayout;
    filter->addWidget(FLabel_PTraceFilter);
    filter->addWidget(FEdit_TraceFilter, 1);
    filter->addSpacing(16);
    filter->addWidget(FLabel_PTraceStation);
    filter->addWidget(FLabel_TraceStation, 1);

    // A very long trace: fixed row heights and column widths, so the view
    // never measures rows it does not paint.
    FGrid_Trace = new QTableView;
    FGrid_Trace->setObjectName(QStringLiteral("Grid_Trace"));
    FGrid_Trace->setModel(FModel);
    FGrid_Trace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid_Trace->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid_Trace->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid_Trace->setSortingEnabled(false);
    FGrid_Trace->setWordWrap(false);
    // Paints of the rows pass through eventFilter below.
    FGrid_Trace->viewport()->installEventFilter(this);
    QHeaderView *rows = FGrid_Trace->verticalHeader();
    // Fixed row heights spare the view from measuring rows.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(FGrid_Trace->fontMetrics().height() + 6);
    FGrid_Trace->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // The counts grid starts with three columns and no rows; ShowAddressCounts sets the rows.
    FGrid_TraceCounts = new QTableWidget(0, 3);
    FGrid_TraceCounts->setObjectName(QStringLiteral("Grid_TraceCounts"));
    FGrid_TraceCounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid_TraceCounts->verticalHeader()->hide();
    FGrid_TraceCounts->verticalHeader()->setDefaultSectionSize(FGrid_TraceCounts->fontMetrics().height() + 6);
    FGrid_TraceCounts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FGrid_TraceCounts->horizontalHeader()->setStretchLastSection(true);

    auto *split = new QSplitter;
    split->addWidget(FGrid_Trace);
    split->addWidget(FGrid_TraceCounts);
    split->setStretchFactor(0, 1);
    // Initial widths in pixels; the stretch factor gives any extra width to the trace grid.
    split->setSizes({900, 260});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(filter);
    layout->addWidget(split, 1);
}

void TTracePage::ApplyLanguage()
{
    FBtn_OpenTrace->setText(Texts::Btn_OpenTrace);
    FLabel_PTraceFilter->setText(Texts::Label_PTraceFilter);
    FLabel_PTraceStation->setText(Texts::Label_PTraceStation);
    // The model's captions are renewed before SetColumnWidths, which measures them.
    FModel->CaptionsChanged();
    SetColumnWidths();
    FGrid_TraceCounts->setHorizontalHeaderLabels(
        {Texts::Field_TraceCountAddress, Texts::Field_TraceCountTransfers, Texts::Field_TraceCountFailed});
}

void TTracePage::SetColumnWidths()
{
    // Wide enough for the caption and for the usual contents; never measured
    // from the rows, which may be a million.
    const int contents[TTraceTableModel::ColumnCount] = {60, 95, 80, 40, 40, 40, 200, 140, 140, 120};
    const QHeaderView *header = FGrid_Trace->horizontalHeader();
    for (int column = 0; column < TTraceTableModel::ColumnCount; ++column) {
        const QString caption = FModel->headerData(column, Qt::Horizontal).toString();
        // A caption 90 pixels wide makes column 0 max(60, 90 + 20) = 110 wide; a caption 30 pixels
        // wide leaves it at 60.
        FGrid_Trace->setColumnWidth(
            column, std::max(contents[column], header->fontMetrics().horizontalAdvance(caption) + 20));
    }
}

bool TTracePage::StopEnabled() const
{
    // Stop is enabled only while a trace runs, as SetIdle sets it, so this tells whether the page
    // is tracing.
    return FBtn_StopTrace->isEnabled();
}

void TTracePage::SetIdle(bool idle)
{
    FBtn_StartTrace->setEnabled(idle);
    FBtn_StopTrace->setEnabled(!idle);
    // A capture is opened only between traces.
    FBtn_OpenTrace->setEnabled(idle);
}

void TTracePage::Btn_StartTraceClick()
{
    const TDeviceOps ops = FFrame.Ops();
    // Without a linked device the click does nothing.
    if (!ops.DeviceLinked())
        return;
    FFrame.RunAction([&] {
        TBusyCursor busy(FFrame.Ui());
        // A refused start shows the error and abandons the action before the timer starts or the
        // buttons change.
        if (!StartBusTrace(ops))
            ShowErrorAndAbort(Texts::APP_TraceStartRefused);
        // The live trace does not go on below a capture under review.
        if (FShowingCapture) {
            // The capture is cleared only after the start succeeds, so a failed start keeps it
            // shown.
            FShowingCapture = false;
            FTable.Clear();
            ShowNewTable();
            ShowStation(QString());
        }
        FTraceTimer->start();
        SetIdle(false);
    });
}

void TTracePage::Btn_StopTraceClick()
{
    FFrame.RunAction([this] {
        TBusyCursor busy(FFrame.Ui());
        // The timer stops first; the drain below collects whatever is still queued.
        FTraceTimer->stop();
        const bool stopped = StopBusTrace(FFrame.Ops());
        // Records captured before capturing ended are shown, not dropped.
        DrainTraceQueue();
        // On a refused stop the buttons stay as for a running trace, so Stop can be pressed again.
        if (!stopped) {
            FFrame.Ui().ShowInfo(Texts::APP_StopTraceAgain);
            return;
        }
        SetIdle(true);
    });
}

void TTracePage::TraceTimerTimer()
{
    DrainTraceQueue();
}

void TTracePage::DrainTraceQueue()
{
    const TTraceItemList records = FetchTraceItems();
    // An empty batch changes nothing, not even the counts.
    if (records.empty())
        return;
    for (const auto &record : records)
        FTable.Append(TraceRowOf(*record));
    ShowAppendedRows();
}

void TTracePage::ShowAppendedRows()
{
    // The grid follows new rows while it shows the last one.
    const QScrollBar *bar = FGrid_Trace->verticalScrollBar();
    // Taken before the model grows, since the scroll maximum rises with the new rows; a user
    // scrolled up to read stays where they are.
    const bool atEnd = bar->value() == bar->maximum();
    FModel->RowsAppended();
    if (atEnd)
        FGrid_Trace->scrollToBottom();
    ShowAddressCounts();
}

void TTracePage::ShowNewTable()
{
    FModel->TableReset();
    ShowAddressCounts();
}

void TTracePage::ShowAddressCounts()
{
    // A QMap iterates in key order, so the counts rows are sorted by the address text.
    const QMap<QString, TTraceAddressCounts> counts = FTable.AddressCounts();
    // setRowCount drops surplus rows or adds empty ones; items already in place are reused below.
    FGrid_TraceCounts->setRowCount(int(counts.size()));
    int row = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count, ++row) {
        const QString cells[] = {count.key(), QString::number(count->Transfers),
                                 QString::number(count->Failed)};
        for (int column = CountAddressColumn; column <= CountFailedColumn; ++column) {
            auto *item = FGrid_TraceCounts->item(row, column);
            // New rows get their items here, centred, on first use.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                FGrid_TraceCounts->setItem(row, column, item);
            }
            item->setText(cells[column]);
        }
    }
}

void TTracePage::ShowStation(const QString &station)
{
    FLabel_TraceStation->setText(station);
    // Both labels are shown only when there is a station name.
    FLabel_PTraceStation->setVisible(!station.isEmpty());
    FLabel_TraceStation->setVisible(!station.isEmpty());
}

void TTracePage::Btn_ClearTraceClick()
{
    // Clearing works during a live trace too; new records keep arriving into the empty table.
    FTable.Clear();
    FShowingCapture = false;
    ShowStation(QString());
    ShowNewTable();
}

void TTracePage::Btn_ExportTraceClick()
{
    // An empty table is neither exported nor printed.
    if (FTable.Count() == 0)
        return;
    FFrame.RunAction([this] {
        const QString fileName = FFrame.Ui().PromptSaveFile(ExportTraceDialog);
        if (fileName.isEmpty())
            return;
        TBusyCursor busy(FFrame.Ui());
        // The text is written with the model's current column captions.
        WriteDataBytes(TraceExportText(FTable, TraceCaptions()), fileName);
    });
}

void TTracePage::Btn_PrintTraceClick()
{
    if (FTable.Count() == 0)
        return;
    FFrame.RunAction([this] { ShowReportPreview(TraceReport(FTable), FFrame.Ui(), this); });
}

void TTracePage::Btn_OpenTraceClick()
{
    // During a live trace the click does nothing; SetIdle also disables the button then.
    if (StopEnabled())
        return;
    FFrame.RunAction([this] {
        const TFilePrompt prompt{Texts::Title_OpenTrace, QStringLiteral("TXT File(*.TXT);;All File(*.*)"),
                                 QStringLiteral("TXT")};
        const QString fileName = FFrame.Ui().PromptOpenFile(prompt);
        if (fileName.isEmpty())
            return;
        TBusyCursor busy(FFrame.Ui());
        TTraceCapture capture = LoadTraceCapture(fileName);
        // The loaded table replaces the current one, and ShowNewTable below resets the model over
        // it.
        FTable = std::move(capture.Table);
        FShowingCapture = true;
        ShowStation(capture.Station);
        ShowNewTable();
    });
}

bool TTracePage::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the paint before the viewport handles it, so ForgetRooms is called ahead of
    // each repaint of the rows.
    if (event->type() == QEvent::Paint && watched == FGrid_Trace->viewport())
        FModel->ForgetRooms();
    // The event always goes on to the base class; the paint is never consumed here.
    return QWidget::eventFilter(watched, event);
}
