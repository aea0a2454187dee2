/*
 * Builds the commissioning report. CommissioningFactsOf gathers the identity texts, card count,
 * time and PC user from a device. CommissioningReport turns those facts into a titled document of
 * headings, each followed by a value list or a table. Sections come in a fixed order: identity,
 * the stored parameters and room list, cards, then an optional bus scan; a section whose data is
 * absent is left out.
 */
#include "CommissioningReportUnit.h"

#include "BusReportsUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "PcUserNameUnit.h"

#include <QHash>

namespace
{

using TItems = QList<QPair<QString, QString>>;

// The report's own captions of the basic parameters; the others print the
// caption of their page's control.
QString ParamCaption(const TParamDef &param)
{
    using namespace Texts;
    // Keyed by the parameter's label and built once, on the first call.
    static const QHash<QString, const QString *> reportCaptions{
        {QStringLiteral("MonTime"), &Label_Report_MonitorTiming},
        {QStringLiteral("WaitTime"), &Label_Report_WaitTiming},
        {QStringLiteral("TalkTime"), &Label_Report_TalkTiming},
        {QStringLiteral("UnLockTime"), &Label_Report_UnLockTiming},
        {QStringLiteral("MonSpeak"), &Label_Report_MonSpeak},
        {QStringLiteral("MonUnLock"), &Label_Report_MonUnLock},
    };
    // Falls back to the control's caption pointer; when that is null too, the label itself is
    // printed.
    const QString *caption = reportCaptions.value(param.Label(), param.Caption);
    return caption ? *caption : param.Label();
}

// An item list's entry by its text, nothing for a list with no entry chosen
// (index -1); a number, a code or an index the lists do not name as stored.
QString ParamValue(const TParamDef &param, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    // A negative number from the getter means no entry is chosen, and it prints as an empty value;
    // parameters without GetNumber skip this check.
    if (param.GetNumber && (device.*param.GetNumber)() < 0)
        return QString();
    const QString item = ParamItemText(param, device, lists);
    // An empty item text falls back to the plain text of the stored value.
    return item.isEmpty() ? ParamText(param, device) : item;
}

TItems ParamItems(TParamGroup group, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    TItems items;
    // Items keep the order of ParamTable, filtered to one group.
    for (const TParamDef &param : ParamTable())
        if (param.Group == group)
            items.append({ParamCaption(param), ParamValue(param, device, lists)});
    return items;
}

// The station's own voltages with two decimals, as the information page shows them.
QString VoltageText(double volts)
{
    return QString::number(volts, 'f', 2);
}

void AddIdentity(TReportDocument &report, const TCommissioningFacts &facts)
{
    using namespace Texts;
    TItems items{{Label_Report_Model, facts.Model},
                 {Label_Report_HDVersion, facts.HardwareVersion},
                 {Label_Report_SoftVersion, facts.SoftwareVersion}};
    if (const TDevice_ZAN64S *device = facts.Device) {
        items.append({Label_Report_SerialNo, device->Serial()});
        // A voltage of 0 or below is treated as not read, and its line is left out.
        if (device->WorkVoltage() > 0)
            items.append({Label_Report_WorkVoltage, VoltageText(device->WorkVoltage())});
        if (device->StandbyVoltage() > 0)
            items.append({Label_Report_StandByVoltage, VoltageText(device->StandbyVoltage())});
    }
    report.Blocks.append(TReportHeading{Label_Report_Device});
    report.Blocks.append(TReportValues{items});
}

void AddRecord(TReportDocument &report, const TDevice_ZAN64S &device, const TDeviceLists &lists)
{
    using namespace Texts;
    report.Blocks.append(TReportHeading{Label_Report_Paramter});
    report.Blocks.append(TReportValues{ParamItems(TParamGroup::Basic, device, lists)});
    report.Blocks.append(TReportHeading{Label_Report_AdvParameter});
    report.Blocks.append(TReportValues{ParamItems(TParamGroup::Advanced, device, lists)});
    report.Blocks.append(TReportHeading{Label_Report_Tags});
    report.Blocks.append(TReportValues{
        {{Label_Report_ProjectName, device.ProjectName()}, {Label_Report_DeviceName, device.DeviceName()}}});

    TReportTable rooms;
    rooms.Columns = {{Label_Report_UserCode, 1},
                     {Label_Report_RoomNo, 1},
                     {Label_Report_NameLabel, 3, Qt::AlignLeft | Qt::AlignVCenter}};
    const TNameList &names = device.NameList();
    for (int row = 0; row < names.Count(); ++row) {
        const TNameListItem *room = names.Objects(row);
        // Null entries in the list are skipped rather than printed as empty rows.
        if (!room)
            continue;
        rooms.Rows.append({TReportCell{room->UserCode(), QImage()},
                           TReportCell{QString::number(room->RoomAddr()), QImage()},
                           TReportCell{room->OwnerName(), QImage()}});
    }
    report.Blocks.append(TReportHeading{Label_Report_Title2});
    report.Blocks.append(rooms);
}

void AddCards(TReportDocument &report, const TCommissioningFacts &facts)
{
    using namespace Texts;
    TItems items;
    // The card count appears only when the facts hold one; CommissioningFactsOf sets it only for a
    // device with access.
    if (facts.CardCount)
        items.append({Label_Report_CardCount, QString::number(*facts.CardCount)});
    if (facts.Device) {
        items.append({Label_Report_MCardAdd, facts.Device->MCard_Add()});
        items.append({Label_Report_MCardDel, facts.Device->MCard_Del()});
    }
    // Without a count or a device, the whole cards section, heading included, is left out.
    if (items.isEmpty())
        return;
    report.Blocks.append(TReportHeading{Label_Report_Cards});
    report.Blocks.append(TReportValues{items});
}

void AddScan(TReportDocument &report, const TBusScanResult &scan, bool diagnose)
{
    using namespace Texts;
    const TReportDocument scanReport = diagnose ? DiagnoseReport(scan.Rows) : OnlineCheckReport(scan.Rows);
    // The scan report's title is folded into this heading (the bus scan label, ": ", then the
    // Online Check or Diagnose title), and its own blocks follow unchanged.
    report.Blocks.append(TReportHeading{Label_Report_BusScan + QStringLiteral(": ") + scanReport.Title});
    report.Blocks.append(scanReport.Blocks);
    if (scan.Cancelled)
        report.Blocks.append(TReportValues{{{QString(), Label_Report_ScanCancelled}}});
}

} // namespace

TCommissioningFacts CommissioningFactsOf(const TDevice_ZAN64S &device,
                                         const std::function<QString(const QString &)> &shown)
{
    TCommissioningFacts facts;
    facts.Device = &device;
    // shown maps each raw identity text to its displayed form before it is stored.
    facts.Model = shown(device.Model());
    facts.HardwareVersion = shown(device.HDVersion());
    facts.SoftwareVersion = shown(device.SoftVersion());
    if (device.HaveAccess())
        facts.CardCount = device.CardCount();
    // The time is taken when the facts are gathered, not when the report is built.
    facts.Date = QDateTime::currentDateTime();
    facts.UserName = PcUserName();
    return facts;
}

TReportDocument CommissioningReport(const TCommissioningFacts &facts)
{
    using namespace Texts;
    TReportDocument report;
    report.Title = Label_Report_Title;
    // The date prints to the minute, in yyyy-MM-dd HH:mm form.
    report.SubTitleLines = {Label_Report_Date + QStringLiteral(": ") +
                                facts.Date.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                            Label_Report_User + QStringLiteral(": ") + facts.UserName};
    AddIdentity(report, facts);
    // Without a device, the report holds only the identity texts, plus any card count or scan.
    if (facts.Device)
        AddRecord(report, *facts.Device, facts.Lists);
    AddCards(report, facts);
    if (facts.Scan)
        AddScan(report, *facts.Scan, facts.ScanWasDiagnose);
    return report;
}
