/*
 * Turns the operands of "params set" into checked assignments and writes them to a TDevice_ZAN64S.
 * ParseParamAssignments checks each NAME=VALUE against the parameter table: the name must be
 * known, the parameter writable and given only once, and the value must be well formed. Ranges
 * that depend on the device's lists are checked later by CheckDeviceListRange, once those lists
 * are at hand. ApplyParamAssignment then calls the parameter's setter, and ParamHelpLines lists
 * the writable parameters and their accepted values for the help.
 */
#include "CliParamArgsUnit.h"

#include "CliOptionsUnit.h"

#include <QSet>

namespace
{

// Only parameters with HasFixedRange are range-checked here, against an empty TDeviceLists; any
// other whole number passes at this stage.
int ParseNumber(const TParamDef &param, const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ECliUsageError(QStringLiteral("%1: '%2' is not a whole number").arg(param.Label(), text));
    if (param.HasFixedRange()) {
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
    // Every character must lie between 0x20 and 0x7E and the length must equal Width, so toLatin1
    // yields exactly Width bytes.
    bool printableAscii = true;
    for (QChar c : text)
        printableAscii = printableAscii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (text.size() != param.Width || !printableAscii)
        throw ECliUsageError(QStringLiteral("%1: '%2' must be exactly %3 printable ASCII characters")
                                 .arg(param.Label(), text)
                                 .arg(param.Width));
    return text.toLatin1();
}

// Items are listed by index, so items A and B give "0 A, 1 B". ReadOnly parameters give an empty
// text.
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

QList<TParamAssignment> ParseParamAssignments(const QStringList &arguments)
{
    QList<TParamAssignment> assignments;
    QSet<const TParamDef *> seen;
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // equals <= 0 rejects both a missing '=' and an empty name such as "=5". An empty value
        // after '=' still goes on to parsing.
        if (equals <= 0)
            throw ECliUsageError(QStringLiteral("'%1' is not NAME=VALUE").arg(argument));
        const QString name = argument.left(equals);
        const QString value = argument.mid(equals + 1);
        const TParamDef *param = FindParam(name);
        if (!param)
            throw ECliUsageError(QStringLiteral("unknown parameter '%1'").arg(name));
        if (!param->Writable())
            throw ECliUsageError(QStringLiteral("parameter '%1' is read-only").arg(param->Label()));
        // Duplicates are found by table entry, so two names that FindParam maps to one parameter
        // also count as given twice.
        if (seen.contains(param))
            throw ECliUsageError(QStringLiteral("parameter '%1' is given twice").arg(param->Label()));
        seen.insert(param);

        TParamAssignment assignment;
        assignment.Param = param;
        // A Code parameter fills Code and every other kind fills Number; the unused field keeps
        // its default.
        if (param->Kind == TParamKind::Code)
            assignment.Code = ParseCode(*param, value);
        else
            assignment.Number = ParseNumber(*param, value);
        assignments.append(assignment);
    }
    return assignments;
}

void CheckDeviceListRange(const TParamAssignment &assignment, const TDeviceLists &lists)
{
    // Parameters that do not use a device list return at once; others are checked against the
    // lists passed in.
    if (!assignment.Param->IsDeviceList())
        return;
    const QString error = ParamRangeError(*assignment.Param, assignment.Number, lists);
    if (!error.isEmpty())
        throw ECliUsageError(error);
}

void ApplyParamAssignment(const TParamAssignment &assignment, TDevice_ZAN64S &device)
{
    const TParamDef &param = *assignment.Param;
    // A parameter with SetBytes takes the Code bytes; any other is given Number through SetNumber.
    // Both are member-function pointers called on the device.
    if (param.SetBytes)
        (device.*param.SetBytes)(assignment.Code);
    else
        (device.*param.SetNumber)(assignment.Number);
}

QStringList ParamHelpLines()
{
    QStringList lines;
    for (const TParamDef &param : ParamTable())
        if (param.Writable())
            lines.append(QStringLiteral("  %1 %2").arg(param.Label(), -15).arg(RangeText(param)));
    return lines;
}
