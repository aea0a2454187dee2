#pragma once
// One renderer for every printed report: a document of blocks (headings,
// label/value lists, tables) laid out on A4 portrait pages with 10 mm
// margins, the title centred on each page, table headings repeated on every
// page a table runs onto, and the page number centred in the footer. The
// print preview, the printer and the PDF file all use it; text in a PDF is
// real text.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class QPagedPaintDevice;

struct TReportCell {
    QString Text;
    QImage Icon; // drawn before the text when not null
};

struct TReportColumn {
    QString Heading;
    double Width = 1; // relative to the other columns
    Qt::Alignment Align = Qt::AlignCenter;
};

struct TReportTable {
    QList<TReportColumn> Columns;
    QList<QList<TReportCell>> Rows;
};

struct TReportHeading {
    QString Text;
};

struct TReportValues {
    QList<QPair<QString, QString>> Items; // label, value
};

using TReportBlock = std::variant<TReportHeading, TReportValues, TReportTable>;

struct TReportDocument {
    QString Title;             // centred at the top of every page
    QStringList SubTitleLines; // under the title on the first page (date, user, ...)
    QList<TReportBlock> Blocks;
};

// Draws the document on a paged device already set to A4 portrait; returns
// the number of pages drawn.
int RenderReport(const TReportDocument &document, QPagedPaintDevice &device);

// Renders the document into a PDF file (written whole or not at all).
// Throws EAbort with a message naming the file when it cannot be written.
void ExportReportPdf(const TReportDocument &document, const QString &fileName);
