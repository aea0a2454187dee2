/*
 * Lays a TReportDocument out on A4 portrait pages and draws it in two passes. The first pass runs
 * TReportLayout without a painter only to count pages, and the second draws the same layout with
 * that count in every footer. TTextBox wraps and measures each piece of text. TReportLayout walks
 * the blocks in order, moving a vertical cursor FY between FBodyTop and FBodyBottom and starting a
 * page when a piece does not fit. ExportReportPdf renders into a memory buffer and only then hands
 * the bytes to WriteDataBytes.
 */
#include "ReportDocumentUnit.h"

#include "DataFileUnit.h"
#include "LanguageStringsUnit.h"
#include "UserInterfaceUnit.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>

namespace
{

// Every length here is in millimetres and becomes device units through Mm(), which uses the
// device's logical DPI.
constexpr double PageMarginMm = 10;
constexpr double CellPaddingMm = 1.2;
constexpr double BlockGapMm = 3;
constexpr double HeadingGapMm = 5;
constexpr double IconGapMm = 1.5;
constexpr double GridLineMm = 0.2;
constexpr double LabelColumnShare = 0.45; // at most this share of the width goes to labels

// The one font of every report text; the size and boldness set the title (15 bold), the headings
// (11 bold), the labels and values (9), the table cells (8.5) and the footer (8).
QFont ReportFont(double pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Any letter spacing turns ligatures off: "ffl" in a PDF stays three
    // letters that a search or a copy finds.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return font;
}

// A text broken into lines of a given width (at word boundaries, or anywhere
// in a word longer than a line, such as the hexadecimal data of a transfer).
// The same object measures and draws, so both always agree.
class TTextBox
{
public:
    // Only the horizontal part of the alignment is used. Lines are stacked downwards from y = 0,
    // so FHeight ends as the sum of the line heights and FNaturalWidth as the widest line's text.
    TTextBox(const QString &text, const QFont &font, QPaintDevice &device, double width, Qt::Alignment align)
        : FLayout(text, font, &device)
    {
        QTextOption option(align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        FLayout.setTextOption(option);
        FLayout.beginLayout();
        for (QTextLine line = FLayout.createLine(); line.isValid(); line = FLayout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            line.setPosition(QPointF(0, FHeight));
            FHeight += line.height();
            FNaturalWidth = std::max(FNaturalWidth, line.naturalTextWidth());
        }
        FLayout.endLayout();
        // An empty text is given the height of one line of the font, so an empty cell or value
        // still takes a row's height.
        if (text.isEmpty())
            FHeight = QFontMetricsF(font, &device).height();
    }

    double Height() const { return FHeight; }
    // The width the text really uses, not the width it was given; LabelWidth sizes the label
    // column from it, and DrawCell centres an icon and its text with it.
    double NaturalWidth() const { return FNaturalWidth; }
    void Draw(QPainter &painter, QPointF topLeft) const { FLayout.draw(&painter, topLeft); }

private:
    QTextLayout FLayout;
    double FHeight = 0;
    double FNaturalWidth = 0;
};

// Lays the document out page by page. Without a painter it only counts the
// pages, so that the footer can say how many there are; with one it draws
// the same layout.
class TReportLayout
{
public:
    // pageCount is the total printed in each footer; the counting pass passes 0 and never draws
    // it. FWidth and FHeight are the device's width and height in its own units, and every
    // position below is measured in them from the top left.
    TReportLayout(const TReportDocument &document, QPagedPaintDevice &device, QPainter *painter,
                  int pageCount)
        : FDocument(document), FDevice(device), FPainter(painter), FPageCount(pageCount),
          FWidth(device.width()), FHeight(device.height())
    {
    }

    // The first page is started before any block, so even a document without blocks gives one page
    // with its title and footer. The result is the number of the last page started, which is the
    // page count.
    int Run()
    {
        StartPage();
        const QList<TReportBlock> &blocks = FDocument.Blocks;
        for (qsizetype index = 0; index < blocks.size(); ++index) {
            if (const auto *heading = std::get_if<TReportHeading>(&blocks[index]))
                Lay(*heading, index + 1 < blocks.size() ? &blocks[index + 1] : nullptr);
            else if (const auto *values = std::get_if<TReportValues>(&blocks[index]))
                Lay(*values);
            else
                Lay(std::get<TReportTable>(blocks[index]));
        }
        return FPage;
    }

private:
    // Example: at 1200 dpi, 10 mm is 10 * 1200 / 25.4 ≈ 472.4 units.
    double Mm(double millimetres) const { return millimetres * FDevice.logicalDpiY() / 25.4; }
    // A piece fits when its bottom stays on or above FBodyBottom, the line kept clear for the
    // footer.
    bool Fits(double height) const { return FY + height <= FBodyBottom; }
    // True only before anything of the body is placed on the current page. It keeps a piece taller
    // than a page from starting new pages without end.
    bool AtPageTop() const { return FY <= FBodyTop; }

    void StartPage()
    {
        // Only the drawing pass turns the device's page; the counting pass just counts, so both
        // passes still number the pages alike.
        if (FPage > 0 && FPainter)
            FDevice.newPage();
        ++FPage;
        FY = 0;
        PlaceText(FDocument.Title, ReportFont(15, true), FWidth, Qt::AlignHCenter);
        // The sub-title lines are only on the first page, so its body starts lower than on the
        // later pages.
        if (FPage == 1)
            for (const QString &line : FDocument.SubTitleLines)
                PlaceText(line, ReportFont(9), FWidth, Qt::AlignHCenter);
        // A thick rule under the title block, 2 * GridLineMm wide, then BlockGapMm; FBodyTop marks
        // where the body starts on this page.
        FY += Mm(1.5);
        if (FPainter) {
            FPainter->setPen(QPen(Qt::black, Mm(2 * GridLineMm)));
            FPainter->drawLine(QPointF(0, FY), QPointF(FWidth, FY));
        }
        FY += Mm(BlockGapMm);
        FBodyTop = FY;

        const QFont footerFont = ReportFont(8);
        const double footerHeight = QFontMetricsF(footerFont, &FDevice).height();
        // The body stops one footer line plus 2 mm above the bottom of the page.
        FBodyBottom = FHeight - footerHeight - Mm(2);
        if (FPainter) {
            FPainter->setPen(Qt::black);
            // The footer text is made from the page number and the total, centred across the page
            // at its bottom.
            TTextBox(Texts::WithNumbers(Texts::Label_Report_Page, {FPage, FPageCount}), footerFont, FDevice,
                     FWidth, Qt::AlignHCenter)
                .Draw(*FPainter, QPointF(0, FHeight - footerHeight));
        }
    }

    // A text across the page at the current position, moving the position below it.
    void PlaceText(const QString &text, const QFont &font, double width, Qt::Alignment align)
    {
        const TTextBox box(text, font, FDevice, width, align);
        if (FPainter) {
            FPainter->setPen(Qt::black);
            box.Draw(*FPainter, QPointF(0, FY));
        }
        FY += box.Height();
    }

    // What must stay on the page of the heading before it: the first item of
    // a list, the heading row and the first row of a table.
    double FirstPieceHeight(const TReportBlock *block) const
    {
        // For a list only its first item counts; an empty list, or no next block at all, needs
        // nothing kept with the heading.
        if (const auto *values = block ? std::get_if<TReportValues>(block) : nullptr) {
            if (values->Items.isEmpty())
                return 0;
            return ValueItemHeight(values->Items.first(), LabelWidth(*values));
        }
        if (const auto *table = block ? std::get_if<TReportTable>(block) : nullptr) {
            const QList<double> widths = ColumnWidths(*table);
            double height = RowHeight(*table, widths, HeadingCells(*table), true);
            if (!table->Rows.isEmpty())
                height += RowHeight(*table, widths, table->Rows.first(), false);
            return height;
        }
        return 0;
    }

    void Lay(const TReportHeading &heading, const TReportBlock *next)
    {
        const QFont font = ReportFont(11, true);
        const double height = TTextBox(heading.Text, font, FDevice, FWidth, Qt::AlignLeft).Height();
        // No gap above a heading that starts a page.
        const double gap = AtPageTop() ? 0 : Mm(HeadingGapMm);
        // The heading moves to a new page unless it can share this page with its gap, itself, its
        // 1 mm and the first piece of the next block. Example: with 40 units left, a 30-unit
        // heading and a 25-unit first table row, a new page is started.
        if (!AtPageTop() && !Fits(gap + height + Mm(1) + FirstPieceHeight(next)))
            StartPage();
        else
            FY += gap;
        PlaceText(heading.Text, font, FWidth, Qt::AlignLeft);
        FY += Mm(1);
    }

    static QFont LabelFont() { return ReportFont(9, true); }
    static QFont ValueFont() { return ReportFont(9); }

    // The label column is the widest label's natural width plus 4 mm, but at most LabelColumnShare
    // of the page. Example: on a 2000-unit page, a 1200-unit label is capped at 900.
    double LabelWidth(const TReportValues &values) const
    {
        double width = 0;
        for (const auto &[label, value] : values.Items)
            width =
                std::max(width, TTextBox(label, LabelFont(), FDevice, FWidth, Qt::AlignLeft).NaturalWidth());
        // A list without labels (a note) starts at the left edge.
        return width > 0 ? std::min(width + Mm(4), FWidth * LabelColumnShare) : 0;
    }

    double ValueItemHeight(const QPair<QString, QString> &item, double labelWidth) const
    {
        // The label is wrapped 2 mm narrower than its column to keep a gap before the value, and
        // the value takes the rest of the width. The item is as tall as the taller of the two,
        // plus 0.8 mm.
        return std::max(
                   TTextBox(item.first, LabelFont(), FDevice, labelWidth - Mm(2), Qt::AlignLeft).Height(),
                   TTextBox(item.second, ValueFont(), FDevice, FWidth - labelWidth, Qt::AlignLeft).Height()) +
               Mm(0.8);
    }

    void Lay(const TReportValues &values)
    {
        const double labelWidth = LabelWidth(values);
        for (const QPair<QString, QString> &item : values.Items) {
            const double height = ValueItemHeight(item, labelWidth);
            // An item that does not fit goes to a new page, unless the page is still empty; then
            // it is drawn where it starts, even if it runs past the footer line.
            if (!Fits(height) && !AtPageTop())
                StartPage();
            if (FPainter) {
                FPainter->setPen(Qt::black);
                TTextBox(item.first, LabelFont(), FDevice, labelWidth - Mm(2), Qt::AlignLeft)
                    .Draw(*FPainter, QPointF(0, FY));
                TTextBox(item.second, ValueFont(), FDevice, FWidth - labelWidth, Qt::AlignLeft)
                    .Draw(*FPainter, QPointF(labelWidth, FY));
            }
            FY += height;
        }
        FY += Mm(BlockGapMm);
    }

    // Widths are shares of the page in proportion to the column weights, a negative weight
    // counting as 0. Example: weights 1, 2, 1 on 2000 units give 500, 1000, 500. When no weight is
    // above 0 the columns share the page equally.
    QList<double> ColumnWidths(const TReportTable &table) const
    {
        double totalWeight = 0;
        for (const TReportColumn &column : table.Columns)
            totalWeight += std::max(column.Width, 0.0);
        QList<double> widths;
        for (const TReportColumn &column : table.Columns)
            widths.append(totalWeight > 0 ? FWidth * std::max(column.Width, 0.0) / totalWeight
                                          : FWidth / table.Columns.size());
        return widths;
    }

    // The heading row is drawn as a row of cells, each heading's text without an icon.
    static QList<TReportCell> HeadingCells(const TReportTable &table)
    {
        QList<TReportCell> headings;
        for (const TReportColumn &column : table.Columns)
            headings.append(TReportCell{column.Heading, QImage()});
        return headings;
    }

    void Lay(const TReportTable &table)
    {
        // A table without columns draws nothing and adds no gap after it.
        if (table.Columns.isEmpty())
            return;
        const QList<double> widths = ColumnWidths(table);
        const QList<TReportCell> headings = HeadingCells(table);
        const double headingHeight = RowHeight(table, widths, headings, true);
        const double firstRowHeight =
            table.Rows.isEmpty() ? 0 : RowHeight(table, widths, table.Rows.first(), false);
        // The heading row and the first row stay together: if both cannot fit here, the table
        // starts on a new page.
        if (!AtPageTop() && !Fits(headingHeight + firstRowHeight))
            StartPage();
        DrawRow(table, widths, headings, headingHeight, true);
        for (const QList<TReportCell> &row : table.Rows) {
            const double height = RowHeight(table, widths, row, false);
            // A row taller than a whole page is drawn where it starts, so the
            // layout always moves on.
            if (!Fits(height) && FY > FBodyTop + headingHeight) {
                StartPage();
                // Each page the table runs onto begins with its heading row again.
                DrawRow(table, widths, headings, headingHeight, true);
            }
            DrawRow(table, widths, row, height, false);
        }
        FY += Mm(BlockGapMm);
    }

    static QFont CellFont(bool heading) { return ReportFont(8.5, heading); }
    double IconSize(const QFont &font) const { return QFontMetricsF(font, &FDevice).height(); }

    // The width left for a cell's text beside its icon.
    double TextWidth(const TReportCell &cell, double columnWidth, const QFont &font) const
    {
        const double width = columnWidth - Mm(2 * CellPaddingMm);
        return cell.Icon.isNull() ? width : width - IconSize(font) - Mm(IconGapMm);
    }

    // A row is at least one line of the cell font high, and grows to its tallest wrapped cell,
    // with the padding added top and bottom. Cells beyond the table's column count are ignored.
    double RowHeight(const TReportTable &table, const QList<double> &widths, const QList<TReportCell> &row,
                     bool heading) const
    {
        const QFont font = CellFont(heading);
        const QFontMetricsF metrics(font, &FDevice);
        double height = metrics.height();
        for (qsizetype column = 0; column < table.Columns.size() && column < row.size(); ++column) {
            const TReportCell &cell = row[column];
            const double width = TextWidth(cell, widths[column], font);
            // Most cells hold one short line: measured without laying them out,
            // so a long trace is paged quickly.
            if (cell.Text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(cell.Text) > width)
                height = std::max(height, TTextBox(cell.Text, font, FDevice, width, Qt::AlignLeft).Height());
        }
        return height + Mm(2 * CellPaddingMm);
    }

    // The counting pass draws nothing but still moves FY by the row's height, so both passes break
    // pages at the same rows. A row shorter than the column count still gets bordered empty boxes
    // for its missing cells.
    void DrawRow(const TReportTable &table, const QList<double> &widths, const QList<TReportCell> &row,
                 double height, bool heading)
    {
        if (FPainter) {
            const QFont font = CellFont(heading);
            const double padding = Mm(CellPaddingMm);
            // Heading rows get a light grey background under their borders and text.
            if (heading)
                FPainter->fillRect(QRectF(0, FY, FWidth, height), QColor(225, 225, 225));
            double left = 0;
            for (qsizetype column = 0; column < table.Columns.size(); ++column) {
                const QRectF cellRect(left, FY, widths[column], height);
                FPainter->setPen(QPen(QColor(90, 90, 90), Mm(GridLineMm)));
                FPainter->drawRect(cellRect);
                if (column < row.size())
                    DrawCell(row[column], heading ? Qt::AlignCenter : table.Columns[column].Align,
                             cellRect.adjusted(padding, padding, -padding, -padding), font);
                left += widths[column];
            }
        }
        FY += height;
    }

    void DrawCell(const TReportCell &cell, Qt::Alignment align, const QRectF &rect, const QFont &font)
    {
        // The icon is a square one line of the cell font high. When there is one, the text is laid
        // out left-aligned in the width left beside it, and the icon and text are placed together
        // by the cell's alignment.
        const double iconSize = cell.Icon.isNull() ? 0 : IconSize(font);
        const double iconSpace = cell.Icon.isNull() ? 0 : iconSize + Mm(IconGapMm);
        const TTextBox box(cell.Text, font, FDevice, rect.width() - iconSpace,
                           cell.Icon.isNull() ? align : Qt::AlignLeft);
        double left = rect.left();
        if (!cell.Icon.isNull()) {
            // The icon and its text move together as one piece.
            const double used = iconSpace + box.NaturalWidth();
            // Example: a 300-unit cell, a 40-unit icon, an 18-unit gap and 100 units of text use
            // 158 units; centred, the pair starts 71 units in.
            if (align & Qt::AlignHCenter)
                left += (rect.width() - used) / 2;
            else if (align & Qt::AlignRight)
                left += rect.width() - used;
            FPainter->drawImage(QRectF(left, rect.top() + (rect.height() - iconSize) / 2, iconSize, iconSize),
                                cell.Icon);
        }
        FPainter->setPen(Qt::black);
        // The text and the icon are both centred vertically in the cell.
        box.Draw(*FPainter, QPointF(left + iconSpace, rect.top() + (rect.height() - box.Height()) / 2));
    }

    const TReportDocument &FDocument;
    QPagedPaintDevice &FDevice;
    QPainter *FPainter;
    int FPageCount;
    double FWidth;
    double FHeight;
    int FPage = 0;
    double FY = 0;
    double FBodyTop = 0;
    double FBodyBottom = 0;
};

} // namespace

// The page layout is set here to A4 portrait with PageMarginMm on every side before either pass,
// so both measure the same page.
int RenderReport(const TReportDocument &document, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                                     QPageLayout::Millimeter));
    // The counting pass runs before the painter is begun on the device.
    const int pageCount = TReportLayout(document, device, nullptr, 0).Run();
    QPainter painter;
    // When the painter cannot begin on the device, nothing is drawn and 0 is returned; callers
    // treat 0 as a failure.
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The drawing pass repeats the same layout with the page total now known for the footers.
    TReportLayout(document, device, &painter, pageCount).Run();
    painter.end();
    return pageCount;
}

void ExportReportPdf(const TReportDocument &document, const QString &fileName)
{
    // The PDF is made in memory and then written through a temporary file
    // renamed into place, so a failure never leaves a half-written file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the bytes are handed on to be
        // written.
        QPdfWriter writer(&buffer);
        writer.setTitle(document.Title);
        writer.setCreator(Texts::ApplicationTitle);
        // No page means the painter could not begin, so nothing is written and the error names the
        // file.
        if (RenderReport(document, writer) == 0)
            throw EAbort(QStringLiteral("Cannot write \"%1\": the report could not be drawn").arg(fileName));
    }
    try {
        WriteDataBytes(bytes, fileName);
    } catch (const EFileError &error) {
        // A file error is turned into EAbort with the file error's own message.
        throw EAbort(error.Message());
    }
}
