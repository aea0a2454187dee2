#include "CliCommissioningUnit.h"

#include "CommissioningReportUnit.h"
#include "CusLabelUnit.h"
#include "DeviceDataUnit.h"
#include "PcUserNameUnit.h"
#include "ReportDocumentUnit.h"
#include "UploadUnit.h"

void RunReportCommand(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    TCommissioningFacts facts;
    TUploadView view;
    view.ShowToneList = [&facts](const QStringList &names) { facts.Lists.Tones = names; };
    view.ShowLanguageList = [&facts](const QStringList &names) { facts.Lists.Languages = names; };
    {
        const TProgressGuard progress(context.Ui);
        UploadAll(ops, device, view);
    }

    const QStringList cusLabels = LoadCusLabelFile(CusLabelFilePath()).value_or(QStringList());
    facts.Device = &device;
    facts.Model = LookUpCusLabel(cusLabels, device.Model());
    facts.HardwareVersion = LookUpCusLabel(cusLabels, device.HDVersion());
    facts.SoftwareVersion = LookUpCusLabel(cusLabels, device.SoftVersion());
    if (device.HaveAccess())
        facts.CardCount = device.CardCount();
    facts.Date = QDateTime::currentDateTime();
    facts.UserName = PcUserName();
    ExportReportPdf(CommissioningReport(facts), context.Options.OutputFile);
}
