#include "StepProgressUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace
{

// The one way out offered at present, if any.
TCancelRequest *ActiveCancelRequest = nullptr;

bool IsUserInput(const QEvent *event)
{
    return event->isInputEvent() || event->type() == QEvent::Close || event->type() == QEvent::Shortcut ||
           event->type() == QEvent::ShortcutOverride;
}

// The widget an event receiver stands for: itself, the widget of a top-level
// window, or the nearest widget among its owners (a shortcut, an action).
QWidget *ReceiverWidget(QObject *receiver)
{
    if (auto *window = qobject_cast<QWindow *>(receiver)) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *topLevel : topLevels)
            if (topLevel->windowHandle() == window)
                return topLevel;
        return nullptr;
    }
    for (QObject *owner = receiver; owner; owner = owner->parent())
        if (auto *widget = qobject_cast<QWidget *>(owner))
            return widget;
    return nullptr;
}

// Whether the receiver lies in the modal window, its popups included (a
// drop-down list is a window of its own whose parent sits in the modal one).
bool InsideModal(QObject *receiver, const QWidget *modal)
{
    for (QWidget *widget = ReceiverWidget(receiver); widget; widget = widget->parentWidget())
        if (widget == modal)
            return true;
    return false;
}

} // namespace

TInputDiscarder::TInputDiscarder() : FModalAtStart(QApplication::activeModalWidget())
{
    QCoreApplication::instance()->installEventFilter(this);
}

TInputDiscarder::~TInputDiscarder()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TInputDiscarder::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsUserInput(event))
        return false;
    // Only input for a modal window opened meanwhile passes, and a way out.
    const QWidget *modal = QApplication::activeModalWidget();
    const bool discard = !modal || modal == FModalAtStart || !InsideModal(watched, modal);
    return discard && !TCancelRequest::LetsThrough(watched, event);
}

void RepaintDiscardingInput()
{
    const TInputDiscarder discarder;
    QCoreApplication::processEvents();
}

TCancelRequest::TCancelRequest(QAbstractButton &button) : FButton(&button)
{
    Q_ASSERT(!ActiveCancelRequest);
    ActiveCancelRequest = this;
    // The button never takes the focus, so a click changes nothing else.
    button.setFocusPolicy(Qt::NoFocus);
    connect(&button, &QAbstractButton::clicked, this, [this] { FRequested = true; });
    button.show();
}

TCancelRequest::~TCancelRequest()
{
    ActiveCancelRequest = nullptr;
    if (FButton) {
        FButton->setDown(false);
        FButton->hide();
    }
}

bool TCancelRequest::LetsThrough(QObject *receiver, QEvent *event)
{
    if (!ActiveCancelRequest)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        ActiveCancelRequest->FRequested = true;
        return false;
    }
    return ActiveCancelRequest->IsButtonClick(receiver, event);
}

bool TCancelRequest::IsButtonClick(QObject *receiver, QEvent *event) const
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !FButton || !FButton->isVisible() || !FButton->isEnabled())
        return false;
    if (receiver == FButton)
        return true;
    // The window hands the click on to the widget under the pointer; a
    // release after the press on the button goes to the button wherever it is.
    QWidget *window = FButton->window();
    if (receiver != window->windowHandle())
        return false;
    const QPoint at = FButton->mapFrom(window, mouse->position().toPoint());
    return FButton->rect().contains(at) || (type == QEvent::MouseButtonRelease && FButton->isDown());
}
