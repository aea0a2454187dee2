#pragma once
// How the window program waits for a device exchange: instead of blocking the
// GUI thread, ExecuteCommand runs the windows' events while it waits.

#include "RS485CommThreadUnit.h"

#include <QObject>

#include <atomic>

// Runs the GUI thread's events until the link thread wakes it or the time is
// up: windows repaint, timers run and queued calls arrive, while user input is
// discarded as during a progress step (TInputDiscarder). Create it on the GUI
// thread and install it there with SetCommandWaiter; remove it before it goes.
class TGuiCommandWaiter : public TCommandWaiter
{
public:
    TGuiCommandWaiter() = default;
    TGuiCommandWaiter(const TGuiCommandWaiter &) = delete;
    TGuiCommandWaiter &operator=(const TGuiCommandWaiter &) = delete;

    void WaitForWake(int timeoutMs) override;
    // Any thread: sets the flag and, when it was clear, posts a call to the
    // GUI thread that ends the pass of the event loop WaitForWake is in.
    // Never blocks.
    void Wake() override;

private:
    // Lives on the GUI thread: the target of the posted calls.
    QObject FReceiver;
    // A wake that WaitForWake has not yet returned for.
    std::atomic<bool> FWoken = false;
};
