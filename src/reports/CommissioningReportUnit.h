#pragma once
// The commissioning report of one door station: identity and versions, the
// basic and advanced parameters with their item texts, the installer tags,
// the room table, the card count and manager cards, and the online map and
// voltages of a bus scan when one was made; dated and signed with the PC's
// user name. File > Print Report and `zan64ctl report -o` build it.

#include "BusScanUnit.h"
#include "ParamTableUnit.h"
#include "ReportDocumentUnit.h"

#include <QDateTime>

#include <functional>
#include <optional>

class TDevice_ZAN64S;

struct TCommissioningFacts {
    const TDevice_ZAN64S *Device = nullptr;          // the record as uploaded or opened
    QString Model, HardwareVersion, SoftwareVersion; // as shown (CusLabel applied)
    TDeviceLists Lists;           // the device's tone and language names, when read; else indexes are printed
    std::optional<int> CardCount; // when the access summary was read
    std::optional<TBusScanResult> Scan; // the last scan, when one was made
    bool ScanWasDiagnose = false;
    QDateTime Date;   // when the report is made
    QString UserName; // the PC's user name
};

// The facts of a report made now of `device`: the record, its model and
// versions as shown (through `shown`, the CusLabel lookup of the caller), the
// card count when the access summary is known, the date and the PC's user
// name. The caller adds the lists and a scan.
TCommissioningFacts CommissioningFactsOf(const TDevice_ZAN64S &device,
                                         const std::function<QString(const QString &)> &shown);

TReportDocument CommissioningReport(const TCommissioningFacts &facts);
