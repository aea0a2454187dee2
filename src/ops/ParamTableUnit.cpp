/*
 * Builds, once, a static table of door station parameters and answers questions about a record
 * through it. Each entry pairs a field name and caption with a kind, a range or item list, and
 * member-function pointers into TDevice_ZAN64S. Callers therefore read or write any parameter
 * through its entry without naming its field. Number and item entries carry GetNumber, Code
 * entries and the bus address carry GetBytes, and read-only entries have no setter. Range checks
 * take the device's tone and language lists as arguments, because those two ranges come from the
 * device rather than from the table.
 */
#include "ParamTableUnit.h"

#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"

namespace
{

using TD = TDevice_ZAN64S;
using TNumberGetter = int (TD::*)() const;
using TNumberSetter = void (TD::*)(int);
using TBytesGetter = const QByteArray &(TD::*)() const;
using TBytesSetter = void (TD::*)(const QByteArray &);

// Sets only the fields that every kind shares; the kind-specific helpers fill in the rest.
TParamDef NewParam(const char *name, const QString *caption, TParamGroup group, TParamKind kind)
{
    TParamDef def;
    def.Name = name;
    def.Caption = caption;
    def.Group = group;
    def.Kind = kind;
    return def;
}

TParamDef NumberParam(const char *name, const QString *caption, TParamGroup group, int minimum, int maximum,
                      TNumberGetter get, TNumberSetter set)
{
    TParamDef def = NewParam(name, caption, group, TParamKind::Number);
    def.Minimum = minimum;
    def.Maximum = maximum;
    def.GetNumber = get;
    def.SetNumber = set;
    return def;
}

TParamDef ItemsParam(const char *name, const QString *caption, TParamGroup group,
                     std::vector<const QString *> items, TNumberGetter get, TNumberSetter set)
{
    // The range is the item indexes, e.g. 0..3 for MonUnLock's four items. Kind is overwritten
    // afterwards because NumberParam sets Number.
    TParamDef def = NumberParam(name, caption, group, 0, int(items.size()) - 1, get, set);
    def.Kind = TParamKind::Items;
    def.ItemTexts = std::move(items);
    return def;
}

TParamDef DeviceListParam(const char *name, const QString *caption, TParamKind kind, TNumberGetter get,
                          TNumberSetter set)
{
    // The 0..0 range is a placeholder; ParamRangeError takes the upper bound from the device's
    // list instead.
    TParamDef def = NumberParam(name, caption, TParamGroup::Advanced, 0, 0, get, set);
    def.Kind = kind;
    return def;
}

TParamDef CodeParam(const char *name, const QString *caption, int width, TBytesGetter get, TBytesSetter set)
{
    // Code entries have no number getter, so RecordRangeErrors skips them. Their length is checked
    // against Width by the advanced download.
    TParamDef def = NewParam(name, caption, TParamGroup::Advanced, TParamKind::Code);
    def.Width = width;
    def.GetBytes = get;
    def.SetBytes = set;
    return def;
}

TParamDef ReadOnlyNumber(const char *name, const QString *caption, TNumberGetter get)
{
    // There is no setter, and Writable() is false for this kind, so range checks skip the entry.
    TParamDef def = NewParam(name, caption, TParamGroup::Advanced, TParamKind::ReadOnly);
    def.GetNumber = get;
    return def;
}

TParamDef ReadOnlyBytes(const char *name, const QString *caption, TBytesGetter get)
{
    TParamDef def = NewParam(name, caption, TParamGroup::Advanced, TParamKind::ReadOnly);
    def.GetBytes = get;
    return def;
}

std::vector<TParamDef> BuildParamTable()
{
    using namespace Texts;
    const auto basic = TParamGroup::Basic;
    const auto advanced = TParamGroup::Advanced;
    // Entries are listed in page order, basic parameters first. Unlockcode1, Unlockcode2 and
    // InputMode are the only Code entries, 4, 4 and 8 bytes wide.
    return {
        NumberParam("MonTime", &Label_PMonitorTiming, basic, 6, 600, &TD::MonTime, &TD::SetMonTime),
        NumberParam("WaitTime", &Label_PWaitTiming, basic, 10, 600, &TD::WaitTime, &TD::SetWaitTime),
        NumberParam("TalkTime", &Label_PTalkTiming, basic, 10, 600, &TD::TalkTime, &TD::SetTalkTime),
        NumberParam("UnLockTime", &Label_PUnLockTiming, basic, 1, 99, &TD::UnLockTime, &TD::SetUnLockTime),
        ItemsParam("MonSpeak", &Label_PMonSpeak, basic, {&Label_Disabled, &Label_Enabled}, &TD::MonSpeak,
                   &TD::SetMonSpeak),
        ItemsParam("MonUnLock", &Label_PMonUnlock, basic,
                   {&Label_Disable, &Label_Enable, &Label_EnableAndClose, &Label_EnableAndCloseIn5s},
                   &TD::MonUnLock, &TD::SetMonUnLock),
        ItemsParam("UnLockRelay", &Label_PUnLockRelay, basic, {&Label_NormallyOpen, &Label_NormallyClose},
                   &TD::UnLockRelay, &TD::SetUnLockRelay),
        ItemsParam("DoorplateMode", &Label_PDoorplateMode, advanced,
                   {&Label_DoorplateMode_0, &Label_DoorplateMode_1}, &TD::DoorplateMode,
                   &TD::SetDoorplateMode),
        DeviceListParam("ToneSelect", &Label_PToneSelect, TParamKind::ToneList, &TD::ToneSelect,
                        &TD::SetToneSelect),
        NumberParam("ToneVoluem", &Label_PToneVolume, advanced, 1, 15, &TD::ToneVoluem, &TD::SetToneVoluem),
        ItemsParam("DateMode", &Label_PDateMode, advanced, {&Label_DateMode_0, &Label_DateMode_1},
                   &TD::DateMode, &TD::SetDateMode),
        ItemsParam("TimeMode", &Label_PTimeMode, advanced, {&Label_TimeMode_0, &Label_TimeMode_1},
                   &TD::TimeMode, &TD::SetTimeMode),
        ItemsParam("WorkingMode", &Label_PWorkingMode, advanced,
                   {&Label_WorkingMode_0, &Label_WorkingMode_1, &Label_WorkingMode_2, &Label_WorkingMode_3,
                    &Label_WorkingMode_4},
                   &TD::WorkingMode, &TD::SetWorkingMode),
        DeviceListParam("Language", &Label_PLanguage, TParamKind::LanguageList, &TD::Language,
                        &TD::SetLanguage),
        ReadOnlyBytes("MRAddr", &Label_PAddress, &TD::MRAddr),
        CodeParam("Unlockcode1", &Label_PUnlockCode1, 4, &TD::Unlockcode1, &TD::SetUnlockcode1),
        CodeParam("Unlockcode2", &Label_PUnlockCode2, 4, &TD::Unlockcode2, &TD::SetUnlockcode2),
        CodeParam("InputMode", &Label_PInputMode, 8, &TD::InputMode, &TD::SetInputMode),
        ItemsParam("RoomTableMode", &Label_PRoomTableMode, advanced,
                   {&Label_RoomTableMode1, &Label_RoomTableMode2}, &TD::RoomTableMode, &TD::SetRoomTableMode),
        ReadOnlyNumber("TotalCallCount", &Label_PCallCount, &TD::TotalCallCount),
        ReadOnlyNumber("SuccCallCount", &Label_PSuccCallCount, &TD::SuccCallCount),
        ReadOnlyNumber("UnLockCount", &Label_PUnlockCount, &TD::UnLockCount),
        ItemsParam("QP_DCC", &Label_PQP_DCC, advanced, {&Label_QP_DCC_0, &Label_QP_DCC_1}, &TD::QP_DCC,
                   &TD::SetQP_DCC),
    };
}

} // namespace

const std::vector<TParamDef> &ParamTable()
{
    // Built on the first call and kept for the program's life, so pointers that FindParam returns
    // into it stay valid.
    static const std::vector<TParamDef> table = BuildParamTable();
    return table;
}

const TParamDef *FindParam(const QString &name)
{
    // Matches the field name, not the caption, with letter case ignored: "montime" finds MonTime.
    for (const TParamDef &param : ParamTable())
        if (name.compare(param.Label(), Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

QString ParamText(const TParamDef &param, const TDevice_ZAN64S &device)
{
    // Byte fields are checked first and converted from the ANSI code page. Every other entry in
    // the table has a number getter.
    if (param.GetBytes)
        return AnsiToUnicode((device.*param.GetBytes)());
    return QString::number((device.*param.GetNumber)());
}

QJsonValue ParamJson(const TParamDef &param, const TDevice_ZAN64S &device)
{
    if (param.GetBytes)
        return ParamText(param, device);
    // Numbers stay JSON numbers; byte fields become JSON strings through ParamText.
    return (device.*param.GetNumber)();
}

QString ParamRangeError(const TParamDef &param, int value, const TDeviceLists &lists)
{
    int maximum = param.Maximum;
    if (param.IsDeviceList()) {
        // Tone and language ranges run from 0 to the list's size minus one, e.g. 0..4 for five
        // tones. An empty list is reported as empty rather than as a range.
        const QStringList &names = param.Kind == TParamKind::ToneList ? lists.Tones : lists.Languages;
        if (names.isEmpty())
            return Texts::APP_ParamListEmpty.arg(param.Label());
        maximum = int(names.size()) - 1;
    } else if (!param.HasFixedRange()) {
        // Code and read-only entries have no range to check.
        return QString();
    }
    if (value >= param.Minimum && value <= maximum)
        return QString();
    return Texts::APP_ParamOutOfRange.arg(param.Label(), QString::number(value),
                                          QString::number(param.Minimum), QString::number(maximum));
}

QStringList RecordRangeErrors(const TDevice_ZAN64S &device, const TDeviceLists &lists,
                              const TParamFilter &checked)
{
    QStringList errors;
    for (const TParamDef &param : ParamTable()) {
        // Skips byte fields, read-only counters and anything the filter rejects; an empty filter
        // accepts every entry.
        if (!param.GetNumber || !param.Writable() || (checked && !checked(param)))
            continue;
        // Each value is read through the entry's getter, e.g. an UnLockTime of 0 gives one line
        // naming the range 1..99.
        const QString error = ParamRangeError(param, (device.*param.GetNumber)(), lists);
        if (!error.isEmpty())
            errors.append(error);
    }
    return errors;
}

QString RecordRangeError(const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    // The lines are joined with newlines; the result is empty only when no parameter produced an
    // error.
    return RecordRangeErrors(device, lists).join(QLatin1Char('\n'));
}

QString ParamItemText(const TParamDef &param, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    if (!param.GetNumber)
        return QString();
    const int index = (device.*param.GetNumber)();
    switch (param.Kind) {
    case TParamKind::Items:
        // An index outside the item list gives an empty text instead of reading past the vector.
        return index >= 0 && index < int(param.ItemTexts.size()) ? *param.ItemTexts[index] : QString();
    case TParamKind::ToneList:
        // QStringList::value returns an empty string for an index outside the list.
        return lists.Tones.value(index);
    case TParamKind::LanguageList:
        return lists.Languages.value(index);
    default:
        return QString();
    }
}
