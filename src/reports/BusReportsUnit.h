#pragma once
// The three reports of the bus pages: "Online Check" and "Diagnose" of a scan
// result, and "Trace" of the trace table, with their columns and headings in
// the current language. The Online column shows the state icon and text the
// debug grid shows.

#include "BusScanUnit.h"
#include "ReportDocumentUnit.h"
#include "TraceTableUnit.h"

#include <QIcon>

// The picture of an online state (BusOnline, BusOffline, BusError); used by
// the debug grid and the reports.
QImage BusStateImage(int online, int size = 16);
// The state's text in the current language ("Online", "Offline", "Error"):
// exports and the command line.
QString BusStateText(int online);
// The state's text as the debug grid shows it and the reports print it: the
// same English words in every language.
QString BusStateShownText(int online);

TReportDocument OnlineCheckReport(const std::vector<TBusScanRow> &rows);
TReportDocument DiagnoseReport(const std::vector<TBusScanRow> &rows);
TReportDocument TraceReport(const TTraceTable &table);
