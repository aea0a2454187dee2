#include "CliBusUnit.h"

#include "BusReportsUnit.h"
#include "BusScanUnit.h"
#include "BusTraceUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceReadUnit.h"
#include "LanguageStringsUnit.h"
#include "RS485CommThreadUnit.h"
#include "TraceFileUnit.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// How often the captured records are taken from the link, as the trace page does.
constexpr int TraceDrainIntervalMs = 100;

QJsonValue VoltageJson(const std::optional<double> &volts)
{
    return volts ? QJsonValue(*volts) : QJsonValue(QJsonValue::Null);
}

QString VoltageText(const std::optional<double> &volts)
{
    return QString::number(*volts, 'g', QLocale::FloatingPointShortest);
}

// "Address=5 Online=0 WorkVoltage=17.7 StandbyVoltage=18.2  # Online"
QString ScanRowLine(const TBusScanRow &row)
{
    QString line = QStringLiteral("Address=%1 Online=%2").arg(row.Address).arg(row.Online);
    if (row.WorkVoltage && row.StandbyVoltage)
        line += QStringLiteral(" WorkVoltage=%1 StandbyVoltage=%2")
                    .arg(VoltageText(row.WorkVoltage), VoltageText(row.StandbyVoltage));
    return line + QStringLiteral("  # ") + BusStateText(row.Online);
}

QJsonObject ScanRowJson(const TBusScanRow &row)
{
    return {{QStringLiteral("Address"), row.Address},
            {QStringLiteral("Online"), row.Online},
            {QStringLiteral("WorkVoltage"), VoltageJson(row.WorkVoltage)},
            {QStringLiteral("StandbyVoltage"), VoltageJson(row.StandbyVoltage)}};
}

// Turns SIGINT and SIGTERM into a call on the event loop while it lives: the
// handler only writes a byte to a pipe, whose reading end a notifier watches.
class TStopSignals
{
public:
    explicit TStopSignals(const std::function<void()> &onSignal)
    {
        if (pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            ShowErrorAndAbort(
                QStringLiteral("cannot watch for Ctrl+C: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        WriteEnd = FPipe[1];
        FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this, onSignal] {
            char byte;
            while (read(FPipe[0], &byte, 1) == 1) {
            }
            onSignal();
        });
        struct sigaction action {
        };
        action.sa_handler = &TStopSignals::Handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &FOldInt);
        sigaction(SIGTERM, &action, &FOldTerm);
        // A reader that goes away (a pipe into head) fails the writes instead
        // of ending the process with the station still tracing.
        struct sigaction ignore {
        };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &FOldPipe);
    }
    ~TStopSignals()
    {
        sigaction(SIGINT, &FOldInt, nullptr);
        sigaction(SIGTERM, &FOldTerm, nullptr);
        sigaction(SIGPIPE, &FOldPipe, nullptr);
        FNotifier.reset();
        WriteEnd = -1;
        close(FPipe[0]);
        close(FPipe[1]);
    }
    TStopSignals(const TStopSignals &) = delete;
    TStopSignals &operator=(const TStopSignals &) = delete;

private:
    static void Handle(int)
    {
        const int savedErrno = errno;
        if (WriteEnd >= 0) [[maybe_unused]]
            const ssize_t written = write(WriteEnd, "s", 1);
        errno = savedErrno;
    }

    static inline volatile sig_atomic_t WriteEnd = -1;
    int FPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
    struct sigaction FOldInt {
    };
    struct sigaction FOldTerm {
    };
    struct sigaction FOldPipe {
    };
};

// Moves every record the link has captured into the table, printing each row.
void DrainTrace(TTraceTable &table, QTextStream &out)
{
    const TTraceItemList records = FetchTraceItems();
    for (const auto &record : records) {
        table.Append(TraceRowOf(*record));
        out << TraceExportLine(table.Row(table.Count() - 1)) << '\n';
    }
    if (!records.empty())
        out.flush();
}

// The station line of a capture: the model and versions the station reports.
QString StationText(const TDeviceOps &ops)
{
    TDevice_ZAN64S device;
    ReadDeviceIdentity(ops, device);
    return QStringLiteral("Model=%1 HDVersion=%2 SoftVersion=%3")
        .arg(device.Model(), device.HDVersion(), device.SoftVersion());
}

} // namespace

void RunBusScanCommand(const TCliContext &context)
{
    const TCliOptions &options = context.Options;
    const TDeviceOps ops = ConnectDevice(context);
    TBusScanHooks hooks;
    const TProgressGuard progress(context.Ui);
    hooks.BeforeAddress = [&context](int address, int index, int count) {
        if (index == 0)
            context.Ui.SetProgressMax(count);
        context.Ui.SetProgressTip(Texts::WithNumber(Texts::APP_AskingAddress, address));
    };
    hooks.RowRead = [&context](const TBusScanRow &row) {
        if (!context.Options.Json) {
            context.Out << ScanRowLine(row) << '\n';
            context.Out.flush();
        }
        context.Ui.StepProgress(-1);
    };
    const TBusScanResult result =
        RunBusScan(ops, options.Voltages ? TBusScanKind::Diagnose : TBusScanKind::OnlineCheck,
                   options.ScanFrom, options.ScanTo, hooks);
    if (!options.Json)
        return;
    QJsonArray rows;
    for (const TBusScanRow &row : result.Rows)
        rows.append(ScanRowJson(row));
    context.Out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    context.Out.flush();
}

void RunTraceCommand(const TCliContext &context)
{
    const TCliOptions &options = context.Options;
    const TDeviceOps ops = ConnectDevice(context);
    const QString station = options.OutputFile.isEmpty() ? QString() : StationText(ops);
    if (!StartBusTrace(ops))
        ShowErrorAndAbort(Texts::APP_TraceStartRefused);

    // From here on Ctrl+C, the end of --seconds and a reader that goes away
    // all end the loop, and the trace is stopped.
    QEventLoop loop;
    const TStopSignals stopSignals([&loop] { loop.quit(); });
    const QStringList captions = TraceCaptions();
    context.Out << captions.join(QLatin1Char('\t')) << '\n';
    context.Out.flush();
    TTraceTable table;
    QTimer drain;
    QObject::connect(&drain, &QTimer::timeout, [&] {
        DrainTrace(table, context.Out);
        if (context.Out.status() != QTextStream::Ok) // nobody reads the rows any more
            loop.quit();
    });
    drain.start(TraceDrainIntervalMs);
    if (options.TraceSeconds)
        QTimer::singleShot(qRound64(*options.TraceSeconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    drain.stop();

    const bool stopped = StopBusTrace(ops);
    DrainTrace(table, context.Out);
    if (!options.OutputFile.isEmpty())
        SaveTraceCapture(options.OutputFile, station, table, captions);
    if (!stopped)
        ShowErrorAndAbort(Texts::APP_StopTraceAgain);
}
