#pragma once
// Controls of a window found by their component names, as the GUI tests do.

#include <QString>
#include <QWidget>

// The child of this name and class; a test without it cannot go on.
template <typename T> T *Find(QWidget *window, const char *name)
{
    auto *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}
