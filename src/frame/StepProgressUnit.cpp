#include "StepProgressUnit.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{

class TInputDiscarder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->isInputEvent() || event->type() == QEvent::Close || event->type() == QEvent::Shortcut ||
               event->type() == QEvent::ShortcutOverride;
    }
};

} // namespace

void RepaintDiscardingInput()
{
    TInputDiscarder discarder;
    QCoreApplication::instance()->installEventFilter(&discarder);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&discarder);
}
