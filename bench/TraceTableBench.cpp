// The trace page with a million transfers: records go through the link's
// capture queue and the page's timer drain in batches of 1,000 (a busy bus
// seen for 100 ms at a time), then the grid is scrolled from top to bottom
// (the rooms at both addresses named beside each row), the trace exported
// and filtered. Prints the resident memory the rows take, the drain time per
// batch, the paint time per scroll step, and the export and filter times.
// Run with QT_QPA_PLATFORM=offscreen; optional arguments set the number of
// transfers (1,000,000) and of rooms (64, two an address).

#include "BusTraceUnit.h"
#include "CommandCacheUnit.h"
#include "DataFileUnit.h"
#include "DeviceCmdDebugUnit.h"
#include "TraceFileUnit.h"
#include "TracePageUnit.h"
#include "TraceTableModelUnit.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace
{

constexpr int BatchSize = 1000;
constexpr int ScrollJumps = 2000; // steps across the whole trace
constexpr int ScrollPages = 500;  // pages one after another in the middle

QTextStream out(stdout);

// Boxes and prompts answer nothing; the bench never asks.
class TSilentUserInterface : public TUserInterface
{
public:
    void ShowError(const QString &) override {}
    void ShowInfo(const QString &) override {}
    bool ConfirmYesNo(const QString &) override { return false; }
    TConfirmAnswer ConfirmYesNoCancel(const QString &) override { return TConfirmAnswer::Cancel; }
    QString PromptOpenFile(const TFilePrompt &) override { return QString(); }
    QString PromptSaveFile(const TFilePrompt &) override { return QString(); }
    void SetProgressMax(int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void SetProgressTip(const QString &) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
};

// Resident memory of this process in kB, from /proc/self/status.
qint64 ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A transfer as the station forwards it: 32 devices talking, one in twenty
// transfers not successful, eight data bytes.
std::unique_ptr<TDeviceCmd_91_R> Record(int index)
{
    QByteArray payload("0");
    payload += index % 20 == 0 ? '1' : '0';
    payload += char(1 + index % 32);
    payload += char(1 + (index / 32) % 32);
    payload += char(0x30 + index % 16);
    for (int byte = 0; byte < 8; ++byte)
        payload += char((index >> byte) & 0xFF);
    auto record = std::make_unique<TDeviceCmd_91_R>();
    record->SetCmdData(payload);
    record->DoParse();
    return record;
}

QString Ms(qint64 nanoseconds)
{
    return QString::number(double(nanoseconds) / 1e6, 'f', 2) + QStringLiteral(" ms");
}

void Line(const QString &name, const QString &value)
{
    out << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << value << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int transfers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int rooms = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 64;

    TSilentUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{});
    // The building's rooms on the 32 addresses the transfers use, named
    // beside every painted row.
    for (int room = 0; room < rooms; ++room)
        frame->Device().NameList().AddObject(
            QString(), std::make_unique<TNameListItem>(QStringLiteral("Resident %1").arg(room), 1 + room % 32,
                                                       QString::number(101 + room), 0, 0));
    frame->resize(1280, 860);
    frame->show();
    TTracePage &page = frame->TracePage();
    frame->findChild<QTabWidget *>(QStringLiteral("WorkPage"))->setCurrentWidget(&page);
    QApplication::processEvents();
    auto *grid = frame->findChild<QTableView *>(QStringLiteral("Grid_Trace"));

    // Drain: the records of each batch wait in the link's queue, then the
    // page's timer runs once.
    const qint64 residentBefore = ResidentKb();
    qint64 drainTotal = 0;
    qint64 drainWorst = 0;
    qint64 drainLast = 0;
    QElapsedTimer timer;
    for (int done = 0; done < transfers; done += BatchSize) {
        for (int index = done; index < std::min(done + BatchSize, transfers); ++index)
            AppendTraceItem(Record(index));
        timer.start();
        page.TraceTimerTimer();
        QApplication::processEvents();
        drainLast = timer.nsecsElapsed();
        drainTotal += drainLast;
        drainWorst = std::max(drainWorst, drainLast);
    }
    const qint64 residentAfter = ResidentKb();
    Line(QStringLiteral("rows"), QString::number(page.Query_Trace().Count()));
    Line(QStringLiteral("resident memory before / after"),
         QStringLiteral("%1 MB / %2 MB").arg(residentBefore / 1024).arg(residentAfter / 1024));
    Line(QStringLiteral("resident memory of the rows"),
         QStringLiteral("%1 MB (%2 bytes a row)")
             .arg((residentAfter - residentBefore) / 1024)
             .arg((residentAfter - residentBefore) * 1024 / std::max(transfers, 1)));
    Line(QStringLiteral("drain of 1,000 records: mean / worst / last"),
         Ms(drainTotal / std::max(1, transfers / BatchSize)) + QStringLiteral(" / ") + Ms(drainWorst) +
             QStringLiteral(" / ") + Ms(drainLast));

    // Scrolling: each step moves the grid and paints it at once.
    QScrollBar *bar = grid->verticalScrollBar();
    const auto paintAt = [&](int value) {
        timer.start();
        bar->setValue(value);
        grid->viewport()->repaint();
        return timer.nsecsElapsed();
    };
    qint64 scrollTotal = 0;
    qint64 scrollWorst = 0;
    for (int step = 0; step <= ScrollJumps; ++step) {
        const qint64 took = paintAt(int(qint64(bar->maximum()) * step / ScrollJumps));
        scrollTotal += took;
        scrollWorst = std::max(scrollWorst, took);
    }
    Line(QStringLiteral("scroll top to bottom, 2,001 steps"),
         Ms(scrollTotal) + QStringLiteral(" (worst step ") + Ms(scrollWorst) + QStringLiteral(")"));
    scrollTotal = 0;
    scrollWorst = 0;
    const int middle = bar->maximum() / 2;
    for (int step = 0; step < ScrollPages; ++step) {
        const qint64 took = paintAt(middle + step * bar->pageStep());
        scrollTotal += took;
        scrollWorst = std::max(scrollWorst, took);
    }
    Line(QStringLiteral("scroll page by page, 500 pages"), Ms(scrollTotal / ScrollPages) +
                                                               QStringLiteral(" a page (worst ") +
                                                               Ms(scrollWorst) + QStringLiteral(")"));

    // Export: the text of every row, written to a file.
    QTemporaryDir dir;
    timer.start();
    const QByteArray text = TraceExportText(page.Query_Trace(), TraceCaptions());
    WriteDataBytes(text, dir.filePath(QStringLiteral("trace.txt")));
    Line(QStringLiteral("export (text and file)"),
         Ms(timer.nsecsElapsed()) + QStringLiteral(" (%1 MB)").arg(text.size() / (1024 * 1024)));

    // Filter through the page's box: the model shows the matching rows.
    auto *filter = frame->findChild<QLineEdit *>(QStringLiteral("Edit_TraceFilter"));
    for (const QString &term :
         {QStringLiteral("1A"), QStringLiteral("Test"), QStringLiteral("05 3F"), QString()}) {
        timer.start();
        filter->setText(term);
        grid->viewport()->repaint();
        Line(QStringLiteral("filter \"%1\"").arg(term),
             Ms(timer.nsecsElapsed()) + QStringLiteral(" (%1 rows)").arg(page.Model().rowCount()));
    }
    return 0;
}
