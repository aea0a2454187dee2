#include "StepProgressUnit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace
{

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
    // Only input for a modal window opened meanwhile passes.
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == FModalAtStart || !InsideModal(watched, modal);
}

void RepaintDiscardingInput()
{
    const TInputDiscarder discarder;
    QCoreApplication::processEvents();
}
