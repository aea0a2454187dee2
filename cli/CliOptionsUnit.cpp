/*
 * Turns the argument list into TCliOptions in three passes. SplitArguments separates options from
 * words, ApplyOption parses each option's value into the options in the order given, and
 * ResolveCommand matches the leading words against CommandTable. Unless help was asked for,
 * ParseCliArguments then rejects more than one location and any option foreign to the command, and
 * CheckOperands checks what each command needs. Every rejection is an ECliUsageError whose message
 * is meant for the user.
 */
#include "CliOptionsUnit.h"

#include "BusScanUnit.h"
#include "LanguageUnit.h"
#include "PortDiscoveryUnit.h"

#include <QSet>

#include <cmath>

namespace
{

enum class TOptionId {
    Port,
    Device,
    Demo,
    Lang,
    Log,
    Wait,
    Help,
    Json,
    Output,
    Project,
    Block,
    NoVerify,
    Yes,
    AddCard,
    DelCard,
    From,
    To,
    Voltages,
    Seconds
};

// One entry per option. Long is matched without its leading dashes, and TakesValue decides whether
// the next argument is consumed.
struct TOptionSpec {
    TOptionId Id;
    const char *Long;
    char Short; // 0: none
    bool TakesValue;
};

// Only --help (-h) and --output (-o) have short forms; any other letter after a single dash is
// unrecognized.
const TOptionSpec OptionSpecs[] = {
    {TOptionId::Port, "port", 0, true},       {TOptionId::Device, "device", 0, true},
    {TOptionId::Demo, "demo", 0, false},      {TOptionId::Lang, "lang", 0, true},
    {TOptionId::Log, "log", 0, false},        {TOptionId::Wait, "wait", 0, true},
    {TOptionId::Help, "help", 'h', false},    {TOptionId::Json, "json", 0, false},
    {TOptionId::Output, "output", 'o', true}, {TOptionId::Project, "project", 0, true},
    {TOptionId::Block, "block", 0, true},     {TOptionId::NoVerify, "no-verify", 0, false},
    {TOptionId::Yes, "yes", 0, false},        {TOptionId::AddCard, "add", 0, true},
    {TOptionId::DelCard, "del", 0, true},     {TOptionId::From, "from", 0, true},
    {TOptionId::To, "to", 0, true},           {TOptionId::Voltages, "voltages", 0, false},
    {TOptionId::Seconds, "seconds", 0, true},
};

// The longest wait for the door station that --wait accepts, in seconds.
constexpr double MaxWaitSeconds = 3600;
// The longest trace that --seconds asks for: a day.
constexpr double MaxTraceSeconds = 86400;

// An option as given: its entry in OptionSpecs and its raw value text, which is empty for options
// without a value.
struct TGivenOption {
    const TOptionSpec *Spec;
    QString Value;
};

// Words keeps the command words and operands in their original order, whatever options stood
// between them.
struct TSplitArguments {
    QList<TGivenOption> Options;
    QStringList Words; // command words and operands, in order
};

const TOptionSpec *FindLong(const QString &name)
{
    for (const TOptionSpec &spec : OptionSpecs)
        if (name == QLatin1String(spec.Long))
            return &spec;
    return nullptr;
}

const TOptionSpec *FindShort(QChar letter)
{
    for (const TOptionSpec &spec : OptionSpecs)
        if (spec.Short != 0 && letter == QLatin1Char(spec.Short))
            return &spec;
    return nullptr;
}

QString OptionName(const TOptionSpec &spec)
{
    return QStringLiteral("--") + QLatin1String(spec.Long);
}

// Separates options (with their values) from the other arguments.
TSplitArguments SplitArguments(const QStringList &arguments)
{
    TSplitArguments split;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" and anything not starting with '-' is a word. After "--" every argument is a
        // word, even "-o".
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            split.Words.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }

        const TOptionSpec *spec = nullptr;
        std::optional<QString> attached; // a value given in the same argument
        if (argument.startsWith(QLatin1String("--"))) {
            // For "--wait=3" equals is 6, so mid(2, 4) gives the name "wait" and the attached
            // value "3". Without '=' the whole rest is the name.
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            spec = FindLong(argument.mid(2, equals < 0 ? -1 : equals - 2));
            if (equals >= 0)
                attached = argument.mid(equals + 1);
        } else {
            // A short option is a single letter and the rest of the argument is its value. So
            // "-ofile" names the file "file", and "-hx" fails because -h takes no value.
            spec = FindShort(argument[1]);
            if (argument.size() > 2)
                attached = argument.mid(2);
        }
        if (!spec)
            throw ECliUsageError(QStringLiteral("unrecognized option '%1'").arg(argument));

        QString value;
        if (spec->TakesValue) {
            // An attached value may be empty: "--output=" gives an empty value, which ApplyOption
            // then rejects.
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value even if it starts with '-', so "-o
                // --json" writes to a file named "--json".
                value = arguments[++i];
            } else {
                throw ECliUsageError(
                    QStringLiteral("option '%1' requires an argument").arg(OptionName(*spec)));
            }
        } else if (attached) {
            throw ECliUsageError(
                QStringLiteral("option '%1' doesn't allow an argument").arg(OptionName(*spec)));
        }
        split.Options.append({spec, value});
    }
    return split;
}

int ParsePortNumber(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // Port numbers from 1 to 255 are accepted; text that toInt cannot read fails the same way.
    if (!ok || port < 1 || port > 255)
        throw ECliUsageError(QStringLiteral("invalid COM port number '%1' (1 to 255)").arg(text));
    return port;
}

// Seconds up to `most`, and above 0 unless zeroAllowed; none for other text.
std::optional<double> SecondsUpTo(const QString &text, double most, bool zeroAllowed)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // isfinite is needed because NaN fails every comparison here and would otherwise pass as valid
    // seconds.
    if (!ok || !std::isfinite(seconds) || seconds < 0 || (seconds == 0 && !zeroAllowed) || seconds > most)
        return std::nullopt;
    return seconds;
}

double ParseWaitSeconds(const QString &text)
{
    // zeroAllowed is true here, so "--wait 0" is accepted, while ParseTraceSeconds refuses 0.
    if (const auto seconds = SecondsUpTo(text, MaxWaitSeconds, true))
        return *seconds;
    throw ECliUsageError(QStringLiteral("invalid wait '%1' (0 to %2 seconds)").arg(text).arg(MaxWaitSeconds));
}

// option is the name without its dashes, used only in the message. The range comes from
// FirstBusAddress and LastBusAddress.
int ParseBusAddress(const char *option, const QString &text)
{
    bool ok = false;
    const int address = text.toInt(&ok);
    if (!ok || address < FirstBusAddress || address > LastBusAddress)
        throw ECliUsageError(QStringLiteral("option '--%1': invalid bus address '%2' (%3 to %4)")
                                 .arg(QLatin1String(option), text)
                                 .arg(FirstBusAddress)
                                 .arg(LastBusAddress));
    return address;
}

double ParseTraceSeconds(const QString &text)
{
    if (const auto seconds = SecondsUpTo(text, MaxTraceSeconds, false))
        return *seconds;
    throw ECliUsageError(QStringLiteral("invalid trace time '%1' (more than 0, up to %2 seconds)")
                             .arg(text)
                             .arg(MaxTraceSeconds));
}

QString ParseLanguageCode(const QString &text)
{
    // The stored value is the language list's own spelling of the code at the index
    // FindLanguageCode returns, not the typed text.
    const int index = FindLanguageCode(text);
    if (index < 0)
        throw ECliUsageError(QStringLiteral("unknown language code '%1'").arg(text));
    return QString::fromLatin1(LanguageList[index]);
}

// Values are parsed as soon as an option is seen, so a malformed value fails even with --help and
// before the command is known. A repeated option overwrites the earlier value.
void ApplyOption(const TGivenOption &given, TCliOptions &options)
{
    const QString &value = given.Value;
    switch (given.Spec->Id) {
    case TOptionId::Port:
        // Each location option sets Location itself, so the last one given wins; ParseCliArguments
        // rejects mixing different ones.
        options.Location = TCliLocation::Port;
        options.ComPort = ParsePortNumber(value);
        break;
    case TOptionId::Device:
        // "--device" with an empty value is refused before the path is classified.
        if (value.isEmpty())
            throw ECliUsageError(QStringLiteral("option '--device' needs a device path"));
        // A missing device may still be plugged in; anything else must be one.
        if (DevicePathKind(value) == TDevicePathKind::Other)
            throw ECliUsageError(QStringLiteral("option '--device': '%1' is not a serial device").arg(value));
        options.Location = TCliLocation::Device;
        options.DevicePath = value;
        break;
    case TOptionId::Demo:
        options.Location = TCliLocation::Demo;
        break;
    case TOptionId::Lang:
        options.Language = ParseLanguageCode(value);
        break;
    case TOptionId::Log:
        options.Log = true;
        break;
    case TOptionId::Wait:
        options.WaitSeconds = ParseWaitSeconds(value);
        break;
    case TOptionId::Help:
        options.Help = true;
        break;
    case TOptionId::Json:
        options.Json = true;
        break;
    case TOptionId::Output:
        if (value.isEmpty())
            throw ECliUsageError(QStringLiteral("option '--output' needs a file name"));
        options.OutputFile = value;
        break;
    case TOptionId::Project:
        options.ProjectName = value;
        break;
    case TOptionId::Block:
        options.BlockName = value;
        break;
    case TOptionId::NoVerify:
        // Verify starts true in TCliOptions; this is the only way to turn it off.
        options.Verify = false;
        break;
    case TOptionId::Yes:
        options.Yes = true;
        break;
    case TOptionId::AddCard:
        options.MasterAdd = value;
        break;
    case TOptionId::DelCard:
        options.MasterDel = value;
        break;
    case TOptionId::From:
        options.ScanFrom = ParseBusAddress("from", value);
        break;
    case TOptionId::To:
        options.ScanTo = ParseBusAddress("to", value);
        break;
    case TOptionId::Voltages:
        options.Voltages = true;
        break;
    case TOptionId::Seconds:
        options.TraceSeconds = ParseTraceSeconds(value);
        break;
    }
}

// These three options are collected by ParseCliArguments to enforce a single location.
bool IsLocation(TOptionId id)
{
    return id == TOptionId::Port || id == TOptionId::Device || id == TOptionId::Demo;
}

// Name is nullptr for single-word commands; a Group that appears with a Name is a command group.
struct TCommandWords {
    TCliCommand Command;
    const char *Group; // first word
    const char *Name;  // second word, or nullptr
};

// A group's second word is matched only within its group, so "show" is valid after "params",
// "tags" or "rooms" but not on its own. The "cards masters" entry gets a third word from
// ResolveMastersCommand.
const TCommandWords CommandTable[] = {
    {TCliCommand::Status, "status", nullptr},        {TCliCommand::Info, "info", nullptr},
    {TCliCommand::Upload, "upload", nullptr},        {TCliCommand::ParamsShow, "params", "show"},
    {TCliCommand::ParamsSet, "params", "set"},       {TCliCommand::ParamsDownload, "params", "download"},
    {TCliCommand::TagsShow, "tags", "show"},         {TCliCommand::TagsDownload, "tags", "download"},
    {TCliCommand::RoomsShow, "rooms", "show"},       {TCliCommand::RoomsDownload, "rooms", "download"},
    {TCliCommand::RoomsExport, "rooms", "export"},   {TCliCommand::CardsInfo, "cards", "info"},
    {TCliCommand::CardsList, "cards", "list"},       {TCliCommand::CardsBackup, "cards", "backup"},
    {TCliCommand::CardsRestore, "cards", "restore"}, {TCliCommand::CardsAdd, "cards", "add"},
    {TCliCommand::CardsDelete, "cards", "delete"},   {TCliCommand::CardsClear, "cards", "clear"},
    {TCliCommand::CardsMasters, "cards", "masters"}, {TCliCommand::BusScan, "bus", "scan"},
    {TCliCommand::Trace, "trace", nullptr},          {TCliCommand::Report, "report", nullptr},
    {TCliCommand::Ports, "ports", nullptr},          {TCliCommand::Doctor, "doctor", nullptr},
};

// "cards masters show" and "cards masters set": the third word picks the command.
void ResolveMastersCommand(TCliOptions &options)
{
    // Without a third word the command stays CardsMasters, which CheckOperands rejects; with
    // --help it gives that group's help.
    if (options.Command != TCliCommand::CardsMasters || options.Operands.isEmpty())
        return;
    const QString word = options.Operands.first();
    if (word == QLatin1String("show"))
        options.Command = TCliCommand::CardsMastersShow;
    else if (word == QLatin1String("set"))
        options.Command = TCliCommand::CardsMastersSet;
    else
        throw ECliUsageError(QStringLiteral("unknown command 'cards masters %1'").arg(word));
    // The third word moves from the operands to the command words, so CommandWords then holds all
    // three.
    options.CommandWords.append(word);
    options.Operands.removeFirst();
}

// True only for a word that leads two-word commands; "status" and the other single-word commands
// are not groups.
bool IsGroup(const QString &word)
{
    for (const TCommandWords &entry : CommandTable)
        if (entry.Name && word == QLatin1String(entry.Group))
            return true;
    return false;
}

// Takes the command words from the front of words; what follows are the operands.
void ResolveCommand(QStringList words, TCliOptions &options)
{
    // "help" as the first word acts like --help: "help params set" asks for that command's help.
    if (!words.isEmpty() && words.first() == QLatin1String("help")) {
        options.Help = true;
        words.removeFirst();
    }
    // Bare "help" or "--help" leaves Command as None with no command words, which asks for the
    // tool's help.
    if (words.isEmpty()) {
        if (options.Help)
            return;
        throw ECliUsageError(QStringLiteral("no command given"));
    }

    const QString group = words.takeFirst();
    options.CommandWords = {group};
    // A single-word command takes every remaining word as an operand. For "status x" the operand
    // "x" is later rejected by CheckOperands.
    for (const TCommandWords &entry : CommandTable) {
        if (group != QLatin1String(entry.Group) || entry.Name)
            continue;
        options.Command = entry.Command;
        options.Operands = words;
        return;
    }
    if (!IsGroup(group))
        throw ECliUsageError(QStringLiteral("unknown command '%1'").arg(group));
    // "params --help" returns here with Command still None and CommandWords {"params"}, which asks
    // for the group's help.
    if (words.isEmpty()) {
        if (options.Help)
            return;
        throw ECliUsageError(QStringLiteral("'%1' needs a subcommand").arg(group));
    }
    const QString name = words.takeFirst();
    for (const TCommandWords &entry : CommandTable) {
        if (group == QLatin1String(entry.Group) && entry.Name && name == QLatin1String(entry.Name)) {
            options.Command = entry.Command;
            options.CommandWords.append(name);
            options.Operands = words;
            ResolveMastersCommand(options);
            return;
        }
    }
    // An unknown second word fails even with help: "help params bogus" is a usage error.
    throw ECliUsageError(QStringLiteral("unknown command '%1 %2'").arg(group, name));
}

// Whether the command takes the option; the global options apply to every command.
bool OptionApplies(TOptionId id, TCliCommand command)
{
    // --port, --device, --demo, --lang, --log, --wait and --help reach default and apply to every
    // command.
    switch (id) {
    case TOptionId::Json:
        return command == TCliCommand::Status || command == TCliCommand::Info ||
               command == TCliCommand::ParamsShow || command == TCliCommand::RoomsShow ||
               command == TCliCommand::CardsInfo || command == TCliCommand::CardsList ||
               command == TCliCommand::CardsMastersShow || command == TCliCommand::BusScan ||
               command == TCliCommand::Ports;
    case TOptionId::Output:
        return command == TCliCommand::Upload || command == TCliCommand::RoomsExport ||
               command == TCliCommand::CardsBackup || command == TCliCommand::Trace ||
               command == TCliCommand::Report;
    case TOptionId::From:
    case TOptionId::To:
    case TOptionId::Voltages:
        return command == TCliCommand::BusScan;
    case TOptionId::Seconds:
        return command == TCliCommand::Trace;
    case TOptionId::NoVerify:
        return command == TCliCommand::CardsRestore;
    case TOptionId::Yes:
        return command == TCliCommand::CardsClear;
    case TOptionId::AddCard:
    case TOptionId::DelCard:
        return command == TCliCommand::CardsMastersSet;
    case TOptionId::Project:
    case TOptionId::Block:
        return command == TCliCommand::TagsDownload;
    default:
        return true;
    }
}

// Cases that return have checked the operands themselves. Cases that break fall through to the
// final check that the command takes no operands at all.
void CheckOperands(const TCliOptions &options)
{
    const QString name = CommandName(options.Command);
    switch (options.Command) {
    case TCliCommand::ParamsSet:
        if (options.Operands.isEmpty())
            throw ECliUsageError(QStringLiteral("'%1' needs at least one NAME=VALUE").arg(name));
        return;
    case TCliCommand::ParamsDownload:
        if (options.Operands.size() != 1)
            throw ECliUsageError(QStringLiteral("'%1' needs exactly one device file").arg(name));
        return;
    case TCliCommand::RoomsDownload:
        if (options.Operands.size() != 1)
            throw ECliUsageError(QStringLiteral("'%1' needs exactly one file (.ddx or .csv)").arg(name));
        // The extension test ignores case, so "ROOMS.CSV" counts as CSV.
        if (RoomFileKindOf(options.Operands.first()) == TRoomFileKind::Other)
            throw ECliUsageError(
                QStringLiteral("'%1': '%2' is neither a device file (.ddx) nor a CSV file (.csv)")
                    .arg(name, options.Operands.first()));
        return;
    case TCliCommand::RoomsExport:
        if (options.OutputFile.isEmpty())
            throw ECliUsageError(QStringLiteral("'%1' needs -o FILE.csv").arg(name));
        break;
    case TCliCommand::TagsDownload:
        // Only presence is checked, so an empty "--project=" still counts as given.
        if (!options.ProjectName && !options.BlockName)
            throw ECliUsageError(QStringLiteral("'%1' needs --project, --block or both").arg(name));
        break;
    case TCliCommand::CardsBackup:
        // The empty test comes first and gives the same message as a wrong extension.
        if (options.OutputFile.isEmpty() || !IsCardFileName(options.OutputFile))
            throw ECliUsageError(QStringLiteral("'%1' needs -o FILE.acd or -o FILE.csv").arg(name));
        break;
    case TCliCommand::CardsRestore:
        if (options.Operands.size() != 1 || !IsCardFileName(options.Operands.first()))
            throw ECliUsageError(QStringLiteral("'%1' needs exactly one file (.acd or .csv)").arg(name));
        return;
    case TCliCommand::CardsAdd:
    case TCliCommand::CardsDelete:
        if (options.Operands.isEmpty())
            throw ECliUsageError(QStringLiteral("'%1' needs at least one card number").arg(name));
        return;
    case TCliCommand::CardsClear:
        if (!options.Yes)
            throw ECliUsageError(
                QStringLiteral("'%1' removes every card of the door station: confirm with --yes").arg(name));
        break;
    case TCliCommand::CardsMasters:
        // Reached only without --help, because ParseCliArguments returns before CheckOperands when
        // help was asked for.
        throw ECliUsageError(QStringLiteral("'%1' needs a subcommand (show or set)").arg(name));
    case TCliCommand::CardsMastersSet:
        if (!options.MasterAdd && !options.MasterDel)
            throw ECliUsageError(QStringLiteral("'%1' needs --add, --del or both").arg(name));
        break;
    case TCliCommand::BusScan:
        // Both ends may be defaults (1 and 32), so "--from 20 --to 10" fails here, as does a
        // --from above the default --to.
        if (options.ScanFrom > options.ScanTo)
            throw ECliUsageError(QStringLiteral("'%1': --from %2 is above --to %3")
                                     .arg(name)
                                     .arg(options.ScanFrom)
                                     .arg(options.ScanTo));
        break;
    case TCliCommand::Report:
        if (options.OutputFile.isEmpty())
            throw ECliUsageError(QStringLiteral("'%1' needs -o FILE.pdf").arg(name));
        break;
    default:
        break;
    }
    // Operands are reported one at a time: only the first extra word is named.
    if (!options.Operands.isEmpty())
        throw ECliUsageError(QStringLiteral("unexpected argument '%1'").arg(options.Operands.first()));
}

} // namespace

// The message is stored as UTF-8 in the std::runtime_error, and Message decodes it back.
ECliUsageError::ECliUsageError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) {}

// Runs the full parse and keeps only the command. A usage error gives false here and is left to
// the parse that runs the command.
bool CliCommandDraws(const QStringList &arguments)
{
    try {
        const TCliOptions options = ParseCliArguments(arguments);
        return !options.Help && options.Command == TCliCommand::Report;
    } catch (const ECliUsageError &) {
        return false;
    }
}

// The extension test ignores case, so ".DDX" counts as a device file.
TRoomFileKind RoomFileKindOf(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".ddx"), Qt::CaseInsensitive))
        return TRoomFileKind::DeviceFile;
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return TRoomFileKind::Csv;
    return TRoomFileKind::Other;
}

bool IsCardFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".acd"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

QString CommandName(TCliCommand command)
{
    // The masters subcommands are not in CommandTable, so they are named here. None, and any
    // command missing from the table, gives an empty name.
    if (command == TCliCommand::CardsMastersShow)
        return QStringLiteral("cards masters show");
    if (command == TCliCommand::CardsMastersSet)
        return QStringLiteral("cards masters set");
    for (const TCommandWords &entry : CommandTable)
        if (entry.Command == command)
            return entry.Name
                       ? QStringLiteral("%1 %2").arg(QLatin1String(entry.Group), QLatin1String(entry.Name))
                       : QLatin1String(entry.Group);
    return QString();
}

TCliOptions ParseCliArguments(const QStringList &arguments)
{
    const TSplitArguments split = SplitArguments(arguments);
    TCliOptions options;
    // A set, so the same location given twice ("--port 1 --port 2") is no conflict and the last
    // value is kept.
    QSet<TOptionId> locations;
    for (const TGivenOption &given : split.Options) {
        ApplyOption(given, options);
        if (IsLocation(given.Spec->Id))
            locations.insert(given.Spec->Id);
    }
    ResolveCommand(split.Words, options);
    // With help, the location conflict, foreign options and operands go unchecked, so "params set
    // --help" works without any NAME=VALUE.
    if (options.Help)
        return options;

    if (locations.size() > 1)
        throw ECliUsageError(QStringLiteral("use only one of --port, --device and --demo"));
    // Options are checked in the order given, so the message names the first one the command does
    // not take.
    for (const TGivenOption &given : split.Options)
        if (!OptionApplies(given.Spec->Id, options.Command))
            throw ECliUsageError(QStringLiteral("option '%1' does not apply to '%2'")
                                     .arg(OptionName(*given.Spec), CommandName(options.Command)));
    CheckOperands(options);
    return options;
}
