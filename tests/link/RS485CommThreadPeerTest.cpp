// The link thread against a far end played by the test on a pseudo-terminal,
// byte for byte: the reading of incoming frames, and the waits of a command
// exchange under a clock that moves only when the test advances it.

#include "DeviceCmdAccessUnit.h"
#include "DeviceCmdParamUnit.h"
#include "PtyPair.h"
#include "RS485CommThreadUnit.h"
#include "RS485FrameUnit.h"
#include "TestClock.h"

#include <QTest>

#include <atomic>
#include <thread>

namespace
{

// A frame as the door station sends it: checksum over the bytes as sent.
QByteArray DeviceFrame(quint8 code, const QByteArray &data)
{
    QByteArray wire = PackFrame(code, data);
    wire.chop(2);
    wire.append(CalcCheckSum(wire));
    wire.append(ETX);
    return wire;
}

// Everything the tool sent within the wait.
QByteArray Sent(const TPtyPair &pty, int waitMs)
{
    return pty.Read(1 << 20, waitMs);
}

constexpr int SteppedComPort = 6;
// The stepped clock starts this close to the counter's wrap, so that the
// waits of the exchanges run across it.
constexpr quint32 SteppedStartTick = 0u - 300;
// How long the test waits for the thread to act, in real time; only reached
// when the thread fails to act at all.
constexpr int ActTimeout = 5000;

// The link thread on a pseudo-terminal whose far end the test plays as the
// door station, under a clock that stands still until the test advances it:
// each wait of the thread ends when a byte arrives or when the clock has
// moved past it. A wait begun after the clock moved lasts until a byte comes,
// so the test writes a byte after moving the clock to have a pass run at the
// new time. Detection stops once the door station is linked, so the thread
// sends nothing of its own accord. The command runs on a thread of its own,
// since ExecuteCommand blocks its caller.
class TSteppedLinkRig
{
public:
    TSteppedLinkRig()
    {
        qputenv("ZAN64_COM6", FPty.SlavePath().toLocal8Bit());
        FThread.SetComPort(SteppedComPort);
        FetchLog(); // lines of earlier tests
    }
    ~TSteppedLinkRig()
    {
        FThread.Stop();
        // The clock moves on until the command's wait has ended.
        while (FCommand.joinable() && !FCommandDone) {
            FClock.Advance(1000);
            QThread::msleep(10);
        }
        if (FCommand.joinable())
            FCommand.join();
    }
    TSteppedLinkRig(const TSteppedLinkRig &) = delete;
    TSteppedLinkRig &operator=(const TSteppedLinkRig &) = delete;

    void Write(const QByteArray &bytes) const { FPty.Write(bytes); }
    QByteArray Read(qsizetype count) const { return FPty.Read(count, ActTimeout); }

    // Starts the thread and answers its first presence probe. Unless
    // keepDetecting, detection stops there.
    bool Link(bool keepDetecting = false)
    {
        if (!FPty.IsValid())
            return false;
        FThread.start();
        if (!QTest::qWaitFor([this] { return FThread.Connected(); }, ActTimeout))
            return false;
        if (!Nudge() || Read(1) != QByteArray(1, BusRequestChar))
            return false;
        FThread.SetDetectDev(keepDetecting);
        Write(QByteArray(1, BusReadyChar));
        return QTest::qWaitFor([this] { return FThread.DeviceLinked(); }, ActTimeout);
    }

    TRS485CommThread &Thread() { return FThread; }

    // Writes a byte that starts no frame and waits until the thread has read
    // and logged it, as a pass begins: every earlier pass has ended by then.
    bool Nudge()
    {
        const QByteArray stray = NextStray();
        Write(stray);
        return QTest::qWaitFor([&] { return LoggedSince(stray, 0); }, ActTimeout);
    }

    // Moves the clock on and waits until the thread has begun a pass at the
    // new time. Should the new time make a send due before the thread reads
    // the byte written, its bus request takes that byte for a refusal (and
    // GrantBus grants the request that follows).
    bool Advance(quint32 ms)
    {
        FClock.Advance(ms);
        return Nudge();
    }

    // Runs ExecuteCommand for the packed command on a thread of its own and
    // returns once the command has been placed.
    bool Place(std::unique_ptr<TBaseDeviceCmd> cmd)
    {
        FCmd = std::move(cmd);
        FCommand = std::thread([this] {
            FClock.WatchThisThread();
            ExecuteCommand(*FCmd, FResult);
            FCommandDone = true;
        });
        return QTest::qWaitFor([this] { return FClock.WatchedThreadRead(); }, ActTimeout);
    }
    bool WaitDone() const
    {
        return QTest::qWaitFor([this] { return FCommandDone.load(); }, ActTimeout);
    }
    // Valid once WaitDone has returned true.
    const TCmdExecuteResult &Result() const { return FResult; }

    // Grants the bus to the thread's request and returns the frame it sends,
    // once the thread has logged it as sent (nothing if it never is). A
    // request made just before the byte written to wake the thread takes that
    // byte as a refusal and is made again: every request is granted until the
    // frame comes.
    QByteArray GrantBus()
    {
        QByteArray next = Read(1);
        qsizetype mark = 0;
        while (next == QByteArray(1, BusRequestChar)) {
            mark = LogMark(); // the frame goes out only after this grant
            Write(QByteArray(1, BusReadyChar));
            next = Read(1);
        }
        const QByteArray frame = next + Read(PackCommandFrame(*FCmd).size() - 1);
        return QTest::qWaitFor([&] { return LoggedSince(frame, mark); }, ActTimeout) ? frame : QByteArray();
    }
    // Acknowledges the frame sent and waits until the thread has taken it.
    bool Acknowledge(const QByteArray &strayBefore = QByteArray())
    {
        Write(strayBefore + DeviceFrame(DeviceAckCode, "0"));
        return Nudge();
    }
    // Sends a reply frame and returns what the thread answered.
    QByteArray Reply(const QByteArray &frame)
    {
        Write(frame);
        return Read(AckFrame.size());
    }
    // The acknowledgement of the frame granted never comes: the clock runs
    // past its wait. The clock moves only once the wait has begun, or the wait
    // would start at the new time and take the nudge for line noise: after
    // logging the frame as sent, the thread's next read of the clock is the
    // start of the wait.
    bool MissAcknowledgement()
    {
        const quint64 readsBefore = FClock.OtherReads();
        if (!QTest::qWaitFor([&] { return FClock.OtherReads() > readsBefore; }, ActTimeout))
            return false;
        return Advance(AckFirstByteWait + 1);
    }

    // The traffic log's size now, to look for lines logged later.
    qsizetype LogMark()
    {
        FLog += FetchLog();
        return FLog.size();
    }
    bool LoggedSince(const QByteArray &bytes, qsizetype mark)
    {
        FLog += FetchLog();
        const QString tail = QStringLiteral(":   ") + QString::fromLatin1(bytes.toHex().toUpper());
        return std::any_of(FLog.cbegin() + mark, FLog.cend(),
                           [&tail](const QString &line) { return line.endsWith(tail); });
    }

private:
    // Each stray byte differs from the ones before, so its log line is its own.
    QByteArray NextStray() { return QByteArray(1, FNextStray++); }

    TSteppedTickClock FClock{SteppedStartTick};
    TTickClockScope FClockScope{FClock};
    TPtyPair FPty;
    TRS485CommThread FThread;
    std::unique_ptr<TBaseDeviceCmd> FCmd;
    TCmdExecuteResult FResult;
    std::atomic<bool> FCommandDone = false;
    std::thread FCommand;
    QStringList FLog;
    char FNextStray = 0x40;
};

// A name query that wants its reply, packed.
std::unique_ptr<TBaseDeviceCmd> ProjectNameQuery(int timeOutLen)
{
    auto cmd = std::make_unique<TDeviceCmd_36_S>();
    cmd->SetFrameType('0');
    cmd->SetWantReturnData(true);
    cmd->SetTimeOutLen(timeOutLen);
    cmd->DoPacking();
    return cmd;
}

// A command that changes the device (clear its cards) and wants its reply, packed.
std::unique_ptr<TBaseDeviceCmd> ClearCardsCommand(int timeOutLen)
{
    auto cmd = std::make_unique<TDeviceCmd_C2_S>();
    cmd->SetWantReturnData(true);
    cmd->SetTimeOutLen(timeOutLen);
    cmd->DoPacking();
    return cmd;
}

const QByteArray TowerA = DeviceFrame(0x36, "00Tower A");
const QByteArray TowerB = DeviceFrame(0x36, "00Tower B");

QString ProjectName(const TCmdExecuteResult &result)
{
    const auto *reply = dynamic_cast<const TDeviceCmd_36_R *>(result.ReturnCmd.get());
    return reply ? reply->ProjectName() : QString();
}

} // namespace

class RS485CommThreadPeerTest : public QObject
{
    Q_OBJECT

private slots:
    void incomingFramesAreAcknowledgedOrDropped_data();
    void incomingFramesAreAcknowledgedOrDropped();
    void bytesBeforeStxAreLoggedAndSkipped();
    void replyWaitAfterAcknowledgement_data();
    void replyWaitAfterAcknowledgement();
    void resendsAfterMissingAcknowledgements_data();
    void resendsAfterMissingAcknowledgements();
    void strayBytesBeforeAcknowledgementAndReply();
    void acknowledgedWriteIsNeverRepeated();
    void lostTypeReplyIsAskedAgain();
    void lateFrameDuringPresenceProbe();
};

void RS485CommThreadPeerTest::incomingFramesAreAcknowledgedOrDropped_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("acknowledged");
    QTest::newRow("valid frame") << DeviceFrame(0x36, "0A") << true;
    QTest::newRow("doubled 02 03 in data") << DeviceFrame(0x36, QByteArray::fromHex("3002030203")) << true;
    QTest::newRow("device acknowledgement") << DeviceFrame(DeviceAckCode, "0") << false;
    QTest::newRow("trace frame") << DeviceFrame(TraceCode, "0123") << false;
    QTest::newRow("length byte below 30") << QByteArray::fromHex("02362f3130c303") << false;
    QTest::newRow("length above 255") << QByteArray::fromHex("023632863030") + QByteArray(260, '0') << false;
    QTest::newRow("longer than 256 bytes") << DeviceFrame(0x36, QByteArray(200, STX)) << false;
    QTest::newRow("wrong checksum") << QByteArray::fromHex("0236303130c403") << false;
}

void RS485CommThreadPeerTest::incomingFramesAreAcknowledgedOrDropped()
{
    QFETCH(QByteArray, wire);
    QFETCH(bool, acknowledged);
    TPtyPair pty;
    QVERIFY(pty.IsValid());
    qputenv("ZAN64_COM4", pty.SlavePath().toLocal8Bit());
    TRS485CommThread thread;
    thread.SetComPort(4);
    thread.SetDetectDev(false); // no presence probe may take the first byte
    thread.start();
    QTRY_VERIFY(thread.Connected());
    Sent(pty, 100);

    pty.Write(wire);
    const QByteArray sent = Sent(pty, 800);
    QCOMPARE(sent.toHex(' '), (acknowledged ? AckFrame : QByteArray()).toHex(' '));
}

void RS485CommThreadPeerTest::bytesBeforeStxAreLoggedAndSkipped()
{
    TPtyPair pty;
    qputenv("ZAN64_COM5", pty.SlavePath().toLocal8Bit());
    TRS485CommThread thread;
    thread.SetComPort(5);
    thread.SetDetectDev(false);
    thread.start();
    QTRY_VERIFY(thread.Connected());
    FetchLog();

    pty.Write(QByteArray::fromHex("55") + DeviceFrame(0x36, "0A"));
    QCOMPARE(Sent(pty, 800).toHex(' '), AckFrame.toHex(' '));
    const QStringList lines = FetchLog();
    QVERIFY(
        std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.endsWith(":   55"); }));
    const QString frameHex = QString::fromLatin1(DeviceFrame(0x36, "0A").toHex().toUpper());
    QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
        return line.endsWith(QStringLiteral(":   ") + frameHex);
    }));
}

void RS485CommThreadPeerTest::replyWaitAfterAcknowledgement_data()
{
    QTest::addColumn<int>("timeOutLen");
    QTest::addColumn<bool>("otherCodeFirst");
    QTest::addColumn<int>("replyAfter"); // ms after the acknowledgement
    QTest::addColumn<bool>("replyTaken");
    QTest::newRow("time-out 0: reply at 999 ms taken") << 0 << false << 999 << true;
    QTest::newRow("time-out 0: wait over at 1000 ms") << 0 << false << 1000 << false;
    QTest::newRow("other code ignored: reply at 299 ms taken") << 300 << true << 299 << true;
    QTest::newRow("other code ignored: wait over at 300 ms") << 300 << true << 300 << false;
}

// A reply after its wait is acknowledged and dropped as late: the link keeps
// quiet for the grace time, then asks the read query again, and only the
// answer to that second send is taken.
void RS485CommThreadPeerTest::replyWaitAfterAcknowledgement()
{
    QFETCH(int, timeOutLen);
    QFETCH(bool, otherCodeFirst);
    QFETCH(int, replyAfter);
    QFETCH(bool, replyTaken);
    TSteppedLinkRig rig;
    QVERIFY(rig.Link());
    std::unique_ptr<TBaseDeviceCmd> cmd = ProjectNameQuery(timeOutLen);
    const QByteArray frame = PackCommandFrame(*cmd);
    QVERIFY(rig.Place(std::move(cmd)));
    QVERIFY(rig.Nudge());
    QCOMPARE(rig.GrantBus().toHex(' '), frame.toHex(' '));
    QVERIFY(rig.Acknowledge());

    if (otherCodeFirst)
        QCOMPARE(rig.Reply(DeviceFrame(0x37, "0OTHER64   ")).toHex(' '), AckFrame.toHex(' '));
    // The reply is read in a pass after one that has checked the wait at the new time.
    QVERIFY(rig.Advance(quint32(replyAfter)));
    QCOMPARE(rig.Reply(TowerA).toHex(' '), AckFrame.toHex(' ')); // acknowledged in any case

    if (!replyTaken) {
        const qsizetype mark = rig.LogMark();
        QVERIFY(rig.Advance(LateReplyGrace - 1));
        QVERIFY(rig.Nudge());
        QVERIFY(!rig.LoggedSince(QByteArray(1, BusRequestChar), mark));
        QVERIFY(rig.Advance(1));
        QCOMPARE(rig.GrantBus().toHex(' '), frame.toHex(' '));
        QVERIFY(rig.Acknowledge());
        QCOMPARE(rig.Reply(TowerB).toHex(' '), AckFrame.toHex(' '));
    }
    QVERIFY(rig.WaitDone());
    QVERIFY(rig.Result().ExecuteSucc);
    QCOMPARE(ProjectName(rig.Result()), replyTaken ? QStringLiteral("Tower A") : QStringLiteral("Tower B"));
}

void RS485CommThreadPeerTest::resendsAfterMissingAcknowledgements_data()
{
    QTest::addColumn<bool>("thirdAcknowledged");
    QTest::newRow("third acknowledgement missing too") << false;
    QTest::newRow("acknowledged only at the third send: its reply is taken") << true;
}

void RS485CommThreadPeerTest::resendsAfterMissingAcknowledgements()
{
    QFETCH(bool, thirdAcknowledged);
    TSteppedLinkRig rig;
    QVERIFY(rig.Link());
    // The time limit lies far beyond the three sends: only their count ends the command.
    std::unique_ptr<TBaseDeviceCmd> cmd = ProjectNameQuery(5000);
    const QByteArray frame = PackCommandFrame(*cmd);
    QVERIFY(rig.Place(std::move(cmd)));
    QVERIFY(rig.Nudge());

    for (int send = 1; send <= MaxSendCount; ++send) {
        if (send > 1) {
            // No new bus request until 100 ms after the acknowledgement wait ended.
            const qsizetype mark = rig.LogMark();
            QVERIFY(rig.Advance(ResendInterval - 1));
            QVERIFY(rig.Nudge()); // a bus request of that pass would be logged by now
            QVERIFY(!rig.LoggedSince(QByteArray(1, BusRequestChar), mark));
            QVERIFY(rig.Advance(1)); // due now
        }
        QCOMPARE(rig.GrantBus().toHex(' '), frame.toHex(' '));
        if (send == MaxSendCount && thirdAcknowledged)
            QVERIFY(rig.Acknowledge());
        else
            QVERIFY(rig.MissAcknowledgement());
    }
    if (thirdAcknowledged)
        QCOMPARE(rig.Reply(TowerA).toHex(' '), AckFrame.toHex(' '));
    // The clock stands still: the command ends on its third send, not on its time limit.
    QVERIFY(rig.WaitDone());
    QCOMPARE(rig.Result().ExecuteSucc, thirdAcknowledged);
    QCOMPARE(rig.Result().ExecuteTimeOut, !thirdAcknowledged);
    QCOMPARE(ProjectName(rig.Result()), thirdAcknowledged ? QStringLiteral("Tower A") : QString());
}

// Line noise before the device's frames is logged and skipped within each
// wait: the command goes out once and takes its reply.
void RS485CommThreadPeerTest::strayBytesBeforeAcknowledgementAndReply()
{
    TSteppedLinkRig rig;
    QVERIFY(rig.Link());
    std::unique_ptr<TBaseDeviceCmd> cmd = ProjectNameQuery(2000);
    const QByteArray frame = PackCommandFrame(*cmd);
    QVERIFY(rig.Place(std::move(cmd)));
    QVERIFY(rig.Nudge());
    QCOMPARE(rig.GrantBus().toHex(' '), frame.toHex(' '));
    const qsizetype mark = rig.LogMark();
    QVERIFY(rig.Acknowledge(QByteArray::fromHex("55AA03")));
    QCOMPARE(rig.Reply(QByteArray::fromHex("FF") + TowerA).toHex(' '), AckFrame.toHex(' '));
    QVERIFY(rig.WaitDone());
    QVERIFY(rig.Result().ExecuteSucc);
    QCOMPARE(ProjectName(rig.Result()), QStringLiteral("Tower A"));
    QVERIFY(rig.LoggedSince(QByteArray::fromHex("55AA03"), mark));
    QVERIFY(!rig.LoggedSince(frame, mark)); // sent once
}

// A command that changes the device is not sent again once acknowledged,
// also when its reply never comes.
void RS485CommThreadPeerTest::acknowledgedWriteIsNeverRepeated()
{
    TSteppedLinkRig rig;
    QVERIFY(rig.Link());
    std::unique_ptr<TBaseDeviceCmd> cmd = ClearCardsCommand(300);
    const QByteArray frame = PackCommandFrame(*cmd);
    QVERIFY(rig.Place(std::move(cmd)));
    QVERIFY(rig.Nudge());
    QCOMPARE(rig.GrantBus().toHex(' '), frame.toHex(' '));
    QVERIFY(rig.Acknowledge());
    QVERIFY(rig.Advance(300));
    QVERIFY(rig.WaitDone());
    QVERIFY(rig.Result().ExecuteTimeOut);

    const qsizetype mark = rig.LogMark();
    QVERIFY(rig.Advance(LateReplyGrace + ResendInterval));
    QVERIFY(rig.Nudge());
    QVERIFY(!rig.LoggedSince(frame, mark));
    QVERIFY(!rig.LoggedSince(QByteArray(1, BusRequestChar), mark));
}

// The type query is acknowledged but its reply is lost: once the wait and
// the quiet time are over the station is asked again, and identified once.
void RS485CommThreadPeerTest::lostTypeReplyIsAskedAgain()
{
    TSteppedLinkRig rig;
    QStringList models;
    QObject receiver;
    QObject::connect(&rig.Thread(), &TRS485CommThread::NewDevice, &receiver,
                     [&models](std::shared_ptr<TDeviceCmd_37_R> reply) { models.append(reply->Modal()); });
    QVERIFY(rig.Link(true));
    QCOMPARE(rig.Read(DevTypeQueryFrame.size()).toHex(' '), DevTypeQueryFrame.toHex(' '));
    QVERIFY(rig.Acknowledge());

    QVERIFY(rig.Advance(DefaultReplyTimeout)); // the reply wait is over
    const qsizetype mark = rig.LogMark();
    QVERIFY(rig.Advance(LateReplyGrace - 1));
    QVERIFY(rig.Nudge());
    QVERIFY(!rig.LoggedSince(DevTypeQueryFrame, mark));
    QVERIFY(rig.Advance(1));
    QCOMPARE(rig.Read(DevTypeQueryFrame.size()).toHex(' '), DevTypeQueryFrame.toHex(' '));
    QVERIFY(rig.Acknowledge());
    QCOMPARE(rig.Reply(DeviceFrame(0x37, "1ZAN64S    ")).toHex(' '), AckFrame.toHex(' '));
    QTRY_COMPARE(models, QStringList{QStringLiteral("ZAN64S")});
    QCOMPARE(rig.Thread().DeviceType(), QStringLiteral("ZAN64S"));
    QCOMPARE(rig.Thread().DeviceParamVer(), '1');
}

// A frame that arrives where a probe waits for its answer is read whole and
// acknowledged: the station stays linked and identified.
void RS485CommThreadPeerTest::lateFrameDuringPresenceProbe()
{
    TSteppedLinkRig rig;
    int notices = 0;
    QObject receiver;
    QObject::connect(&rig.Thread(), &TRS485CommThread::NewDevice, &receiver,
                     [&notices](std::shared_ptr<TDeviceCmd_37_R>) { ++notices; });
    QVERIFY(rig.Link(true));
    QCOMPARE(rig.Read(DevTypeQueryFrame.size()).toHex(' '), DevTypeQueryFrame.toHex(' '));
    QVERIFY(rig.Acknowledge());
    QCOMPARE(rig.Reply(DeviceFrame(0x37, "1ZAN64S    ")).toHex(' '), AckFrame.toHex(' '));
    QTRY_COMPARE(notices, 1);

    QVERIFY(rig.Advance(LinkCheckInterval + 1)); // the next presence check is due
    QCOMPARE(rig.Read(1), QByteArray(1, BusRequestChar));
    rig.Write(TowerA + QByteArray(1, BusReadyChar));
    QCOMPARE(rig.Read(AckFrame.size()).toHex(' '), AckFrame.toHex(' '));
    QVERIFY(rig.Nudge()); // the check is over
    QVERIFY(rig.Thread().DeviceLinked());
    QCOMPARE(rig.Thread().DeviceType(), QStringLiteral("ZAN64S"));
    QCoreApplication::processEvents();
    QCOMPARE(notices, 1);
}

QTEST_GUILESS_MAIN(RS485CommThreadPeerTest)
#include "RS485CommThreadPeerTest.moc"
