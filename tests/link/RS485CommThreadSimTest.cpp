// The link thread against the simulated door station over a pseudo-terminal:
// complete exchanges, detection, retries and time-outs, trace capture.

#include "CommandCacheUnit.h"
#include "DeviceCmdsUnit.h"
#include "DoorStationSimUnit.h"
#include "RS485CommThreadUnit.h"
#include "RS485FrameUnit.h"
#include "TestClock.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace
{

// Port number given to the link thread; it matches the COM1 in the environment variable name set
// by the rig.
constexpr int LinkComPort = 1;
// Upper bound in milliseconds for every wait on detection, link loss or reconnection in these
// tests.
constexpr int DetectTimeout = 5000;

// The simulator behind a fixed link path, and a link thread on it.
class TLinkRig
{
public:
    // Sets the faults before the simulator starts, so its first replies already follow them.
    // FReady stays false if the temporary directory is invalid or the pseudo-terminal cannot be
    // opened, and each test checks Ready() before going on. The thread is only configured here;
    // each test calls start() itself, after any state changes or recorders it needs.
    explicit TLinkRig(const TSimFaults &faults = TSimFaults())
    {
        FSim.SetFaults(faults);
        QString error;
        FReady = FDir.isValid() && FSim.OpenPty(&error, FDir.filePath(QStringLiteral("line")));
        // Puts the pseudo-terminal path under the variable named for COM1, matching LinkComPort,
        // before the thread is given that port.
        qputenv("ZAN64_COM1", FSim.PtyPath().toLocal8Bit());
        FSim.Start();
        FThread.SetComPort(LinkComPort);
        FThread.SetBaud(9615);
    }
    // Stops the link thread first and then the simulator.
    ~TLinkRig()
    {
        FThread.Stop();
        FSim.Stop();
    }

    bool Ready() const { return FReady; }
    TDoorStationSim &Sim() { return FSim; }
    TRS485CommThread &Thread() { return FThread; }

private:
    // Declared first, so it is destroyed last, after the simulator and thread that use the line
    // path inside it.
    QTemporaryDir FDir;
    TDoorStationSim FSim;
    TRS485CommThread FThread;
    bool FReady = false;
};

// Counts the new-device notifications received on this (the GUI) thread.
class TNewDeviceRecorder : public QObject
{
public:
    // The receiver is this object, which lives on the test thread. A signal emitted from the link
    // thread therefore arrives queued, and the lambda runs here. Tests build the recorder before
    // start(), so the first notification is not missed.
    explicit TNewDeviceRecorder(TRS485CommThread &linkThread)
    {
        connect(&linkThread, &TRS485CommThread::NewDevice, this,
                [this](std::shared_ptr<TDeviceCmd_37_R> reply) {
                    // Latches false for good once any notification runs on another thread.
                    OnGuiThread = OnGuiThread && QThread::currentThread() == this->thread();
                    // A null reply is recorded as an empty string, so the count still grows and an
                    // empty model shows up in the comparison.
                    Models.append(reply ? reply->Modal() : QString());
                });
    }
    QStringList Models;
    bool OnGuiThread = true;
};

// Polls up to DetectTimeout while still processing events. It returns true as soon as the thread
// reports a non-empty device type.
bool WaitForDevice(TRS485CommThread &thread)
{
    return QTest::qWaitFor([&] { return !thread.DeviceType().isEmpty(); }, DetectTimeout);
}

// Hands the same object back, so a command can be moved in, packed and kept for later use, such as
// rebuilding its wire frame.
std::unique_ptr<TBaseDeviceCmd> Packed(std::unique_ptr<TBaseDeviceCmd> cmd, bool wantReturn = true)
{
    cmd->SetWantReturnData(wantReturn);
    cmd->DoPacking();
    return cmd;
}

// Counts the frames the simulator received with this command code. For example, three resends of
// 0x39 give 3.
int CountSent(const QList<TSimReceivedFrame> &frames, quint8 code)
{
    return int(std::count_if(frames.begin(), frames.end(),
                             [code](const TSimReceivedFrame &frame) { return frame.Code == code; }));
}

} // namespace

class RS485CommThreadSimTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripOfEveryFamily();
    void detectionNotifiesOncePerLink();
    void newLinkAfterLineClosesAndReopens();
    void otherModelIsReported();
    void unacknowledgedCommandIsSentThreeTimes();
    void refusedBusTimesOutWithoutSending();
    void lateReplyTimesOut();
    void noThreadTimesOutAfterExtraWait();
    void exchangeAcrossTickWrap();
    void traceFramesCapturedOnlyWhileTracing();
    void presenceChecksPauseWhileTracingOrNotDetecting();
    void trafficLogHoldsTheExchange();
    void trafficLogKeepsTheLastLines_data();
    void trafficLogKeepsTheLastLines();
};

// Sends one command of each family and checks that the reply has the matching class and code. Each
// reply's fields are compared against the simulator state.
void RS485CommThreadSimTest::roundTripOfEveryFamily()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    // The snapshot is taken before the thread starts, and the check lambdas compare replies
    // against it by reference.
    const TSimDeviceState state = rig.Sim().State();
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));

    struct TCase {
        const char *name;
        std::unique_ptr<TBaseDeviceCmd> cmd;
        std::function<void(const TBaseDeviceCmd *)> check;
    };
    // Commands that need a parameter are built before the list, then moved into their cases.
    auto nameQuery = std::make_unique<TDeviceCmd_36_S>();
    nameQuery->SetFrameType('0');
    auto cardFrame = std::make_unique<TDeviceCmd_C1_S>();
    cardFrame->SetFrameNo(0);
    auto voltages = std::make_unique<TDeviceCmd_97_S>();
    // Address 1 is compared below with Bus[0] of the snapshot.
    voltages->SetFDAddr(1);

    std::vector<TCase> cases;
    cases.push_back({"0x31", std::make_unique<TDeviceCmd_31_S>(), [&](const TBaseDeviceCmd *reply) {
                         auto *identity = dynamic_cast<const TDeviceCmd_31_R *>(reply);
                         QVERIFY(identity);
                         QCOMPARE(identity->Modal(), QStringLiteral("ZAN64S"));
                         QCOMPARE(identity->TalkTime(), state.Basic.TalkTime);
                     }});
    cases.push_back({"0x36", std::move(nameQuery), [&](const TBaseDeviceCmd *reply) {
                         auto *name = dynamic_cast<const TDeviceCmd_36_R *>(reply);
                         QVERIFY(name);
                         QCOMPARE(name->FrameType(), '0');
                         QCOMPARE(name->ProjectName(), PayloadToText(state.ProjectName).trimmed());
                     }});
    cases.push_back({"0x39", std::make_unique<TDeviceCmd_39_S>(), [&](const TBaseDeviceCmd *reply) {
                         auto *advanced = dynamic_cast<const TDeviceCmd_39_R *>(reply);
                         QVERIFY(advanced);
                         QCOMPARE(advanced->Unlockcode1(), state.Advanced.UnlockCode1);
                         QCOMPARE(advanced->InputMode(), state.Advanced.InputMode);
                     }});
    cases.push_back({"0xC0", std::make_unique<TDeviceCmd_C0_S>(), [&](const TBaseDeviceCmd *reply) {
                         auto *summary = dynamic_cast<const TDeviceCmd_C0_R *>(reply);
                         QVERIFY(summary);
                         QCOMPARE(summary->CardCount(), state.UsedCardCount());
                     }});
    cases.push_back({"0xC1", std::move(cardFrame), [&](const TBaseDeviceCmd *reply) {
                         auto *cards = dynamic_cast<const TDeviceCmd_C1_R *>(reply);
                         QVERIFY(cards);
                         QCOMPARE(cards->FrameNo(), 0);
                     }});
    cases.push_back({"0x97", std::move(voltages), [&](const TBaseDeviceCmd *reply) {
                         auto *device = dynamic_cast<const TDeviceCmd_97_R *>(reply);
                         QVERIFY(device);
                         QCOMPARE(device->FDAddr(), 1);
                         QCOMPARE(device->Online(), state.Bus[0].Present);
                     }});

    // The moved-from case commands are not used again; only the packed copy returned by Packed is
    // sent.
    for (TCase &test : cases) {
        const std::unique_ptr<TBaseDeviceCmd> cmd = Packed(std::move(test.cmd));
        TCmdExecuteResult result;
        ExecuteCommand(*cmd, result);
        QVERIFY2(result.ExecuteSucc && !result.ExecuteTimeOut, test.name);
        QVERIFY2(result.ReturnCmd, test.name);
        QCOMPARE(result.ReturnCmd->CmdCode(), cmd->CmdCode());
        test.check(result.ReturnCmd.get());
        // A QVERIFY failing inside a check lambda returns only from the lambda. This check stops
        // the loop and names the case that failed.
        if (QTest::currentTestFailed())
            QFAIL(test.name);
    }
}

// Checks that one notification arrives per link. A steady link posts nothing more, and a device
// that stops answering and returns counts as new.
void RS485CommThreadSimTest::detectionNotifiesOncePerLink()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    TNewDeviceRecorder recorder(rig.Thread());
    rig.Thread().start();
    // Exactly one notification must arrive within DetectTimeout.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.Models.size(), 1, DetectTimeout);
    QCOMPARE(recorder.Models.first(), QStringLiteral("ZAN64S"));
    QVERIFY(recorder.OnGuiThread);
    QVERIFY(rig.Thread().DeviceLinked());
    QVERIFY(rig.Thread().Connected());
    QCOMPARE(rig.Thread().DeviceType(), QStringLiteral("ZAN64S"));
    QCOMPARE(rig.Thread().DeviceParamVer(), rig.Sim().State().Identity.ParamVer);

    // Later checks keep the link and post nothing more.
    QTest::qWait(1500);
    QCOMPARE(recorder.Models.size(), 1);
    QVERIFY(rig.Thread().DeviceLinked());

    // A device that goes silent is lost; when it answers again it is new.
    TSimFaults silent;
    silent.Silent = true;
    rig.Sim().SetFaults(silent);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.Thread().DeviceLinked(), DetectTimeout);
    // The device type survives the loss of the link.
    QCOMPARE(rig.Thread().DeviceType(), QStringLiteral("ZAN64S"));
    rig.Sim().SetFaults(TSimFaults());
    // The device answering again gives the second notification.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.Models.size(), 2, DetectTimeout);
}

// Closing the port keeps the link flag but drops Connected. Reopening it yields exactly one more
// notification, and the 1000 ms wait afterwards confirms no third one arrives.
void RS485CommThreadSimTest::newLinkAfterLineClosesAndReopens()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    TNewDeviceRecorder recorder(rig.Thread());
    rig.Thread().start();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.Models.size(), 1, DetectTimeout);

    rig.Sim().Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.Thread().Connected(), DetectTimeout);
    QVERIFY(rig.Thread().DeviceLinked()); // kept while the port is closed
    QVERIFY(rig.Sim().Replug());
    QTRY_VERIFY_WITH_TIMEOUT(rig.Thread().Connected(), DetectTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.Models.size(), 2, DetectTimeout);
    QTest::qWait(1000);
    QCOMPARE(recorder.Models.size(), 2);
}

void RS485CommThreadSimTest::otherModelIsReported()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    // The state is changed before start(), so the very first detection already reports the other
    // model.
    rig.Sim().ModifyState([](TSimDeviceState &state) { state.Identity.Model = "OTHER64"; });
    TNewDeviceRecorder recorder(rig.Thread());
    rig.Thread().start();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.Models.size(), 1, DetectTimeout);
    QCOMPARE(recorder.Models.first(), QStringLiteral("OTHER64"));
    QCOMPARE(rig.Thread().DeviceType(), QStringLiteral("OTHER64"));
}

// With every acknowledgement dropped, one command is sent MaxSendCount times and then times out
// without a reply.
void RS485CommThreadSimTest::unacknowledgedCommandIsSentThreeTimes()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    TSimFaults faults;
    faults.DropAck.Probability = 1.0;
    rig.Sim().SetFaults(faults);
    // Clearing the received frames and emptying the log beforehand leaves only this command's
    // traffic to count.
    rig.Sim().ClearReceivedFrames();
    FetchLog();

    const auto cmd = Packed(std::make_unique<TDeviceCmd_39_S>());
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(!result.ExecuteSucc);
    QVERIFY(result.ExecuteTimeOut);
    QVERIFY(!result.ReturnCmd);
    QCOMPARE(CountSent(rig.Sim().ReceivedFrames(), 0x39), MaxSendCount);

    // The sends are at least 100 ms apart in the traffic log.
    const QString frameHex = QString::fromLatin1(PackCommandFrame(*cmd).toHex().toUpper());
    QList<quint32> sendTicks;
    for (const QString &line : FetchLog())
        if (line.endsWith(QStringLiteral(":   ") + frameHex))
            sendTicks.append(line.section(QLatin1Char(':'), 0, 0).toUInt());
    QCOMPARE(sendTicks.size(), MaxSendCount);
    // Unsigned differences between consecutive send ticks must each reach ResendInterval.
    for (int i = 1; i < sendTicks.size(); ++i)
        QVERIFY(sendTicks[i] - sendTicks[i - 1] >= ResendInterval);
}

// With every bus request refused, the command frame never reaches the simulator. The result is a
// time-out with zero 0x31 frames received, and the short 300 ms limit keeps the test brief.
void RS485CommThreadSimTest::refusedBusTimesOutWithoutSending()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    TSimFaults faults;
    faults.RefuseBus.Probability = 1.0;
    faults.BusRefuseByte = 0x55;
    rig.Sim().SetFaults(faults);
    rig.Sim().ClearReceivedFrames();

    auto cmd = Packed(std::make_unique<TDeviceCmd_31_S>());
    cmd->SetTimeOutLen(300);
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteTimeOut);
    QCOMPARE(CountSent(rig.Sim().ReceivedFrames(), 0x31), 0);
}

// An 800 ms reply delay exceeds the 400 ms limit, so the command times out with no reply. The same
// command object is then resent with a 2000 ms limit and must succeed.
void RS485CommThreadSimTest::lateReplyTimesOut()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    TSimFaults faults;
    faults.ReplyDelayMs = 800;
    rig.Sim().SetFaults(faults);

    auto cmd = Packed(std::make_unique<TDeviceCmd_31_S>());
    cmd->SetTimeOutLen(400);
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteTimeOut);
    QVERIFY(!result.ReturnCmd);

    // The late reply is still acknowledged, and the next command succeeds.
    rig.Sim().SetFaults(TSimFaults());
    // Waits until the simulator has counted at least one acknowledgement.
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim().Statistics().AcksReceived > 0, 3000);
    cmd->SetTimeOutLen(2000);
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteSucc);
    QVERIFY(dynamic_cast<TDeviceCmd_31_R *>(result.ReturnCmd.get()));
}

// No rig exists here, so no link thread runs. The call can only end by timing out, and it must not
// return before the command's own limit plus ExecuteExtraWait. With a 100 ms limit, that is at
// least 100 + ExecuteExtraWait ms.
void RS485CommThreadSimTest::noThreadTimesOutAfterExtraWait()
{
    auto cmd = Packed(std::make_unique<TDeviceCmd_31_S>());
    cmd->SetTimeOutLen(100);
    QElapsedTimer timer;
    timer.start();
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteTimeOut);
    QVERIFY(!result.ExecuteSucc);
    QVERIFY(timer.elapsed() >= 100 + qint64(ExecuteExtraWait));
}

void RS485CommThreadSimTest::exchangeAcrossTickWrap()
{
    // The counter wraps half a second in, while the device is found and asked.
    const TShiftedTickClock clock(0xFFFFFFFFu - 500);
    // The clock and scope are declared before the rig, so both outlive it.
    const TTickClockScope scope(clock);
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    // Runs at least three exchanges, and keeps going while the tick still reads above 0x80000000.
    // Starting at 0xFFFFFFFF - 500, it stops only once the count has wrapped to a low value.
    for (int i = 0; i < 3 || GetTickCount() > 0x80000000u; ++i) {
        const auto cmd = Packed(std::make_unique<TDeviceCmd_39_S>());
        TCmdExecuteResult result;
        ExecuteCommand(*cmd, result);
        QVERIFY(result.ExecuteSucc);
        QVERIFY(dynamic_cast<TDeviceCmd_39_R *>(result.ReturnCmd.get()));
    }

    // A time-out after the wrap still ends on time.
    TSimFaults faults;
    faults.DropAck.Probability = 1.0;
    rig.Sim().SetFaults(faults);
    const auto cmd = Packed(std::make_unique<TDeviceCmd_39_S>());
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteTimeOut);
}

void RS485CommThreadSimTest::traceFramesCapturedOnlyWhileTracing()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    // Two raw trace records the simulator will send as they are.
    const QList<QByteArray> records = {QByteArray::fromHex("3031323002020303"),
                                       QByteArray::fromHex("3033344130")};
    rig.Sim().ModifyState([&](TSimDeviceState &state) {
        state.TraceGenerate = false;
        // Automatic generation is off, so only the queued records are sent, one every 50 ms.
        state.TraceIntervalMs = 50;
    });
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    ClearTraceItems();

    // The 0x90 command is sent without asking for return data.
    auto start = Packed(std::make_unique<TDeviceCmd_90_S>(), false);
    TCmdExecuteResult result;
    ExecuteCommand(*start, result);
    QVERIFY(result.ExecuteSucc);
    // Not tracing yet: these frames are dropped.
    rig.Sim().ModifyState([&](TSimDeviceState &state) { state.TraceQueue = records; });
    // An empty queue shows the simulator has sent both records. With tracing off, none may reach
    // FetchTraceItems even after 200 ms more.
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim().State().TraceQueue.isEmpty(), 3000);
    QTest::qWait(200);
    QVERIFY(FetchTraceItems().empty());

    const int acksBefore = rig.Sim().Statistics().AcksReceived;
    rig.Thread().SetTracing(true);
    rig.Sim().ModifyState([&](TSimDeviceState &state) { state.TraceQueue = records; });
    TTraceItemList items;
    // Accumulates across calls, since each fetch hands over only the items gathered since the
    // previous one.
    const auto collect = [&items] {
        for (std::unique_ptr<TDeviceCmd_91_R> &item : FetchTraceItems())
            items.push_back(std::move(item));
        return items.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(collect() >= 2, 3000);
    QTest::qWait(200);
    // After a further 200 ms there must still be exactly the two queued records, with nothing
    // duplicated.
    QCOMPARE(collect(), size_t(2));
    QVERIFY(FetchTraceItems().empty());
    QCOMPARE(rig.Sim().Statistics().AcksReceived, acksBefore); // never acknowledged
    rig.Thread().SetTracing(false);
}

// The first pass sets tracing and detection both on, the second sets both off. In each pass no bus
// request may reach the simulator for 1200 ms, and the link must be kept. Restoring tracing off
// with detection on must bring bus requests back within 2000 ms.
void RS485CommThreadSimTest::presenceChecksPauseWhileTracingOrNotDetecting()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));

    for (const bool tracing : {true, false}) {
        rig.Thread().SetTracing(tracing);
        rig.Thread().SetDetectDev(tracing);
        QTest::qWait(100);
        // The baseline is read after a 100 ms pause following the switch.
        const int before = rig.Sim().Statistics().BusRequests;
        QTest::qWait(1200);
        QCOMPARE(rig.Sim().Statistics().BusRequests, before);
        QVERIFY(rig.Thread().DeviceLinked());
    }
    rig.Thread().SetTracing(false);
    rig.Thread().SetDetectDev(true);
    const int before = rig.Sim().Statistics().BusRequests;
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim().Statistics().BusRequests > before, 2000);
}

// Runs one exchange and checks that every logged line is "digits:   " followed by uppercase hex
// byte pairs. The bus request, bus ready, command frame and acknowledgement must all appear.
void RS485CommThreadSimTest::trafficLogHoldsTheExchange()
{
    TLinkRig rig;
    QVERIFY(rig.Ready());
    rig.Thread().start();
    QVERIFY(WaitForDevice(rig.Thread()));
    FetchLog();
    const auto cmd = Packed(std::make_unique<TDeviceCmd_31_S>());
    TCmdExecuteResult result;
    ExecuteCommand(*cmd, result);
    QVERIFY(result.ExecuteSucc);

    const QStringList lines = FetchLog();
    const QRegularExpression format(QStringLiteral("^\\d+:   ([0-9A-F]{2})+$"));
    for (const QString &line : lines)
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
    const auto logged = [&lines](const QByteArray &bytes) {
        const QString tail = QStringLiteral(":   ") + QString::fromLatin1(bytes.toHex().toUpper());
        return std::any_of(lines.begin(), lines.end(),
                           [&tail](const QString &line) { return line.endsWith(tail); });
    };
    QVERIFY(logged(QByteArray(1, BusRequestChar)));
    QVERIFY(logged(QByteArray(1, BusReadyChar)));
    QVERIFY(logged(PackCommandFrame(*cmd)));
    QVERIFY(logged(AckFrame)); // the reply was acknowledged
    // The first fetch emptied the log, so a second fetch holds fewer lines than the exchange
    // produced.
    QVERIFY(FetchLog().size() < lines.size());
    // A worked example of the line format: bytes 02 0A at tick 1234567 give "1234567:   020A".
    QCOMPARE(TrafficLogLine(QByteArray::fromHex("020a"), 1234567), QStringLiteral("1234567:   020A"));
}

// Rows cover a count below the limit, exactly at it, one over, and two and a half times
// TrafficLogLimit.
void RS485CommThreadSimTest::trafficLogKeepsTheLastLines_data()
{
    QTest::addColumn<int>("appended");
    QTest::newRow("below the limit") << 10;
    QTest::newRow("at the limit") << int(TrafficLogLimit);
    QTest::newRow("one over") << int(TrafficLogLimit) + 1;
    QTest::newRow("two and a half times") << int(TrafficLogLimit) * 5 / 2;
}

// The opening fetch empties the log. Appending "0" to "n-1" keeps the last min(n, limit) lines,
// and the dropped count is the rest. For n = limit + 1, that is one dropped line, with lines
// running from "1" to "limit".
void RS485CommThreadSimTest::trafficLogKeepsTheLastLines()
{
    QFETCH(int, appended);
    FetchLog();
    for (int i = 0; i < appended; ++i)
        AppendTrafficLog(QString::number(i));
    // Starts at -1, so the comparison shows FetchLog actually wrote the count.
    qint64 dropped = -1;
    const QStringList lines = FetchLog(&dropped);
    const int kept = qMin(appended, int(TrafficLogLimit));
    QCOMPARE(lines.size(), kept);
    QCOMPARE(dropped, qint64(appended - kept));
    QCOMPARE(lines.first(), QString::number(appended - kept));
    QCOMPARE(lines.last(), QString::number(appended - 1));
    // The count starts again after each fetch.
    AppendTrafficLog(QStringLiteral("next"));
    QCOMPARE(FetchLog(&dropped), QStringList{QStringLiteral("next")});
    QCOMPARE(dropped, qint64(0));
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RS485CommThreadSimTest)
#include "RS485CommThreadSimTest.moc"
