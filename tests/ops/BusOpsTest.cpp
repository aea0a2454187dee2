// The bus operations against the simulated door station (bus addresses 1,
// 2, 3, 5 and 32 present). Scans: the addresses sent, the rows read, a failed
// address, a cancel, the presence-check switch, no station linked. Trace:
// start and stop acknowledged and not, the link's capture switch, and the
// captured records as trace rows.

#include "BusScanUnit.h"
#include "BusTraceUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "TraceFileUnit.h"

#include <QTest>

namespace
{

// The addresses the scan commands of one code carried.
QList<int> SentAddresses(const TSimLinkRig &rig, quint8 code)
{
    // The second payload byte minus 0x30 is the address, so address 32 arrives as 0. A payload
    // shorter than two bytes gives -1, which shows up in the comparison.
    QList<int> addresses;
    for (const QByteArray &payload : rig.Received(code))
        addresses << (payload.size() >= 2 ? quint8(payload[1]) - 0x30 : -1);
    return addresses;
}

// A row as "address:online:work/standby" ("-" for no voltage).
QString RowText(const TBusScanRow &row)
{
    // Voltages are shown with two decimals, for example 19.91, or "-" when the row has none.
    const auto volts = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'f', 2) : QStringLiteral("-");
    };
    // Online is printed as its number, so the value 2 given to a failed address stays visible.
    return QStringLiteral("%1:%2:%3/%4")
        .arg(row.Address)
        .arg(row.Online)
        .arg(volts(row.WorkVoltage), volts(row.StandbyVoltage));
}

QStringList RowTexts(const std::vector<TBusScanRow> &rows)
{
    QStringList texts;
    for (const TBusScanRow &row : rows)
        texts << RowText(row);
    return texts;
}

// The rig's link state, recording every call of one of its switches
// (SetDetectDev or SetTracing).
TDeviceLinkState RecordingSwitch(TSimLinkRig &rig, std::function<void(bool)> TDeviceLinkState::*link,
                                 QList<bool> &switches)
{
    // The copy's chosen switch is replaced by one that records the call and then calls the
    // original, captured by value. The switches list is held by reference and must outlive the
    // returned state.
    TDeviceLinkState state = rig.LinkState();
    state.*link = [&switches, inner = state.*link](bool on) {
        switches << on;
        inner(on);
    };
    return state;
}

// Ways the station fails to acknowledge a command.
enum class TNoAck { Dropped, Unplugged };

// Unplugged takes the station away. Dropped drops MaxSendCount acknowledgements, so every try of
// the next command goes unanswered.
void BreakLink(TSimLinkRig &rig, TNoAck way)
{
    if (way == TNoAck::Unplugged) {
        rig.Sim().Unplug();
        return;
    }
    TSimFaults faults;
    faults.DropAck.Count = MaxSendCount;
    rig.Sim().SetFaults(faults);
}

} // namespace

Q_DECLARE_METATYPE(TBusScanKind)
Q_DECLARE_METATYPE(TNoAck)

class TBusOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void ScanSendsAndReads_data();
    void ScanSendsAndReads();
    void FailedAddressIsErrorAndScanGoesOn();
    void CancelKeepsRowsRead();
    void DetectDevBackOnWhenScanEndsEarly();
    void NothingWithoutLinkedStation();
    void TraceStartAndStopAcknowledged();
    void TraceNotAcknowledged_data();
    void TraceNotAcknowledged();
};

void TBusOpsTest::ScanSendsAndReads_data()
{
    QTest::addColumn<TBusScanKind>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("online check, 32 sent as 0")
        << TBusScanKind::OnlineCheck << 30 << 32 << QList<int>{30, 31, 0}
        << QStringList{"30:1:-/-", "31:1:-/-", "32:0:-/-"};
    QTest::newRow("online check, first addresses")
        << TBusScanKind::OnlineCheck << 1 << 4 << QList<int>{1, 2, 3, 4}
        << QStringList{"1:0:-/-", "2:0:-/-", "3:0:-/-", "4:1:-/-"};
    // address 5's working voltage is above its standby voltage and becomes standby - 0.5
    QTest::newRow("diagnose") << TBusScanKind::Diagnose << 3 << 5 << QList<int>{3, 4, 5}
                              << QStringList{"3:0:19.91/21.87", "4:1:-/-", "5:0:17.70/18.20"};
    // A start above the end sends nothing and yields no rows.
    QTest::newRow("start above end") << TBusScanKind::Diagnose << 8 << 1 << QList<int>{} << QStringList{};
}

void TBusOpsTest::ScanSendsAndReads()
{
    QFETCH(TBusScanKind, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, sent);
    QFETCH(QStringList, rows);

    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    rig.Sim().ClearReceivedFrames();
    TRecordingUserInterface ui;
    QList<int> before;
    TBusScanHooks hooks;
    // The index counts from 0 within the range and count is the number of addresses, so for 3 to
    // 5, address 4 has index 1 and count 3.
    hooks.BeforeAddress = [&](int address, int index, int count) {
        QCOMPARE(count, to - from + 1);
        QCOMPARE(index, address - from);
        before << address;
    };
    QStringList rowsRead;
    hooks.RowRead = [&](const TBusScanRow &row) { rowsRead << RowText(row); };

    const TBusScanResult result = RunBusScan(TDeviceOps(ui, rig.LinkState()), kind, from, to, hooks);

    // A diagnose scan uses 0x97 and an online check 0x95, and the other code must never appear.
    const quint8 code = kind == TBusScanKind::Diagnose ? 0x97 : 0x95;
    QCOMPARE(SentAddresses(rig, code), sent);
    QVERIFY(rig.Received(kind == TBusScanKind::Diagnose ? 0x95 : 0x97).isEmpty());
    QCOMPARE(RowTexts(result.Rows), rows);
    QCOMPARE(rowsRead, rows);
    QCOMPARE(before.size(), rows.size());
    QVERIFY(!result.Cancelled);
    // A scan that runs to its end shows no message.
    QVERIFY(ui.Entries.isEmpty());
}

void TBusOpsTest::FailedAddressIsErrorAndScanGoesOn()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TSimFaults faults;
    faults.DropAck.Count = MaxSendCount; // every send of the first command
    rig.Sim().SetFaults(faults);
    TRecordingUserInterface ui;

    const TBusScanResult result = RunBusScan(TDeviceOps(ui, rig.LinkState()), TBusScanKind::Diagnose, 1, 2);

    // The first address fails, gets Online 2 and no voltages, and the scan still reads address 2.
    // Failures are kept in the rows, not shown.
    QCOMPARE(RowTexts(result.Rows), (QStringList{"1:2:-/-", "2:0:19.91/21.87"}));
    QVERIFY(ui.Entries.isEmpty());
}

void TBusOpsTest::CancelKeepsRowsRead()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    rig.Sim().ClearReceivedFrames();
    TRecordingUserInterface ui;
    TBusScanHooks hooks;
    int rowsRead = 0;
    hooks.RowRead = [&](const TBusScanRow &) { ++rowsRead; };
    // Cancel is asked before each address, so after two rows only two addresses were sent.
    hooks.CancelRequested = [&] { return rowsRead == 2; };

    const TBusScanResult result =
        RunBusScan(TDeviceOps(ui, rig.LinkState()), TBusScanKind::OnlineCheck, 1, 8, hooks);

    QVERIFY(result.Cancelled);
    QCOMPARE(RowTexts(result.Rows), (QStringList{"1:0:-/-", "2:0:-/-"}));
    QCOMPARE(SentAddresses(rig, 0x95), (QList<int>{1, 2}));
}

void TBusOpsTest::DetectDevBackOnWhenScanEndsEarly()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    QList<bool> switches;
    const TDeviceOps ops(ui, RecordingSwitch(rig, &TDeviceLinkState::SetDetectDev, switches));

    // Presence checking is switched off for the scan and back on after it.
    RunBusScan(ops, TBusScanKind::OnlineCheck, 1, 1);
    QCOMPARE(switches, (QList<bool>{false, true}));

    switches.clear();
    TBusScanHooks hooks;
    // Abort from the hook leaves RunBusScan as EAbort, but presence checking is still switched
    // back on.
    hooks.RowRead = [](const TBusScanRow &) { Abort(); };
    QVERIFY_THROWS_EXCEPTION(EAbort, RunBusScan(ops, TBusScanKind::Diagnose, 1, 3, hooks));
    QCOMPARE(switches, (QList<bool>{false, true}));
}

void TBusOpsTest::NothingWithoutLinkedStation()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    rig.Sim().ClearReceivedFrames();
    TRecordingUserInterface ui;
    QList<bool> switches;
    TDeviceLinkState state = RecordingSwitch(rig, &TDeviceLinkState::SetDetectDev, switches);
    // With no station linked, the scan sends nothing and leaves the switch untouched.
    state.DeviceLinked = [] { return false; };

    const TBusScanResult result = RunBusScan(TDeviceOps(ui, state), TBusScanKind::OnlineCheck, 1, 32);

    QVERIFY(result.Rows.empty());
    QVERIFY(switches.isEmpty());
    QVERIFY(rig.Received(0x95).isEmpty());
}

void TBusOpsTest::TraceStartAndStopAcknowledged()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    QList<bool> switches;
    const TDeviceOps ops(ui, RecordingSwitch(rig, &TDeviceLinkState::SetTracing, switches));

    // Generation is turned off so that only the queued records are captured.
    rig.Sim().ModifyState([](TSimDeviceState &state) { state.TraceGenerate = false; });

    QVERIFY(StartBusTrace(ops));
    QCOMPARE(rig.Received(0x90), (QList<QByteArray>{"0"}));
    QCOMPARE(switches, (QList<bool>{true}));
    QVERIFY(rig.Sim().State().Tracing);
    rig.Sim().ModifyState([](TSimDeviceState &state) { // records sent from now on are captured
        state.TraceQueue = {QByteArray::fromHex("30301A054012AB"), QByteArray::fromHex("3031010203")};
    });
    QStringList rows;
    // Polls for up to 5000 ms until both records arrive as rows. Fields from index 2 on are kept,
    // which drops the first two columns.
    QVERIFY(QTest::qWaitFor(
        [&rows] {
            for (const auto &record : FetchTraceItems())
                rows << TraceExportLine(TraceRowOf(*record)).section(QLatin1Char('\t'), 2);
            return rows.size() == 2;
        },
        5000));
    QCOMPARE(rows, (QStringList{"Success\t1A\t05\t40\t12AB", "Test\t01\t02\t03\t"}));

    QVERIFY(StopBusTrace(ops));
    QCOMPARE(rig.Received(0x92), (QList<QByteArray>{"0"}));
    QCOMPARE(switches, (QList<bool>{true, false}));
    QVERIFY(!rig.Sim().State().Tracing);
    QVERIFY(ui.Entries.isEmpty());
}

void TBusOpsTest::TraceNotAcknowledged_data()
{
    QTest::addColumn<TNoAck>("way");
    QTest::addColumn<bool>("stopFails"); // else the start fails
    QTest::newRow("start, acknowledgement dropped") << TNoAck::Dropped << false;
    QTest::newRow("start, unplugged") << TNoAck::Unplugged << false;
    QTest::newRow("stop, acknowledgement dropped") << TNoAck::Dropped << true;
    QTest::newRow("stop, unplugged") << TNoAck::Unplugged << true;
}

void TBusOpsTest::TraceNotAcknowledged()
{
    QFETCH(TNoAck, way);
    QFETCH(bool, stopFails);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    QList<bool> switches;
    const TDeviceOps ops(ui, RecordingSwitch(rig, &TDeviceLinkState::SetTracing, switches));
    // A failing stop needs a trace that was started while the link still worked.
    if (stopFails)
        QVERIFY(StartBusTrace(ops));
    BreakLink(rig, way);

    if (stopFails) {
        QVERIFY(!StopBusTrace(ops));
        QCOMPARE(switches, (QList<bool>{true, false})); // capturing is off all the same
    } else {
        QVERIFY(!StartBusTrace(ops));
        QVERIFY(switches.isEmpty()); // capturing stays off
        QVERIFY(!rig.Sim().State().Tracing);
    }
    QVERIFY(ui.Entries.isEmpty());
}

QTEST_GUILESS_MAIN(TBusOpsTest)
#include "BusOpsTest.moc"
