#pragma once
// Polling the door station's card reader for a swiped card: the scan timer of
// the card dialogs and of the card file page. Each tick stops the timer around
// its exchange and starts it again on every path, so ticks never overlap.
//
// A tick does nothing (and the timer keeps running) while no device is
// linked, while a modal window other than the scanner's own is open (a box
// of the running action, a question of the main window) and while CanPoll
// says no (another exchange of the owner runs), so a tick never starts an
// exchange inside another one nor opens a box over one.
//
// Input that arrives during an exchange is discarded (TInputDiscarder), so a
// tick also waits while the user works in the owner's window: none runs
// within a second of the last key or mouse input there.

#include "DeviceOpsUnit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

class TCardScanner : public QObject
{
    Q_OBJECT
public:
    // The timer is a child of `owner` named "ScanTimer", disabled at creation.
    TCardScanner(TDeviceOps ops, int intervalMs, QWidget *owner);

    // Called with the card number of a swiped card (after the scan was reset).
    std::function<void(const QString &cardNo)> OnCard;
    // Consulted before every exchange of a tick; none: always.
    std::function<bool()> CanPoll;
    // Runs the exchange of a tick and its OnCard (the owner's user action
    // boundary, so nothing else starts meanwhile); none: runs it directly.
    std::function<void(const std::function<void()> &body)> RunExchange;

    QTimer *ScanTimer() const { return FScanTimer; }
    bool Active() const;
    void Start();
    void Stop();

    // Scans while the owner is shown: each showing resets the scan once and
    // starts the timer (unless it runs), hiding stops it.
    void ScanWhileShown();

    // Resets the reader's last card (0xC9) when a device is linked; false, and
    // "Communication error!" shown, when that failed. Nothing is sent and true
    // is returned when no device is linked.
    bool ResetCardScan();

    // One tick, as the timer runs it.
    void ScanTimerTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool MayExchange() const;

    TDeviceOps FOps;
    QWidget *FOwner;
    QTimer *FScanTimer;
    bool FStopped = true;
    // Since the last user input to the owner's window, while scanning.
    QElapsedTimer FLastInput;
};
