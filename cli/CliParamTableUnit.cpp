/*
 * Holds a table of the door station's parameters, each binding a name, a group and a kind to
 * getter and setter member pointers on TDevice_ZAN64S, and reads and writes the record through it.
 * ParamTable builds the table once, on first use. FindParam, ParamText, ParamJson, ParamItemText
 * and RecordRangeError read the record through it. "params set" runs ParseParamAssignments, then
 * CheckDeviceListRange against the device's tone and language lists, then ApplyParamAssignment.
 * Fixed ranges are checked while parsing, but indexes into device lists only against the lists
 * passed in. Pointers from FindParam point into the static table and stay valid until the program
 * ends.
 */
#include "CliParamTableUnit.h"

#include "CliOptionsUnit.h"
#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"

#include <QSet>

namespace
{

using TD = TDevice_ZAN64S;
using TNumberGetter = int (TD::*)() const;
using TNumberSetter = void (TD::*)(int);
using TBytesGetter = const QByteArray &(TD::*)() const;
using TBytesSetter = void (TD::*)(const QByteArray &);

// Sets only name, group and kind. Every other field keeps TParamDef's default, so each maker below
// fills in the members its kind reads.
TParamDef NewParam(const char *name, TParamGroup group, TParamKind kind)
{
    TParamDef def;
    def.Name = name;
    def.Group = group;
    def.Kind = kind;
    return def;
}

TParamDef NumberParam(const char *name, TParamGroup group, int minimum, int maximum, TNumberGetter get,
                      TNumberSetter set)
{
    TParamDef def = NewParam(name, group, TParamKind::Number);
    def.Minimum = minimum;
    def.Maximum = maximum;
    def.GetNumber = get;
    def.SetNumber = set;
    return def;
}

TParamDef ItemsParam(const char *name, TParamGroup group, std::vector<const QString *> items,
                     TNumberGetter get, TNumberSetter set)
{
    // The range follows the label count: two labels give 0 to 1, five give 0 to 4. The kind is
    // then switched from Number to Items, so HasFixedRange still checks the range and RangeText
    // lists the labels.
    TParamDef def = NumberParam(name, group, 0, int(items.size()) - 1, get, set);
    def.Kind = TParamKind::Items;
    def.ItemTexts = std::move(items);
    return def;
}

TParamDef DeviceListParam(const char *name, TParamKind kind, TNumberGetter get, TNumberSetter set)
{
    // ParamRangeError keeps the minimum 0 for these kinds but never reads this maximum. It uses
    // the size of the device's list less one instead.
    TParamDef def = NumberParam(name, TParamGroup::Advanced, 0, 0, get, set);
    def.Kind = kind;
    return def;
}

TParamDef CodeParam(const char *name, int width, TBytesGetter get, TBytesSetter set)
{
    // Only the byte accessors are set, so ApplyParamAssignment picks SetBytes for these and
    // ParamText decodes them as text.
    TParamDef def = NewParam(name, TParamGroup::Advanced, TParamKind::Code);
    def.Width = width;
    def.GetBytes = get;
    def.SetBytes = set;
    return def;
}

// No setter is set; ParseParamAssignments refuses any parameter that is not Writable before a
// setter could be called.
TParamDef ReadOnlyNumber(const char *name, TNumberGetter get)
{
    TParamDef def = NewParam(name, TParamGroup::Advanced, TParamKind::ReadOnly);
    def.GetNumber = get;
    return def;
}

TParamDef ReadOnlyBytes(const char *name, TBytesGetter get)
{
    TParamDef def = NewParam(name, TParamGroup::Advanced, TParamKind::ReadOnly);
    def.GetBytes = get;
    return def;
}

// Table order is the order of the help lines and the order in which RecordRangeError reports its
// first error. Item labels are kept as pointers and read at each use, so a text changed after the
// table is built is the text shown.
std::vector<TParamDef> BuildParamTable()
{
    using namespace Texts;
    const auto basic = TParamGroup::Basic;
    const auto advanced = TParamGroup::Advanced;
    return {
        NumberParam("MonTime", basic, 6, 600, &TD::MonTime, &TD::SetMonTime),
        NumberParam("WaitTime", basic, 10, 600, &TD::WaitTime, &TD::SetWaitTime),
        NumberParam("TalkTime", basic, 10, 600, &TD::TalkTime, &TD::SetTalkTime),
        NumberParam("UnLockTime", basic, 1, 99, &TD::UnLockTime, &TD::SetUnLockTime),
        ItemsParam("MonSpeak", basic, {&Label_Disabled, &Label_Enabled}, &TD::MonSpeak, &TD::SetMonSpeak),
        ItemsParam("MonUnLock", basic,
                   {&Label_Disable, &Label_Enable, &Label_EnableAndClose, &Label_EnableAndCloseIn5s},
                   &TD::MonUnLock, &TD::SetMonUnLock),
        ItemsParam("UnLockRelay", basic, {&Label_NormallyOpen, &Label_NormallyClose}, &TD::UnLockRelay,
                   &TD::SetUnLockRelay),
        ItemsParam("DoorplateMode", advanced, {&Label_DoorplateMode_0, &Label_DoorplateMode_1},
                   &TD::DoorplateMode, &TD::SetDoorplateMode),
        DeviceListParam("ToneSelect", TParamKind::ToneList, &TD::ToneSelect, &TD::SetToneSelect),
        NumberParam("ToneVoluem", advanced, 1, 15, &TD::ToneVoluem, &TD::SetToneVoluem),
        ItemsParam("DateMode", advanced, {&Label_DateMode_0, &Label_DateMode_1}, &TD::DateMode,
                   &TD::SetDateMode),
        ItemsParam("TimeMode", advanced, {&Label_TimeMode_0, &Label_TimeMode_1}, &TD::TimeMode,
                   &TD::SetTimeMode),
        ItemsParam("WorkingMode", advanced,
                   {&Label_WorkingMode_0, &Label_WorkingMode_1, &Label_WorkingMode_2, &Label_WorkingMode_3,
                    &Label_WorkingMode_4},
                   &TD::WorkingMode, &TD::SetWorkingMode),
        DeviceListParam("Language", TParamKind::LanguageList, &TD::Language, &TD::SetLanguage),
        ReadOnlyBytes("MRAddr", &TD::MRAddr),
        CodeParam("Unlockcode1", 4, &TD::Unlockcode1, &TD::SetUnlockcode1),
        CodeParam("Unlockcode2", 4, &TD::Unlockcode2, &TD::SetUnlockcode2),
        CodeParam("InputMode", 8, &TD::InputMode, &TD::SetInputMode),
        ItemsParam("RoomTableMode", advanced, {&Label_RoomTableMode1, &Label_RoomTableMode2},
                   &TD::RoomTableMode, &TD::SetRoomTableMode),
        ReadOnlyNumber("TotalCallCount", &TD::TotalCallCount),
        ReadOnlyNumber("SuccCallCount", &TD::SuccCallCount),
        ReadOnlyNumber("UnLockCount", &TD::UnLockCount),
        ItemsParam("QP_DCC", advanced, {&Label_QP_DCC_0, &Label_QP_DCC_1}, &TD::QP_DCC, &TD::SetQP_DCC),
    };
}

// Only these two kinds carry a range in the table itself; the others have none or depend on the
// device.
bool HasFixedRange(const TParamDef &param)
{
    return param.Kind == TParamKind::Number || param.Kind == TParamKind::Items;
}

bool IsDeviceList(const TParamDef &param)
{
    return param.Kind == TParamKind::ToneList || param.Kind == TParamKind::LanguageList;
}

// toInt fails on an empty value, on anything that is not a decimal integer and on values beyond
// int. An empty TDeviceLists is passed only for fixed-range kinds, which never read it. A
// device-list kind would get "list is empty" here, so its check is left to CheckDeviceListRange.
// Example: MonTime=5 gives "<label>: 5 is out of range (6 to 600)".
int ParseNumber(const TParamDef &param, const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ECliUsageError(QStringLiteral("%1: '%2' is not a whole number").arg(param.Label(), text));
    if (HasFixedRange(param)) {
        const QString error = ParamRangeError(param, value, TDeviceLists());
        if (!error.isEmpty())
            throw ECliUsageError(error);
    }
    return value;
}

// A code travels with a fixed width: a shorter or longer one would move every
// field after it in the device's payload.
QByteArray ParseCode(const TParamDef &param, const QString &text)
{
    // Accepts only characters 0x20 to 0x7E, so toLatin1 below yields exactly one byte per
    // character. For Unlockcode1 (width 4), "1234" passes, while "123" and "12é4" are refused.
    bool printableAscii = true;
    for (QChar c : text)
        printableAscii = printableAscii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (text.size() != param.Width || !printableAscii)
        throw ECliUsageError(QStringLiteral("%1: '%2' must be exactly %3 printable ASCII characters")
                                 .arg(param.Label(), text)
                                 .arg(param.Width));
    return text.toLatin1();
}

// For Items this gives, for example, "0 <disabled label>, 1 <enabled label>". ReadOnly gives an
// empty string, but ParamHelpLines passes only writable parameters.
QString RangeText(const TParamDef &param)
{
    switch (param.Kind) {
    case TParamKind::Number:
        return QStringLiteral("%1 to %2").arg(param.Minimum).arg(param.Maximum);
    case TParamKind::Items: {
        QStringList items;
        for (std::size_t i = 0; i < param.ItemTexts.size(); ++i)
            items.append(QStringLiteral("%1 %2").arg(i).arg(*param.ItemTexts[i]));
        return items.join(QStringLiteral(", "));
    }
    case TParamKind::ToneList:
        return QStringLiteral("index into the device's tone list");
    case TParamKind::LanguageList:
        return QStringLiteral("index into the device's language list");
    case TParamKind::Code:
        return QStringLiteral("%1 characters").arg(param.Width);
    case TParamKind::ReadOnly:
        break;
    }
    return QString();
}

} // namespace

// A function-local static, so it is built once, and thread-safely, on the first call. References
// and pointers into it stay valid until the program ends.
const std::vector<TParamDef> &ParamTable()
{
    static const std::vector<TParamDef> table = BuildParamTable();
    return table;
}

// A linear, case-insensitive search against Label(), not Name, returning the first match.
// "montime" finds the MonTime entry; an unknown name gives nullptr.
const TParamDef *FindParam(const QString &name)
{
    for (const TParamDef &param : ParamTable())
        if (name.compare(param.Label(), Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

// A byte getter takes precedence: its bytes are decoded by AnsiToUnicode. Otherwise the number is
// written in decimal.
QString ParamText(const TParamDef &param, const TDevice_ZAN64S &device)
{
    if (param.GetBytes)
        return AnsiToUnicode((device.*param.GetBytes)());
    return QString::number((device.*param.GetNumber)());
}

// Byte parameters become JSON strings through ParamText, and all others become JSON numbers.
QJsonValue ParamJson(const TParamDef &param, const TDevice_ZAN64S &device)
{
    if (param.GetBytes)
        return ParamText(param, device);
    return (device.*param.GetNumber)();
}

// An empty result means the value is in range or the kind has no range (Code, ReadOnly). For a
// device list, an empty list is an error whatever the value. Example: with three languages, 3
// gives "... 3 is out of range (0 to 2)".
QString ParamRangeError(const TParamDef &param, int value, const TDeviceLists &lists)
{
    int maximum = param.Maximum;
    if (IsDeviceList(param)) {
        const QStringList &names = param.Kind == TParamKind::ToneList ? lists.Tones : lists.Languages;
        if (names.isEmpty())
            return QStringLiteral("%1: the device's list is empty").arg(param.Label());
        maximum = int(names.size()) - 1;
    } else if (!HasFixedRange(param)) {
        return QString();
    }
    if (value >= param.Minimum && value <= maximum)
        return QString();
    return QStringLiteral("%1: %2 is out of range (%3 to %4)")
        .arg(param.Label())
        .arg(value)
        .arg(param.Minimum)
        .arg(maximum);
}

// Checks every writable numeric parameter of the whole record and returns only the first error, in
// table order. Code parameters have no GetNumber and are skipped.
QString RecordRangeError(const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    for (const TParamDef &param : ParamTable()) {
        if (!param.GetNumber || !param.Writable())
            continue;
        const QString error = ParamRangeError(param, (device.*param.GetNumber)(), lists);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// An index outside the labels or the list gives an empty string, as QStringList::value does for a
// bad index. Number, Code and ReadOnly kinds have no item text.
QString ParamItemText(const TParamDef &param, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    if (!param.GetNumber)
        return QString();
    const int index = (device.*param.GetNumber)();
    switch (param.Kind) {
    case TParamKind::Items:
        return index >= 0 && index < int(param.ItemTexts.size()) ? *param.ItemTexts[index] : QString();
    case TParamKind::ToneList:
        return lists.Tones.value(index);
    case TParamKind::LanguageList:
        return lists.Languages.value(index);
    default:
        return QString();
    }
}

// Keeps the argument order; an empty argument list gives an empty result. Each argument is checked
// in this order: shape, unknown name, read-only, repeated, value. Only the first '=' splits, so
// the value may be empty or contain '='.
QList<TParamAssignment> ParseParamAssignments(const QStringList &arguments)
{
    QList<TParamAssignment> assignments;
    QSet<const TParamDef *> seen;
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // -1 (no '=') and 0 (empty name) are both refused.
        if (equals <= 0)
            throw ECliUsageError(QStringLiteral("'%1' is not NAME=VALUE").arg(argument));
        const QString name = argument.left(equals);
        const QString value = argument.mid(equals + 1);
        const TParamDef *param = FindParam(name);
        if (!param)
            throw ECliUsageError(QStringLiteral("unknown parameter '%1'").arg(name));
        if (!param->Writable())
            throw ECliUsageError(QStringLiteral("parameter '%1' is read-only").arg(param->Label()));
        // Duplicates are found by table entry, so "MonTime=10 montime=20" is refused even though
        // the spellings differ.
        if (seen.contains(param))
            throw ECliUsageError(QStringLiteral("parameter '%1' is given twice").arg(param->Label()));
        seen.insert(param);

        TParamAssignment assignment;
        assignment.Param = param;
        if (param->Kind == TParamKind::Code)
            assignment.Code = ParseCode(*param, value);
        else
            assignment.Number = ParseNumber(*param, value);
        assignments.append(assignment);
    }
    return assignments;
}

// Other kinds return at once; their ranges were already checked by ParseNumber.
void CheckDeviceListRange(const TParamAssignment &assignment, const TDeviceLists &lists)
{
    if (!IsDeviceList(*assignment.Param))
        return;
    const QString error = ParamRangeError(*assignment.Param, assignment.Number, lists);
    if (!error.isEmpty())
        throw ECliUsageError(error);
}

// The setter is chosen by whether SetBytes is present, matching ParseParamAssignments, which fills
// Code only for Code parameters. No range is rechecked here.
void ApplyParamAssignment(const TParamAssignment &assignment, TDevice_ZAN64S &device)
{
    const TParamDef &param = *assignment.Param;
    if (param.SetBytes)
        (device.*param.SetBytes)(assignment.Code);
    else
        (device.*param.SetNumber)(assignment.Number);
}

// arg with field width -15 left-justifies the label and pads it to 15 characters. For example, a
// label MonTime gives "  MonTime         6 to 600".
QStringList ParamHelpLines()
{
    QStringList lines;
    for (const TParamDef &param : ParamTable())
        if (param.Writable())
            lines.append(QStringLiteral("  %1 %2").arg(param.Label(), -15).arg(RangeText(param)));
    return lines;
}
