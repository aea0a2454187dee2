/*
 * Polls the card reader through a timer and an event filter. ScanWhileShown installs the filter on
 * the owner, so the owner's show and hide events start and stop the scan. While the scan runs, the
 * filter is also installed on the whole application so it can time user input in the owner's
 * window. Each tick checks MayExchange, reads the reader, and when a card is found resets the scan
 * before calling OnCard.
 */
#include "CardScanUnit.h"

#include "AccessCardOpsUnit.h"
#include "LanguageStringsUnit.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

namespace
{
// No tick within this time after the user's last input to the owner's window.
constexpr int InputQuietMs = 1000;
} // namespace

TCardScanner::TCardScanner(TDeviceOps ops, int intervalMs, QWidget *owner)
    : QObject(owner), FOps(std::move(ops)), FOwner(owner), FScanTimer(new QTimer(owner))
{
    FScanTimer->setObjectName(QStringLiteral("ScanTimer"));
    FScanTimer->setInterval(intervalMs);
    connect(FScanTimer, &QTimer::timeout, this, &TCardScanner::ScanTimerTimer);
}

bool TCardScanner::Active() const
{
    return FScanTimer->isActive();
}

void TCardScanner::Start()
{
    FStopped = false;
    FScanTimer->start();
    // The filter goes on the whole application, so input to any widget in the owner's window
    // counts, not only input to the owner itself.
    QCoreApplication::instance()->installEventFilter(this);
}

void TCardScanner::Stop()
{
    FStopped = true;
    FScanTimer->stop();
    QCoreApplication::instance()->removeEventFilter(this);
}

void TCardScanner::ScanWhileShown()
{
    FOwner->installEventFilter(this);
}

bool TCardScanner::eventFilter(QObject *watched, QEvent *event)
{
    // Any input event in the owner's window restarts the one-second quiet period.
    if (event->isInputEvent() && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == FOwner->window())
        FLastInput.start();
    // The !Active() check means a Show while the scan already runs does not reset the reader a
    // second time.
    if (watched == FOwner && event->type() == QEvent::Show && !Active()) {
        ResetCardScan();
        Start();
    } else if (watched == FOwner && event->type() == QEvent::Hide) {
        Stop();
    }
    // The filter never swallows an event; it always passes the base result on.
    return QObject::eventFilter(watched, event);
}

bool TCardScanner::MayExchange() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    // A modal window from elsewhere blocks ticks; the owner's own modal window does not.
    if (modal && modal != FOwner->window())
        return false;
    // An invalid timer means no input has been seen yet, so nothing holds the tick back.
    if (FLastInput.isValid() && FLastInput.elapsed() < InputQuietMs)
        return false;
    return !CanPoll || CanPoll();
}

bool TCardScanner::ResetCardScan()
{
    // With no link there is nothing to reset, and that counts as success.
    if (!FOps.DeviceLinked())
        return true;
    if (::ResetCardScan(FOps))
        return true;
    FOps.Ui().ShowError(Texts::APP_CommError);
    return false;
}

void TCardScanner::ScanTimerTimer()
{
    // This returns before the timer is stopped, so skipped ticks leave it running.
    if (!FOps.DeviceLinked() || !MayExchange())
        return;
    FScanTimer->stop();
    // Started again on every path, unless the owner stopped the scan meanwhile.
    const auto restart = qScopeGuard([this] {
        if (!FStopped)
            FScanTimer->start();
    });
    const auto exchange = [this] {
        const QString cardNo = ReadSwipedCard(FOps);
        if (cardNo.isEmpty())
            return;
        // The reset comes before OnCard, so it has already happened whatever OnCard then does.
        ResetCardScan();
        if (OnCard)
            OnCard(cardNo);
    };
    // RunExchange lets the owner wrap the exchange in its own user-action boundary.
    if (RunExchange)
        RunExchange(exchange);
    else
        exchange();
}
