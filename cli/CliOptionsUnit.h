#pragma once
// The command line of zan64ctl: GNU-style options (long options with a value
// as "--name VALUE" or "--name=VALUE", "-o FILE" or "-oFILE", "--" ends the
// options) anywhere among the command words and operands.
//
//   zan64ctl [--port N | --device PATH | --demo] [--lang CODE] [--log] [--wait SECONDS]
//            COMMAND [COMMAND OPTIONS] [OPERANDS]

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A command line the tool cannot run; the message says why. Exit status 2.
class ECliUsageError : public std::runtime_error
{
public:
    explicit ECliUsageError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Where the door station is reached.
enum class TCliLocation { Port, Device, Demo };

// The commands, each named by its words ("params set").
enum class TCliCommand {
    None,
    Status,
    Info,
    Upload,
    ParamsShow,
    ParamsSet,
    ParamsDownload,
    TagsShow,
    TagsDownload,
    RoomsShow,
    RoomsDownload,
    RoomsExport,
    CardsInfo,
    CardsList,
    CardsBackup,
    CardsRestore,
    CardsAdd,
    CardsDelete,
    CardsClear,
    CardsMasters, // "cards masters" without show or set: only for its help
    CardsMastersShow,
    CardsMastersSet,
    BusScan,
    Trace,
    Report,
    Ports,
    Doctor
};

struct TCliOptions {
    TCliLocation Location = TCliLocation::Port;
    int ComPort = 1;    // --port
    QString DevicePath; // --device
    QString Language;   // --lang: a code of the language list; empty: the built-in English texts
    bool Log = false;
    double WaitSeconds = 5;
    bool Json = false;
    bool Help = false;

    TCliCommand Command = TCliCommand::None;
    // The command words given, also when they do not (yet) name a command:
    // "params" alone asks for the help of the params commands.
    QStringList CommandWords;
    QStringList Operands;               // NAME=VALUE ... or FILE
    QString OutputFile;                 // upload -o, rooms export -o, trace -o, report -o
    std::optional<QString> ProjectName; // tags download --project
    std::optional<QString> BlockName;   // tags download --block
    bool Verify = true;                 // cards restore: off with --no-verify
    bool Yes = false;                   // cards clear --yes
    std::optional<QString> MasterAdd;   // cards masters set --add
    std::optional<QString> MasterDel;   // cards masters set --del
    int ScanFrom = 1;                   // bus scan --from
    int ScanTo = 32;                    // bus scan --to
    bool Voltages = false;              // bus scan --voltages: Diagnose instead of Online Check
    std::optional<double> TraceSeconds; // trace --seconds; none: until interrupted
};

// Reads the arguments (without the program name). Throws ECliUsageError for
// an unknown option or command, a missing or malformed value, an option the
// command does not take or operands it does not want. With --help only the
// command words are checked.
TCliOptions ParseCliArguments(const QStringList &arguments);

// Whether the command line runs a command that draws (the PDF report) and so
// needs a GUI application; false for a command line that does not parse.
bool CliCommandDraws(const QStringList &arguments);

// What "rooms download" takes its rooms from, by the file name's extension.
enum class TRoomFileKind { DeviceFile, Csv, Other };
TRoomFileKind RoomFileKindOf(const QString &fileName);

// What "cards backup" and "cards restore" take: a CSV file (.csv) or a card list file (.acd).
bool IsCardFileName(const QString &fileName);

// The command's words, for example "params set".
QString CommandName(TCliCommand command);
