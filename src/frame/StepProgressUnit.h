#pragma once
// Repainting during a long operation on the GUI thread.

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, keyboard and mouse input, close requests and shortcuts are
// discarded for every window of the program, so windows can repaint while the
// user cannot start a second operation (or close the window) before the
// running one ends. A modal window opened after it began (a message box
// shown by a queued call) is the exception: it takes its input as usual, so
// it can be answered and closed. Create it on the GUI thread; instances nest.
class TInputDiscarder : public QObject
{
public:
    TInputDiscarder();
    ~TInputDiscarder() override;
    TInputDiscarder(const TInputDiscarder &) = delete;
    TInputDiscarder &operator=(const TInputDiscarder &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The modal window that was active when the discarder began, if any: it
    // belongs to the running operation and gets no input either.
    QPointer<QWidget> FModalAtStart;
};

// Processes the pending window events under a TInputDiscarder: discarded
// input is gone, not deferred.
void RepaintDiscardingInput();
