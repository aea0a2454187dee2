// The command line of zan64ctl and the NAME=VALUE arguments of "params set".

#include "CliOptionsUnit.h"
#include "CliParamArgsUnit.h"

#include <QTest>

// Checks the two parsing layers of zan64ctl without starting a process. ParseCliArguments turns an
// argument list into a TCliOptions record or throws ECliUsageError carrying a message.
// ParseParamAssignments turns NAME=VALUE operands into TParamAssignment entries, which
// ApplyParamAssignment writes into a TDevice_ZAN64S. Ranges that depend on lists read from the
// device are checked later: CheckDeviceListRange tests one assignment against a TDeviceLists, and
// RecordRangeError reports every out-of-range field of a whole record at once. The data-driven
// slots compare whole message strings, so any rewording in the parser has to be matched here.
class TCliArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void ValidCommandLines();
    void UsageErrors_data();
    void UsageErrors();
    void HelpNeedsOnlyKnownWords();

    void ParamAssignments();
    void BadParamAssignments_data();
    void BadParamAssignments();
    void DeviceListRange();
    void RecordRange();
};

void TCliArgumentsTest::ValidCommandLines()
{
    // "--port=3" uses the attached form and "--wait 0.5" the separate one, and "--json" comes
    // after the command word. All three are taken wherever they stand, and --port selects the Port
    // location with the number kept in ComPort.
    TCliOptions options = ParseCliArguments({"--port=3", "--wait", "0.5", "status", "--json"});
    QCOMPARE(options.Command, TCliCommand::Status);
    QCOMPARE(options.Location, TCliLocation::Port);
    QCOMPARE(options.ComPort, 3);
    QCOMPARE(options.WaitSeconds, 0.5);
    QVERIFY(options.Json);

    // Options go before, between and after the command words.
    options =
        ParseCliArguments({"-o", "x.ddx", "--device", "/dev/ttyS0", "upload", "--log", "--lang", "deu"});
    QCOMPARE(options.Command, TCliCommand::Upload);
    QCOMPARE(options.OutputFile, QStringLiteral("x.ddx"));
    QCOMPARE(options.Location, TCliLocation::Device);
    QCOMPARE(options.DevicePath, QStringLiteral("/dev/ttyS0"));
    QVERIFY(options.Log);
    // The language code is stored in upper case, so the "deu" given on the line compares equal to
    // "DEU".
    QCOMPARE(options.Language, QStringLiteral("DEU"));
    // A short option may carry its value glued on: "-ox.ddx" gives the output file "x.ddx", the
    // same as "-o x.ddx" above.
    QCOMPARE(ParseCliArguments({"upload", "-ox.ddx"}).OutputFile, QStringLiteral("x.ddx"));

    // "--" ends option parsing, so "--block=x" after it becomes a plain operand next to
    // "MonTime=40" instead of being read as the tag option.
    options = ParseCliArguments({"--demo", "params", "set", "MonTime=40", "--", "--block=x"});
    QCOMPARE(options.Command, TCliCommand::ParamsSet);
    QCOMPARE(options.Operands, (QStringList{"MonTime=40", "--block=x"}));

    // A tag given empty clears it; one not given stays unset.
    options = ParseCliArguments({"tags", "download", "--project", ""});
    QCOMPARE(options.Command, TCliCommand::TagsDownload);
    // An explicitly empty value yields an optional that holds an empty string, which is different
    // from BlockName. BlockName was never given, so it holds no value at all.
    QCOMPARE(options.ProjectName, std::optional<QString>(QString()));
    QVERIFY(!options.BlockName);
    QCOMPARE(ParseCliArguments({"tags", "download", "--block=B"}).BlockName, std::optional<QString>("B"));
}

void TCliArgumentsTest::UsageErrors_data()
{
    // Each row pairs an argument list with the exact text of ECliUsageError::Message().
    // UsageErrors compares the whole string, not a part of it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"reboot"} << "unknown command 'reboot'";
    QTest::newRow("group alone") << QStringList{"params"} << "'params' needs a subcommand";
    QTest::newRow("unknown subcommand") << QStringList{"tags", "set"} << "unknown command 'tags set'";
    QTest::newRow("unknown option") << QStringList{"--verbose", "status"}
                                    << "unrecognized option '--verbose'";
    QTest::newRow("unknown short option") << QStringList{"-x", "status"} << "unrecognized option '-x'";
    QTest::newRow("missing value") << QStringList{"status", "--port"}
                                   << "option '--port' requires an argument";
    QTest::newRow("value on a flag") << QStringList{"--demo=1", "status"}
                                     << "option '--demo' doesn't allow an argument";
    // Port numbers are bounded to 1 to 255. Both 0 and non-numeric text such as "COM1" fall
    // outside that range and share one message.
    QTest::newRow("port zero") << QStringList{"--port", "0", "status"}
                               << "invalid COM port number '0' (1 to 255)";
    QTest::newRow("port text") << QStringList{"--port", "COM1", "status"}
                               << "invalid COM port number 'COM1' (1 to 255)";
    QTest::newRow("negative wait") << QStringList{"--wait", "-1", "status"}
                                   << "invalid wait '-1' (0 to 3600 seconds)";
    QTest::newRow("unknown language")
        << QStringList{"--lang", "XYZ", "status"} << "unknown language code 'XYZ'";
    // --demo together with --port is refused, and the message names all three location options.
    QTest::newRow("two locations") << QStringList{"--demo", "--port", "2", "info"}
                                   << "use only one of --port, --device and --demo";
    // An option that the parser knows can still be refused for a command. Here --json is refused
    // for upload, -o for info (reported under its long name --output), and --project for params
    // show.
    QTest::newRow("json on upload") << QStringList{"upload", "--json"}
                                    << "option '--json' does not apply to 'upload'";
    QTest::newRow("output on info") << QStringList{"info", "-o", "x"}
                                    << "option '--output' does not apply to 'info'";
    QTest::newRow("tag on params") << QStringList{"params", "show", "--project", "P"}
                                   << "option '--project' does not apply to 'params show'";
    QTest::newRow("operand on status") << QStringList{"status", "now"} << "unexpected argument 'now'";
    // Operand counts are checked per command: "params set" needs at least one assignment, and
    // "params download" needs exactly one file.
    QTest::newRow("set without values")
        << QStringList{"params", "set"} << "'params set' needs at least one NAME=VALUE";
    QTest::newRow("download two files") << QStringList{"params", "download", "a.ddx", "b.ddx"}
                                        << "'params download' needs exactly one device file";
    QTest::newRow("tags without text")
        << QStringList{"tags", "download"} << "'tags download' needs --project, --block or both";
}

void TCliArgumentsTest::UsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Reaching QFAIL means the parser returned normally. Only ECliUsageError is caught, so any
    // other exception type also ends the test as a failure.
    try {
        ParseCliArguments(arguments);
        QFAIL("no usage error");
    } catch (const ECliUsageError &error) {
        QCOMPARE(error.Message(), message);
    }
}

void TCliArgumentsTest::HelpNeedsOnlyKnownWords()
{
    // With --help the command's other requirements do not apply.
    TCliOptions options = ParseCliArguments({"params", "set", "--help"});
    QVERIFY(options.Help);
    QCOMPARE(options.Command, TCliCommand::ParamsSet);
    // "help tags" leaves Command at None and keeps the group word in CommandWords, so the help for
    // a whole group can be told apart from the help for one command.
    options = ParseCliArguments({"help", "tags"});
    QVERIFY(options.Help);
    QCOMPARE(options.Command, TCliCommand::None);
    QCOMPARE(options.CommandWords, QStringList{"tags"});
    QVERIFY(ParseCliArguments({"-h"}).Help);
    // An unknown command is still refused when --help is given, so help only relaxes the
    // requirements of words the parser recognises.
    QVERIFY_THROWS_EXCEPTION(ECliUsageError, ParseCliArguments({"reboot", "--help"}));
}

void TCliArgumentsTest::ParamAssignments()
{
    // Names match without regard to case, so "montime" resolves to the parameter labelled MonTime
    // and "Unlockcode1" to an advanced parameter.
    const QList<TParamAssignment> assignments =
        ParseParamAssignments({"montime=600", "MonUnLock=3", "Unlockcode1=0042", "ToneSelect=7"});
    QCOMPARE(assignments.size(), 4);
    QCOMPARE(assignments[0].Param->Label(), QStringLiteral("MonTime"));
    QCOMPARE(assignments[0].Param->Group, TParamGroup::Basic);
    QCOMPARE(assignments[0].Number, 600);
    QCOMPARE(assignments[1].Number, 3);
    QCOMPARE(assignments[2].Param->Group, TParamGroup::Advanced);
    // Unlock codes stay as bytes with their leading zeros, so "0042" is kept as four characters
    // and not turned into the number 42.
    QCOMPARE(assignments[2].Code, QByteArray("0042"));
    QCOMPARE(assignments[3].Number, 7); // checked once the device's tone list is known

    TDevice_ZAN64S device;
    // The assignments are applied in order to a default-constructed record. The getters afterwards
    // show that each value lands in its own field.
    for (const TParamAssignment &assignment : assignments)
        ApplyParamAssignment(assignment, device);
    QCOMPARE(device.MonTime(), 600);
    QCOMPARE(device.MonUnLock(), 3);
    QCOMPARE(device.Unlockcode1(), QByteArray("0042"));
    QCOMPARE(device.ToneSelect(), 7);
}

void TCliArgumentsTest::BadParamAssignments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no equals") << QStringList{"MonTime"} << "'MonTime' is not NAME=VALUE";
    QTest::newRow("no name") << QStringList{"=5"} << "'=5' is not NAME=VALUE";
    QTest::newRow("unknown") << QStringList{"Volume=3"} << "unknown parameter 'Volume'";
    QTest::newRow("read-only") << QStringList{"TotalCallCount=0"}
                               << "parameter 'TotalCallCount' is read-only";
    // The duplicate check ignores case: "MonTime" and "montime" clash, and the message uses the
    // canonical label.
    QTest::newRow("twice") << QStringList{"MonTime=30", "montime=40"} << "parameter 'MonTime' is given twice";
    QTest::newRow("not a number") << QStringList{"WaitTime=ten"} << "WaitTime: 'ten' is not a whole number";
    // MonTime accepts 6 to 600, so 5 is one below the lower bound. UnLockTime below accepts 1 to
    // 99, so 100 is one above.
    QTest::newRow("below range") << QStringList{"MonTime=5"} << "MonTime: 5 is out of range (6 to 600)";
    QTest::newRow("above range") << QStringList{"UnLockTime=100"}
                                 << "UnLockTime: 100 is out of range (1 to 99)";
    // Choice parameters are bounded by their item indices. For WorkingMode that is 0 to 4, so 5 is
    // one past the last item. MonSpeak allows 0 to 1, so -1 is refused.
    QTest::newRow("past the items") << QStringList{"WorkingMode=5"}
                                    << "WorkingMode: 5 is out of range (0 to 4)";
    QTest::newRow("negative index") << QStringList{"MonSpeak=-1"} << "MonSpeak: -1 is out of range (0 to 1)";
    // Code parameters have a fixed length: 4 characters for unlock codes and 8 for InputMode.
    // "222322221" has 9 characters. "12é4" has 4 characters but fails because é is not ASCII.
    QTest::newRow("short code") << QStringList{"Unlockcode2=123"}
                                << "Unlockcode2: '123' must be exactly 4 printable ASCII characters";
    QTest::newRow("long input mode") << QStringList{"InputMode=222322221"}
                                     << "InputMode: '222322221' must be exactly 8 printable ASCII characters";
    QTest::newRow("code beyond ASCII") << QStringList{"Unlockcode1=12é4"}
                                       << "Unlockcode1: '12é4' must be exactly 4 printable ASCII characters";
}

void TCliArgumentsTest::BadParamAssignments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    try {
        ParseParamAssignments(arguments);
        QFAIL("no usage error");
    } catch (const ECliUsageError &error) {
        QCOMPARE(error.Message(), message);
    }
}

void TCliArgumentsTest::DeviceListRange()
{
    // ToneSelect and Language pass ParseParamAssignments without a range check, so Language=-1 is
    // accepted here and is only judged against the device's lists.
    const QList<TParamAssignment> assignments = ParseParamAssignments({"ToneSelect=3", "Language=-1"});
    TDeviceLists lists;
    lists.Tones = QStringList{"a", "b", "c", "d"};
    // With four tones the indices run 0 to 3, so 3 passes. After removeLast only 0 to 2 remain,
    // and the same assignment throws.
    CheckDeviceListRange(assignments[0], lists);
    lists.Tones.removeLast();
    QVERIFY_THROWS_EXCEPTION(ECliUsageError, CheckDeviceListRange(assignments[0], lists));
    // An empty language list leaves no index to choose.
    try {
        // lists.Languages was never filled. The message therefore reports an empty list instead of
        // giving a range such as "0 to -1".
        CheckDeviceListRange(assignments[1], lists);
        QFAIL("no usage error");
    } catch (const ECliUsageError &error) {
        QCOMPARE(error.Message(), QStringLiteral("Language: the device's list is empty"));
    }
}

void TCliArgumentsTest::RecordRange()
{
    TDeviceLists lists;
    lists.Tones = QStringList{"a", "b", "c", "d"};
    lists.Languages = QStringList{"English"};
    TDevice_ZAN64S device;
    // A freshly constructed record passes against these lists, and an empty string stands for "no
    // error".
    QCOMPARE(RecordRangeError(device, lists), QString()); // the record's initial values
    device.SetTalkTime(601);
    // TalkTime allows 10 to 600, so 601 is reported with its bounds.
    QCOMPARE(RecordRangeError(device, lists), QStringLiteral("TalkTime: 601 is out of range (10 to 600)"));
    device.SetTalkTime(90);
    device.SetLanguage(1);
    // A single language gives the range 0 to 0, so index 1 is out even though TalkTime is back in
    // range.
    QCOMPARE(RecordRangeError(device, lists), QStringLiteral("Language: 1 is out of range (0 to 0)"));
    // Every such value is named, in page order.
    device.SetWorkingMode(-1);
    device.SetUnLockRelay(2);
    // The three messages are joined by newlines with no newline at the end. UnLockRelay comes
    // first even though WorkingMode was changed before it.
    QCOMPARE(RecordRangeError(device, lists), QStringLiteral("UnLockRelay: 2 is out of range (0 to 1)\n"
                                                             "WorkingMode: -1 is out of range (0 to 4)\n"
                                                             "Language: 1 is out of range (0 to 0)"));
}

QTEST_GUILESS_MAIN(TCliArgumentsTest)
#include "CliArgumentsTest.moc"
