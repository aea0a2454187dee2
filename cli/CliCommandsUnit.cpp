/*
 * Runs the tool's commands, handing the card commands to RunCardsCommand and the bus, trace,
 * report, ports and doctor commands to the runners of their own units. Each runner here connects
 * through ConnectDevice, except RunStatus, which starts and waits on the link itself. It reads the
 * parts of the device record it needs into a local TDevice_ZAN64S, then prints them through a
 * TReport or the room printers, or writes the record back. Runners that take a file load it once
 * into a throwaway record before connecting, so a broken file fails before the door station is
 * contacted. The parameter and tag writers first read the values they do not change, so those keep
 * the station's current values.
 */
#include "CliCommandsUnit.h"

#include "CliBusUnit.h"
#include "CliCardsUnit.h"
#include "CliCommissioningUnit.h"
#include "CliParamArgsUnit.h"
#include "CliPortsUnit.h"
#include "CliReportUnit.h"
#include "CsvUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceReadUnit.h"
#include "DeviceWriteUnit.h"
#include "LanguageStringsUnit.h"
#include "RoomTableCsvUnit.h"
#include "RoomTableOpsUnit.h"
#include "UploadUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace
{

// The longest installer tag the "Information" page takes.
constexpr int MaxTagLength = 20;

// Reads the tone list, then the language list. AddParams prints both, and RecordRangeError checks
// a parameter file's list values against them.
TDeviceLists ReadDeviceLists(const TDeviceOps &ops)
{
    TDeviceLists lists;
    lists.Tones = ReadToneList(ops);
    lists.Languages = ReadLanguageList(ops);
    return lists;
}

// A supply voltage to two decimals; -1 (not measured) stays -1.
void AddVoltage(TReport &report, const QString &name, double volts)
{
    // Rounds to hundredths: 12.346 gives round(1234.6) = 1235, then 12.35. Zero and negative
    // values skip the rounding and are added as they are, with the unknown note.
    if (volts > 0)
        report.Add(name, std::round(volts * 100) / 100);
    else
        report.Add(name, volts, Texts::APP_Unknown);
}

// The device record must already hold these fields: RunInfo reads the identity and the access
// summary for them, and RunUpload reads everything. HaveAccess is reported as its boolean with a
// supported or not-supported note.
void AddDeviceInfo(TReport &report, const TDevice_ZAN64S &device)
{
    report.Add(QStringLiteral("Model"), device.Model());
    report.Add(QStringLiteral("HDVersion"), device.HDVersion());
    report.Add(QStringLiteral("SoftVersion"), device.SoftVersion());
    AddVoltage(report, QStringLiteral("StandbyVoltage"), device.StandbyVoltage());
    AddVoltage(report, QStringLiteral("WorkVoltage"), device.WorkVoltage());
    report.Add(QStringLiteral("HaveAccess"), device.HaveAccess(),
               device.HaveAccess() ? Texts::APP_Support : Texts::APP_NotSupport);
    report.Add(QStringLiteral("CardCount"), device.CardCount());
    report.Add(QStringLiteral("MCard_Add"), device.MCard_Add());
    report.Add(QStringLiteral("MCard_Del"), device.MCard_Del());
}

// ProjectName, then DeviceName, which the help texts call the block name.
void AddTags(TReport &report, const TDevice_ZAN64S &device)
{
    report.Add(QStringLiteral("ProjectName"), device.ProjectName());
    report.Add(QStringLiteral("DeviceName"), device.DeviceName());
}

void AddParams(TReport &report, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    // Goes through ParamTable in table order, adding each parameter's JSON value. The note is the
    // item text of a list value, but a parameter that is not writable gets "read-only" instead,
    // whatever ParamItemText returned. The two device lists follow as list entries.
    for (const TParamDef &param : ParamTable()) {
        QString note = ParamItemText(param, device, lists);
        if (!param.Writable())
            note = QStringLiteral("read-only");
        report.Add(param.Label(), ParamJson(param, device), note);
    }
    report.AddList(QStringLiteral("ToneList"), lists.Tones);
    report.AddList(QStringLiteral("LanguageList"), lists.Languages);
}

// Unlike ConnectDevice, this prints the report even when no device linked and aborts only
// afterwards, so the port state is shown before the failure exit. ParamVer is a single character,
// left empty when not linked.
void RunStatus(const TCliContext &context)
{
    const TCliLink &link = context.Link;
    context.Link.Start();
    const bool linked = link.WaitForDevice(context.Options.WaitSeconds);
    TReport report;
    report.Add(QStringLiteral("Port"), link.PortPath());
    report.Add(QStringLiteral("PortOpen"), link.PortOpen());
    report.Add(QStringLiteral("DeviceLinked"), linked);
    report.Add(QStringLiteral("Model"), link.DeviceType());
    report.Add(QStringLiteral("ParamVer"), linked ? QString(QLatin1Char(link.ParamVer())) : QString());
    report.Print(context.Out, context.Options.Json);
    if (!linked)
        ShowErrorAndAbort(link.NotLinkedMessage());
}

// Only the identity and the access summary are read, which is exactly what AddDeviceInfo prints.
void RunInfo(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    ReadDeviceIdentity(ops, device);
    ReadAccessSummary(ops, device);
    TReport report;
    AddDeviceInfo(report, device);
    report.Print(context.Out, context.Options.Json);
}

// RoomCount=N, then Room[INDEX]=the room's CSV fields, INDEX from 1.
void PrintRooms(QTextStream &out, const TNameList &rooms)
{
    out << "RoomCount=" << rooms.Count() << '\n';
    for (int row = 0; row < rooms.Count(); ++row)
        out << "Room[" << row + 1 << "]=" << CsvLine(RoomCsvFields(*rooms.Objects(row))) << '\n';
    out.flush();
}

// Builds one object per room, keyed by the CSV header names. UserCode and UserName stay strings;
// every other column is converted with toInt, which gives 0 for non-numeric text. fields is
// indexed by the header's size, so RoomCsvFields must give at least as many fields as the header
// has names.
void PrintRoomsJson(QTextStream &out, const TNameList &rooms)
{
    const QStringList names = RoomTableCsvHeader();
    QJsonArray array;
    for (int row = 0; row < rooms.Count(); ++row) {
        const QStringList fields = RoomCsvFields(*rooms.Objects(row));
        QJsonObject object;
        for (qsizetype column = 0; column < names.size(); ++column) {
            const bool text =
                names[column] == QLatin1String("UserCode") || names[column] == QLatin1String("UserName");
            object.insert(names[column],
                          text ? QJsonValue(fields[column]) : QJsonValue(fields[column].toInt()));
        }
        array.append(object);
    }
    out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    out.flush();
}

void RunUpload(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    TDeviceLists lists;
    TUploadView view;
    // The view's callbacks copy the tone and language lists that UploadAll reports into the local
    // lists, so AddParams can print them afterwards.
    view.ShowToneList = [&lists](const QStringList &names) { lists.Tones = names; };
    view.ShowLanguageList = [&lists](const QStringList &names) { lists.Languages = names; };
    {
        // The block ends the progress guard with the upload, so progress is finished before
        // anything is saved or printed.
        const TProgressGuard progress(context.Ui);
        UploadAll(ops, device, view);
    }
    // With an output file the record is saved and nothing is printed. Otherwise the report always
    // goes out as text, whatever --json says, followed by the rooms in the "rooms show" format.
    if (!context.Options.OutputFile.isEmpty()) {
        device.SaveToFile(context.Options.OutputFile);
        return;
    }
    TReport report;
    AddDeviceInfo(report, device);
    AddTags(report, device);
    AddParams(report, device, lists);
    report.Print(context.Out, false);
    PrintRooms(context.Out, device.NameList());
}

void RunParamsShow(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    // Reads the basic properties, then the two lists, then the advanced parameters; AddParams
    // needs all three.
    ReadDeviceProperty(ops, device);
    const TDeviceLists lists = ReadDeviceLists(ops);
    ReadAdvParams(ops, device);
    TReport report;
    AddParams(report, device, lists);
    report.Print(context.Out, context.Options.Json);
}

bool ChangesGroup(const QList<TParamAssignment> &assignments, TParamGroup group)
{
    // Returns true as soon as any assignment's parameter belongs to the group; an empty list gives
    // false.
    for (const TParamAssignment &assignment : assignments)
        if (assignment.Param->Group == group)
            return true;
    return false;
}

bool SetsLanguage(const QList<TParamAssignment> &assignments)
{
    for (const TParamAssignment &assignment : assignments)
        if (assignment.Param->Kind == TParamKind::LanguageList)
            return true;
    return false;
}

// Reads the values the assignments do not change, then writes every group
// that one of them changes. The basic group goes first; when the advanced one
// fails after it, the message says which was written.
void RunParamsSet(const TCliContext &context)
{
    // The assignments are parsed before ConnectDevice, so the groups to touch are known before the
    // link starts.
    const QList<TParamAssignment> assignments = ParseParamAssignments(context.Options.Operands);
    const bool basic = ChangesGroup(assignments, TParamGroup::Basic);
    const bool advanced = ChangesGroup(assignments, TParamGroup::Advanced);

    const TDeviceOps ops = ConnectDevice(context);
    RequireLanguageCarried(ops, SetsLanguage(assignments));
    TDevice_ZAN64S device;
    TDeviceLists lists;
    // A list is read only when an assignment uses it, and again for every such assignment.
    // CheckDeviceListRange then checks each assignment against the lists read so far; a list not
    // read stays empty.
    for (const TParamAssignment &assignment : assignments) {
        if (assignment.Param->Kind == TParamKind::ToneList)
            lists.Tones = ReadToneList(ops);
        if (assignment.Param->Kind == TParamKind::LanguageList)
            lists.Languages = ReadLanguageList(ops);
        CheckDeviceListRange(assignment, lists);
    }
    // Each group that is touched is read in full before any assignment is applied, so the values
    // the command leaves alone are the station's current ones when the group is written back.
    if (basic)
        ReadDevicePropertyComplete(ops, device);
    if (advanced)
        ReadAdvParams(ops, device);
    for (const TParamAssignment &assignment : assignments)
        ApplyParamAssignment(assignment, device);
    if (basic)
        DownloadParams(ops, device);
    // The basic group has already been written by now. If the advanced write fails and no basic
    // write happened, the original failure is rethrown unchanged. If the basic write did happen,
    // the message gains the note that only the basic parameters were written.
    if (advanced) {
        try {
            DownloadAdvParams(ops, device);
        } catch (const EAbort &failure) {
            if (!basic)
                throw;
            ShowErrorAndAbort(failure.Message() + QLatin1Char('\n') + Texts::APP_OnlyBasicParamsWritten);
        }
    }
    context.Ui.ShowInfo(Texts::APP_DownloadSucc);
}

// Loads a device file into the record; a missing file is a failure here,
// where the record's loader would silently do nothing.
void LoadDeviceFile(const QString &fileName, TDevice_ZAN64S &device)
{
    if (!DataFileExists(fileName))
        ShowErrorAndAbort(QStringLiteral("%1: no such file").arg(fileName));
    device.LoadFromFile(fileName);
}

void RunParamsDownload(const TCliContext &context)
{
    // The first operand is the file name; Operands must not be empty here.
    const QString fileName = context.Options.Operands.first();
    TDevice_ZAN64S fileCheck; // a broken file fails before the door station is contacted
    LoadDeviceFile(fileName, fileCheck);

    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    // The advanced parameters are read from the station before the file is loaded into the same
    // record, so any the file does not carry keep the station's values, and the file overwrites
    // those it holds.
    ReadAdvParams(ops, device);
    LoadDeviceFile(fileName, device);
    // RecordRangeError returns an empty string when every value is in range. Otherwise the command
    // aborts with the file name as prefix, before anything is written.
    const QString rangeError = RecordRangeError(device, ReadDeviceLists(ops));
    if (!rangeError.isEmpty())
        ShowErrorAndAbort(QStringLiteral("%1: %2").arg(fileName, rangeError));
    // Basic parameters first, then advanced. A failure here gives no extra note about the partial
    // write, unlike RunParamsSet.
    DownloadParams(ops, device);
    DownloadAdvParams(ops, device);
    context.Ui.ShowInfo(Texts::APP_DownloadSucc);
}

void RunTagsShow(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    ReadProjectName(ops, device);
    ReadDeviceName(ops, device);
    TReport report;
    AddTags(report, device);
    report.Print(context.Out, false);
}

// An absent tag, or an empty one, passes. A tag longer than MaxTagLength throws a usage error
// naming the option; for example, 21 characters given with "project" yields "option '--project':
// at most 20 characters".
void CheckTagLength(const char *option, const std::optional<QString> &tag)
{
    if (tag && tag->size() > MaxTagLength)
        throw ECliUsageError(QStringLiteral("option '--%1': at most %2 characters")
                                 .arg(QLatin1String(option))
                                 .arg(MaxTagLength));
}

// Writes both tags, project name first; a tag not given is read from the
// door station first so that it stays as it is.
void RunTagsDownload(const TCliContext &context)
{
    const TCliOptions &options = context.Options;
    // Both lengths are checked before connecting, so a bad option never reaches the station.
    CheckTagLength("project", options.ProjectName);
    CheckTagLength("block", options.BlockName);

    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    if (options.ProjectName)
        device.SetProjectName(*options.ProjectName);
    else
        ReadProjectName(ops, device);
    if (options.BlockName)
        device.SetDeviceName(*options.BlockName);
    else
        ReadDeviceName(ops, device);
    DownloadTags(ops, device);
    context.Ui.ShowInfo(Texts::APP_DownloadSucc);
}

// The room table alone, with a progress of its own: one step per room and one
// for storing the list.
void UploadRooms(const TCliContext &context, const TDeviceOps &ops, TDevice_ZAN64S &device)
{
    const TProgressGuard progress(context.Ui);
    // The callback receives the room count and sets the maximum to one step per room plus one for
    // storing the list; for example, 40 rooms give a maximum of 41.
    UploadNameList(ops, device, [&context](int count) {
        context.Ui.SetProgressMax(count + 1);
        context.Ui.StepProgress(0);
    });
}

void RunRoomsShow(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    UploadRooms(context, ops, device);
    if (context.Options.Json)
        PrintRoomsJson(context.Out, device.NameList());
    else
        PrintRooms(context.Out, device.NameList());
}

void RunRoomsExport(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    UploadRooms(context, ops, device);
    // Writes the CSV bytes of the uploaded room table to the -o file.
    WriteDataBytes(RoomTableToCsv(device.NameList()), context.Options.OutputFile);
}

// The rooms of a CSV file checked against the layout's limits; every bad row
// is named, and nothing is taken unless all are good.
void LoadRoomCsv(const QString &fileName, TNameListLayout layout, TNameList &rooms)
{
    if (!DataFileExists(fileName))
        ShowErrorAndAbort(QStringLiteral("%1: no such file").arg(fileName));
    // The errors name every bad row. Each gets the file name as prefix, and they are joined one
    // per line into a single abort message.
    QStringList errors;
    if (!RoomTableFromCsv(ReadDataBytes(fileName), layout, rooms, errors)) {
        for (QString &error : errors)
            error.prepend(fileName + QStringLiteral(": "));
        ShowErrorAndAbort(errors.join(QLatin1Char('\n')));
    }
}

void LoadRoomFile(const QString &fileName, TNameListLayout layout, TDevice_ZAN64S &device)
{
    // A file that RoomFileKindOf classes as CSV replaces the record's name list with its rooms.
    // Any other file is loaded as a device file, whose room table comes with it.
    if (RoomFileKindOf(fileName) == TRoomFileKind::Csv) {
        TNameList rooms;
        LoadRoomCsv(fileName, layout, rooms);
        device.SetNameList(rooms);
    } else {
        LoadDeviceFile(fileName, device);
    }
}

// The file is read before the door station is contacted, so a broken file
// fails first; once the station's layout is known it is read again against
// that layout's limits, and the addresses are checked before anything is sent.
void RunRoomsDownload(const TCliContext &context)
{
    const QString fileName = context.Options.Operands.first();
    TDevice_ZAN64S fileCheck;
    // This first read uses layout B, since the station's layout is not yet known; it only catches
    // a broken file before connecting.
    LoadRoomFile(fileName, TNameListLayout::B, fileCheck);

    const TDeviceOps ops = ConnectDevice(context);
    // The layout follows the station's parameter version and sets the limits the file is read
    // against a second time.
    const TNameListLayout layout = NameListLayoutOf(ops.ParamVer());
    TDevice_ZAN64S device;
    LoadRoomFile(fileName, layout, device);
    CheckRoomAddresses(device.NameList(), layout);
    // Nameless rooms only cause a note, not a failure; a count of zero gives no note.
    if (const int nameless = CountNamelessRooms(device.NameList()))
        context.Ui.ShowInfo(NamelessRoomsNote(nameless));
    DownloadRoomTable(ops, device.NameList());
}

} // namespace

// Every runner in this file that talks to the station, apart from RunStatus, connects through
// here. It aborts when the station does not appear within the --wait seconds, and otherwise
// returns operations bound to the user interface and the link state.
TDeviceOps ConnectDevice(const TCliContext &context)
{
    context.Link.Start();
    if (!context.Link.WaitForDevice(context.Options.WaitSeconds))
        ShowErrorAndAbort(context.Link.NotLinkedMessage());
    return TDeviceOps(context.Ui, context.Link.LinkState());
}

void RunCliCommand(const TCliContext &context)
{
    // Card commands are handed off before the switch. Any command the switch does not list, None
    // among them, falls through to default and does nothing.
    if (IsCardsCommand(context.Options.Command))
        return RunCardsCommand(context);
    switch (context.Options.Command) {
    case TCliCommand::Status:
        return RunStatus(context);
    case TCliCommand::Info:
        return RunInfo(context);
    case TCliCommand::Upload:
        return RunUpload(context);
    case TCliCommand::ParamsShow:
        return RunParamsShow(context);
    case TCliCommand::ParamsSet:
        return RunParamsSet(context);
    case TCliCommand::ParamsDownload:
        return RunParamsDownload(context);
    case TCliCommand::TagsShow:
        return RunTagsShow(context);
    case TCliCommand::TagsDownload:
        return RunTagsDownload(context);
    case TCliCommand::RoomsShow:
        return RunRoomsShow(context);
    case TCliCommand::RoomsDownload:
        return RunRoomsDownload(context);
    case TCliCommand::RoomsExport:
        return RunRoomsExport(context);
    case TCliCommand::BusScan:
        return RunBusScanCommand(context);
    case TCliCommand::Trace:
        return RunTraceCommand(context);
    case TCliCommand::Report:
        return RunReportCommand(context);
    case TCliCommand::Ports:
        return RunPortsCommand(context);
    case TCliCommand::Doctor:
        return RunDoctorCommand(context);
    default:
        break;
    }
}
