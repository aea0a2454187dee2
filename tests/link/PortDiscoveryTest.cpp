// What the PC offers as serial ports, against pseudo-terminals: the COM ports
// with their devices and presence, the adapters of a by-id folder with their
// devices and COM ports, what a path names, and which processes hold a device.

#include "PtyPair.h"

#include "PortAccessUnit.h"
#include "PortDiscoveryUnit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TPortDiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void comPortsWithDevicesAndPresence();
    void adaptersWithDevicesAndComPorts();
    void devicePathKind_data();
    void devicePathKind();
    void holdersAreOtherProcesses();

private:
    // The temporary folder and both pty pairs live as long as the test object and are shared by
    // every test function; init runs before each function.
    QTemporaryDir FDir;
    TPtyPair FFirst;
    TPtyPair FSecond;
};

void TPortDiscoveryTest::init()
{
    QVERIFY(FDir.isValid() && FFirst.IsValid() && FSecond.IsValid());
    // Points every listed COM port at a path in the folder that is never created, so only the port
    // set just below counts as present.
    for (int port = 1; port <= ListedComPorts; ++port)
        qputenv(qPrintable(QStringLiteral("ZAN64_COM%1").arg(port)),
                FDir.filePath(QStringLiteral("none")).toLocal8Bit());
    // COM3 is at index 2 of the list, which is the one entry comPortsWithDevicesAndPresence
    // expects to be present.
    qputenv("ZAN64_COM3", FFirst.SlavePath().toLocal8Bit());
}

void TPortDiscoveryTest::cleanup()
{
    // Removes the variables so that later functions see the default mapping again.
    for (int port = 1; port <= ListedComPorts; ++port)
        qunsetenv(qPrintable(QStringLiteral("ZAN64_COM%1").arg(port)));
}

void TPortDiscoveryTest::comPortsWithDevicesAndPresence()
{
    const QList<TComPortEntry> ports = ListComPorts();
    QCOMPARE(ports.size(), ListedComPorts);
    for (int index = 0; index < ports.size(); ++index) {
        QCOMPARE(ports[index].ComPort, index + 1);
        QCOMPARE(ports[index].Present, index == 2);
    }
    QCOMPARE(ports[2].DevicePath, FFirst.SlavePath());
}

// Only links to character devices count; each names the COM port standing
// for its device, reached through any link.
void TPortDiscoveryTest::adaptersWithDevicesAndComPorts()
{
    const QString folder = FDir.filePath(QStringLiteral("by-id"));
    QVERIFY(QDir().mkpath(folder));
    const QDir byId(folder);
    // Four entries: two links to character devices, one dangling link and one regular file; only
    // the two links to devices are listed.
    QVERIFY(QFile::link(FSecond.SlavePath(), byId.filePath("usb-Other_Adapter-if00")));
    QVERIFY(QFile::link(FFirst.SlavePath(), byId.filePath("usb-FTDI_FT232R_A50285BI-if00-port0")));
    QVERIFY(QFile::link(FDir.filePath("none"), byId.filePath("usb-Gone-if00")));
    QFile plain(byId.filePath("not-a-device"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // COM4 reaches the first adapter's device through a link of its own.
    const QString comLink = FDir.filePath(QStringLiteral("com4"));
    QVERIFY(QFile::link(FFirst.SlavePath(), comLink));
    // COM3 no longer maps to the first device, so the adapter can only match COM4, through a
    // different link to the same device.
    qputenv("ZAN64_COM3", FDir.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("ZAN64_COM4", comLink.toLocal8Bit());

    const QList<TSerialAdapter> adapters = ListSerialAdapters(folder);
    QCOMPARE(adapters.size(), 2);
    // The Other link was made first yet comes second, so the list follows the names and not the
    // order of creation.
    QCOMPARE(adapters[0].Name, QStringLiteral("usb-FTDI_FT232R_A50285BI-if00-port0"));
    QCOMPARE(adapters[0].LinkPath, byId.filePath("usb-FTDI_FT232R_A50285BI-if00-port0"));
    QCOMPARE(adapters[0].DevicePath, FFirst.SlavePath());
    QCOMPARE(adapters[0].ComPort, 4);
    QCOMPARE(adapters[1].Name, QStringLiteral("usb-Other_Adapter-if00"));
    QCOMPARE(adapters[1].DevicePath, FSecond.SlavePath());
    // 0 when no COM port maps to the adapter's device.
    QCOMPARE(adapters[1].ComPort, 0);
    // A folder that does not exist gives an empty list.
    QVERIFY(ListSerialAdapters(FDir.filePath(QStringLiteral("no-folder"))).isEmpty());
}

void TPortDiscoveryTest::devicePathKind_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<TDevicePathKind>("kind");
    QTest::newRow("pseudo-terminal") << "first" << TDevicePathKind::CharacterDevice;
    QTest::newRow("link to one") << "link" << TDevicePathKind::CharacterDevice;
    QTest::newRow("missing") << "none" << TDevicePathKind::Missing;
    QTest::newRow("empty") << "" << TDevicePathKind::Missing;
    QTest::newRow("regular file") << "file" << TDevicePathKind::Other;
    QTest::newRow("folder") << "." << TDevicePathKind::Other;
}

void TPortDiscoveryTest::devicePathKind()
{
    QFETCH(QString, path);
    QFETCH(TDevicePathKind, kind);
    // QFile::link fails when the target already exists, so the link left by an earlier row is
    // removed first.
    QFile::remove(FDir.filePath("link"));
    QVERIFY(QFile::link(FFirst.SlavePath(), FDir.filePath("link")));
    QFile file(FDir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // "first" becomes the slave's absolute path, other non-empty names resolve inside the folder,
    // and an empty path stays empty; "." therefore names the folder itself.
    if (path == QLatin1String("first"))
        path = FFirst.SlavePath();
    else if (!path.isEmpty())
        path = FDir.filePath(path);
    QCOMPARE(DevicePathKind(path), kind);
}

// A child holding the device is named; this process, which holds it too, is not.
void TPortDiscoveryTest::holdersAreOtherProcesses()
{
    // At this point only this process holds the slave, so an empty list shows that the calling
    // process is left out.
    QVERIFY(DeviceHolders(FSecond.SlavePath()).isEmpty());
    QProcess holder;
    // The child's standard input is the slave device, so the child keeps it open while it sleeps.
    holder.setStandardInputFile(FSecond.SlavePath());
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(holder.waitForStarted());
    const qint64 pid = holder.processId();
    // Queried before the kill, while the child is still alive.
    const QList<TDeviceHolder> holders = DeviceHolders(FSecond.SlavePath());
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(holders.size(), 1);
    QCOMPARE(holders[0].Pid, pid);
    QCOMPARE(holders[0].Name, QStringLiteral("sleep"));
    QVERIFY(DeviceHolders(FDir.filePath("none")).isEmpty());
}

QTEST_GUILESS_MAIN(TPortDiscoveryTest)
#include "PortDiscoveryTest.moc"
