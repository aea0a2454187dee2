// The frame format: packing, checksum, stuffing, and the reader's verdicts on
// complete, partial, malformed and door-station-style frames.

#include "DeviceCmdParamUnit.h"
#include "RS485FrameUnit.h"

#include <QTest>

namespace
{

QByteArray Bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A frame as the door station sends it: the checksum is the sum of the bytes
// as sent, doubled 02/03 included (raised by 0x30 when below 0x30).
QByteArray DeviceStyleFrame(quint8 code, const QByteArray &data)
{
    QByteArray wire = Bytes("02");
    wire.append(char(code));
    wire.append(char(0x30 + (data.size() / 1000) * 16 + (data.size() / 100) % 10));
    wire.append(char(0x30 + ((data.size() / 10) % 10) * 16 + data.size() % 10));
    for (const char byte : data) {
        wire.append(byte);
        if (byte == 0x02 || byte == 0x03)
            wire.append(byte);
    }
    quint8 sum = 0;
    for (const char byte : wire)
        sum += quint8(byte);
    wire.append(char(sum < 0x30 ? sum + 0x30 : sum));
    wire.append(char(0x03));
    return wire;
}

// Feeds the wire bytes one by one as the reader does: the unstuffed frame
// when it completes at the last byte, empty when judged broken or complete
// earlier.
QByteArray ReadByteByByte(const QByteArray &wire)
{
    QByteArray partial;
    for (qsizetype i = 0; i < wire.size(); ++i) {
        partial.append(wire[i]);
        if (wire[i] == 0x03) {
            const QByteArray frame = TryCompleteFrame(partial);
            if (!frame.isEmpty())
                return i == wire.size() - 1 ? frame : QByteArray();
        }
        if (IsBrokenFrame(partial))
            return {};
    }
    return {};
}

QByteArray Unstuffed(quint8 code, const QByteArray &data)
{
    QByteArray frame = Bytes("02");
    frame.append(char(code));
    frame.append(IntToPackedStr(int(data.size()), 2));
    frame.append(data);
    frame.append(CalcCheckSum(frame));
    frame.append(char(0x03));
    return frame;
}

} // namespace

class RS485FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void packsFrames_data();
    void packsFrames();
    void checkSumIsRaisedBelow30_data();
    void checkSumIsRaisedBelow30();
    void unstuffingLowersTheCheckSum();
    void toolFramesWithoutControlBytesAreReadBack_data();
    void toolFramesWithoutControlBytesAreReadBack();
    void deviceFramesWithDoubledBytesAreRead_data();
    void deviceFramesWithDoubledBytesAreRead();
    void deviceCheckSumRaisedDifferentlyIsAccepted();
    void malformedFramesAreBroken_data();
    void malformedFramesAreBroken();
    void verifyFrameChecksLengthAndSum();
    void createsReplyObjects();
};

void RS485FrameTest::packsFrames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("code 30, data 0") << 0x30 << QByteArray("0") << Bytes("0230303130c303");
    QTest::newRow("acknowledgement") << 0xB1 << QByteArray("0") << AckFrame;
    QTest::newRow("device-type query") << 0x37 << QByteArray("0") << DevTypeQueryFrame;
    // 02 and 03 doubled, counted once, summed once: 02+30+30+33+30+02+03 = 0xCA.
    QTest::newRow("doubled 02 and 03") << 0x30 << Bytes("300203") << Bytes("023030333002020303ca03");
    QTest::newRow("length 12") << 0x36 << QByteArray(12, 'a')
                               << Bytes("02363042") + QByteArray(12, 'a') + Bytes("3603");
}

void RS485FrameTest::packsFrames()
{
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    QCOMPARE(PackFrame(quint8(code), data).toHex(' '), wire.toHex(' '));
}

void RS485FrameTest::checkSumIsRaisedBelow30_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("checkSum");
    QTest::newRow("sum 05") << Bytes("0203") << 0x35;
    QTest::newRow("sum 30") << Bytes("022e") << 0x30;
    QTest::newRow("sum 2f") << Bytes("022d") << 0x5f;
    QTest::newRow("wraps to 01") << Bytes("02ff") << 0x31;
}

void RS485FrameTest::checkSumIsRaisedBelow30()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, checkSum);
    QCOMPARE(quint8(CalcCheckSum(bytes)), quint8(checkSum));
}

void RS485FrameTest::unstuffingLowersTheCheckSum()
{
    // Data "0", 03 as sent by the device: 03 doubled, checksum over the bytes
    // as sent (02+30+30+32+30+03+03 = 0xCA); unstuffing lowers it by 3.
    const QByteArray wire = Bytes("02303032300303ca03");
    const QByteArray unstuffed = UnstuffFrame(UnstuffFrame(wire, 0x02), 0x03);
    QCOMPARE(unstuffed.toHex(' '), Bytes("023030323003c703").toHex(' '));
    QVERIFY(VerifyFrame(unstuffed));
    QCOMPARE(TryCompleteFrame(wire).toHex(' '), unstuffed.toHex(' '));
}

void RS485FrameTest::toolFramesWithoutControlBytesAreReadBack_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one byte") << QByteArray("0");
    QTest::newRow("every value but 02 and 03") << [] {
        QByteArray all("0");
        for (int value = 0; value < 256; ++value)
            if (value != 0x02 && value != 0x03)
                all.append(char(value));
        return all;
    }();
}

void RS485FrameTest::toolFramesWithoutControlBytesAreReadBack()
{
    QFETCH(QByteArray, data);
    QCOMPARE(ReadByteByByte(PackFrame(0x36, data)).toHex(' '), Unstuffed(0x36, data).toHex(' '));
}

void RS485FrameTest::deviceFramesWithDoubledBytesAreRead_data()
{
    QTest::addColumn<QByteArray>("data");
    // A partial frame unstuffed whole has its last data byte lowered, so
    // these were once judged broken when the checksum byte arrived.
    QTest::newRow("ends in 02 03") << Bytes("3045600203");
    QTest::newRow("ends in 03") << Bytes("3045600103");
    QTest::newRow("ends in 02") << Bytes("3045600102");
    QTest::newRow("voltages 02 03 02") << Bytes("31020302");
    QTest::newRow("trace data") << Bytes("3003020303020241");
}

void RS485FrameTest::deviceFramesWithDoubledBytesAreRead()
{
    QFETCH(QByteArray, data);
    QCOMPARE(ReadByteByByte(DeviceStyleFrame(0x91, data)).toHex(' '), Unstuffed(0x91, data).toHex(' '));
}

void RS485FrameTest::deviceCheckSumRaisedDifferentlyIsAccepted()
{
    // Data 30 X 02: for some X the sum with the doubled 02 and the sum without
    // it fall on different sides of 0x30, so lowering the device's checksum
    // by 2 does not give the tool's checksum. Each must still be accepted.
    int raisedDifferently = 0;
    for (int value = 0; value < 256; ++value) {
        const QByteArray data = QByteArray("0") + char(value) + char(0x02);
        const QByteArray wire = DeviceStyleFrame(0x36, data);
        const QByteArray expected = Unstuffed(0x36, data);
        if (char(wire[wire.size() - 2] - 2) != expected[expected.size() - 2])
            ++raisedDifferently;
        QCOMPARE(ReadByteByByte(wire).toHex(' '), expected.toHex(' '));
    }
    QVERIFY(raisedDifferently > 0);
}

void RS485FrameTest::malformedFramesAreBroken_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("length byte below 30") << Bytes("02302f3130c303");
    QTest::newRow("length digit not decimal") << Bytes("02303a3130c303");
    QTest::newRow("length above 255") << Bytes("02328630303030");
    QTest::newRow("longer than its length") << Bytes("02303031303030");
    QTest::newRow("wrong checksum") << Bytes("0230303130c403");
}

void RS485FrameTest::malformedFramesAreBroken()
{
    QFETCH(QByteArray, wire);
    QVERIFY(IsBrokenFrame(wire));
    QVERIFY(TryCompleteFrame(wire).isEmpty());
}

void RS485FrameTest::verifyFrameChecksLengthAndSum()
{
    QVERIFY(VerifyFrame(Bytes("0230303130c303")));
    QVERIFY(!VerifyFrame(Bytes("0230303130c403")));
    QVERIFY(!VerifyFrame(Bytes("0230303230c303")));
    QVERIFY(!VerifyFrame(Bytes("02303030c303")));
    QVERIFY(!VerifyFrame(Bytes("02302f3130c303")));
}

void RS485FrameTest::createsReplyObjects()
{
    const std::unique_ptr<TBaseDeviceCmd> reply =
        CreateReplyCommand(Unstuffed(0x37, QByteArray("1") + QByteArray("ZAN64S    ")));
    const auto *typeReply = dynamic_cast<const TDeviceCmd_37_R *>(reply.get());
    QVERIFY(typeReply);
    QCOMPARE(typeReply->CmdCode(), quint8(0x37));
    QCOMPARE(typeReply->Modal(), QStringLiteral("ZAN64S"));
    QCOMPARE(typeReply->ParamVer(), '1');

    QVERIFY(!CreateReplyCommand(Unstuffed(0x30, "0"))); // no reply class
    QVERIFY(!CreateReplyCommand(Unstuffed(0x37, "")));  // parse fails
    QVERIFY(!CreateReplyCommand(Bytes("0237")));
}

QTEST_GUILESS_MAIN(RS485FrameTest)
#include "RS485FrameTest.moc"
