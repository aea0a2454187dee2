// The serial port over a pseudo-terminal pair: open and close, exclusivity,
// the line settings, byte transparency and a far end that goes away.

#include "My485CommUnit.h"
#include "PtyPair.h"

#include <QTest>

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace
{

// Returns the 256 byte values 0 to 255 in order; char(value) keeps the bit pattern, so the upper
// half arrives as bytes 0x80 to 0xFF.
QByteArray AllByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// Binds COM `number` to the pair's slave device.
void MapCom(int number, const TPtyPair &pty)
{
    // The environment variable ZAN64_COM<number> takes precedence over the default device for that
    // COM number, as comNumberMapsToDevicePath checks, so the port under test opens the
    // pseudo-terminal.
    qputenv(qPrintable(QStringLiteral("ZAN64_COM%1").arg(number)), pty.SlavePath().toLocal8Bit());
}

QByteArray ReadAll(TMy485Comm &port, qsizetype count)
{
    QByteArray bytes;
    // Polls at most 200 rounds and sleeps 5 ms whenever nothing is ready, so it gives up after
    // about one second and then returns fewer bytes than asked; a single ReadString may also bring
    // more than count.
    for (int i = 0; i < 200 && bytes.size() < count; ++i) {
        if (port.CharReady())
            bytes += port.ReadString();
        else
            QTest::qWait(5);
    }
    return bytes;
}

} // namespace

class My485CommTest : public QObject
{
    Q_OBJECT

private slots:
    void comNumberMapsToDevicePath();
    void openCloseAndReopen();
    void openOnOpenPortKeepsSettings();
    void secondOpenOfSameDeviceFails();
    void lineSettingsAreRaw8N1At9615();
    void openPurgesWaitingInput();
    void bytesPassUnchanged_data();
    void bytesPassUnchanged();
    void readCharTakesOneByte();
    void farEndClosedClosesPort();
    void missingDevice();
};

void My485CommTest::comNumberMapsToDevicePath()
{
    // With the variable unset, COM n maps to /dev/ttyUSB(n-1): COM12 gives ttyUSB11 and COM1 gives
    // ttyUSB0.
    qunsetenv("ZAN64_COM12");
    QCOMPARE(ComPortDevicePath(12), QStringLiteral("/dev/ttyUSB11"));
    QCOMPARE(ComPortDevicePath(1), QStringLiteral("/dev/ttyUSB0"));
    qputenv("ZAN64_COM12", "/tmp/my-adapter");
    QCOMPARE(ComPortDevicePath(12), QStringLiteral("/tmp/my-adapter"));
    qunsetenv("ZAN64_COM12");
}

void My485CommTest::openCloseAndReopen()
{
    TPtyPair pty;
    QVERIFY(pty.IsValid());
    MapCom(10, pty);
    TMy485Comm port;
    port.SetComPort(10);
    QVERIFY(!port.Opened());
    QVERIFY(port.Open());
    QVERIFY(port.Opened());
    port.Close();
    QVERIFY(!port.Opened());
    // Closing a port that is already closed is harmless and leaves it closed.
    port.Close();
    QVERIFY(!port.Opened());
    QVERIFY(port.Open());
    port.PutString("ok");
    QCOMPARE(pty.Read(2), QByteArray("ok"));
}

void My485CommTest::openOnOpenPortKeepsSettings()
{
    TPtyPair pty;
    MapCom(2, pty);
    TMy485Comm port;
    port.SetComPort(2);
    QVERIFY(port.Open());
    port.SetBaud(19200);
    // Open on an open port fails but keeps the port open, and the baud set in between is not
    // applied, so the line still runs at 9615.
    QVERIFY(!port.Open());
    QVERIFY(port.Opened());
    termios2 settings{};
    // The keeper is a second descriptor on the same slave, so it reads back the settings the port
    // applied; TCGETS2 reports the speed as a plain number in c_ospeed.
    QCOMPARE(ioctl(pty.Keeper(), TCGETS2, &settings), 0);
    QCOMPARE(settings.c_ospeed, speed_t(9615));
}

void My485CommTest::secondOpenOfSameDeviceFails()
{
    TPtyPair pty;
    MapCom(3, pty);
    TMy485Comm first;
    TMy485Comm second;
    first.SetComPort(3);
    second.SetComPort(3);
    QVERIFY(first.Open());
    // While the first instance holds the device, a second open is refused, and it succeeds once
    // the first has closed.
    QVERIFY(!second.Open());
    QVERIFY(!second.Opened());
    first.Close();
    QVERIFY(second.Open());
}

void My485CommTest::lineSettingsAreRaw8N1At9615()
{
    TPtyPair pty;
    MapCom(4, pty);
    TMy485Comm port;
    port.SetComPort(4);
    QVERIFY(port.Open());
    termios2 settings{};
    QCOMPARE(ioctl(pty.Keeper(), TCGETS2, &settings), 0);
    QCOMPARE(settings.c_ospeed, speed_t(9615));
    // BOTHER in CBAUD means the speed is given as a number, which 9615 needs.
    QCOMPARE(settings.c_cflag & CBAUD, tcflag_t(BOTHER));
    QCOMPARE(settings.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(settings.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    // Raw mode: no line editing, echo or signal characters, no flow control, CR translation or bit
    // stripping on input, and no output processing.
    QCOMPARE(settings.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(settings.c_iflag & (IXON | ICRNL | ISTRIP), tcflag_t(0));
    QCOMPARE(settings.c_oflag & OPOST, tcflag_t(0));
}

void My485CommTest::openPurgesWaitingInput()
{
    TPtyPair pty;
    MapCom(5, pty);
    // The wait lets the stale bytes reach the slave before Open, which must discard them.
    pty.Write("stale");
    QTest::qWait(20);
    TMy485Comm port;
    port.SetComPort(5);
    QVERIFY(port.Open());
    QVERIFY(!port.CharReady());
    pty.Write("new");
    QCOMPARE(ReadAll(port, 3), QByteArray("new"));
}

void My485CommTest::bytesPassUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("control bytes") << QByteArray::fromHex("00020303020a0b0d0a1113117f");
    QTest::newRow("upper half") << AllByteValues().mid(0x80);
    QTest::newRow("every value") << AllByteValues();
    QTest::newRow("frame") << QByteArray::fromHex("0230303130c303");
}

void My485CommTest::bytesPassUnchanged()
{
    QFETCH(QByteArray, bytes);
    TPtyPair pty;
    MapCom(6, pty);
    TMy485Comm port;
    port.SetComPort(6);
    QVERIFY(port.Open());

    QVERIFY(port.PutString(bytes));
    QCOMPARE(pty.Read(bytes.size()), bytes);

    pty.Write(bytes);
    QCOMPARE(ReadAll(port, bytes.size()), bytes);
}

void My485CommTest::readCharTakesOneByte()
{
    TPtyPair pty;
    MapCom(7, pty);
    TMy485Comm port;
    port.SetComPort(7);
    QVERIFY(port.Open());
    pty.Write(QByteArray::fromHex("00ff"));
    QTRY_VERIFY(port.CharReady());
    QCOMPARE(port.ReadChar(), char(0x00));
    QTRY_VERIFY(port.CharReady());
    QCOMPARE(port.ReadChar(), char(0xFF));
    // Exactly two bytes were written, so nothing is left after two ReadChar calls.
    QVERIFY(!port.CharReady());
}

void My485CommTest::farEndClosedClosesPort()
{
    TPtyPair pty;
    MapCom(8, pty);
    TMy485Comm port;
    port.SetComPort(8);
    QVERIFY(port.Open());
    pty.Write("x");
    QTRY_VERIFY(port.CharReady());
    // Closing the master hangs up the slave side, and the port notices this on its next CharReady:
    // the byte still unread is not delivered and the port closes itself.
    pty.CloseMaster();
    QVERIFY(!port.CharReady());
    QVERIFY(!port.Opened());
    QCOMPARE(port.ReadString(), QByteArray());
    QVERIFY(!port.PutString("x"));
}

void My485CommTest::missingDevice()
{
    // The path does not exist, so every call on the unopened port returns a neutral value (false,
    // 0 or an empty array), and Close is still allowed.
    qputenv("ZAN64_COM9", "/nonexistent/ttyZAN");
    TMy485Comm port;
    port.SetComPort(9);
    QVERIFY(!port.Open());
    QVERIFY(!port.Opened());
    QVERIFY(!port.CharReady());
    QCOMPARE(port.ReadChar(), char(0));
    QCOMPARE(port.ReadString(), QByteArray());
    QVERIFY(!port.PutString("x"));
    port.Close();
}

QTEST_GUILESS_MAIN(My485CommTest)
#include "My485CommTest.moc"
