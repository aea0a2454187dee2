/*
 * Draws the bus state icons, names the states, and builds the Online Check, Diagnose and Trace
 * reports, each as a TReportDocument holding one table. Each report sets its columns with a
 * relative width weight, then adds one row per scan row or trace row. Cells pair a text with an
 * image, and only the state column fills the image.
 */
#include "BusReportsUnit.h"

#include "LanguageStringsUnit.h"

#include <QPainter>
#include <algorithm>

namespace
{

// Drawn large and scaled down on the page, so the printed icon stays sharp.
constexpr int PrintedIconSize = 64;

QString AddressText(int address)
{
    // Pads to at least two digits: 7 gives "07", and 123 stays "123".
    return QStringLiteral("%1").arg(address, 2, 10, QLatin1Char('0'));
}

QString VoltageText(const std::optional<double> &voltage)
{
    // A missing reading prints as an empty cell.
    return voltage ? QString::number(*voltage) : QString();
}

TReportCell StateCell(int online)
{
    // The report cell uses the same English text and icon as the debug grid, drawn at 64 pixels
    // and scaled down on the page.
    return TReportCell{BusStateShownText(online), BusStateImage(online, PrintedIconSize)};
}

TReportCell TextCell(const QString &text = QString())
{
    return TReportCell{text, QImage()};
}

} // namespace

QImage BusStateImage(int online, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring width is an eighth of the size, at least 1. Size 16 gives 2, and the circle is
    // inset by that much on every side so the pen stays inside the image.
    const double line = std::max(1.0, size / 8.0);
    const QRectF circle = QRectF(0, 0, size, size).adjusted(line, line, -line, -line);
    switch (online) {
    case BusOnline:
        // Online is a filled green disc, outlined with a pen half as thick as the other states
        // use.
        painter.setPen(QPen(QColor(0, 110, 0), line / 2));
        painter.setBrush(QColor(40, 170, 40));
        painter.drawEllipse(circle);
        break;
    case BusOffline:
        painter.setPen(QPen(QColor(130, 130, 130), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        break;
    // Any value other than online or offline is drawn as the error state.
    default: {
        painter.setPen(QPen(QColor(200, 30, 30), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        // A cross inside the circle, its arms ending well inside the ring.
        const double inset = size * 0.32;
        const QRectF cross = QRectF(0, 0, size, size).adjusted(inset, inset, -inset, -inset);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        break;
    }
    }
    return image;
}

QString BusStateText(int online)
{
    switch (online) {
    case BusOnline:
        return Texts::APP_Online;
    case BusOffline:
        return Texts::APP_Offline;
    default:
        return Texts::APP_ReadError;
    }
}

QString BusStateShownText(int online)
{
    switch (online) {
    case BusOnline:
        return Texts::Fixed_StateOnline;
    case BusOffline:
        return Texts::Fixed_StateOffline;
    default:
        return Texts::Fixed_StateError;
    }
}

TReportDocument OnlineCheckReport(const std::vector<TBusScanRow> &rows)
{
    using namespace Texts;
    TReportTable table;
    table.Columns = {{Label_OnlineReport_UserCode, 1.2},
                     {Label_OnlineReport_RoomNo, 1.5},
                     {Label_OnlineReport_Name, 2.6},
                     {Fixed_ReportOnline, 1.7},
                     {Label_OnlineReport_MonitorDip, 1.5}};
    for (const TBusScanRow &row : rows)
        table.Rows.append(
            {TextCell(AddressText(row.Address)), TextCell(), TextCell(), StateCell(row.Online), TextCell()});
    return TReportDocument{Label_OnlineReport_Title, {}, {table}};
}

TReportDocument DiagnoseReport(const std::vector<TBusScanRow> &rows)
{
    using namespace Texts;
    TReportTable table;
    table.Columns = {{Label_DiagnoseReport_UserCode, 1.1}, {Label_DiagnoseReport_RoomNo, 1.1},
                     {Label_DiagnoseReport_Name, 1.5},     {Label_DiagnoseReport_Online, 1.5},
                     {Fixed_ReportWorkVoltage, 1.6},       {Fixed_ReportStandbyVoltage, 1.6},
                     {Label_DiagnoseReport_Dip, 0.9}};
    for (const TBusScanRow &row : rows)
        table.Rows.append({TextCell(AddressText(row.Address)), TextCell(), TextCell(), StateCell(row.Online),
                           TextCell(VoltageText(row.WorkVoltage)), TextCell(VoltageText(row.StandbyVoltage)),
                           TextCell()});
    return TReportDocument{Label_DiagnoseReport_Title, {}, {table}};
}

TReportDocument TraceReport(const TTraceTable &trace)
{
    using namespace Texts;
    TReportTable table;
    // Command data gets the largest width weight, and it is the only column that sets its own
    // alignment (left).
    table.Columns = {{Label_TraceReport_Number, 0.9},
                     {Label_TraceReport_Time, 1.4},
                     {Label_TraceReport_Statu, 1.1},
                     {Label_TraceReport_SourceAddr, 0.9},
                     {Label_TraceReport_DestAddr, 1.2},
                     {Label_TraceReport_Code, 0.7},
                     {Label_TraceReport_CmdData, 3.8, Qt::AlignLeft | Qt::AlignVCenter}};
    // Reserved because exactly one table row is added per trace row.
    table.Rows.reserve(trace.Count());
    for (qsizetype index = 0; index < trace.Count(); ++index) {
        const TTraceRow row = trace.Row(index);
        table.Rows.append({TextCell(QString::number(row.No)), TextCell(TraceTimeText(row.Time)),
                           TextCell(row.Status), TextCell(row.SrcAddr), TextCell(row.DestAddr),
                           TextCell(row.TransCode), TextCell(row.TransData)});
    }
    return TReportDocument{Label_TraceReport_Title, {}, {table}};
}
