/*
 * Shows a report in a modal print preview on a high-resolution printer and draws its pages with
 * RenderReport whenever the preview asks for them. An "Export PDF" action is added to the
 * preview's tool bar. It asks for a file name through the user interface and writes the report
 * with ExportReportPdf. The prompt and the export both run under RunUserAction with the same
 * interface.
 */
#include "ReportPreviewUnit.h"

#include "LanguageStringsUnit.h"
#include "UserInterfaceUnit.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace
{

void ExportPdf(const TReportDocument &document, TUserInterface &ui)
{
    RunUserAction(ui, [&] {
        TFilePrompt prompt;
        prompt.Title = Texts::Label_Report_ExportPdf;
        prompt.Filter = Texts::Label_Report_PdfFilter;
        prompt.DefaultSuffix = QStringLiteral("pdf");
        prompt.ConfirmOverwrite = true;
        const QString fileName = ui.PromptSaveFile(prompt);
        // An empty name means the prompt was cancelled, and nothing is written.
        if (!fileName.isEmpty())
            ExportReportPdf(document, fileName);
    });
}

} // namespace

void ShowReportPreview(const TReportDocument &document, TUserInterface &ui, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(document.Title);
    preview.resize(900, 720); // a page large enough to read at first sight
    // The lambda keeps a reference to document, which lasts for this whole call because exec below
    // returns only when the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter *target) { RenderReport(document, *target); });
    // The export action goes on the first tool bar found in the preview; without one, the preview
    // shows with no export action.
    if (QToolBar *toolBar = preview.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *exportPdf = toolBar->addAction(Texts::Label_Report_ExportPdf);
        exportPdf->setObjectName(QStringLiteral("Act_ExportPdf"));
        QObject::connect(exportPdf, &QAction::triggered, &preview,
                         [&document, &ui] { ExportPdf(document, ui); });
    }
    preview.exec();
}
