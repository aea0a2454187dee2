// Bus diagnostics and trace commands, codes 0x90 to 0x97.

#include "CommandTestSupport.h"

#include <QtTest>

#include <cmath>

class TDeviceCmdDebugTest : public QObject
{
    Q_OBJECT

private slots:
    void sentPayloads_data();
    void sentPayloads();
    void addressQueries_data();
    void addressQueries();
    void traceRecord_data();
    void traceRecord();
    void onlineReply_data();
    void onlineReply();
    void onlinesReply();
    void voltageReply_data();
    void voltageReply();
    void roundToCents_data();
    void roundToCents();
};

void TDeviceCmdDebugTest::sentPayloads_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("90 start trace") << 0x90 << QByteArray("0");
    QTest::newRow("92 stop trace") << 0x92 << QByteArray("0");
    QTest::newRow("93 empty") << 0x93 << QByteArray();
    QTest::newRow("94 empty") << 0x94 << QByteArray();
    QTest::newRow("96") << 0x96 << QByteArray("0");
}

void TDeviceCmdDebugTest::sentPayloads()
{
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    const std::unique_ptr<TBaseDeviceCmd> command = DeviceCmdManager.GetCmdClass("S", quint8(code))->Create();
    // The stale data checks that DoPacking replaces the payload entirely, rather than appending to
    // it.
    command->SetCmdData("stale");
    QCOMPARE(Packed(*command), expected);
}

void TDeviceCmdDebugTest::addressQueries_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("expected");
    // The address travels as '0' then 0x30 plus the value, so 31 becomes 0x4F. Both request types
    // use the same form.
    QTest::newRow("address 0 (32 on the debug page)") << 0 << Hex("30 30");
    QTest::newRow("address 5") << 5 << Hex("30 35");
    QTest::newRow("address 31") << 31 << Hex("30 4F");
}

void TDeviceCmdDebugTest::addressQueries()
{
    QFETCH(int, address);
    QFETCH(QByteArray, expected);
    TDeviceCmd_95_S online;
    online.SetFDAddr(address);
    QCOMPARE(Packed(online), expected);
    TDeviceCmd_97_S voltages;
    voltages.SetFDAddr(address);
    QCOMPARE(Packed(voltages), expected);
}

void TDeviceCmdDebugTest::traceRecord_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("transSucc");
    QTest::addColumn<QString>("srcAddr");
    QTest::addColumn<QString>("destAddr");
    QTest::addColumn<QString>("transCode");
    QTest::addColumn<QString>("transData");

    // After the first byte, the second byte is TransSucc. The next three bytes give the source,
    // destination and code as hex text, and any rest gives TransData.
    QTest::newRow("with data") << Hex("30 30 1A 05 40 12 AB") << 0x30 << "1A"
                               << "05"
                               << "40"
                               << "12AB";
    // The second row's first byte is '1', yet ParamVer still reads '0'. Five bytes fill every
    // field except TransData.
    QTest::newRow("exactly 5 bytes") << Hex("31 45 FF 00 C1") << 0x45 << "FF"
                                     << "00"
                                     << "C1"
                                     << "";
    // A record shorter than 5 bytes is not rejected. All its fields stay empty and TransSucc stays
    // 0.
    QTest::newRow("4 bytes") << Hex("30 30 1A 05") << 0 << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("empty") << QByteArray() << 0 << ""
                           << ""
                           << ""
                           << "";
}

void TDeviceCmdDebugTest::traceRecord()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, transSucc);
    QFETCH(QString, srcAddr);
    QFETCH(QString, destAddr);
    QFETCH(QString, transCode);
    QFETCH(QString, transData);
    const QTime before = QTime::currentTime();
    const auto record = Parsed<TDeviceCmd_91_R>(payload);
    const QTime after = QTime::currentTime();
    QCOMPARE(record->TransSucc(), transSucc);
    QCOMPARE(record->SrcAddr(), srcAddr);
    QCOMPARE(record->DestAddr(), destAddr);
    QCOMPARE(record->TransCode(), transCode);
    QCOMPARE(record->TransData(), transData);
    QCOMPARE(record->ParamVer(), '0');
    // The time of day of parsing (a midnight wrap between the readings is allowed).
    QVERIFY(before <= after ? record->CmdTime() >= before && record->CmdTime() <= after : true);
}

void TDeviceCmdDebugTest::onlineReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("online");
    // The second byte is 0x30 plus the address, so ';' gives 11. A third byte of '0' means online
    // and '1' means offline.
    QTest::newRow("online") << QByteArray("0;0") << 11 << true;
    QTest::newRow("offline") << QByteArray("051") << 5 << false;
}

void TDeviceCmdDebugTest::onlineReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, address);
    QFETCH(bool, online);
    const auto reply = Parsed<TDeviceCmd_95_R>(payload);
    QCOMPARE(reply->FDAddr(), address);
    QCOMPARE(reply->Online(), online);
    // Two bytes lack the state byte and are rejected.
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_95_R>(payload.left(2)));
}

void TDeviceCmdDebugTest::onlinesReply()
{
    const QByteArray states = QByteArray(20, '0') + QByteArray(12, '1');
    // The states follow one leading character. Bytes past the 32 states, here "extra", are not
    // part of Onlines.
    QCOMPARE(Parsed<TDeviceCmd_96_R>("1" + states + "extra")->Onlines(), states);
    QCOMPARE(Parsed<TDeviceCmd_96_R>("1011")->Onlines(), QByteArray("011"));
    // A lone leading character gives no states. An empty payload is rejected.
    QCOMPARE(Parsed<TDeviceCmd_96_R>("1")->Onlines(), QByteArray());
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_96_R>(QByteArray()));
}

void TDeviceCmdDebugTest::voltageReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("online");
    QTest::addColumn<double>("standby");
    QTest::addColumn<double>("work");

    QTest::newRow("address 5, both kept") << Hex("30 35 85 C6 85 8A") << true << 21.87 << 19.91;
    // Standby raw 600 (0x04 0x58), working raw 700 (0x05 0x3C).
    QTest::newRow("work above standby") << Hex("30 35 04 58 05 3C") << true << 18.20 << 17.70;
    // The 0x80 bytes read as offline, and both voltages then stay 0.
    QTest::newRow("offline") << Hex("30 35 80 80 80 80") << false << 0.0 << 0.0;
    // Standby 0, working raw 700: corrected 21.58, then 0 - 0.5.
    QTest::newRow("standby 0") << Hex("30 35 00 00 05 3C") << true << 0.0 << -0.5;
    // With both readings at 0, the working voltage stays 0 rather than dropping by 0.5.
    QTest::newRow("both 0") << Hex("30 35 00 00 00 00") << true << 0.0 << 0.0;
    // Readings that are a multiple of 128 correct to exact halves of a cent:
    // standby raw 384 gives 10.985, working raw 128 gives 2.475.
    QTest::newRow("exact halves round up") << Hex("30 35 03 00 01 00") << true << 10.99 << 2.48;
    // Standby raw 128 gives 2.435, which lies just below the half in binary.
    QTest::newRow("2.435 rounds up") << Hex("30 35 01 00 00 00") << true << 2.44 << 0.0;
}

void TDeviceCmdDebugTest::voltageReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, online);
    QFETCH(double, standby);
    QFETCH(double, work);
    const auto reply = Parsed<TDeviceCmd_97_R>(payload);
    QCOMPARE(reply->FDAddr(), 5);
    QCOMPARE(reply->Online(), online);
    // The long double tolerance compares to cent values. On failure, the message prints the actual
    // reading to 17 digits.
    QVERIFY2(std::fabs(reply->StandByVoltage() - standby) < 1e-12L,
             qPrintable(QString::number(double(reply->StandByVoltage()), 'g', 17)));
    QVERIFY2(std::fabs(reply->WorkVoltage() - work) < 1e-12L,
             qPrintable(QString::number(double(reply->WorkVoltage()), 'g', 17)));
    // Five bytes are one short of a full voltage reply.
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_97_R>(payload.chopped(1)));
}

void TDeviceCmdDebugTest::roundToCents_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("21.872890625") << 21.872890625 << 21.87;
    QTest::newRow("19.908984375") << 19.908984375 << 19.91;
    QTest::newRow("half up") << 0.125 << 0.13;
    QTest::newRow("half up, odd cent") << 2.375 << 2.38;
    // Halves round away from zero for negative values too.
    QTest::newRow("negative half away from zero") << -0.125 << -0.13;
    QTest::newRow("just below half") << 0.12499999 << 0.12;
    QTest::newRow("carry into units") << 9.996 << 10.0;
    // 9.995 and 2.435 are stored just below the half, yet they are expected to round up. A plain
    // binary multiply-and-round would give 9.99 and 2.43.
    QTest::newRow("9.995, below the half in binary") << 9.995 << 10.0;
    QTest::newRow("2.435, below the half in binary") << 2.435 << 2.44;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TDeviceCmdDebugTest::roundToCents()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QVERIFY2(std::fabs(RoundToCents(value) - rounded) < 1e-12L,
             qPrintable(QString::number(double(RoundToCents(value)), 'g', 17)));
}

QTEST_GUILESS_MAIN(TDeviceCmdDebugTest)
#include "DeviceCmdDebugTest.moc"
