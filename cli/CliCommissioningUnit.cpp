/*
 * Uploads everything from the door station under a progress guard, keeping the tone and language
 * lists the upload view reports. It then builds the commissioning facts, looking texts up in the
 * custom labels, and writes the report as a PDF to the -o file.
 */
#include "CliCommissioningUnit.h"

#include "CommissioningReportUnit.h"
#include "CusLabelUnit.h"
#include "DeviceDataUnit.h"
#include "ReportDocumentUnit.h"
#include "UploadUnit.h"

void RunReportCommand(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    TDevice_ZAN64S device;
    TDeviceLists lists;
    TUploadView view;
    view.ShowToneList = [&lists](const QStringList &names) { lists.Tones = names; };
    view.ShowLanguageList = [&lists](const QStringList &names) { lists.Languages = names; };
    {
        const TProgressGuard progress(context.Ui);
        UploadAll(ops, device, view);
    }

    // A label file that cannot be loaded gives an empty list, so every lookup runs against no
    // labels.
    const QStringList cusLabels = LoadCusLabelFile(CusLabelFilePath()).value_or(QStringList());
    TCommissioningFacts facts = CommissioningFactsOf(
        device, [&cusLabels](const QString &text) { return LookUpCusLabel(cusLabels, text); });
    facts.Lists = lists;
    ExportReportPdf(CommissioningReport(facts), context.Options.OutputFile);
}
