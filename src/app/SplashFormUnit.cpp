/*
 * Builds the splash window and the timer that hides it. The constructor shows the named picture
 * file if it loads, and otherwise a picture drawn in code. It places the name and loading labels
 * at fixed positions and arms a single-shot timer wired to HideSplash. ShowSplash centres the
 * window on the primary screen, shows it and starts that timer; HideSplash stops the timer and
 * hides the window, whether the timeout or the main window calls it.
 */
#include "SplashFormUnit.h"

#include "LanguageStringsUnit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace
{

// The built-in picture's place in the window. Its size is also the pixmap's size, so the drawing
// below uses coordinates from 0 to 100.
constexpr QRect BuiltInPictureRect(30, 35, 100, 100);

// The built-in picture: a door station panel with its speaker, display and keypad.
QPixmap BuiltInPicture()
{
    QPixmap picture(BuiltInPictureRect.size());
    // A transparent fill lets the white window background show around the rounded panel.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 90), 2));
    painter.setBrush(QColor(200, 210, 225));
    painter.drawRoundedRect(QRectF(22, 2, 56, 96), 8, 8);
    painter.setBrush(QColor(40, 60, 90));
    // Four slots 5 pixels apart, starting at y = 10. The last one starts at y = 25, above the
    // display that begins at y = 34.
    for (int slot = 0; slot < 4; ++slot)
        painter.drawRoundedRect(QRectF(36, 10 + slot * 5, 28, 2), 1, 1);
    painter.setBrush(QColor(120, 200, 240));
    painter.drawRect(QRectF(32, 34, 36, 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 90));
    // A 3 x 4 grid of keys with columns at x = 35, 46 and 57 and rows at y = 55 to 85. The last
    // row ends at y = 92, inside the panel, which ends at y = 98.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawEllipse(QRectF(35 + column * 11, 55 + row * 10, 7, 7));
    return picture;
}

} // namespace

TSplashForm::TSplashForm(const QString &pictureFile, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FPicture(new QLabel(this)), FAppName(new QLabel(this)), FLoading(new QLabel(this)),
      FHideTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(SplashWidth, SplashHeight);
    // Without autoFillBackground the palette's white Window colour would not be painted behind the
    // labels.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    FPicture->setObjectName(QStringLiteral("SplashPicture"));
    // An empty name skips loading altogether. A missing or unreadable file gives a null pixmap, so
    // both cases fall back to the built-in picture.
    const QPixmap custom = pictureFile.isEmpty() ? QPixmap() : QPixmap(pictureFile);
    if (custom.isNull()) {
        FPicture->setPixmap(BuiltInPicture());
        FPicture->setGeometry(BuiltInPictureRect);
    } else {
        // Integer division rounds toward zero, also for pictures wider than the window.
        FPicture->setPixmap(custom);
        // Example: a 200 x 100 picture lands at (50, 40). A 400-pixel-wide picture gets x = -50,
        // so it is cut off evenly on both sides.
        FPicture->setGeometry((SplashWidth - custom.width()) / 2, (SplashHeight - custom.height()) / 2,
                              custom.width(), custom.height());
    }

    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setPointSize(nameFont.pointSize() + 2);
    FAppName->setObjectName(QStringLiteral("SplashAppName"));
    FAppName->setFont(nameFont);
    // A strip 24 pixels high whose bottom is 6 pixels above the window's bottom edge, inset 10
    // pixels on each side.
    FAppName->setGeometry(10, SplashHeight - 30, SplashWidth - 20, 24);
    FLoading->setObjectName(QStringLiteral("SplashLoading"));
    // Starts at x = 150, right of the built-in picture, which ends at x = 130, and stops 10 pixels
    // short of the right edge.
    FLoading->setGeometry(150, 75, SplashWidth - 160, 20);

    FHideTimer->setSingleShot(true);
    FHideTimer->setInterval(ShowTime);
    connect(FHideTimer, &QTimer::timeout, this, &TSplashForm::HideSplash);
    // Fills the two texts before the window is first shown, so the labels never appear empty.
    ApplyLanguage();
}

void TSplashForm::ShowSplash()
{
    // Without a primary screen the window keeps its current position. Otherwise its centre is
    // moved onto the centre of the screen's available area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The countdown starts here, so ShowTime counts from the showing and not from construction.
    FHideTimer->start();
}

void TSplashForm::HideSplash()
{
    // Stopping the timer means an early hide by the main window leaves no timeout pending.
    FHideTimer->stop();
    hide();
}

void TSplashForm::ApplyLanguage()
{
    FAppName->setText(Texts::App_SplashAppName);
    FLoading->setText(Texts::App_SplashLoading);
}
