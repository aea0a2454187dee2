#pragma once
// The three reports of the bus pages: "Online Check" and "Diagnose" of a scan
// result, and "Trace" of the trace table, with their columns and headings in
// the current language. The Online column shows the state icon and text the
// debug grid shows.

#include "BusScanUnit.h"
#include "ReportDocumentUnit.h"
#include "TraceTableUnit.h"

#include <QIcon>

// The picture of an online state (BusOnline, BusOffline, BusError) and its
// text ("Online", "Offline", "Error"); used by the debug grid and the reports.
QImage BusStateImage(int online, int size = 16);
QString BusStateText(int online);

TReportDocument OnlineCheckReport(const std::vector<TBusScanRow> &rows);
TReportDocument DiagnoseReport(const std::vector<TBusScanRow> &rows);
TReportDocument TraceReport(const TTraceTable &table);
