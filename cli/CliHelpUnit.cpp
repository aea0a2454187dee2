/*
 * Holds the tool's help texts as UTF-8 raw string literals and picks one. CliHelpText returns a
 * command's own text when the options name a command, a group's text when the command words are
 * exactly one group word, and the general text otherwise. CommandHelp maps each command to its
 * text, builds the parameter-setting help by appending ParamHelpLines, and shares one text among
 * the three master-card commands. CliUsageHint builds the one-line pointer to the help.
 */
#include "CliHelpUnit.h"

#include "CliParamArgsUnit.h"

namespace
{

// General text, returned for TCliCommand::None, for any command CommandHelp has no case for, and
// by CliHelpText when the words match no group. Its command list runs in the same order as
// CommandHelp's cases.
const char ToolHelp[] = R"(Usage: zan64ctl [OPTION]... COMMAND [ARGUMENT]...
Configure a ZAN64S door station over its RS-485 bus.

Where the door station is (one of; default --port 1):
  --port N          COM port N: the device named by $ZAN64_COM<N>, else /dev/ttyUSB<N-1>
  --device PATH     the serial device PATH (a character device, for example
                    an adapter's name under /dev/serial/by-id/)
  --demo            the built-in simulated door station
Options:
  --lang CODE       messages and item texts in this language (ENU, DEU, FRA, ...),
                    from the language file Language.CODE
  --log             print the traffic log of the run on standard error at the end
  --wait SECONDS    wait this long for the door station to appear (default 5)
  -h, --help        show this help, or a command's help after the command

Commands:
  status            port and door station state
  info              identity, supply voltages and access-card summary
  upload            read everything from the door station (Upload)
  params show       the basic and advanced parameters
  params set        change parameters: NAME=VALUE...
  params download   write the parameters of a device file
  tags show         the installer tags
  tags download     write the installer tags
  rooms show        the room table
  rooms download    write the room table of a device file or CSV file
  rooms export      save the room table as a CSV file
  cards info        the access-card summary
  cards list        the access cards and master cards
  cards backup      save the access cards as a card file or CSV file
  cards restore     replace the access cards by those of a file, and check them
  cards add         add access cards
  cards delete      delete access cards
  cards clear       delete every access card
  cards masters     show or set the master cards
  bus scan          which bus addresses answer, or their voltages
  trace             show the bus traffic the door station forwards, live
  report            write the commissioning report as a PDF file
  ports             the COM ports and the USB serial adapters plugged in
  doctor            check the serial port and the door station step by step

Results go to standard output, messages and progress to standard error.
Exit status: 0 success, 1 device or file failure, 2 usage error.
Run 'zan64ctl COMMAND --help' for a command's help.
)";

// Matches RunStatus, which prints the report before aborting, so the port state is shown even when
// the exit status is 1.
const char StatusHelp[] = R"(Usage: zan64ctl [OPTION]... status [--json]
Wait for the door station (see --wait), then show the port, whether it is
open, whether a door station is linked, its model and parameter version.
Exit status 1 when no valid door station is linked.

  --json            print one JSON object
)";

// The fields described are those AddDeviceInfo reports; the -1 voltage is the value AddVoltage
// passes through unrounded with its unknown note.
const char InfoHelp[] = R"(Usage: zan64ctl [OPTION]... info [--json]
Read the door station's identity (model, hardware and software version), its
supply voltages (-1: not measured) and its access-card summary.

  --json            print one JSON object
)";

// With -o, RunUpload saves the record and prints nothing. Without it, the record is printed as
// text and the rooms follow in the format RoomsShowHelp describes.
const char UploadHelp[] = R"(Usage: zan64ctl [OPTION]... upload [-o FILE.ddx]
Read everything from the door station, as "Upload" does: identity and basic
parameters, tone and language lists, advanced parameters, access-card
summary, installer tags and the room table. Prints the device record (the
rooms as 'rooms show' does), or saves it.

  -o, --output FILE save a device file (.ddx) instead of printing the record
)";

// Group text, returned only when the command words are exactly "params"; each subcommand has its
// own text below.
const char ParamsHelp[] = R"(Usage: zan64ctl [OPTION]... params show [--json]
       zan64ctl [OPTION]... params set NAME=VALUE...
       zan64ctl [OPTION]... params download FILE.ddx
Show or change the door station's basic and advanced parameters.
Run 'zan64ctl params COMMAND --help' for each command's help.
)";

// The read-only entries are those AddParams marks with the note "read-only"; the lists are the
// tone and language lists printed after the parameters.
const char ParamsShowHelp[] = R"(Usage: zan64ctl [OPTION]... params show [--json]
Read and show the basic and advanced parameters as NAME=VALUE, with the item
text of list values, the read-only address and counters, and the device's
tone and language lists.

  --json            print one JSON object
)";

// Ends with a heading line. CommandHelp appends ParamHelpLines after it, joined by newlines and
// closed with one more, so the parameter table comes right under the heading.
const char ParamsSetHelp[] = R"(Usage: zan64ctl [OPTION]... params set NAME=VALUE...
Change parameters by name; the others keep the door station's current values.
Basic parameters are written with one command, advanced ones with another;
writing the advanced ones also sets the door station's clock to this PC's.

Parameters and the values they take:
)";

// The refusal described is RecordRangeError in RunParamsDownload, checked against the station's
// tone and language lists before DownloadParams runs.
const char ParamsDownloadHelp[] = R"(Usage: zan64ctl [OPTION]... params download FILE.ddx
Write the basic and advanced parameters of a device file to the door station.
Parameters the file does not carry (language, room table mode, unlock codes,
input mode) keep the door station's current values. A file value outside the
range the parameter pages offer is refused. Tags and rooms are not written.
)";

// Group text, returned only when the command words are exactly "tags".
const char TagsHelp[] = R"(Usage: zan64ctl [OPTION]... tags show
       zan64ctl [OPTION]... tags download [--project TEXT] [--block TEXT]
Show or write the installer tags (project name and block name).
Run 'zan64ctl tags COMMAND --help' for each command's help.
)";

// DeviceName is the field AddTags prints for the block name.
const char TagsShowHelp[] = R"(Usage: zan64ctl [OPTION]... tags show
Read and show the installer tags as ProjectName= and DeviceName= (the block name).
)";

// The 20-character limit is MaxTagLength, checked by CheckTagLength before the station is
// contacted. For a tag not given, RunTagsDownload reads the station's text back and writes it
// unchanged.
const char TagsDownloadHelp[] = R"(Usage: zan64ctl [OPTION]... tags download [--project TEXT] [--block TEXT]
Write both installer tags, project name first. A tag not given keeps the
door station's current text; an empty TEXT clears it.

  --project TEXT    the project name, at most 20 characters
  --block TEXT      the block name, at most 20 characters
)";

// Group text, returned only when the command words are exactly "rooms".
const char RoomsHelp[] = R"(Usage: zan64ctl [OPTION]... rooms show [--json]
       zan64ctl [OPTION]... rooms download FILE.ddx|FILE.csv
       zan64ctl [OPTION]... rooms export -o FILE.csv
Show, write or save the door station's room table.
Run 'zan64ctl rooms COMMAND --help' for each command's help.
)";

// Describes PrintRooms and, for --json, PrintRoomsJson, whose object keys come from
// RoomTableCsvHeader; there UserCode and UserName are strings and the other three are integers.
const char RoomsShowHelp[] = R"(Usage: zan64ctl [OPTION]... rooms show [--json]
Read the room table and show it: RoomCount=N, then one line per room,
Room[INDEX]=RoomAddr,UserCode,UserName,RouterID,GatewayID (a field holding a
comma or a quote is quoted as in CSV). INDEX is the room's record number on
the door station, from 1. Blanks that pad a user code or name are left out.

  --json            print a JSON array of objects with the five names above
)";

// The address check uses the layout RunRoomsDownload takes from the station's parameter version,
// the CSV limits are those RoomTableFromCsv applies, and the note about nameless rows comes from
// CountNamelessRooms.
const char RoomsDownloadHelp[] = R"(Usage: zan64ctl [OPTION]... rooms download FILE.ddx|FILE.csv
Replace the door station's room table by the rooms of a device file (.ddx) or
of a CSV file (.csv, UTF-8, header RoomAddr,UserCode,UserName,RouterID,GatewayID;
see 'rooms export'). Rows without a name are not written (a note says how many).
Room addresses go up to 207 on a station of parameter version 0, up to 999 on
others; a file with an address out of range, or a CSV row that breaks a limit
(user code up to 8 characters, name up to 20, router 0 to 8, gateway 0 to
255), is refused before anything is written.
)";

// RunRoomsExport writes the bytes of RoomTableToCsv to the -o file.
const char RoomsExportHelp[] = R"(Usage: zan64ctl [OPTION]... rooms export -o FILE.csv
Read the room table and save it as a CSV file (UTF-8, CR LF, header
RoomAddr,UserCode,UserName,RouterID,GatewayID) that 'rooms download' takes.

  -o, --output FILE the CSV file to write; an existing file is replaced
)";

// Group text, returned only when the command words are exactly "cards".
const char CardsHelp[] = R"(Usage: zan64ctl [OPTION]... cards info [--json]
       zan64ctl [OPTION]... cards list [--json]
       zan64ctl [OPTION]... cards backup -o FILE.acd|FILE.csv
       zan64ctl [OPTION]... cards restore [--no-verify] FILE.acd|FILE.csv
       zan64ctl [OPTION]... cards add CARD[:USERCODE]...
       zan64ctl [OPTION]... cards delete CARD...
       zan64ctl [OPTION]... cards clear --yes
       zan64ctl [OPTION]... cards masters show [--json]
       zan64ctl [OPTION]... cards masters set [--add CARD] [--del CARD]
Read and change the door station's access cards and master cards.
A card number is 8 decimal digits from 00000001 to 16777214; more digits keep
their last 8, and 00000000 is refused (it means "no master card"). A user code
is 00 to 32. Run 'zan64ctl cards COMMAND --help' for each command's help.
)";

// Names the same four card fields that AddDeviceInfo includes in the "info" report.
const char CardsInfoHelp[] = R"(Usage: zan64ctl [OPTION]... cards info [--json]
Read the access-card summary: HaveAccess, CardCount and the two master cards
(MCard_Add, MCard_Del; 00000000: none set).

  --json            print one JSON object
)";

const char CardsListHelp[] = R"(Usage: zan64ctl [OPTION]... cards list [--json]
Read every access card: MCard_Add=, MCard_Del=, CardCount=N, then one line per
card, Card[INDEX]=CARDNO,USERCODE, in the door station's order. Exit status 1
when fewer cards were read than the door station announced.

  --json            print one JSON object (MCard_Add, MCard_Del, Announced,
                    CardCount and Cards, an array of CardNo/UserCode objects)
)";

const char CardsBackupHelp[] = R"(Usage: zan64ctl [OPTION]... cards backup -o FILE.acd|FILE.csv
Read every access card and save them: a card list file (.acd) keeps the master
cards too, a CSV file (.csv, UTF-8, header CardNo,UserCode) only the cards.
Says how many cards were read of how many the door station announced; when
fewer were read the file holds those read and the exit status is 1.

  -o, --output FILE the file to write; an existing file is replaced
)";

const char CardsRestoreHelp[] = R"(Usage: zan64ctl [OPTION]... cards restore [--no-verify] FILE.acd|FILE.csv
Replace the door station's access cards by the cards of a file. The whole file
is checked first (card numbers, user codes 00 to 32, no card twice, at most
1000 cards); a bad file is refused, naming each bad card or CSV line, before
anything is sent. Then the cards are cleared and written, read back and
compared; cards that did not arrive are sent again (up to three rounds), and
the command fails with the differences unless the door station ends up
holding exactly the file's cards. The master cards are not changed. An empty
file changes nothing: use 'cards clear --yes'.

  --no-verify       write without reading back (no check, no resending)
)";

const char CardsAddHelp[] = R"(Usage: zan64ctl [OPTION]... cards add CARD[:USERCODE]...
Add access cards to those of the door station, each with its user code (00
when none is given): one card with the single-card command, more in commands
of 15. A master card of the door station is refused.
)";

const char CardsDeleteHelp[] = R"(Usage: zan64ctl [OPTION]... cards delete CARD...
Delete access cards from the door station, one command per card, in the order
given. A failure says how many were deleted before it.
)";

const char CardsClearHelp[] = R"(Usage: zan64ctl [OPTION]... cards clear --yes
Delete every access card of the door station (the master cards stay).

  --yes             confirm; without it nothing is done
)";

// CommandHelp returns this one text for CardsMasters and for both of its subcommands.
const char CardsMastersHelp[] = R"(Usage: zan64ctl [OPTION]... cards masters show [--json]
       zan64ctl [OPTION]... cards masters set [--add CARD] [--del CARD]
Show or set the master cards: the card for adding and the card for deleting
cards at the door station. 'set' writes both, the add card first; a card not
given keeps its current value, and 'none' removes one (00000000). The two
cards must differ.

  --json            (show) print one JSON object
  --add CARD        (set) the master card for adding cards, or none
  --del CARD        (set) the master card for deleting cards, or none
)";

// Group text, returned only when the command words are exactly "bus"; its one subcommand has
// BusScanHelp.
const char BusHelp[] = R"(Usage: zan64ctl [OPTION]... bus scan [--from N] [--to N] [--voltages] [--json]
Look at the devices on the bus through the door station.
Run 'zan64ctl bus scan --help' for its help.
)";

// Returned for BusScan, which RunCliCommand hands to RunBusScanCommand.
const char BusScanHelp[] = R"(Usage: zan64ctl [OPTION]... bus scan [--from N] [--to N] [--voltages] [--json]
Ask the bus addresses from N to N one after another, as the debug page does:
whether a device answers ("Online Check"), or with --voltages its working and
standby voltage ("Diagnose"). One line per address as it is read:
  Address=5 Online=0 WorkVoltage=17.7 StandbyVoltage=18.2  # Online
Online is 0 (online), 1 (offline) or 2 (error: no valid answer; the scan goes
on). An address without an answer costs its 3-second time-out.

  --from N          the first address, 1 to 32 (default 1)
  --to N            the last address, 1 to 32 (default 32), not below --from
  --voltages        read the voltages (Diagnose) instead of the online state
  --json            print a JSON array of objects: Address (1 to 32), Online,
                    WorkVoltage and StandbyVoltage (volts, or null)
)";

// Returned for Trace, which RunCliCommand hands to RunTraceCommand.
const char TraceHelp[] = R"(Usage: zan64ctl [OPTION]... trace [--seconds N] [-o FILE]
Switch the door station's bus trace on and print every bus transfer it
forwards as it arrives: a header line of the column captions, then one line
per transfer with No., time (hh:mm:ss.zzz), status, source address,
destination address, command code and data, separated by TAB. Ctrl+C
(SIGINT or SIGTERM), the end of --seconds or the reader of the rows going
away switches the trace off again; the transfers captured until then are
printed. Exit status 1 when the door
station does not acknowledge the start or the stop.

  --seconds N       stop after N seconds (default: run until interrupted)
  -o, --output FILE also save the trace as a capture file (a line naming the
                    station, then the trace as the trace page exports it, in
                    the PC's code page); the trace page can open it
)";

// Matches RunReportCommand: the full upload with progress, then ExportReportPdf to the -o file.
const char ReportHelp[] = R"(Usage: zan64ctl [OPTION]... report -o FILE.pdf
Read everything from the door station, as 'upload' does, and write its
commissioning report (identity, parameters, installer tags, room table and
access cards, dated and signed with this PC's user name) as a PDF file.

  -o, --output FILE the PDF file to write; an existing file is replaced
)";

// Returned for Ports, which RunCliCommand hands to RunPortsCommand.
const char PortsHelp[] = R"(Usage: zan64ctl [OPTION]... ports [--json]
List COM1 to COM12, each with the device it stands for (the device named by
$ZAN64_COM<N>, else /dev/ttyUSB<N-1>) and whether it is present, then the USB
serial adapters named under /dev/serial/by-id/, each with the device it leads
to and the COM port that stands for it. Give an adapter's name to --device to
reach it by name whatever its number.

  --json            print one JSON object
)";

// Returned for Doctor, which RunCliCommand hands to RunDoctorCommand.
const char DoctorHelp[] = R"(Usage: zan64ctl [OPTION]... doctor
Check, in this order, that the serial device exists, that you may open it
(group dialout, and whether this session has the group yet), that no other
program holds it, that it accepts 9615 bit/s, that low latency is on where the
driver has the setting, and that a door station answers the bus request and
reports its model and parameter version (waiting as --wait says). Prints one
line per check, with how to fix it when it fails; the first failed check ends
the run. Exit status 0 when every check passed, 1 otherwise.
)";

// Each listed command returns its own text. ParamsSet is the only one assembled at run time: the
// fixed head, then ParamHelpLines; for example, the lines "a" and "b" give the head followed by
// "a\nb\n".
QString CommandHelp(TCliCommand command)
{
    switch (command) {
    case TCliCommand::Status:
        return QString::fromUtf8(StatusHelp);
    case TCliCommand::Info:
        return QString::fromUtf8(InfoHelp);
    case TCliCommand::Upload:
        return QString::fromUtf8(UploadHelp);
    case TCliCommand::ParamsShow:
        return QString::fromUtf8(ParamsShowHelp);
    case TCliCommand::ParamsSet:
        return QString::fromUtf8(ParamsSetHelp) + ParamHelpLines().join(QLatin1Char('\n')) +
               QLatin1Char('\n');
    case TCliCommand::ParamsDownload:
        return QString::fromUtf8(ParamsDownloadHelp);
    case TCliCommand::TagsShow:
        return QString::fromUtf8(TagsShowHelp);
    case TCliCommand::TagsDownload:
        return QString::fromUtf8(TagsDownloadHelp);
    case TCliCommand::RoomsShow:
        return QString::fromUtf8(RoomsShowHelp);
    case TCliCommand::RoomsDownload:
        return QString::fromUtf8(RoomsDownloadHelp);
    case TCliCommand::RoomsExport:
        return QString::fromUtf8(RoomsExportHelp);
    case TCliCommand::CardsInfo:
        return QString::fromUtf8(CardsInfoHelp);
    case TCliCommand::CardsList:
        return QString::fromUtf8(CardsListHelp);
    case TCliCommand::CardsBackup:
        return QString::fromUtf8(CardsBackupHelp);
    case TCliCommand::CardsRestore:
        return QString::fromUtf8(CardsRestoreHelp);
    case TCliCommand::CardsAdd:
        return QString::fromUtf8(CardsAddHelp);
    case TCliCommand::CardsDelete:
        return QString::fromUtf8(CardsDeleteHelp);
    case TCliCommand::CardsClear:
        return QString::fromUtf8(CardsClearHelp);
    case TCliCommand::CardsMasters:
    case TCliCommand::CardsMastersShow:
    case TCliCommand::CardsMastersSet:
        return QString::fromUtf8(CardsMastersHelp);
    case TCliCommand::BusScan:
        return QString::fromUtf8(BusScanHelp);
    case TCliCommand::Trace:
        return QString::fromUtf8(TraceHelp);
    case TCliCommand::Report:
        return QString::fromUtf8(ReportHelp);
    case TCliCommand::Ports:
        return QString::fromUtf8(PortsHelp);
    case TCliCommand::Doctor:
        return QString::fromUtf8(DoctorHelp);
    case TCliCommand::None:
        break;
    }
    // Reached for None and for any value the switch does not list.
    return QString::fromUtf8(ToolHelp);
}

} // namespace

// A recognised command wins over the words. With no command, the words must be exactly one group
// word: {"rooms"} gives RoomsHelp, while {"rooms", "x"} or an empty list gives the general text.
QString CliHelpText(const TCliOptions &options)
{
    if (options.Command != TCliCommand::None)
        return CommandHelp(options.Command);
    if (options.CommandWords == QStringList{QStringLiteral("params")})
        return QString::fromUtf8(ParamsHelp);
    if (options.CommandWords == QStringList{QStringLiteral("tags")})
        return QString::fromUtf8(TagsHelp);
    if (options.CommandWords == QStringList{QStringLiteral("rooms")})
        return QString::fromUtf8(RoomsHelp);
    if (options.CommandWords == QStringList{QStringLiteral("cards")})
        return QString::fromUtf8(CardsHelp);
    if (options.CommandWords == QStringList{QStringLiteral("bus")})
        return QString::fromUtf8(BusHelp);
    return QString::fromUtf8(ToolHelp);
}

QString CliUsageHint(TCliCommand command)
{
    // For None the words part is empty, giving "Try 'zan64ctl --help' for more information."; for
    // any other command, CommandName(command) and a space are placed before "--help".
    const QString words = command == TCliCommand::None ? QString() : CommandName(command) + QLatin1Char(' ');
    return QStringLiteral("Try 'zan64ctl %1--help' for more information.").arg(words);
}
