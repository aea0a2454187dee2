// The zan64ctl program run as a process against a simulated door station on a
// pseudo-terminal (--device): every command, its output and exit status, a
// station that never answers, one of another model, one that stops answering,
// the device file of "upload -o" read back by the device-file loader, bus
// scans, a trace ended by its time, by a signal and by its reader going away,
// and the PDF report.

#include "ChangedStation.h"
#include "DeviceDataUnit.h"
#include "DoorStationSimUnit.h"
#include "LanguageStringsUnit.h"
#include "TraceFileUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Runs the built zan64ctl as a child process and checks its standard output, standard error and
// exit status. Most runs point the program with --device at a TDoorStationSim serving a
// pseudo-terminal whose link lies in a temporary folder created for each test. init creates that
// folder and a demo station, StartStation replaces the station when a test needs another state or
// line faults, and cleanup drops both. Run prepends --device and the station's path, while
// RunPlain passes the arguments as given. The frames the simulator received and its state
// afterwards show what reached and what changed on the station. The metatype declaration lets
// TSimFaults be a column in the data tables.
Q_DECLARE_METATYPE(TSimFaults)

namespace
{

// Result of one run. Finished is false when waiting for the end failed or timed out, in which case
// the process was killed. ExitCode stays -1 unless the process exited normally. Out and Err hold
// the UTF-8 decoded contents of the two streams.
struct TCtlRun {
    bool Finished = false;
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Long enough for the slowest command under the sanitizers; a run that takes
// longer counts as hanging.
constexpr int RunLimitMs = 60000;
// A 1000-card restore through a noisy line waits out several lost replies of 10 s.
constexpr int NoisyRunLimitMs = 300000;

} // namespace

class TCliCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void HelpAndUsage_data();
    void HelpAndUsage();

    void StatusReportsTheLink();
    void InfoAsJson();
    void UploadPrintsTheRecord();
    void UploadWritesDeviceFile();
    void UploadThroughLineFaults_data();
    void UploadThroughLineFaults();
    void ParamsShowAsJson();
    void ParamsSetWritesOnlyChangedGroups_data();
    void ParamsSetWritesOnlyChangedGroups();
    void ParamsSetOutsideDeviceListIsUsageError();
    void ParamsSetRefused_data();
    void ParamsSetRefused();
    void ParamsDownloadKeepsFieldsTheFileLacks();
    void ParamsDownloadRefusesBadFiles_data();
    void ParamsDownloadRefusesBadFiles();
    void TagsShowAndDownload();
    void TagNotGivenStays();
    void TagTheCodePageCannotCarryIsRefused();
    void RoomsThroughFiles_data();
    void RoomsThroughFiles();
    void RoomsDownloadRefused_data();
    void RoomsDownloadRefused();
    void CardsThroughFiles_data();
    void CardsThroughFiles();
    void CardsRestoreRefused_data();
    void CardsRestoreRefused();
    void CardsSingleCommands();
    void BusScanOfDemoStationAsJson();
    void BusScanTextLines();
    void TraceForSeconds();
    void TraceStopsOnSignal();
    void TraceStopsWhenReaderGoes();
    void ReportWritesPdf();

    void PortsListsComPorts();
    void Doctor_data();
    void Doctor();

    void SilentStationIsNotConnected();
    void MissingPortIsNotConnected();
    void OtherModelIsRefused();
    void StationThatStopsAnsweringFailsUpload();
    void LogAndLanguage();

private:
    // Starts a station with this state on a new pseudo-terminal.
    void StartStation(const TSimDeviceState &state, const TSimFaults &faults = TSimFaults());
    // zan64ctl --device <station> <arguments>; environment: extra variables;
    // program: the zan64ctl to run.
    TCtlRun Run(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment(),
                int limitMs = RunLimitMs, const QString &program = QStringLiteral(ZAN64CTL_PATH));
    // zan64ctl without --device, as it is given.
    // childSetup runs in the child before zan64ctl starts; program is the
    // zan64ctl to run.
    static TCtlRun RunPlain(const QStringList &arguments,
                            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                            int limitMs = RunLimitMs, const std::function<void()> &childSetup = {},
                            const QString &program = QStringLiteral(ZAN64CTL_PATH));
    // Lists the command code of every frame the station has received so far, in arrival order and
    // including repeats. Tests use it to count queries or to check which code came before another.
    QList<quint8> ReceivedCodes() const;
    bool Received(quint8 code) const { return ReceivedCodes().contains(code); }

    // FDir holds the pseudo-terminal link and every file a test writes. FSim is the running
    // station, which both Run and the checks after a run use.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TDoorStationSim> FSim;
};

void TCliCommandsTest::init()
{
    // A new folder is created for each test, so files and the line's name never carry over from
    // one test to the next.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Every test starts with a demo station whose parameter version is '1'. Tests that need
    // something else replace it with StartStation.
    StartStation(TSimDeviceState::DemoStation('1'));
}

void TCliCommandsTest::cleanup()
{
    FSim.reset();
    FDir.reset();
}

void TCliCommandsTest::StartStation(const TSimDeviceState &state, const TSimFaults &faults)
{
    FSim.reset(); // the line's name is taken over by the new station
    FSim = std::make_unique<TDoorStationSim>(state);
    FSim->SetFaults(faults);
    QString error;
    // The link is always placed at "line" in the test folder. If opening fails, the simulator's
    // error text becomes the failure message, this helper returns, and Start is not reached.
    QVERIFY2(FSim->OpenPty(&error, FDir->filePath(QStringLiteral("line"))), qPrintable(error));
    FSim->Start();
}

TCtlRun TCliCommandsTest::Run(const QStringList &arguments, const QProcessEnvironment &environment,
                              int limitMs, const QString &program)
{
    // The extra variables are laid over the full system environment. A variable given in
    // environment replaces the inherited one, and every other inherited variable stays.
    QProcessEnvironment merged = QProcessEnvironment::systemEnvironment();
    merged.insert(environment);
    // --device and the station's path always come first. The test's own arguments can still put
    // options before or after the command words.
    return RunPlain(QStringList{QStringLiteral("--device"), FSim->PtyPath()} + arguments, merged, limitMs, {},
                    program);
}

TCtlRun TCliCommandsTest::RunPlain(const QStringList &arguments, const QProcessEnvironment &environment,
                                   int limitMs, const std::function<void()> &childSetup,
                                   const QString &program)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The modifier is set only when one is given. It runs in the forked child before zan64ctl is
    // executed, which is where Doctor drops the superuser's rights.
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(program, arguments);
    TCtlRun run;
    // A run that outlasts limitMs counts as hanging: it is killed and reaped, and Finished stays
    // false.
    run.Finished = process.waitForFinished(limitMs);
    if (!run.Finished) {
        process.kill();
        process.waitForFinished();
    }
    // After a kill or a crash the exit status is not NormalExit, so ExitCode keeps -1 and no exit
    // code is reported for a run that never returned one.
    if (process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    // Both streams are read only after the process has ended, so everything it wrote is still
    // buffered in QProcess at this point.
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QList<quint8> TCliCommandsTest::ReceivedCodes() const
{
    QList<quint8> codes;
    for (const TSimReceivedFrame &frame : FSim->ReceivedFrames())
        codes.append(frame.Code);
    return codes;
}

// Each row gives the arguments, the expected exit status and a text that each stream must contain.
// An empty text matches any output, because every string contains the empty string.
void TCliCommandsTest::HelpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<QString>("errContains");

    QTest::newRow("tool help") << QStringList{"--help"} << 0 << "params download"
                               << "";
    QTest::newRow("command help") << QStringList{"params", "set", "--help"} << 0 << "MonTime         6 to 600"
                                  << "";
    QTest::newRow("group help") << QStringList{"help", "tags"} << 0 << "tags download"
                                << "";
    // Status 2 is a usage error. Its message is prefixed with "zan64ctl: " and followed by the
    // line that points to --help.
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "zan64ctl: no command given\nTry 'zan64ctl --help' for more information.";
    QTest::newRow("unknown option") << QStringList{"--fast", "info"} << 2 << ""
                                    << "zan64ctl: unrecognized option '--fast'";
    // The zan64ctl binary itself serves as a path that exists but is not a serial device, and it
    // is refused while the arguments are parsed.
    QTest::newRow("device that is no serial device")
        << QStringList{"--device", ZAN64CTL_PATH, "status"} << 2 << ""
        << QStringLiteral("option '--device': '%1' is not a serial device").arg(ZAN64CTL_PATH);
    QTest::newRow("ports help") << QStringList{"ports", "--help"} << 0 << "/dev/serial/by-id/"
                                << "";
    QTest::newRow("doctor help") << QStringList{"help", "doctor"} << 0 << "accepts 9615 bit/s"
                                 << "";
    // In the usage error of a single command, the hint names that command, here "zan64ctl params
    // set --help". The range check of TalkTime runs before any station is contacted.
    QTest::newRow("out of range") << QStringList{"params", "set", "TalkTime=601"} << 2 << ""
                                  << "TalkTime: 601 is out of range (10 to 600)\n"
                                     "Try 'zan64ctl params set --help' for more information.";
    // The block name has 21 letters, one more than the 20-character limit for a tag.
    QTest::newRow("long tag") << QStringList{"--demo", "tags", "download", "--block", "ABCDEFGHIJKLMNOPQRSTU"}
                              << 2 << ""
                              << "option '--block': at most 20 characters";
    QTest::newRow("rooms help") << QStringList{"help", "rooms"} << 0 << "rooms export -o FILE.csv"
                                << "";
    QTest::newRow("rooms download without a file")
        << QStringList{"--demo", "rooms", "download"} << 2 << ""
        << "'rooms download' needs exactly one file (.ddx or .csv)";
    QTest::newRow("rooms download of another kind of file")
        << QStringList{"--demo", "rooms", "download", "rooms.txt"} << 2 << ""
        << "'rooms download': 'rooms.txt' is neither a device file (.ddx) nor a CSV file (.csv)";
    QTest::newRow("rooms export without -o") << QStringList{"--demo", "rooms", "export"} << 2 << ""
                                             << "'rooms export' needs -o FILE.csv";
    QTest::newRow("cards help") << QStringList{"help", "cards"} << 0
                                << "cards masters set [--add CARD] [--del CARD]"
                                << "";
    QTest::newRow("cards clear without --yes") << QStringList{"--demo", "cards", "clear"} << 2 << ""
                                               << "'cards clear' removes every card of the door station";
    QTest::newRow("cards backup to another kind of file")
        << QStringList{"--demo", "cards", "backup", "-o", "cards.txt"} << 2 << ""
        << "'cards backup' needs -o FILE.acd or -o FILE.csv";
    // "--" lets the signed value reach the card-number check instead of being taken as an unknown
    // option.
    QTest::newRow("cards add with a sign")
        << QStringList{"--demo", "cards", "add", "--", "-1234567"} << 2 << ""
        << "'-1234567': " + Texts::APP_CardNoMustBeNumber;
    // The user code after the colon is taken as written, so the leading blank makes ' 7' fail the
    // 00 to 32 check.
    QTest::newRow("cards add with a blank in the user code")
        << QStringList{"--demo", "cards", "add", "12345678: 7"} << 2 << ""
        << "'12345678: 7': User code ' 7' is not one of 00 to 32";
    // Eight zeros are refused as a user card. CardsSingleCommands shows that the same value marks
    // "no master card".
    QTest::newRow("cards add of the no-master-card marker")
        << QStringList{"--demo", "cards", "add", "00000000"} << 2 << ""
        << "00000000 cannot be a card number";
    QTest::newRow("cards masters alone") << QStringList{"--demo", "cards", "masters"} << 2 << ""
                                         << "'cards masters' needs a subcommand (show or set)";
    QTest::newRow("cards masters set without a card")
        << QStringList{"--demo", "cards", "masters", "set"} << 2 << ""
        << "'cards masters set' needs --add, --del or both";
    QTest::newRow("--no-verify elsewhere") << QStringList{"--demo", "cards", "list", "--no-verify"} << 2 << ""
                                           << "option '--no-verify' does not apply to 'cards list'";
    QTest::newRow("bus help") << QStringList{"help", "bus"} << 0
                              << "bus scan [--from N] [--to N] [--voltages]"
                              << "";
    // Bus addresses run from 1 to 32, so --to 33 is one above the limit. A --from above --to is
    // refused separately.
    QTest::newRow("bus address out of range") << QStringList{"--demo", "bus", "scan", "--to", "33"} << 2 << ""
                                              << "option '--to': invalid bus address '33' (1 to 32)";
    QTest::newRow("bus scan backwards")
        << QStringList{"--demo", "bus", "scan", "--from", "9", "--to", "8"} << 2 << ""
        << "'bus scan': --from 9 is above --to 8";
    // A trace time of 0 is refused, while TraceForSeconds shows that 2 is accepted.
    QTest::newRow("trace of no time") << QStringList{"--demo", "trace", "--seconds", "0"} << 2 << ""
                                      << "invalid trace time '0'";
    QTest::newRow("--voltages elsewhere") << QStringList{"--demo", "trace", "--voltages"} << 2 << ""
                                          << "option '--voltages' does not apply to 'trace'";
    QTest::newRow("report without -o") << QStringList{"--demo", "report"} << 2 << ""
                                       << "'report' needs -o FILE.pdf";
    QTest::newRow("rooms download --json")
        << QStringList{"--demo", "rooms", "download", "--json", "a.csv"} << 2 << ""
        << "option '--json' does not apply to 'rooms download'";
}

// Usage errors end before any device is contacted, so the station is never asked.
void TCliCommandsTest::HelpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outContains);
    QFETCH(QString, errContains);

    // RunPlain adds no --device, so every row runs with only the arguments listed in it.
    const TCtlRun run = RunPlain(arguments);
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, exitCode);
    QVERIFY2(run.Out.contains(outContains), qPrintable(run.Out));
    QVERIFY2(run.Err.contains(errContains), qPrintable(run.Err));
    // For a usage error, standard output must stay empty, and the hint line on standard error must
    // end with its newline.
    if (exitCode == 2) {
        QVERIFY(run.Out.isEmpty());
        QVERIFY(run.Err.contains(QStringLiteral(" for more information.\n")));
    }
}

void TCliCommandsTest::StatusReportsTheLink()
{
    // Text output is NAME=VALUE lines, and the Port line shows the path the program was given.
    const TCtlRun run = Run({"status"});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QStringLiteral("Port=%1\nPortOpen=true\nDeviceLinked=true\nModel=ZAN64S\nParamVer=1\n")
                          .arg(FSim->PtyPath()));
    QCOMPARE(run.Err, QString());

    // A station with parameter version '0' replaces the default one, and in JSON its ParamVer
    // comes out as the string "0", not a number.
    StartStation(TSimDeviceState::DemoStation('0'));
    const TCtlRun json = Run({"status", "--json"});
    QCOMPARE(json.ExitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    QCOMPARE(object.value("DeviceLinked").toBool(), true);
    QCOMPARE(object.value("ParamVer").toString(), QStringLiteral("0"));
}

void TCliCommandsTest::InfoAsJson()
{
    const TCtlRun run = Run({"info", "--json"});
    QCOMPARE(run.ExitCode, 0);
    const QJsonObject info = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    QCOMPARE(info.value("Model").toString(), QStringLiteral("ZAN64S"));
    QCOMPARE(info.value("HDVersion").toString(), QStringLiteral("ZAN64S-HW-V2.1"));
    QCOMPARE(info.value("SoftVersion").toString(), QStringLiteral("V3.08"));
    // Raw 160 and 128: 8.853125 V standby; work 8.8625 V is above it, so 8.353125 V.
    QCOMPARE(info.value("StandbyVoltage").toDouble(), 8.85);
    QCOMPARE(info.value("WorkVoltage").toDouble(), 8.35);
    QCOMPARE(info.value("HaveAccess").toBool(), true);
    QCOMPARE(info.value("CardCount").toInt(), 3);
    QCOMPARE(info.value("MCard_Add").toString(), QStringLiteral("11110000"));
    QVERIFY(!Received(0x39)); // info reads no parameters
}

void TCliCommandsTest::UploadPrintsTheRecord()
{
    // Without -o the record goes to standard output as NAME=VALUE lines. Choice fields are
    // followed by "  # " and the chosen item's text, and lists appear as NAME[index]=text.
    const TCtlRun run = Run({"upload"});
    QCOMPARE(run.ExitCode, 0);
    // Splitting on newlines makes contains match only whole lines, so "MonTime=30" cannot be
    // matched inside a longer line.
    const QStringList lines = run.Out.split(QLatin1Char('\n'));
    for (const char *line : {"ProjectName=Riverside Court", "DeviceName=Block A", "MonTime=30",
                             "MonSpeak=1  # Enabled", "ToneSelect=1  # Westminster", "ToneVoluem=5",
                             "Unlockcode2=5678", "ToneList[3]=Bird Song", "LanguageList[4]=Espanol"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    // Progress as plain lines (not a terminal), then the upload's message, all on standard error.
    QVERIFY2(run.Err.contains(QStringLiteral("[1/42] Uploading device property....\n")), qPrintable(run.Err));
    // The success message is the last line on standard error, after all the progress lines.
    QVERIFY(run.Err.endsWith(Texts::APP_UploadSucc + QLatin1Char('\n')));
}

void TCliCommandsTest::UploadThroughLineFaults_data()
{
    QTest::addColumn<TSimFaults>("faults");
    TSimFaults stray;
    // With probability 1, the Garbage bytes come before every frame the station sends. The second
    // row widens this to four bytes.
    stray.GarbageBefore.Probability = 1;
    stray.Garbage = QByteArrayLiteral("\x55");
    QTest::newRow("a stray byte before every frame") << stray;
    TSimFaults noise = stray;
    noise.Garbage = QByteArrayLiteral("\x55\xAA\x0B\x03");
    QTest::newRow("control bytes before every frame") << noise;
    TSimFaults lostReply;
    // With a Count of 1, only the first reply is dropped, so the tool has to ask for the type a
    // second time.
    lostReply.DropReply.Count = 1;
    QTest::newRow("the type reply lost once") << lostReply;
}

// The station's values arrive unchanged, and it is asked for its type no
// more than twice.
void TCliCommandsTest::UploadThroughLineFaults()
{
    QFETCH(TSimFaults, faults);
    StartStation(ChangedStation(), faults);
    const TCtlRun run = Run({"--wait", "10", "upload"});
    QCOMPARE(run.ExitCode, 0);
    const QStringList lines = run.Out.split(QLatin1Char('\n'));
    for (const char *line : {"MonTime=45", "TalkTime=120", "ToneVoluem=11", "LanguageList[4]=Espanol"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    // 0x37 is the type query. One lost reply allows one repeat, so at most two queries.
    QVERIFY(ReceivedCodes().count(0x37) <= 2);
}

void TCliCommandsTest::UploadWritesDeviceFile()
{
    // ChangedStation holds values other than the demo station's, such as MonTime 45 against 30.
    // Each field read back from the file therefore shows where it came from.
    TSimDeviceState state = ChangedStation();
    state.ProjectName = "Harbour View";
    state.BlockName = "Tower 2";
    StartStation(state);

    const QString fileName = FDir->filePath(QStringLiteral("x.ddx"));
    const TCtlRun run = Run({"upload", "-o", fileName});
    QCOMPARE(run.ExitCode, 0);
    // With -o the record goes only to the file, so standard output stays empty.
    QCOMPARE(run.Out, QString());

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(2) == QByteArray("\xFF\xFE", 2)); // UTF-16 LE with its byte-order mark
    file.close();

    TDevice_ZAN64S device;
    // Loading through TDevice_ZAN64S checks that the written file is one the device-file loader
    // accepts, field by field, including both tags.
    device.LoadFromFile(fileName);
    QCOMPARE(device.Model(), QStringLiteral("ZAN64S"));
    QCOMPARE(device.ProjectName(), QStringLiteral("Harbour View"));
    QCOMPARE(device.DeviceName(), QStringLiteral("Tower 2"));
    QCOMPARE(device.MonTime(), 45);
    QCOMPARE(device.WaitTime(), 20);
    QCOMPARE(device.TalkTime(), 120);
    QCOMPARE(device.UnLockTime(), 7);
    QCOMPARE(device.MonSpeak(), 0);
    QCOMPARE(device.MonUnLock(), 3);
    QCOMPARE(device.UnLockRelay(), 1);
    QCOMPARE(device.DoorplateMode(), 1);
    QCOMPARE(device.ToneSelect(), 2);
    QCOMPARE(device.ToneVoluem(), 11);
    QCOMPARE(device.DateMode(), 1);
    QCOMPARE(device.TimeMode(), 1);
    QCOMPARE(device.QP_DCC(), 1);
    QCOMPARE(device.WorkingMode(), 2);
}

void TCliCommandsTest::ParamsShowAsJson()
{
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    // The bus address byte '9' is reported as MRAddr "09", always with two digits.
    state.Advanced.BusAddressByte = '9';
    state.Advanced.TotalCallCount = 12;
    StartStation(state);

    const TCtlRun run = Run({"params", "show", "--json"});
    QCOMPARE(run.ExitCode, 0);
    const QJsonObject params = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    // Numeric fields stay JSON numbers. InputMode and MRAddr are strings, and ToneList and
    // LanguageList are arrays of strings.
    QCOMPARE(params.value("TalkTime").toInt(), 90);
    QCOMPARE(params.value("ToneSelect").toInt(), 1);
    QCOMPARE(params.value("InputMode").toString(), QStringLiteral("22232222"));
    QCOMPARE(params.value("MRAddr").toString(), QStringLiteral("09"));
    QCOMPARE(params.value("TotalCallCount").toInt(), 12);
    QCOMPARE(params.value("ToneList").toVariant().toStringList(),
             (QStringList{"Ding Dong", "Westminster", "Melody", "Bird Song"}));
    // The demo station has five languages, with indices 0 to 4, which matches LanguageList[4] in
    // UploadPrintsTheRecord.
    QCOMPARE(params.value("LanguageList").toVariant().toStringList().size(), 5);
}

void TCliCommandsTest::ParamsSetWritesOnlyChangedGroups_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<bool>("basicSent");
    QTest::addColumn<bool>("advancedSent");

    // The name "unlockrelay" in lower case still counts as the basic parameter. MonTime and
    // UnLockRelay touch only the basic group, the next row only the advanced group, and WaitTime
    // with ToneVoluem touch both.
    QTest::newRow("basic") << QStringList{"MonTime=45", "unlockrelay=1"} << true << false;
    QTest::newRow("advanced") << QStringList{"ToneSelect=3", "Unlockcode2=2468", "Language=4"} << false
                              << true;
    QTest::newRow("both") << QStringList{"WaitTime=60", "ToneVoluem=15"} << true << true;
}

// What is not named keeps the station's value: the group is read before it is written.
void TCliCommandsTest::ParamsSetWritesOnlyChangedGroups()
{
    QFETCH(QStringList, assignments);
    QFETCH(bool, basicSent);
    QFETCH(bool, advancedSent);

    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    // The station's values differ from those the rows set wherever a field can be named, for
    // example UnlockRelay 0 and Language 2. A field that is not named therefore shows whether it
    // kept the station's value.
    state.Basic = {45, 20, 120, 7, 0, 3, 0};
    state.Advanced.Language = 2;
    state.Advanced.UnlockCode1 = "4711";
    StartStation(state);

    const TCtlRun run = Run(QStringList{"params", "set"} + assignments);
    QCOMPARE(run.ExitCode, 0);
    // Standard error holds only the success message; a parameter write prints no progress lines.
    QCOMPARE(run.Err, Texts::APP_DownloadSucc + QLatin1Char('\n'));
    // 0x30 marks the basic write and 0x40 the advanced one, so a group that none of the names
    // touch is never sent.
    QCOMPARE(Received(0x30), basicSent);
    QCOMPARE(Received(0x40), advancedSent);

    const TSimDeviceState after = FSim->State();
    const TSimBasicParams &basic = after.Basic;
    const TSimAdvancedParams &advanced = after.Advanced;
    // MonTime is 45 in every row: the "basic" row sets it to 45, which is also the station's own
    // value.
    QCOMPARE(basic.MonTime, 45);
    QCOMPARE(basic.WaitTime, assignments.contains("WaitTime=60") ? 60 : 20);
    QCOMPARE(basic.TalkTime, 120);
    QCOMPARE(basic.MonUnlock, 3);
    QCOMPARE(basic.UnlockRelay, assignments.contains("unlockrelay=1") ? 1 : 0);
    QCOMPARE(advanced.ToneSelect, assignments.contains("ToneSelect=3") ? 3 : 1);
    QCOMPARE(advanced.ToneVolume, assignments.contains("ToneVoluem=15") ? 15 : 5);
    QCOMPARE(advanced.Language, assignments.contains("Language=4") ? 4 : 2);
    QCOMPARE(advanced.UnlockCode1, QByteArray("4711"));
    QCOMPARE(advanced.UnlockCode2,
             assignments.contains("Unlockcode2=2468") ? QByteArray("2468") : QByteArray("5678"));
    QCOMPARE(advanced.InputMode, QByteArray("22232222"));
    QCOMPARE(advanced.Clock.Set, advancedSent); // the advanced write sets the clock too
}

void TCliCommandsTest::ParamsSetOutsideDeviceListIsUsageError()
{
    const TCtlRun run = Run({"params", "set", "ToneSelect=4"}); // the station has four tones
    QCOMPARE(run.ExitCode, 2);
    // The four demo tones give 0 to 3. This check needs the lists read from the station, yet it
    // still ends with usage status 2 and before any advanced write.
    QVERIFY2(run.Err.contains(QStringLiteral("ToneSelect: 4 is out of range (0 to 3)")), qPrintable(run.Err));
    QVERIFY(!Received(0x40));
}

void TCliCommandsTest::ParamsSetRefused_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<int>("faultAfterCode"); // the fault starts once the station has this command; 0: none
    QTest::addColumn<bool>("shortReplies");  // the fault: replies cut to half, else every command refused
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("basicWritten");

    // Parameter version '0' cannot carry Language. Even with a basic value next to it, nothing at
    // all is written.
    QTest::newRow("language on parameter version 0")
        << '0' << QStringList{"Language=3"} << 0 << false << Texts::APP_LanguageNotCarried << false;
    QTest::newRow("language with a basic value on parameter version 0")
        << '0' << QStringList{"MonTime=50", "Language=3"} << 0 << false << Texts::APP_LanguageNotCarried
        << false;
    // The short replies start after the type query, so reading the parameters fails and nothing is
    // written.
    QTest::newRow("short parameter reply after the type query")
        << '1' << QStringList{"MonTime=50"} << 0x37 << true << Texts::APP_IncompleteParamReply << false;
    // The refusals start after the basic write, 0x30, so the advanced write fails. The message
    // adds that only the basic values reached the station.
    QTest::newRow("advanced group fails after the basic one")
        << '1' << QStringList{"MonTime=50", "ToneVoluem=15"} << 0x30 << false
        << Texts::APP_DownloadFail + u'\n' + Texts::APP_OnlyBasicParamsWritten << true;
}

// A params set that cannot be carried out as asked ends with its message and
// exit status 1; what reached the station is said, nothing else is written.
void TCliCommandsTest::ParamsSetRefused()
{
    QFETCH(char, paramVer);
    QFETCH(QStringList, assignments);
    QFETCH(int, faultAfterCode);
    QFETCH(bool, shortReplies);
    QFETCH(QString, message);
    QFETCH(bool, basicWritten);
    StartStation(TSimDeviceState::DemoStation(paramVer));
    const TSimDeviceState before = FSim->State();
    TSimFaults fault;
    (shortReplies ? fault.ShortReply : fault.RefuseAck).Count = 1000;
    // The lambda holds its own copy of fault and runs for every received frame. The fault is
    // switched on at the first frame whose code is faultAfterCode and stays on from then on.
    FSim->SetFrameObserver([this, faultAfterCode, fault](const TSimReceivedFrame &frame) {
        if (frame.Code == faultAfterCode)
            FSim->SetFaults(fault);
    });

    const TCtlRun run = Run(QStringList{"params", "set"} + assignments);
    // The observer captures this test, so it is removed once the run is over and no later frame
    // calls into it.
    FSim->SetFrameObserver(nullptr);

    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err, message + u'\n');
    QCOMPARE(Received(0x30), basicWritten);
    const TSimDeviceState after = FSim->State();
    // MonTime becomes 50 only in the row where the basic group got through. ToneVolume and
    // Language never change.
    QCOMPARE(after.Basic.MonTime, basicWritten ? 50 : before.Basic.MonTime);
    QCOMPARE(after.Advanced.ToneVolume, before.Advanced.ToneVolume);
    QCOMPARE(after.Advanced.Language, before.Advanced.Language);
}

void TCliCommandsTest::ParamsDownloadKeepsFieldsTheFileLacks()
{
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    state.Advanced.Language = 2;
    state.Advanced.UnlockCode1 = "4711";
    state.Advanced.UnlockCode2 = "0815";
    state.Advanced.InputMode = "33332222";
    state.Advanced.RoomTableMode = 1;
    StartStation(state);

    // The file sets every field its format holds to a value the station does not have. It also
    // sets two fields the format does not hold, and those two must keep the station's values.
    TDevice_ZAN64S fileDevice;
    fileDevice.SetMonTime(100);
    fileDevice.SetWaitTime(50);
    fileDevice.SetTalkTime(200);
    fileDevice.SetUnLockTime(9);
    fileDevice.SetMonSpeak(0);
    fileDevice.SetMonUnLock(2);
    fileDevice.SetUnLockRelay(1);
    fileDevice.SetDoorplateMode(1);
    fileDevice.SetToneSelect(3);
    fileDevice.SetToneVoluem(12);
    fileDevice.SetWorkingMode(4);
    fileDevice.SetLanguage(0);                     // not carried by the file
    fileDevice.SetUnlockcode1(QByteArray("0000")); // not carried either
    const QString fileName = FDir->filePath(QStringLiteral("in.ddx"));
    fileDevice.SaveToFile(fileName);

    const TCtlRun run = Run({"params", "download", fileName});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, Texts::APP_DownloadSucc + QLatin1Char('\n'));
    const QList<quint8> codes = ReceivedCodes();
    // The parameter read, 0x39, comes before the advanced write, 0x40. That is how Language 2, the
    // unlock codes and InputMode survive a file that does not hold them.
    QVERIFY(codes.indexOf(0x39) < codes.indexOf(0x40)); // the station's values are read first
    QVERIFY(codes.contains(0x30));

    const TSimDeviceState after = FSim->State();
    QCOMPARE(after.Basic.MonTime, 100);
    QCOMPARE(after.Basic.WaitTime, 50);
    QCOMPARE(after.Basic.TalkTime, 200);
    QCOMPARE(after.Basic.UnlockTime, 9);
    QCOMPARE(after.Basic.MonSpeak, 0);
    QCOMPARE(after.Basic.MonUnlock, 2);
    QCOMPARE(after.Basic.UnlockRelay, 1);
    QCOMPARE(after.Advanced.DoorplateMode, 1);
    QCOMPARE(after.Advanced.ToneSelect, 3);
    QCOMPARE(after.Advanced.ToneVolume, 12);
    QCOMPARE(after.Advanced.WorkingMode, 4);
    QCOMPARE(after.Advanced.Language, 2);
    QCOMPARE(after.Advanced.UnlockCode1, QByteArray("4711"));
    QCOMPARE(after.Advanced.UnlockCode2, QByteArray("0815"));
    QCOMPARE(after.Advanced.InputMode, QByteArray("33332222"));
    QCOMPARE(after.Advanced.RoomTableMode, 1);
}

void TCliCommandsTest::ParamsDownloadRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");

    // A minimal device file in which MonTime and ToneSelect are the placeholders %1 and %2. The
    // file lambda fills them in and wraps the element in Root.
    const QByteArray device = R"(<Device DeviceType="ZAN64" MonTime="%1" CamSwitchTime="40" UnLockTime="5" )"
                              R"(WaitTime="30" TalkTime="90" MonSpeak="1" MonUnLock="1" UnLockRelay="0" )"
                              R"(QP_DCC="0" DoorplateMode="0" DateMode="0" ToneVoluem="8" WorkingMode="0" )"
                              R"(ToneSelect="%2" TimeMode="0"><NameLists/></Device>)";
    const auto file = [&device](const char *monTime, const char *toneSelect) {
        return QByteArray("<?xml version=\"1.0\"?><Root><FileInfo/>") +
               QString::fromLatin1(device).arg(QLatin1String(monTime), QLatin1String(toneSelect)).toLatin1() +
               QByteArray("</Root>");
    };

    QTest::newRow("missing") << QByteArray() << "no such file";
    // An empty expected text means only a non-empty standard error and status 1 are checked.
    QTest::newRow("not XML") << QByteArray("MonTime=30") << "";
    // Changing DeviceType to "ZAN64S" makes the loader refuse the file as another kind of file.
    QTest::newRow("other kind") << QByteArray(file("30", "1")).replace("\"ZAN64\"", "\"ZAN64S\"")
                                << "Invalid file";
    QTest::newRow("not a number") << file("thirty", "1") << "thirty";
    // MonTime 5 is below the page's range of 6 to 600 and is refused before the station is
    // written.
    QTest::newRow("outside the page") << file("5", "1") << "MonTime: 5 is out of range (6 to 600)";
    // ToneSelect 4 passes the loader but fails against the station's four tones, so the station is
    // read but never written.
    QTest::newRow("outside the tones") << file("30", "4") << "ToneSelect: 4 is out of range (0 to 3)";
}

// A file that cannot be sent as it is ends with its message and exit status 1;
// nothing is written to the station.
void TCliCommandsTest::ParamsDownloadRefusesBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString fileName = FDir->filePath(QStringLiteral("bad.ddx"));
    // A row with empty content writes no file at all, which gives the "no such file" case.
    if (!content.isEmpty()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TCtlRun run = Run({"params", "download", fileName});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY(!run.Err.trimmed().isEmpty());
    QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
    // In no row does either parameter write, 0x30 or 0x40, reach the station.
    QVERIFY(!Received(0x30));
    QVERIFY(!Received(0x40));
}

void TCliCommandsTest::TagsShowAndDownload()
{
    const TCtlRun show = Run({"tags", "show"});
    QCOMPARE(show.ExitCode, 0);
    // The block tag is printed under the name DeviceName, after ProjectName.
    QCOMPARE(show.Out, QStringLiteral("ProjectName=Riverside Court\nDeviceName=Block A\n"));

    // The short and the attached option forms are both used. The simulator stores the tags as
    // bytes.
    const TCtlRun download = Run({"tags", "download", "--project", "Harbour View", "--block=Tower 2"});
    QCOMPARE(download.ExitCode, 0);
    QCOMPARE(download.Err, Texts::APP_DownloadSucc + QLatin1Char('\n'));
    QCOMPARE(FSim->State().ProjectName, QByteArray("Harbour View"));
    QCOMPARE(FSim->State().BlockName, QByteArray("Tower 2"));

    // Empty values clear both tags on the station.
    const TCtlRun clear = Run({"tags", "download", "--project", "", "--block", ""});
    QCOMPARE(clear.ExitCode, 0);
    QCOMPARE(FSim->State().ProjectName, QByteArray());
    QCOMPARE(FSim->State().BlockName, QByteArray());
}

// The same refusal as the window's, before anything is sent.
void TCliCommandsTest::TagTheCodePageCannotCarryIsRefused()
{
    QProcessEnvironment environment;
    // The code page is chosen through the run's environment only. Run lays it over the inherited
    // variables.
    environment.insert(QStringLiteral("ZAN64_CODEPAGE"), QStringLiteral("1252"));
    const TCtlRun run = Run(
        {"tags", "download", "--project", "Harbour", "--block", QString::fromUtf8("Блок 7")}, environment);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err,
             QString::fromUtf8("\"Блок 7\" holds characters that code page 1252 cannot carry: Б л о к\n"));
    // The refusal comes before a frame with code 0x33 reaches the station.
    QVERIFY(!Received(0x33));
}

void TCliCommandsTest::TagNotGivenStays()
{
    const TCtlRun run = Run({"tags", "download", "--block", "Block C"});
    QCOMPARE(run.ExitCode, 0);
    // Only --block was given, so ProjectName keeps the demo station's value.
    QCOMPARE(FSim->State().ProjectName, QByteArray("Riverside Court"));
    QCOMPARE(FSim->State().BlockName, QByteArray("Block C"));
}

// A station that never answers: the wait ends with the main window's message.
void TCliCommandsTest::RoomsThroughFiles_data()
{
    // Rows whose names mention layout A use parameter version '0', and rows for layout B use '1'.
    // Each layout is used once with CSV and once with a device file.
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("layout A, CSV") << '0' << "csv";
    QTest::newRow("layout B, CSV") << '1' << "csv";
    QTest::newRow("layout A, device file") << '0' << "ddx";
    QTest::newRow("layout B, device file") << '1' << "ddx";
}

// 100 rooms saved from one station ("rooms export" or "upload -o") and written
// to another ("rooms download") arrive there record for record, and "rooms
// show" reads them back.
void TCliCommandsTest::RoomsThroughFiles()
{
    QFETCH(char, paramVer);
    QFETCH(QString, suffix);
    TSimDeviceState source = TSimDeviceState::DemoStation(paramVer);
    source.FillRooms(100);
    StartStation(source);
    const QString fileName = FDir->filePath(QStringLiteral("rooms.") + suffix);
    // A CSV file is written by "rooms export" and a device file by "upload -o". Both leave
    // standard output empty.
    const TCtlRun save = Run(suffix == QLatin1String("csv") ? QStringList{"rooms", "export", "-o", fileName}
                                                            : QStringList{"upload", "-o", fileName});
    QCOMPARE(save.ExitCode, 0);
    QCOMPARE(save.Out, QString());
    if (suffix == QLatin1String("ddx")) {
        TDevice_ZAN64S device;
        device.LoadFromFile(fileName);
        // The device file holds all 100 rooms before it is sent anywhere.
        QCOMPARE(device.NameList().Count(), 100);
    }

    // A new demo station of the same version replaces the source. The source's records are still
    // available in the local source state.
    TSimDeviceState target = TSimDeviceState::DemoStation(paramVer);
    StartStation(target);
    const TCtlRun download = Run({"rooms", "download", fileName});
    QCOMPARE(download.ExitCode, 0);
    QCOMPARE(download.Out, QString());
    // For these 100 rooms, the last progress step is [103/103], followed by the success message.
    QVERIFY2(download.Err.contains(QStringLiteral("[103/103]\n")), qPrintable(download.Err));
    QVERIFY(download.Err.endsWith(Texts::APP_DownloadSucc + QLatin1Char('\n')));
    // The comparison is against the source state set up before the export, so any change in
    // transit shows up.
    QCOMPARE(FSim->State().NameRecords, source.NameRecords);

    const TCtlRun show = Run({"rooms", "show"});
    QCOMPARE(show.ExitCode, 0);
    const QStringList lines = show.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected count is one RoomCount line plus one line per room. SkipEmptyParts drops the
    // empty piece after the final newline.
    QCOMPARE(lines.size(), 1 + 100);
    QCOMPARE(lines[0], QStringLiteral("RoomCount=100"));
    // The fields come in the order address, user code, name, router and gateway, which matches the
    // JSON keys checked below.
    QCOMPARE(lines[1], QStringLiteral("Room[1]=1,101,Smith 1,0,0"));
    QCOMPARE(lines[100], QStringLiteral("Room[100]=100,520,Roberts 100,0,181"));
    const TCtlRun json = Run({"rooms", "show", "--json"});
    QCOMPARE(json.ExitCode, 0);
    const QJsonArray rooms = QJsonDocument::fromJson(json.Out.toUtf8()).array();
    QCOMPARE(rooms.size(), 100);
    const QJsonObject last = rooms.last().toObject();
    QCOMPARE(last.value("RoomAddr").toInt(), 100);
    // UserCode is a string in JSON, while RoomAddr, RouterID and GatewayID are numbers.
    QCOMPARE(last.value("UserCode").toString(), QStringLiteral("520"));
    QCOMPARE(last.value("UserName").toString(), QStringLiteral("Roberts 100"));
    QCOMPARE(last.value("RouterID").toInt(), 0);
    QCOMPARE(last.value("GatewayID").toInt(), 181);
}

void TCliCommandsTest::RoomsDownloadRefused_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("contacted"); // the station was asked at all

    // The CSV header; each row, like the header, ends in CR LF.
    const QByteArray header = "RoomAddr,UserCode,UserName,RouterID,GatewayID\r\n";
    // A device file with rooms 1 and 1000, so only the second row breaks layout B's range of 0 to
    // 999.
    const QByteArray device =
        "<?xml version=\"1.0\"?><Root><FileInfo/><Device DeviceType=\"ZAN64\" "
        "MonTime=\"30\" CamSwitchTime=\"40\" UnLockTime=\"5\" WaitTime=\"30\" "
        "TalkTime=\"90\" MonSpeak=\"1\" MonUnLock=\"1\" UnLockRelay=\"0\" QP_DCC=\"0\" "
        "DoorplateMode=\"0\" DateMode=\"0\" ToneVoluem=\"8\" WorkingMode=\"0\" "
        "ToneSelect=\"1\" TimeMode=\"0\"><NameLists>"
        "<NameList RoomAddr=\"1\" OwnerName=\"A\" UserCode=\"1\" RouterID=\"0\" GatewayID=\"0\"/>"
        "<NameList RoomAddr=\"1000\" OwnerName=\"B\" UserCode=\"2\" RouterID=\"0\" GatewayID=\"0\"/>"
        "</NameLists></Device></Root>";
    QTest::newRow("address beyond layout A")
        << '0' << "csv" << header + "207,1,A,0,0\r\n208,2,B,0,0\r\n"
        << 1 << "rooms.csv: Line 3: RoomAddr 208 is out of range (0 to 207)\n"
        << true;
    QTest::newRow("address beyond layout B in a device file")
        << '1' << "ddx" << device << 1 << "Row 2: room address 1000 is out of range (0 to 999)\n"
        << true;
    // Errors in the rows are all gathered before the station is asked. Both lines are reported,
    // and the type query never arrives.
    QTest::newRow("bad rows, before the station is asked")
        << '1' << "csv" << header + "1,1,A,9,0\r\n1,123456789,B,0,0\r\n"
        << 1
        << "rooms.csv: Line 2: RouterID 9 is out of range (0 to 8)\n"
           "rooms.csv: Line 3: UserCode '123456789' is longer than 8 characters\n"
        << false;
    QTest::newRow("no such file") << '1' << "csv" << QByteArray() << 1 << "rooms.csv: no such file\n"
                                  << false;
    // Code page 1252 cannot carry Cyrillic. In "Иванов" the letter в occurs twice but is listed
    // once.
    QTest::newRow("a name the code page cannot carry, layout A")
        << '0' << "csv" << header + QString::fromUtf8("1,1,Иванов,0,0\r\n").toUtf8() << 1
        << QString::fromUtf8("\"Иванов\" holds characters that code page 1252 cannot carry: И в а н о\n")
        << true;
    // A row without a name is skipped with a note, and the run still ends with status 0. The first
    // progress step is [1/4].
    QTest::newRow("a row without a name is noted, not sent")
        << '1' << "csv" << header + "1,1,A,0,0\r\n2,2,,0,0\r\n"
        << 0 << "1 rows without a name are not sent\n[1/4]\n"
        << true;
}

void TCliCommandsTest::RoomsDownloadRefused()
{
    QFETCH(char, paramVer);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, contacted);
    StartStation(TSimDeviceState::DemoStation(paramVer));
    // The code page is set in this process's environment, from which Run's system environment is
    // taken. The guard removes it when the slot ends, even after a failed check.
    qputenv("ZAN64_CODEPAGE", "1252");
    const auto restore = qScopeGuard([] { qunsetenv("ZAN64_CODEPAGE"); });
    const QString fileName = FDir->filePath(QStringLiteral("rooms.") + suffix);
    if (!content.isEmpty()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    const TCtlRun run = Run({"rooms", "download", fileName});
    QCOMPARE(run.ExitCode, exitCode);
    // The expected text names the file as "rooms.csv", and replace swaps that for the full path
    // the program prints.
    QVERIFY2(run.Err.startsWith(message.replace(QStringLiteral("rooms.csv"), fileName)), qPrintable(run.Err));
    // Neither 0x31 nor 0x34 arrives in any row.
    QVERIFY(!Received(0x31) && !Received(0x34));
    // 0x37, the type query, shows whether the station was asked at all.
    QCOMPARE(Received(0x37), contacted);
    QCOMPARE(Received(0x35), exitCode == 0);
    QCOMPARE(Received(0x33), exitCode == 0);
    // A refused download leaves the three records the demo station starts with. The successful row
    // leaves only the one row that has a name.
    QCOMPARE(FSim->State().NameRecords.size(), exitCode == 0 ? 1 : 3);
}

void TCliCommandsTest::CardsThroughFiles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<TSimFaults>("faults");
    QTest::newRow("card file") << "acd" << TSimFaults();
    QTest::newRow("CSV") << "csv" << TSimFaults();
    TSimFaults noisy; // one run through a noisy line; bench/card_faults.sh repeats it
    // Each of the three line faults fires with probability 0.03, so the result of this row can
    // differ from run to run.
    noisy.GarbageBefore.Probability = 0.03;
    noisy.CorruptFrame.Probability = 0.03;
    noisy.DropAck.Probability = 0.03;
    QTest::newRow("card file, noisy line") << "acd" << noisy;
}

// 1000 cards saved by "cards backup", the station emptied, and "cards
// restore" of the file: the station holds the same cards again, or the
// restore fails with a message, never with its success message.
void TCliCommandsTest::CardsThroughFiles()
{
    QFETCH(QString, suffix);
    QFETCH(TSimFaults, faults);
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    state.FillCards(1000);
    StartStation(state, faults);
    const QString fileName = FDir->filePath(QStringLiteral("cards.") + suffix);
    // CorruptFrame is active only in the noisy row, which gets the longer limit.
    const int limitMs = faults.CorruptFrame.Active() ? NoisyRunLimitMs : RunLimitMs;
    const TCtlRun backup = Run({"--wait", "10", "cards", "backup", "-o", fileName}, {}, limitMs);
    QVERIFY2(backup.Finished, qPrintable(backup.Err));
    QCOMPARE(backup.ExitCode, 0);
    QCOMPARE(backup.Out, QString());
    QVERIFY2(backup.Err.endsWith(Texts::APP_BackupComplete + QStringLiteral(": 1000 of 1000 cards\n")),
             qPrintable(backup.Err));

    // Every slot is reset to an empty TSimCardSlot, so the restore starts from a station without
    // cards.
    FSim->ModifyState([](TSimDeviceState &station) { station.Cards.fill(TSimCardSlot{}); });
    const TCtlRun restore = Run({"--wait", "10", "cards", "restore", fileName}, {}, limitMs);
    QVERIFY2(restore.Finished, qPrintable(restore.Err));
    QCOMPARE(restore.Out, QString());
    // The lambda takes only used slots, as sorted pairs of card number and user code, so the
    // station's slot order does not affect the comparison.
    const auto sorted = [](const TSimDeviceState &station) {
        QList<QPair<quint32, int>> cards;
        for (const TSimCardSlot &slot : station.Cards)
            if (slot.State == TSimCardSlot::Used)
                cards.append({slot.CardNo, slot.UserCode});
        std::sort(cards.begin(), cards.end());
        return cards;
    };
    // A failed restore is accepted only on the noisy line, and then it must exit with status 1 and
    // without the success message. The warning records the failure and the rest of the slot is
    // skipped.
    if (restore.ExitCode != 0) {
        QVERIFY(faults.CorruptFrame.Active());
        QCOMPARE(restore.ExitCode, 1);
        QVERIFY(!restore.Err.contains(Texts::APP_RestoreSucc));
        qWarning("cards restore through the noisy line failed: %s", qPrintable(restore.Err));
        return;
    }
    QVERIFY2(restore.Err.endsWith(Texts::APP_RestoreSucc + QLatin1Char('\n')), qPrintable(restore.Err));
    QCOMPARE(sorted(FSim->State()), sorted(state));
    // The count of 70 progress steps is checked only when frames are not corrupted.
    if (!faults.CorruptFrame.Active()) {
        QVERIFY(
            restore.Err.contains(QStringLiteral("[70/70] ") + Texts::APP_Downloading + QLatin1Char('\n')));
    }

    // The faults are cleared so the listing runs over a line without faults.
    FSim->SetFaults(TSimFaults());
    const TCtlRun list = Run({"cards", "list", "--json"});
    QCOMPARE(list.ExitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(list.Out.toUtf8()).object();
    QCOMPARE(object.value("CardCount").toInt(), 1000);
    QCOMPARE(object.value("MCard_Add").toString(), QStringLiteral("11110000"));
    QCOMPARE(object.value("Cards").toArray().size(), 1000);
}

void TCliCommandsTest::CardsRestoreRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("errContains");
    QTest::newRow("CSV with bad rows")
        << "cards.csv" << QByteArray("CardNo,UserCode\n12345678,05\n+1,00\n12345678,06\n")
        << "cards.csv: Line 3: " + Texts::APP_CardNoMustBeNumber + "\n" +
               "%1/cards.csv: Line 4: card 12345678 is already on line 2";
    // 00000001 and 000000001 differ in length but are the same number, so the second card is
    // refused as a duplicate.
    QTest::newRow("card file with a duplicate")
        << "cards.acd"
        << QByteArray("<Root><AccessControl MCard_Add=\"\" MCard_Del=\"\"><Access CardNo=\"00000001\" "
                      "UserCode=\"05\"/>"
                      "<Access CardNo=\"000000001\" UserCode=\"05\"/></AccessControl></Root>")
        << "Card 2 (000000001): the same card number as card 1";
    QTest::newRow("not a card file") << "cards.acd" << QByteArray("<Other/>") << Texts::APP_InvalidFile;
    QTest::newRow("missing") << "none.csv" << QByteArray() << "none.csv: no such file";
}

// A bad file is refused before the station is asked anything.
void TCliCommandsTest::CardsRestoreRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, errContains);
    const QString path = FDir->filePath(fileName);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TCtlRun run = Run({"cards", "restore", path});
    QCOMPARE(run.ExitCode, 1);
    // %1 is replaced with the folder path, because the program names the file with its full path.
    QVERIFY2(run.Err.contains(errContains.replace(QStringLiteral("%1"), FDir->path())), qPrintable(run.Err));
    // Neither 0xC2 nor 0xC4 arrives, whichever file is refused.
    QVERIFY(!Received(0xC2));
    QVERIFY(!Received(0xC4));
}

void TCliCommandsTest::CardsSingleCommands()
{
    // "012222222:7" has nine digits with a leading zero and user code 7, and it is later listed as
    // 12222222,07. "13333333" without a colon gets user code 00.
    TCtlRun run = Run({"cards", "add", "012222222:7", "13333333"});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QStringLiteral("[1/1] %1\n2 cards added to the device\n").arg(Texts::APP_Downloading));
    run = Run({"cards", "delete", "12345678"});
    QCOMPARE(run.ExitCode, 0);
    // "none" for the add master card stores 00000000, and masters show prints it with "# none".
    run = Run({"cards", "masters", "set", "--add", "none", "--del", "14444444"});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, Texts::APP_ManageCardAddSucc + QLatin1Char('\n'));
    run = Run({"cards", "masters", "show"});
    QCOMPARE(run.Out, QStringLiteral("MCard_Add=00000000  # none\nMCard_Del=14444444\n"));
    run = Run({"cards", "list"});
    QCOMPARE(run.ExitCode, 0);
    // The demo station's three cards, plus the two added, minus 12345678, give CardCount 4. The
    // cards are listed in ascending number.
    QCOMPARE(run.Out,
             QStringLiteral("MCard_Add=00000000\nMCard_Del=14444444\nCardCount=4\nCard[1]=00000001,00\n"
                            "Card[2]=00870021,12\nCard[3]=12222222,07\nCard[4]=13333333,00\n"));
    // 14444444 is now the delete master card, so adding it as a user card fails with status 1.
    run = Run({"cards", "add", "14444444"});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY(run.Err.contains(Texts::APP_UserManageCardSameError));
    // --yes confirms the clear. The master cards survive it, as the info lines show.
    run = Run({"cards", "clear", "--yes"});
    QCOMPARE(run.ExitCode, 0);
    run = Run({"cards", "info"});
    QCOMPARE(run.Out,
             QStringLiteral("HaveAccess=true  # %1\nCardCount=0\nMCard_Add=00000000\nMCard_Del=14444444\n")
                 .arg(Texts::APP_Support));
}

void TCliCommandsTest::SilentStationIsNotConnected()
{
    TSimFaults silent;
    silent.Silent = true;
    StartStation(TSimDeviceState::DemoStation('1'), silent);

    // A read and a write fail the same way against the silent station: status 1, nothing on
    // standard output, and only the offline message on standard error.
    for (const QStringList &command : {QStringList{"info"}, QStringList{"params", "set", "MonTime=40"}}) {
        const TCtlRun run = Run(QStringList{"--wait", "1"} + command);
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(run.Err, Texts::APP_DeviceOnlineError + QLatin1Char('\n'));
    }
    // status still prints its lines, with the port open but no link, and exits 1 with the same
    // message.
    const TCtlRun status = Run({"--wait", "1", "status"});
    QCOMPARE(status.ExitCode, 1);
    QVERIFY(status.Out.contains(QStringLiteral("PortOpen=true\nDeviceLinked=false\n")));
    QCOMPARE(status.Err, Texts::APP_DeviceOnlineError + QLatin1Char('\n'));
}

void TCliCommandsTest::MissingPortIsNotConnected()
{
    // The path does not exist, so unlike the silent station even PortOpen is false.
    const TCtlRun run =
        RunPlain({"--device", FDir->filePath(QStringLiteral("none")), "--wait", "0.3", "status"});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY(run.Out.contains(QStringLiteral("PortOpen=false\nDeviceLinked=false\n")));
    QCOMPARE(run.Err, Texts::APP_DeviceOnlineError + QLatin1Char('\n'));
}

// COMn lines with each device and whether it is there, in text and as JSON.
void TCliCommandsTest::PortsListsComPorts()
{
    const QString missing = FDir->filePath(QStringLiteral("none"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ZAN64_COMn maps a COM number to a device path. COM1 points at a path that does not exist and
    // COM2 at the station.
    environment.insert(QStringLiteral("ZAN64_COM1"), missing);
    environment.insert(QStringLiteral("ZAN64_COM2"), FSim->PtyPath());
    const TCtlRun run = RunPlain({"ports"}, environment);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(
        run.Out.startsWith(QStringLiteral("COM1=%1  # %2\nCOM2=%3  # %4\nCOM3=")
                               .arg(missing, Texts::APP_PortAbsent, FSim->PtyPath(), Texts::APP_PortPresent)),
        qPrintable(run.Out));
    // The list goes on past the mapped numbers, up to COM12.
    QVERIFY(run.Out.contains(QStringLiteral("\nCOM12=")));

    const TCtlRun json = RunPlain({"ports", "--json"}, environment);
    QCOMPARE(json.ExitCode, 0);
    const QJsonArray ports = QJsonDocument::fromJson(json.Out.toUtf8()).object().value("Ports").toArray();
    QCOMPARE(ports.size(), 12);
    // The JSON array starts at index 0, so index 1 is COM2, with ComPort as a number and Present
    // as a boolean.
    QCOMPARE(ports[1].toObject(),
             (QJsonObject{{"ComPort", 2}, {"Device", FSim->PtyPath()}, {"Present", true}}));
    QCOMPARE(ports[0].toObject().value("Present"), QJsonValue(false));
}

void TCliCommandsTest::Doctor_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("checks"); // lines printed; all but the last passed
    QTest::addColumn<bool>("passed");

    QTest::newRow("station") << "station" << 6 << true;
    QTest::newRow("silent station") << "silent" << 6 << false;
    QTest::newRow("station of another model") << "other model" << 6 << false;
    // A device that does not exist fails the first check, so exactly one line is printed.
    QTest::newRow("missing device") << "missing" << 1 << false;
    QTest::newRow("held by another process") << "held" << 3 << false;
    QTest::newRow("no permission") << "no permission" << 2 << false;
}

// zan64ctl doctor on the station's pseudo-terminal itself (its link lies in a
// folder only the test's user may enter).
void TCliCommandsTest::Doctor()
{
    QFETCH(QString, situation);
    QFETCH(int, checks);
    QFETCH(bool, passed);

    if (situation == QLatin1String("silent")) {
        TSimFaults faults;
        faults.Silent = true;
        StartStation(TSimDeviceState::DemoStation('1'), faults);
    } else if (situation == QLatin1String("other model")) {
        TSimDeviceState state = TSimDeviceState::DemoStation('1');
        state.Identity.Model = "QX900";
        StartStation(state);
    }
    // canonicalFilePath resolves the link in the test folder, so doctor is given the
    // pseudo-terminal's own device path.
    QString device = QFileInfo(FSim->PtyPath()).canonicalFilePath();
    QString wait = QStringLiteral("10");
    std::function<void()> childSetup;
    QProcess holder;
    QString expected;
    if (situation == QLatin1String("station")) {
        expected = Texts::APP_DoctorStation.arg(QStringLiteral("ZAN64S"), QStringLiteral("1"));
    } else if (situation == QLatin1String("silent")) {
        // With a silent station a wait of 1 second is enough to reach the failing check.
        wait = QStringLiteral("1");
        expected = Texts::APP_DoctorNoStation + QStringLiteral(" -- ") + Texts::APP_DoctorHintNoStation;
    } else if (situation == QLatin1String("other model")) {
        expected = Texts::APP_DoctorStation.arg(QStringLiteral("QX900"), QStringLiteral("1")) +
                   QStringLiteral(" -- ") + Texts::APP_InvalidDeviceLink;
    } else if (situation == QLatin1String("missing")) {
        device = FDir->filePath(QStringLiteral("none"));
        expected =
            Texts::APP_DoctorDeviceMissing.arg(device) + QStringLiteral(" -- ") + Texts::APP_DoctorHintPlugIn;
    } else if (situation == QLatin1String("held")) {
        // The sleep process keeps the device open as its standard input while doctor runs. Doctor
        // must find it held and name the process with its id.
        holder.setStandardInputFile(device);
        holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(holder.waitForStarted());
        expected = Texts::APP_DoctorHeldBy.arg(
                       device, Texts::APP_DoctorProcess.arg(QStringLiteral("sleep"),
                                                            QString::number(holder.processId()))) +
                   QStringLiteral(" -- ") + Texts::APP_DoctorHintHeld;
    } else {
        // The superuser may open anything: zan64ctl then runs as "nobody".
        QVERIFY(::chmod(QFile::encodeName(device).constData(), 0) == 0);
        if (::geteuid() == 0)
            childSetup = [] {
                // If giving up the superuser's groups and ids fails, the child exits with 127
                // before zan64ctl starts, so the check fails instead of running with full rights.
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(127);
            };
        const QFileInfo info(device);
        expected = Texts::APP_DoctorMayNotOpen.arg(device, QStringLiteral("c---------"), info.owner(),
                                                   info.group()) +
                   QStringLiteral(" -- ") + Texts::APP_DoctorHintPermissions.arg(device);
    }
    // The guard kills and reaps the holder when the slot ends, even after a failed check.
    const auto stopHolder = qScopeGuard([&holder] {
        holder.kill();
        holder.waitForFinished();
    });

    const TCtlRun run = RunPlain({"--device", device, "--wait", wait, "doctor"},
                                 QProcessEnvironment::systemEnvironment(), RunLimitMs, childSetup);
    QCOMPARE(run.ExitCode, passed ? 0 : 1);
    const QStringList lines = run.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == checks, qPrintable(run.Out));
    // Every line before the last must start with the passed marker followed by a space.
    for (int line = 0; line < checks - 1; ++line)
        QVERIFY2(lines[line].startsWith(Texts::APP_DoctorPassed + QLatin1Char(' ')), qPrintable(lines[line]));
    const QString marker = passed ? Texts::APP_DoctorPassed : Texts::APP_DoctorFailed;
    // The marker is padded to 7 characters and followed by one space, then the expected text of
    // the final check.
    QCOMPARE(lines.last(), marker.leftJustified(7) + QLatin1Char(' ') + expected);
}

// A station of another model is refused as soon as it has reported itself.
void TCliCommandsTest::OtherModelIsRefused()
{
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    state.Identity.Model = "QX900";
    StartStation(state);

    // The refusal comes after the station reports its model, so the run ends with status 1 and the
    // frame with code 0x31 never arrives.
    const TCtlRun run = Run({"--wait", "30", "upload"});
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err, Texts::APP_InvalidDeviceLink + QLatin1Char('\n'));
    QVERIFY(!Received(0x31));
}

void TCliCommandsTest::StationThatStopsAnsweringFailsUpload()
{
    // The type reply comes late, so the station can stop acknowledging before
    // the tool's first command.
    TSimFaults slow;
    // Every reply comes 300 ms late, which leaves time to switch faults between the type query and
    // the tool's next command.
    slow.ReplyDelayMs = 300;
    StartStation(TSimDeviceState::DemoStation('1'), slow);

    QProcess process;
    process.start(QStringLiteral(ZAN64CTL_PATH), {"--device", FSim->PtyPath(), "upload"});
    // Once the type query has arrived, the station stops acknowledging. The upload then fails
    // after the link has been established.
    QVERIFY(QTest::qWaitFor([this] { return Received(0x37); }, RunLimitMs));
    TSimFaults deaf = slow;
    deaf.DropAck.Count = 1000;
    FSim->SetFaults(deaf);

    QVERIFY(process.waitForFinished(RunLimitMs));
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The failure message is the last line on standard error, nothing reports success, and
    // standard output stays empty.
    QVERIFY2(err.endsWith(Texts::APP_UploadFail + QLatin1Char('\n')), qPrintable(err));
    QVERIFY(!err.contains(Texts::APP_UploadSucc));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void TCliCommandsTest::BusScanOfDemoStationAsJson()
{
    const QList<int> present{1, 2, 3, 5, 32}; // the demo station's bus
    const TCtlRun online = RunPlain({"--demo", "bus", "scan", "--json"});
    QCOMPARE(online.ExitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(online.Out.toUtf8()).array();
    QCOMPARE(rows.size(), 32);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        QCOMPARE(row.keys(), (QStringList{"Address", "Online", "StandbyVoltage", "WorkVoltage"}));
        QVERIFY(row["Address"].isDouble());
        QCOMPARE(row["Address"].toInt(), i + 1);
        // toInt(-1) makes a missing or non-numeric field read as -1, so it cannot match either
        // expected value. Online 0 means present and 1 absent.
        QCOMPARE(row["Online"].toInt(-1), present.contains(i + 1) ? 0 : 1);
        // Without --voltages both voltage keys are still present, but their values are null.
        QVERIFY(row["WorkVoltage"].isNull());
        QVERIFY(row["StandbyVoltage"].isNull());
    }

    // Scanning from 4 to 5 gives exactly two rows. Address 4 is absent and keeps null voltages,
    // while address 5 is present and gets both readings.
    const TCtlRun diagnose =
        RunPlain({"--demo", "bus", "scan", "--voltages", "--from", "4", "--to", "5", "--json"});
    QCOMPARE(diagnose.ExitCode, 0);
    const QJsonArray voltages = QJsonDocument::fromJson(diagnose.Out.toUtf8()).array();
    QCOMPARE(voltages.size(), 2);
    QCOMPARE(voltages[0].toObject()["Online"].toInt(-1), 1);
    QVERIFY(voltages[0].toObject()["WorkVoltage"].isNull());
    QCOMPARE(voltages[1].toObject()["Online"].toInt(-1), 0);
    QCOMPARE(voltages[1].toObject()["WorkVoltage"].toDouble(), 17.7);
    QCOMPARE(voltages[1].toObject()["StandbyVoltage"].toDouble(), 18.2);
}

void TCliCommandsTest::BusScanTextLines()
{
    // --from 30 without --to scans up to 32. Address 32 is present and shows its voltages.
    const TCtlRun run = Run({"bus", "scan", "--voltages", "--from", "30"});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out,
             QStringLiteral("Address=30 Online=1  # Offline\n"
                            "Address=31 Online=1  # Offline\n"
                            "Address=32 Online=0 WorkVoltage=19.91 StandbyVoltage=21.87  # Online\n"));
    QList<int> sent;
    for (const TSimReceivedFrame &frame : FSim->ReceivedFrames())
        if (frame.Code == 0x97)
            sent << quint8(frame.Payload.at(1)) - 0x30;
    QCOMPARE(sent, (QList<int>{30, 31, 0}));
}

void TCliCommandsTest::TraceForSeconds()
{
    const QString capture = FDir->filePath(QStringLiteral("trace.txt"));
    // With --demo no line is used. The rows go to standard output and also to the capture file.
    const TCtlRun run = RunPlain({"--demo", "trace", "--seconds", "2", "-o", capture});
    QCOMPARE(run.ExitCode, 0);
    QStringList lines = run.Out.split(QLatin1Char('\n'));
    // The output ends with a newline, so the last piece after splitting is empty. The first piece
    // is the header row.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst(), QStringLiteral("No.\tTime\tTransfer Statu\tSource Address\t"
                                               "Destination Address\tCommand Code\tCommand Data"));
    QVERIFY(!lines.isEmpty());
    // Each row has a running number, a time with milliseconds, Success or Test, three two-digit
    // hex fields and then the data as hex pairs, all separated by tabs.
    static const QRegularExpression rowPattern(QStringLiteral(
        "^\\d+\\t\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\t(Success|Test)(\\t[0-9A-F]{2}){3}\\t([0-9A-F]{2})*$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(rowPattern.match(lines[i]).hasMatch(), qPrintable(lines[i]));
        // Rows are numbered from 1 without gaps.
        QVERIFY(lines[i].startsWith(QString::number(i + 1) + QLatin1Char('\t')));
    }

    // The capture file loads back with the station's identity, the same number of rows as standard
    // output, and a first row that exports to the same text.
    const TTraceCapture saved = LoadTraceCapture(capture);
    QCOMPARE(saved.Station, QStringLiteral("Model=ZAN64S HDVersion=ZAN64S-HW-V2.1 SoftVersion=V3.08"));
    QCOMPARE(saved.Table.Count(), lines.size());
    QCOMPARE(TraceExportLine(saved.Table.Row(0)), lines.first());
}

void TCliCommandsTest::TraceStopsOnSignal()
{
    QProcess process;
    process.start(QStringLiteral(ZAN64CTL_PATH), {"--device", FSim->PtyPath(), "trace"});
    QString out;
    // Output arrives in pieces, so it is collected until the header and one row are in, which
    // shows the trace is running.
    QVERIFY(QTest::qWaitFor(
        [&] {
            out += QString::fromUtf8(process.readAllStandardOutput());
            return out.count(QLatin1Char('\n')) >= 2; // the header and a row
        },
        RunLimitMs));
    // 0x90 has arrived, but 0x92, which the end of the trace sends, has not arrived yet.
    QVERIFY(Received(0x90));
    QVERIFY(!Received(0x92));

    // terminate sends SIGTERM. The tool must still end normally with status 0 after sending 0x92,
    // and the station must no longer be tracing.
    process.terminate();
    QVERIFY(process.waitForFinished(RunLimitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(Received(0x92));
    QVERIFY(!FSim->State().Tracing);
}

// A reader that stops reading (head) does not leave the station tracing.
void TCliCommandsTest::TraceStopsWhenReaderGoes()
{
    QProcess shell;
    // The program and device paths are passed as $0 and $1 and stay out of the quoted script. head
    // exits after two lines, closing the pipe zan64ctl writes to.
    shell.start(QStringLiteral("/bin/sh"),
                {"-c", "\"$0\" --device \"$1\" trace | head -n 2", ZAN64CTL_PATH, FSim->PtyPath()});
    QVERIFY(shell.waitForFinished(RunLimitMs));
    // The shell prints exactly the two lines head passed on.
    QCOMPARE(shell.readAllStandardOutput().count('\n'), 2);
    QVERIFY(Received(0x92));
    QVERIFY(!FSim->State().Tracing);
}

void TCliCommandsTest::ReportWritesPdf()
{
    const QString pdf = FDir->filePath(QStringLiteral("x.pdf"));
    const TCtlRun run = RunPlain({"--demo", "report", "-o", pdf});
    QCOMPARE(run.ExitCode, 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with "%PDF-", the signature every PDF file begins with.
    QVERIFY(file.read(5) == "%PDF-");
}

void TCliCommandsTest::LogAndLanguage()
{
    // The traffic log follows the command's own messages on standard error.
    const TCtlRun logged = Run({"--log", "tags", "show"});
    QCOMPARE(logged.ExitCode, 0);
    const QStringList lines = logged.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // A log line is a number, a colon, three spaces and hex byte pairs, and every line on standard
    // error must have that form.
    const QRegularExpression logLine(QStringLiteral("^\\d+:   ([0-9A-F]{2})+$"));
    for (const QString &line : lines)
        QVERIFY2(logLine.match(line).hasMatch(), qPrintable(line));
    QVERIFY(logged.Err.contains(QStringLiteral(":   0A\n"))); // a bus request

    // A language file found below the data folders gives the messages, to a
    // copy of the program in a folder of its own (the build's program folder
    // holds every shipped language file).
    const QString program = FDir->filePath(QStringLiteral("bin/zan64ctl"));
    QVERIFY(QDir().mkpath(FDir->filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(QStringLiteral(ZAN64CTL_PATH), program));
    const QString folder = FDir->filePath(QStringLiteral("data/ZAN64-Config"));
    QVERIFY(QDir().mkpath(folder));
    QFile languageFile(QDir(folder).filePath(QStringLiteral("language.deu")));
    QVERIFY(languageFile.open(QIODevice::WriteOnly));
    // The language file starts with a UTF-8 byte-order mark and holds one NAME=text line ending in
    // CR LF.
    languageFile.write("\xEF\xBB\xBF"
                       "APP_DeviceOnlineError=Das Gerät ist nicht verbunden\r\n");
    languageFile.close();
    TSimFaults silent;
    silent.Silent = true;
    StartStation(TSimDeviceState::DemoStation('1'), silent);
    QProcessEnvironment environment;
    // XDG_DATA_HOME points at "data", below which the ZAN64-Config folder holds the language file.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FDir->filePath(QStringLiteral("data")));
    // The silent station makes the program report that it is offline, and the message comes out in
    // the German text of the file.
    const TCtlRun german = Run({"--lang", "DEU", "--wait", "0.5", "info"}, environment, RunLimitMs, program);
    QCOMPARE(german.ExitCode, 1);
    QCOMPARE(german.Err, QStringLiteral("Das Gerät ist nicht verbunden\n"));

    // No RUS file is found for this copy of the program, so the run ends with status 1 and names
    // the missing language file.
    const TCtlRun missing = Run({"--lang", "RUS", "info"}, environment, RunLimitMs, program);
    QCOMPARE(missing.ExitCode, 1);
    QCOMPARE(missing.Err, QStringLiteral("Language.RUS: no such language file\n"));
}

QTEST_GUILESS_MAIN(TCliCommandsTest)
#include "CliCommandsTest.moc"
