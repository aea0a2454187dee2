// zan64sim as a program: its help, its options and the line it serves.

#include "SimOptionsUnit.h"
#include "SimTestPeer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Most tests run the built program from ZAN64SIM_PATH as a child process; faultOptions and
// roomOptions call the option parser directly.
class TSimProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void servesPseudoTerminal();
    void logsFrames();
    void unplugCycle();
    void badOptions_data();
    void badOptions();
    void faultOptions();
    void roomOptions_data();
    void roomOptions();
};

void TSimProgramTest::help()
{
    QProcess program;
    // Help must exit with 0 and name every option on standard output.
    program.start(ZAN64SIM_PATH, {"--help"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    for (const char *option : {"--device", "--link", "--model", "--param-ver", "--refuse-bus",
                               "--drop-ack-prob", "--refuse-ack", "--drop-reply", "--reply-delay",
                               "--garbage", "--corrupt", "--unplug-every", "--pace", "--rooms", "--cards"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

void TSimProgramTest::servesPseudoTerminal()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZAN");
    QProcess program;
    // With --link the first line of standard output is the path that is served, which must equal
    // the link given.
    program.start(ZAN64SIM_PATH, {"--link", link, "--model", "OTHER", "--param-ver", "0"});
    QVERIFY(program.waitForReadyRead(10000));
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();
    QCOMPARE(path, link);

    TSimTestPeer peer;
    QVERIFY(peer.Open(path));
    // The lone bus request byte is answered by a single byte.
    QCOMPARE(peer.Exchange("\x0A"), QByteArray("\x0B"));
    // This request is answered with two frames; the second carries the model given by --model,
    // padded with spaces.
    const QList<TSeenFrame> frames = SplitFrames(peer.Exchange(ProgramFrame(0x37, "0")));
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[1].Payload, QByteArray("0OTHER     "));
    // The exchanges must not end the program.
    QCOMPARE(program.state(), QProcess::Running);

    // After a terminate the program must exit with 0 and remove the link it made.
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(link));
}

void TSimProgramTest::logsFrames()
{
    QProcess program;
    // Without --link the path printed is the pseudo-terminal itself; --log writes each received
    // frame to standard error.
    program.start(ZAN64SIM_PATH, {"--log"});
    QVERIFY(program.waitForReadyRead(10000));
    TSimTestPeer peer;
    QVERIFY(peer.Open(QString::fromLocal8Bit(program.readLine()).trimmed()));
    QCOMPARE(SplitFrames(peer.Exchange(ProgramFrame(0x37, "0"))).size(), 2);
    // The reply to this request is exactly seven bytes.
    QCOMPARE(peer.Exchange(ProgramFrame(0x38, "0")).size(), 7);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    // Standard error is read only after the program has ended, so every log line is present.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
             QStringLiteral("received 37: 02 37 30 31 30 CA 03\n"
                            "received 38: 02 38 30 31 30 CB 03\n"));
}

// Without a link each reopening prints the new path; a signal ends the program
// at once, also while the line is pulled out.
void TSimProgramTest::unplugCycle()
{
    QProcess program;
    // Unplugging every 100 ms for 100 ms; three newlines mean at least three paths were printed.
    program.start(ZAN64SIM_PATH, {"--unplug-every", "100", "--unplug-for", "100"});
    QByteArray output;
    // The new output is appended inside the condition because QTRY evaluates it again on each try.
    QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).count('\n') >= 3, 10000);
    const QList<QByteArray> paths = output.split('\n');
    QVERIFY(paths[0].startsWith("/dev/pts/"));
    QVERIFY(paths[1].startsWith("/dev/pts/"));
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);

    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZAN");
    // Here the line stays pulled out for far longer than the wait below allows, so the terminate
    // must end the program while it is unplugged.
    program.start(ZAN64SIM_PATH, {"--link", link, "--unplug-every", "100", "--unplug-for", "600000"});
    QVERIFY(program.waitForReadyRead(10000));
    // Pulling the line out removes the link.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(link), 10000);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

void TSimProgramTest::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row must be refused with exit code 2, nothing on standard output and a message on
    // standard error.
    QTest::newRow("unknown option") << QStringList{"--no-such-option"};
    QTest::newRow("parameter version 2") << QStringList{"--param-ver", "2"};
    QTest::newRow("probability above 1") << QStringList{"--drop-ack-prob", "1.5"};
    QTest::newRow("count not a number") << QStringList{"--refuse-bus", "many"};
    QTest::newRow("stray argument") << QStringList{"/dev/ttyUSB0"};
    QTest::newRow("too many rooms") << QStringList{"--rooms", "10000"};
    QTest::newRow("too many cards") << QStringList{"--cards", "1001"};
}

void TSimProgramTest::badOptions()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    program.start(ZAN64SIM_PATH, arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardOutput().isEmpty());
    QVERIFY(!program.readAllStandardError().isEmpty());
}

void TSimProgramTest::faultOptions()
{
    TSimOptions options;
    QString error;
    // --pace and --empty take no value, and the refuse byte is given in hex.
    QVERIFY2(SimParseOptions({"--refuse-bus", "2", "--drop-ack-prob", "0.25", "--reply-delay", "40", "--pace",
                              "--bus-refuse-byte", "0c", "--empty", "--param-ver", "0"},
                             &options, &error),
             qPrintable(error));
    QCOMPARE(options.Faults.RefuseBus.Count, 2);
    QCOMPARE(options.Faults.DropAck.Probability, 0.25);
    QCOMPARE(options.Faults.ReplyDelayMs, 40);
    QCOMPARE(options.Faults.BusRefuseByte, 0x0C);
    QVERIFY(options.Faults.PaceBytes);
    QCOMPARE(options.State.Identity.ParamVer, '0');
    // --empty leaves the station without cards.
    QCOMPARE(options.State.UsedCardCount(), 0);
}

void TSimProgramTest::roomOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("cards");
    // Without arguments the demonstration station has three rooms in layout B and three cards.
    QTest::newRow("demonstration, layout B") << QStringList{} << 3 << 74 << 3;
    QTest::newRow("100 rooms, layout A")
        << QStringList{"--rooms", "100", "--param-ver", "0"} << 100 << 32 << 3;
    QTest::newRow("100 rooms, layout B")
        << QStringList{"--param-ver", "1", "--rooms", "100"} << 100 << 74 << 3;
    QTest::newRow("rooms of an empty station") << QStringList{"--empty", "--rooms", "5"} << 5 << 74 << 0;
    // No rooms means no records, so the record size is not used.
    QTest::newRow("no rooms") << QStringList{"--rooms", "0"} << 0 << 0 << 3;
    QTest::newRow("1000 cards") << QStringList{"--cards", "1000"} << 3 << 74 << 1000;
    QTest::newRow("cards of an empty station") << QStringList{"--empty", "--cards", "7"} << 0 << 0 << 7;
}

// --rooms fills indices 1 to n in the layout of the parameter version, given
// before or after it; layout A wraps the addresses above 207.
void TSimProgramTest::roomOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, rooms);
    QFETCH(int, recordSize);
    QFETCH(int, cards);
    TSimOptions options;
    QString error;
    QVERIFY2(SimParseOptions(arguments, &options, &error), qPrintable(error));
    const QMap<int, QByteArray> &records = options.State.NameRecords;
    QCOMPARE(records.size(), rooms);
    QCOMPARE(options.State.UsedCardCount(), cards);
    // The key checks are skipped for no rooms, since firstKey needs a record.
    if (rooms == 0)
        return;
    QCOMPARE(records.firstKey(), 1);
    QCOMPARE(records.lastKey(), rooms);
    for (const QByteArray &record : records)
        QCOMPARE(record.size(), recordSize);

    // A separate station with 300 rooms in layout A checks the wrap-around of the addresses,
    // whatever the row's arguments were.
    TSimDeviceState wide;
    wide.Identity.ParamVer = '0';
    wide.FillRooms(300);
    QCOMPARE(wide.NameRecords.value(207).at(0), '\xFF'); // address 207
    QCOMPARE(wide.NameRecords.value(208).at(0), '\x31'); // address 1 again
}

QTEST_GUILESS_MAIN(TSimProgramTest)
#include "SimProgramTest.moc"
