#pragma once
// Base classes of every window of the program: dialogs derive from TBaseForm
// (or TBaseBoxForm when they close with OK/Cancel), the work frame from
// TBaseFrame. Each carries a virtual ApplyLanguage that copies the current
// keyed texts into its controls; it runs once at creation (CreateForm) and
// again whenever the interface language changes.

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

// A window whose controls sit on BKPanel, a panel filling the client area.
class TBaseForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *owner = nullptr);

    // Copies the keyed texts into the controls; derived windows call the
    // inherited one first, then set their own captions.
    virtual void ApplyLanguage() {}

    QWidget *BKPanel() const { return FBKPanel; }

private:
    QWidget *FBKPanel;
};

// A dialog with OK and Cancel side by side at the bottom right, OK first.
// Cancel closes with the cancel result; what OK does is each dialog's choice.
// Derived dialogs put their controls on ContentPanel, above the buttons.
class TBaseBoxForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TBaseBoxForm(QWidget *owner = nullptr);

    void ApplyLanguage() override;

    QWidget *ContentPanel() const { return FContentPanel; }
    QPushButton *Btn_OK() const { return FBtn_OK; }
    QPushButton *Btn_Cancel() const { return FBtn_Cancel; }

private:
    QWidget *FContentPanel;
    QPushButton *FBtn_OK;
    QPushButton *FBtn_Cancel;
};

// The base of the work frame embedded in the main window.
class TBaseFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TBaseFrame(QWidget *owner = nullptr);

    virtual void ApplyLanguage() {}
};

// Creates a window or frame and applies the current language to it, so it
// shows its texts from its first appearance. (A constructor cannot do this
// itself: during construction the derived ApplyLanguage is not yet reached.)
template <typename TWindow, typename... TArgs> std::unique_ptr<TWindow> CreateForm(TArgs &&...args)
{
    auto window = std::make_unique<TWindow>(std::forward<TArgs>(args)...);
    window->ApplyLanguage();
    return window;
}
