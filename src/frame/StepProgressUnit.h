#pragma once
// Repainting during a long operation on the GUI thread.

#include <QObject>
#include <QPointer>

class QAbstractButton;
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

// A way out of a long operation on the GUI thread. While it lives, its button
// is shown and the input discarders let two things through: a left click on
// that button and the Esc key; both only mark the request, which the
// operation looks at between its steps. All other input stays discarded.
// One at a time; create it on the GUI thread.
class TCancelRequest : public QObject
{
public:
    explicit TCancelRequest(QAbstractButton &button);
    ~TCancelRequest() override;
    TCancelRequest(const TCancelRequest &) = delete;
    TCancelRequest &operator=(const TCancelRequest &) = delete;

    bool Requested() const { return FRequested; }

    // Called by the discarders for input they would drop: true when it is a
    // click on the button, which then goes to it. Esc marks the request and
    // is dropped all the same.
    static bool LetsThrough(QObject *receiver, QEvent *event);

private:
    bool IsButtonClick(QObject *receiver, QEvent *event) const;

    QPointer<QAbstractButton> FButton;
    bool FRequested = false;
};
