#include "CommandWaiterUnit.h"

#include "StepProgressUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

void TGuiCommandWaiter::WaitForWake(int timeoutMs)
{
    // A wake that came before the wait (even before the command was placed)
    // counts: the caller looks at the command again.
    if (FWoken.exchange(false))
        return;
    const TInputDiscarder discarder;
    const QDeadlineTimer deadline(qMax(timeoutMs, 0), Qt::PreciseTimer);
    // The timer only ends the pass that is waiting when the time is up; a pass
    // also ends with the call a wake posts, or with any other event.
    QTimer timeUp;
    timeUp.setSingleShot(true);
    timeUp.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    // Passes of the loop rather than exec() and quit(): a modal box opened by
    // an event runs a loop of its own inside a pass, and the wait simply goes
    // on once it is closed; an application that is quitting (which refuses to
    // start new event loops) still gets its events run until the wake.
    while (!FWoken.load()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        if (!timeUp.isActive())
            timeUp.start(int(left));
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    FWoken.store(false);
}

void TGuiCommandWaiter::Wake()
{
    // Called by the link thread with its cache lock held: set a flag and post
    // at most one call per wake-up, nothing that could wait on the GUI thread.
    if (!FWoken.exchange(true))
        QMetaObject::invokeMethod(
            &FReceiver, [] {}, Qt::QueuedConnection);
}
