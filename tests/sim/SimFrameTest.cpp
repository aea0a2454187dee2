// The simulator's frames, frame reader and payload encodings, without a line.

#include "SimDeviceStateUnit.h"
#include "SimEncodingUnit.h"
#include "SimFrameUnit.h"
#include "SimTestPeer.h"

#include <QtTest>

// Every test calls the simulator's functions directly on byte arrays; no line or thread is
// involved.
class TSimFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void buildFrame_data();
    void buildFrame();
    void reader_data();
    void reader();
    void readerRestartsAfterBrokenFrame();
    void userCodes_data();
    void userCodes();
    void cardNumbers();
    void nameRecords();
};

void TSimFrameTest::buildFrame_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("accepting acknowledgement")
        << 0xB0 << QByteArray("0") << QByteArray::fromHex("02B03031304303");
    QTest::newRow("code 30 data 0") << 0x30 << QByteArray("0") << QByteArray::fromHex("0230303130C303");
    QTest::newRow("sum 05 raised to 35")
        << 0x30 << QByteArray("\x72") << QByteArray::fromHex("02303031723503");
    QTest::newRow("sum 30 stays") << 0x30 << QByteArray("\x9D") << QByteArray::fromHex("023030319D3003");
    // Checksum over the bytes as sent: 0x30, where the unstuffed sum would give
    // 0xFB and lowering 0x30 by 2 and 3 would give 0x2B.
    QTest::newRow("doubled 02 and 03 counted in the checksum")
        << 0x36 << QByteArray("10\x02\x03\xF8", 5) << QByteArray::fromHex("02363035313002020303F83003");
    // A frame is still built when the payload is empty.
    QTest::newRow("empty payload") << 0x93 << QByteArray() << QByteArray::fromHex("02933030F503");
}

void TSimFrameTest::buildFrame()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    // Compared as spaced hex, so a mismatch prints readable bytes.
    QCOMPARE(SimBuildFrame(quint8(code), payload).toHex(' '), frame.toHex(' '));
}

void TSimFrameTest::reader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("events");  // every event other than None, in order
    QTest::addColumn<QByteArray>("payload"); // of the last frame

    // Shorthands for the rows that expect one single event.
    const QList<int> frame{TSimFrameReader::Frame}, broken{TSimFrameReader::Broken};
    // A lone bus request byte gives its own event and no frame, so no payload is checked.
    QTest::newRow("bus request") << QByteArray("\x0A") << QList<int>{TSimFrameReader::BusRequest}
                                 << QByteArray();
    QTest::newRow("program frame") << ProgramFrame(0x31, "0") << frame << QByteArray("0");
    // The reader must accept frames built the way the program builds them (ProgramFrame) as well
    // as frames from SimBuildFrame.
    QTest::newRow("doubled 02 03 in the data, program's checksum")
        << ProgramFrame(0x33, QByteArray("00\x02\x03\x03\x02", 6)) << frame
        << QByteArray("00\x02\x03\x03\x02", 6);
    QTest::newRow("checksum over the bytes as sent")
        << SimBuildFrame(0x36, QByteArray("10\x02\x03\xF8", 5)) << frame << QByteArray("10\x02\x03\xF8", 5);
    QTest::newRow("0A inside the data") << ProgramFrame(0x33, "0\x0A") << frame << QByteArray("0\x0A");
    // Bytes before the first STX are skipped without an event.
    QTest::newRow("stray bytes before STX")
        << QByteArray("\x55\xAA") + ProgramFrame(0x37, "0") << frame << QByteArray("0");
    QTest::newRow("bad checksum") << QByteArray::fromHex("02303031303003") << broken << QByteArray();
    QTest::newRow("length byte below 30") << QByteArray::fromHex("02302F31303003") << broken << QByteArray();
    QTest::newRow("length 256") << QByteArray::fromHex("0230328630") << broken << QByteArray();
    QTest::newRow("length nibble not decimal") << QByteArray::fromHex("0230303A") << broken << QByteArray();
    QTest::newRow("02 in the data not doubled")
        << QByteArray::fromHex("0233303230023003") << broken << QByteArray();
    QTest::newRow("no ETX") << QByteArray::fromHex("02303031304304") << broken << QByteArray();
}

void TSimFrameTest::reader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, events);
    QFETCH(QByteArray, payload);
    TSimFrameReader reader;
    QList<int> seen;
    // Bytes are fed one at a time, and only the events other than None are kept.
    for (char byte : bytes)
        if (const auto event = reader.Feed(byte); event != TSimFrameReader::None)
            seen.append(event);
    QCOMPARE(seen, events);
    // Payload and Raw are compared only after a good frame. Raw must equal the input from the
    // first 0x02 on, so the skipped leading bytes are not part of it.
    if (events.last() == TSimFrameReader::Frame) {
        QCOMPARE(reader.Payload().toHex(), payload.toHex());
        QCOMPARE(reader.Raw(), bytes.mid(bytes.indexOf('\x02')));
    }
    // Whether the frame was good or broken, the reader must be out of the frame afterwards.
    QVERIFY(!reader.InFrame());
}

void TSimFrameTest::readerRestartsAfterBrokenFrame()
{
    TSimFrameReader reader;
    // A broken start followed at once by a good frame: the reader must report the break and then
    // take the next STX as a new frame.
    const QByteArray bytes = QByteArray::fromHex("02302F") + ProgramFrame(0x39, "0");
    QList<int> seen;
    for (char byte : bytes)
        if (const auto event = reader.Feed(byte); event != TSimFrameReader::None)
            seen.append(event);
    QCOMPARE(seen, (QList<int>{TSimFrameReader::Broken, TSimFrameReader::Frame}));
    // Code holds the code of the last good frame.
    QCOMPARE(reader.Code(), quint8(0x39));
}

void TSimFrameTest::userCodes_data()
{
    QTest::addColumn<int>("userCode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("32 travels as 0") << 32 << QByteArray::fromHex("3030");
    QTest::newRow("00 travels as 0x99") << 0 << QByteArray::fromHex("30C9");
    QTest::newRow("05") << 5 << QByteArray::fromHex("3035");
    QTest::newRow("31") << 31 << QByteArray::fromHex("304F");
}

void TSimFrameTest::userCodes()
{
    QFETCH(int, userCode);
    QFETCH(QByteArray, bytes);
    QCOMPARE(SimUserCodeBytes(userCode).toHex(), bytes.toHex());
    // The decoding must give the user code back for every row, so 32 and 0 need distinct byte
    // pairs.
    QCOMPARE(SimUserCodeFromBytes(bytes[0], bytes[1]), userCode);
}

void TSimFrameTest::cardNumbers()
{
    // Each value is packed into four bytes and compared as hex. SimNoCard has its own encoding,
    // which SimReadPackedDecimal reads back to the same value.
    QCOMPARE(SimPackedDecimal(12345678, 4).toHex(), QByteArray("426486a8"));
    QCOMPARE(SimPackedDecimal(1, 4).toHex(), QByteArray("30303031"));
    QCOMPARE(SimPackedDecimal(SimNoCard, 4).toHex(), QByteArray("46a7a245"));
    quint32 value = 0;
    QVERIFY(SimReadPackedDecimal(QByteArray::fromHex("46A7A245"), &value));
    QCOMPARE(value, SimNoCard);
    // For this input the reader returns false.
    QVERIFY(!SimReadPackedDecimal(QByteArray::fromHex("304A"), &value));
}

void TSimFrameTest::nameRecords()
{
    // Layout A is plain bytes: fields padded with spaces, then two trailing bytes.
    const QByteArray a = SimNameRecordA(5, "101", "Smith", 0, 12);
    QCOMPARE(a, QByteArray("5101     Smith               0") + QByteArray::fromHex("3042"));
    const QByteArray b = SimNameRecordB(5, "101", "Smith", 0, 12);
    // Layout B holds 74 bytes, which are read as 37 UTF-16 units.
    QCOMPARE(b.size(), 74);
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(b.constData()), 37),
             QString("005101     Smith               000012"));
    // An overlong room number and name are cut, so a layout A record stays 32 bytes.
    QCOMPARE(SimNameRecordA(1, "123456789", "A name longer than twenty", 1, 1).size(), 32);
}

QTEST_GUILESS_MAIN(TSimFrameTest)
#include "SimFrameTest.moc"
