// Cost per row of the in-memory table and its grid model on a large table:
// appending, walking, moving by record number and showing 100,000 rows, in
// blocks of 10,000, so a cost that grows with the table shows as rising block
// times. Run with QT_QPA_PLATFORM=offscreen; an optional argument sets the row count.

#include "DataSetModelUnit.h"
#include "MyFieldUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTextStream>
#include <QTime>

#include <functional>

namespace
{
// Measure prints one time per BlockSize steps, and main raises a smaller row argument to
// BlockSize, so at least one block is always printed; an argument of 5000, or one that toInt
// cannot read (0), gives 10,000 rows.
constexpr int BlockSize = 10000;

// A table shaped like the trace table.
struct TraceTable {
    // The table must stay the first member: members are built in declaration order, so each
    // AddField below runs on an existing table, and CreateDataSet in the constructor body runs
    // only after all seven fields are added.
    TMySimpleADODataset table;
    TMyIntegerField &no = table.AddField<TMyIntegerField>(QStringLiteral("No"));
    TTimeField &traceTime = table.AddField<TTimeField>(QStringLiteral("TraceTime"));
    TStringField &transSucc = table.AddField<TStringField>(QStringLiteral("TransSucc"), 20);
    TStringField &srcAddr = table.AddField<TStringField>(QStringLiteral("SrcAddr"), 4);
    TStringField &destAddr = table.AddField<TStringField>(QStringLiteral("DestAddr"), 4);
    TStringField &transCode = table.AddField<TStringField>(QStringLiteral("TransCode"), 4);
    TStringField &transData = table.AddField<TStringField>(QStringLiteral("TransData"), 400);

    TraceTable() { table.CreateDataSet(); }
    void AppendRow()
    {
        table.Append();
        no.SetAsInteger(table.RecordCount() + 1);
        // The time is 12:00 plus one millisecond per record count, so 100,000 rows span 100
        // seconds of time values.
        traceTime.SetAsTime(QTime(12, 0).addMSecs(table.RecordCount()));
        transSucc.SetAsString(QStringLiteral("Success"));
        srcAddr.SetAsString(QStringLiteral("01"));
        destAddr.SetAsString(QStringLiteral("20"));
        transCode.SetAsString(QStringLiteral("91"));
        transData.SetAsString(QStringLiteral("30313233343536373839"));
        table.Post();
    }
};

QTextStream out(stdout);

// Runs `step` rows times and prints the milliseconds of each block of BlockSize steps.
void Measure(const QString &name, int rows, const std::function<void(int)> &step)
{
    // The name is padded to 34 characters, and the width is then set back to 0 so that the text
    // printed after it is not padded.
    out << qSetFieldWidth(34) << Qt::left << name << qSetFieldWidth(0);
    QElapsedTimer total;
    total.start();
    QElapsedTimer block;
    block.start();
    for (int i = 0; i < rows; ++i) {
        step(i);
        // Blocks end after steps 10,000, 20,000 and so on; with 25,000 rows two block times print,
        // and the last 5,000 steps show only in the total.
        if ((i + 1) % BlockSize == 0) {
            out << qSetFieldWidth(6) << Qt::right << block.elapsed() << qSetFieldWidth(0);
            block.restart();
        }
    }
    out << "  | total " << total.elapsed() << " ms" << Qt::endl;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? qMax(BlockSize, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;

    out << "rows " << rows << ", milliseconds per block of " << BlockSize << " rows" << Qt::endl;
    {
        TraceTable trace;
        TDataSetTableModel model(trace.table);
        QTableView view;
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        Measure(QStringLiteral("append, grid following"), rows, [&](int) { trace.AppendRow(); });
    }

    TraceTable trace;
    TDataSetTableModel model(trace.table);
    QTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    // With controls disabled, the appends are timed without the grid following each row; the
    // single refresh that EnableControls causes is timed on its own below.
    trace.table.DisableControls();
    Measure(QStringLiteral("append, controls disabled"), rows, [&](int) { trace.AppendRow(); });
    QElapsedTimer reset;
    reset.start();
    trace.table.EnableControls();
    out << "one refresh of the grid: " << reset.elapsed() << " ms" << Qt::endl;

    trace.table.First();
    Measure(QStringLiteral("walk Next, grid following"), rows, [&](int) { trace.table.Next(); });
    trace.table.DisableControls();
    trace.table.First();
    // The reads are added into sum and printed as the checksum at the end.
    qint64 sum = 0;
    Measure(QStringLiteral("walk Next and read, disabled"), rows, [&](int) {
        sum += trace.no.AsInteger() + trace.transData.AsString().size();
        trace.table.Next();
    });
    trace.table.EnableControls();

    // Seed 1 makes every run visit the same records; bounded(rows) yields 0 to rows-1, so record
    // numbers run from 1 to rows.
    QRandomGenerator random(1);
    Measure(QStringLiteral("RecNo to a random record"), rows,
            [&](int) { trace.table.SetRecNo(1 + int(random.bounded(rows))); });
    // row runs from 0 to rows-1, the same range as the model's rows, because the table holds
    // exactly rows records at this point.
    Measure(QStringLiteral("display texts of a row"), rows, [&](int row) {
        for (int column = 0; column < model.columnCount(); ++column)
            sum += model.index(row, column).data().toString().size();
    });
    // Column 2 is TransSucc, the third field added, which holds 20 characters.
    Measure(QStringLiteral("edit a random row through model"), rows,
            [&](int) { model.setData(model.index(int(random.bounded(rows)), 2), QStringLiteral("Test")); });
    trace.table.CheckBrowseMode();

    QElapsedTimer paint;
    paint.start();
    view.scrollToBottom();
    // grab makes the viewport paint offscreen, so the time includes the painting of the rows at
    // the end of the table.
    view.viewport()->grab();
    out << "scroll to the end and paint: " << paint.elapsed() << " ms (checksum " << sum << ")" << Qt::endl;
    return 0;
}
