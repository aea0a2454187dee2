// The link thread's reading of incoming frames, byte for byte, against a
// far end played by the test on a pseudo-terminal.

#include "PtyPair.h"
#include "RS485CommThreadUnit.h"
#include "RS485FrameUnit.h"

#include <QTest>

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

} // namespace

class RS485CommThreadPeerTest : public QObject
{
    Q_OBJECT

private slots:
    void incomingFramesAreAcknowledgedOrDropped_data();
    void incomingFramesAreAcknowledgedOrDropped();
    void bytesBeforeStxAreLoggedAndSkipped();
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

QTEST_GUILESS_MAIN(RS485CommThreadPeerTest)
#include "RS485CommThreadPeerTest.moc"
