#pragma once
// Shows a report in the print preview, from which the user prints it or
// saves it as a PDF file ("Export PDF" on the preview's tool bar).

#include "ReportDocumentUnit.h"

class QWidget;
class TUserInterface;

// Modal; returns when the preview closes. The PDF prompt and any file error
// go through ui.
void ShowReportPreview(const TReportDocument &document, TUserInterface &ui, QWidget *parent);
