/*
 * Provides a fixed-width status-bar panel: a 16-pixel icon label followed by a text label that
 * stretches. Each SetIcon call draws its icon in code.
 */
#include "StatusPanelUnit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace
{
constexpr int IconSize = 16;

// A round lamp: green for a good state, red for a bad one; the port icons
// are square, the device icons round.
QPixmap DrawStatusIcon(TStatusIcon icon)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only siPortOpen and siDeviceLinked are drawn green; the other two icons are drawn red.
    // siNone never reaches this function, because SetIcon clears the image instead.
    const bool good = icon == siPortOpen || icon == siDeviceLinked;
    painter.setPen(QPen(good ? QColor(0x1b, 0x5e, 0x20) : QColor(0x8e, 0x1b, 0x1b), 1));
    painter.setBrush(good ? QColor(0x43, 0xa0, 0x47) : QColor(0xe5, 0x39, 0x35));
    // The half-pixel offset puts the 1-pixel pen on pixel centres. The shape is 11 x 11 pixels,
    // inset from the 16 x 16 edge.
    const QRectF area(2.5, 2.5, IconSize - 5, IconSize - 5);
    if (icon == siPortOpen || icon == siPortClosed)
        painter.drawRoundedRect(area, 2, 2);
    else
        painter.drawEllipse(area);
    return pixmap;
}
} // namespace

TStatusPanel::TStatusPanel(const QString &name, int width, QWidget *parent)
    : QWidget(parent), FImage(new QLabel(this)), FText(new QLabel(this))
{
    setObjectName(name);
    setFixedWidth(width);
    FImage->setFixedSize(IconSize, IconSize);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    layout->addWidget(FImage);
    // Stretch 1 gives the text all the width the icon leaves over.
    layout->addWidget(FText, 1);
}

void TStatusPanel::SetIcon(TStatusIcon icon)
{
    // The value is stored even for siNone, so Icon reports whatever was set last.
    FIcon = icon;
    if (icon == siNone)
        FImage->clear();
    else
        FImage->setPixmap(DrawStatusIcon(icon));
}
