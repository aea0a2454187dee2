/*
 * Implements the desktop user interface with Qt widgets. Questions and messages go through
 * ShowBox, and file prompts go through PromptFile, each a modal dialog parented to the active
 * window. The progress calls act on the bar and tip label set by AttachProgress; they are held as
 * QPointer, so a destroyed widget reads as null and the call is skipped. StepProgress also runs
 * RepaintDiscardingInput, which lets the window repaint during long work while user input is
 * dropped. BeginBusy and EndBusy must be called in pairs.
 */
#include "GuiUserInterfaceUnit.h"

#include "LanguageStringsUnit.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Runs a modal box and returns the pressed button as its StandardButton value; defaultButton is
// the one that Enter presses.
int ShowBox(QMessageBox::Icon icon, const QString &title, const QString &message,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, message, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return box.exec();
}

// Open mode accepts only an existing file, and save mode accepts any name; an empty string means
// the dialog was cancelled or nothing was chosen.
QString PromptFile(const TFilePrompt &prompt, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), prompt.Title, QString(), prompt.Filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(prompt.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Swallows every user input event while installed on the application.
class TInputDiscarder : public QObject
{
protected:
    // Returning true drops the event before its target sees it, while paint, timer and other
    // events pass on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void RepaintDiscardingInput()
{
    TInputDiscarder discarder;
    // The filter object lives on the stack, so it must be removed before the function returns.
    qApp->installEventFilter(&discarder);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&discarder);
}

void TGuiUserInterface::AttachProgress(QProgressBar *bar, QLabel *tip)
{
    FProgressBar = bar;
    FProgressTip = tip;
}

void TGuiUserInterface::ShowError(const QString &message)
{
    ShowBox(QMessageBox::Critical, Texts::APP_ErrorTitle, message, QMessageBox::Ok, QMessageBox::Ok);
}

void TGuiUserInterface::ShowInfo(const QString &message)
{
    ShowBox(QMessageBox::Information, QString(), message, QMessageBox::Ok, QMessageBox::Ok);
}

bool TGuiUserInterface::ConfirmYesNo(const QString &message)
{
    return ShowBox(QMessageBox::Question, Texts::APP_ConfirmTitle, message, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

TConfirmAnswer TGuiUserInterface::ConfirmYesNoCancel(const QString &message)
{
    // Any other result, such as closing the box with Escape, counts as Cancel.
    switch (ShowBox(QMessageBox::Question, Texts::APP_ConfirmTitle, message,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return TConfirmAnswer::Yes;
    case QMessageBox::No:
        return TConfirmAnswer::No;
    default:
        return TConfirmAnswer::Cancel;
    }
}

QString TGuiUserInterface::PromptOpenFile(const TFilePrompt &prompt)
{
    return PromptFile(prompt, QFileDialog::AcceptOpen);
}

QString TGuiUserInterface::PromptSaveFile(const TFilePrompt &prompt)
{
    return PromptFile(prompt, QFileDialog::AcceptSave);
}

void TGuiUserInterface::SetProgressMax(int maximum)
{
    if (FProgressBar)
        FProgressBar->setMaximum(maximum);
}

void TGuiUserInterface::StepProgress(int position)
{
    if (FProgressBar) {
        // A negative position advances the bar by one, so a value of 4 becomes 5.
        FProgressBar->setValue(position < 0 ? FProgressBar->value() + 1 : position);
        FProgressBar->setVisible(true);
        FProgressBar->repaint();
    }
    // Runs even with no bar attached, so the window still repaints.
    RepaintDiscardingInput();
}

void TGuiUserInterface::HideProgress()
{
    if (FProgressBar)
        FProgressBar->setVisible(false);
}

void TGuiUserInterface::SetProgressTip(const QString &text)
{
    if (FProgressTip)
        FProgressTip->setText(text);
}

void TGuiUserInterface::BeginBusy()
{
    // Qt stacks override cursors, so each call needs one EndBusy to remove it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TGuiUserInterface::EndBusy()
{
    QApplication::restoreOverrideCursor();
}
