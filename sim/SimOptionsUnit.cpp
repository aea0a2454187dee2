/*
 * Turns the simulator's command line into a TSimOptions: the starting state, the line paths and
 * the faults. One option table, built by AllOptions and installed by SetUp, serves both
 * SimParseOptions and SimHelpText. Parsing checks each value's range through ReadNumber and stops
 * at the first bad option, leaving its message in error. The fault rules come from RuleOptions,
 * and each rule gives a count option and a probability option.
 */
#include "SimOptionsUnit.h"

#include <QCommandLineParser>

#include <functional>

namespace
{

// The member pointer lets one loop fill any rule of TSimFaults by its name.
struct TRuleOption {
    const char *name, *what;
    TSimFaultRule TSimFaults::*rule;
};

const TRuleOption RuleOptions[] = {
    {"refuse-bus", "leave bus requests unanswered", &TSimFaults::RefuseBus},
    {"drop-ack", "ignore commands: no acknowledgement, no reply", &TSimFaults::DropAck},
    {"refuse-ack", "acknowledge commands with \"1\" (not accepted)", &TSimFaults::RefuseAck},
    {"drop-reply", "acknowledge commands but send no reply", &TSimFaults::DropReply},
    {"garbage", "send stray bytes before frames", &TSimFaults::GarbageBefore},
    {"corrupt", "send frames with a wrong checksum", &TSimFaults::CorruptFrame},
};

QList<QCommandLineOption> AllOptions()
{
    QList<QCommandLineOption> options = {
        {"device", "Serve the serial device <path> instead of a pseudo-terminal.", "path"},
        {"link", "Make <path> a symbolic link to the pseudo-terminal; it keeps its name across unplugging.",
         "path"},
        {"model", "Model the station reports (default ZAN64S).", "text"},
        {"param-ver", "Parameter version the station reports: 0 or 1 (default 1).", "0|1"},
        {"empty", "Start with no rooms, cards or bus devices instead of the demonstration data."},
        {"rooms",
         "Hold <n> made-up rooms (0 to 9999) instead of the demonstration's three, in the layout of "
         "the parameter version.",
         "n"},
        {"cards", "Hold <n> made-up access cards (0 to 1000) instead of the demonstration's three.", "n"},
        {"bus-refuse-byte", "Answer a refused bus request with this byte (hexadecimal) instead of silence.",
         "hex"},
        {"reply-delay", "Wait <ms> between acknowledgement and reply.", "ms"},
        {"unplug-every", "Close the line every <ms> milliseconds, as if the adapter were pulled out.", "ms"},
        {"unplug-for", "Keep the line closed for <ms> milliseconds each time (default 1000).", "ms"},
        {"pace", "Keep to the bus speed of 9615 bit/s both ways: send one byte at a time, and take "
                 "each byte received only once it would have come in full."},
        {"silent", "Answer nothing at all (no device on the bus)."},
        {"seed", "Seed of the random faults and trace traffic (default 1).", "n"},
        {"log", "Print every frame received on standard error."},
    };
    // Each rule gives two options: --drop-ack <n> sets Count and --drop-ack-prob <p> sets
    // Probability.
    for (const TRuleOption &rule : RuleOptions) {
        options.append({rule.name, QStringLiteral("For the next <n> times: %1.").arg(rule.what), "n"});
        options.append({QStringLiteral("%1-prob").arg(rule.name),
                        QStringLiteral("After those, each time with probability <p> (0 to 1)."), "p"});
    }
    return options;
}

void SetUp(QCommandLineParser *parser)
{
    parser->setApplicationDescription(
        "Simulated ZAN64S door station. Serves a pseudo-terminal (its path is printed on the first\n"
        "line of standard output) or a serial device, and runs until interrupted.");
    parser->addHelpOption();
    parser->addOptions(AllOptions());
}

bool ReadNumber(const QCommandLineParser &parser, const QString &name, double low, double high,
                const std::function<void(double)> &store, QString *error)
{
    // An option that is not given keeps the value already in place and is not an error.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    // Values are parsed as double, so 2.5 passes and integer targets truncate it to 2. The bounds
    // include both ends.
    const double value = parser.value(name).toDouble(&ok);
    if (!ok || value < low || value > high) {
        *error = QStringLiteral("--%1: %2 is not a number from %3 to %4")
                     .arg(name, parser.value(name))
                     .arg(low)
                     .arg(high);
        return false;
    }
    store(value);
    return true;
}

} // namespace

bool SimParseOptions(const QStringList &arguments, TSimOptions *options, QString *error)
{
    QCommandLineParser parser;
    SetUp(&parser);
    // QCommandLineParser takes the first entry as the program name, so one is put in front of the
    // real arguments.
    if (!parser.parse(QStringList{"zan64sim"} + arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    // Help is noted but parsing goes on, so a bad option given alongside --help still fails.
    options->Help = parser.isSet("help");
    const QString paramVer = parser.value("param-ver");
    if (!paramVer.isEmpty() && paramVer != "0" && paramVer != "1") {
        *error = QStringLiteral("--param-ver: %1 is not 0 or 1").arg(paramVer);
        return false;
    }
    // No --param-ver means '1'; the check above allows only "0" and "1".
    const char pv = paramVer.isEmpty() ? '1' : paramVer[0].toLatin1();
    options->State = parser.isSet("empty") ? TSimDeviceState() : TSimDeviceState::DemoStation(pv);
    // This is set after the state is chosen so that --empty, whose default state would keep '1',
    // still takes --param-ver.
    options->State.Identity.ParamVer = pv;
    if (parser.isSet("model"))
        options->State.Identity.Model = parser.value("model").toLatin1();
    options->DevicePath = parser.value("device");
    options->LinkPath = parser.value("link");
    options->Faults.PaceBytes = parser.isSet("pace");
    options->Faults.Silent = parser.isSet("silent");
    options->LogFrames = parser.isSet("log");
    if (parser.isSet("bus-refuse-byte")) {
        bool ok = false;
        // Base 16: "FF" gives 255. A value outside 0 to 255 is refused.
        options->Faults.BusRefuseByte = parser.value("bus-refuse-byte").toInt(&ok, 16);
        if (!ok || options->Faults.BusRefuseByte < 0 || options->Faults.BusRefuseByte > 0xFF) {
            *error = QStringLiteral("--bus-refuse-byte: %1 is not a byte in hexadecimal")
                         .arg(parser.value("bus-refuse-byte"));
            return false;
        }
    }
    TSimFaults &faults = options->Faults;
    // && stops at the first failing option, so error keeps that option's message and the options
    // after it are not read. FillRooms reads Identity.ParamVer, which is already set, so --rooms
    // builds records in the chosen layout. --rooms and --cards replace whatever rooms or cards the
    // starting state holds.
    bool ok =
        ReadNumber(
            parser, "reply-delay", 0, 60000, [&](double v) { faults.ReplyDelayMs = int(v); }, error) &&
        ReadNumber(
            parser, "unplug-every", 0, 3600000, [&](double v) { options->UnplugEveryMs = int(v); }, error) &&
        ReadNumber(
            parser, "unplug-for", 0, 3600000, [&](double v) { options->UnplugForMs = int(v); }, error) &&
        ReadNumber(
            parser, "seed", 0, 4294967295.0, [&](double v) { options->Seed = unsigned(v); }, error) &&
        ReadNumber(
            parser, "rooms", 0, SimMaxRooms, [&](double v) { options->State.FillRooms(int(v)); }, error) &&
        ReadNumber(
            parser, "cards", 0, SimCardSlots, [&](double v) { options->State.FillCards(int(v)); }, error);
    for (const TRuleOption &rule : RuleOptions) {
        // Binds to the rule inside options->Faults, so the lambdas below write straight into it.
        TSimFaultRule &target = faults.*rule.rule;
        const QString name = QString::fromLatin1(rule.name);
        // Once ok is false, the remaining rules are skipped and the first error is kept.
        ok = ok &&
             ReadNumber(
                 parser, name, 0, 1000000, [&](double v) { target.Count = int(v); }, error) &&
             ReadNumber(
                 parser, name + "-prob", 0, 1, [&](double v) { target.Probability = v; }, error);
    }
    return ok;
}

QString SimHelpText()
{
    // Uses a parser of its own with the same options, because the help text needs no arguments
    // parsed.
    QCommandLineParser parser;
    SetUp(&parser);
    return parser.helpText();
}
