/*
 * Implements the interface's boxes, file prompts and busy cursor with modal Qt dialogs owned by
 * the active window. Each dialog is run with exec, so a call returns only after the user closes
 * it. ShowBox and RunFileDialog hold the setup that the public methods share. The progress calls
 * are left empty here.
 */
#include "WidgetUserInterfaceUnit.h"

#include "LanguageStringsUnit.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace
{

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString &title, const QString &message,
                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, message, buttons, QApplication::activeWindow());
    // exec returns the button that was pressed, which is cast back to a StandardButton.
    return QMessageBox::StandardButton(box.exec());
}

QString RunFileDialog(const TFilePrompt &prompt, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), prompt.Title, QString(), prompt.Filter);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(prompt.DefaultSuffix);
    // An open prompt accepts only an existing file. A save prompt asks before overwriting only
    // when prompt.ConfirmOverwrite is set.
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !prompt.ConfirmOverwrite);
    // A cancelled dialog, or one that returns no file, gives an empty string, and callers treat
    // that as no file chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TWidgetUserInterface::ShowError(const QString &message)
{
    ShowBox(QMessageBox::Critical, Texts::APP_ErrorTitle, message, QMessageBox::Ok);
}

void TWidgetUserInterface::ShowInfo(const QString &message)
{
    ShowBox(QMessageBox::Information, QString(), message, QMessageBox::Ok);
}

bool TWidgetUserInterface::ConfirmYesNo(const QString &message)
{
    return ShowBox(QMessageBox::Question, Texts::APP_ConfirmTitle, message,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TConfirmAnswer TWidgetUserInterface::ConfirmYesNoCancel(const QString &message)
{
    switch (ShowBox(QMessageBox::Question, Texts::APP_ConfirmTitle, message,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return TConfirmAnswer::Yes;
    case QMessageBox::No:
        return TConfirmAnswer::No;
    // Any result other than Yes or No, Cancel included, counts as Cancel.
    default:
        return TConfirmAnswer::Cancel;
    }
}

QString TWidgetUserInterface::PromptOpenFile(const TFilePrompt &prompt)
{
    return RunFileDialog(prompt, QFileDialog::AcceptOpen);
}

QString TWidgetUserInterface::PromptSaveFile(const TFilePrompt &prompt)
{
    return RunFileDialog(prompt, QFileDialog::AcceptSave);
}

void TWidgetUserInterface::BeginBusy()
{
    // Qt stacks override cursors, so each BeginBusy needs exactly one EndBusy to bring the normal
    // cursor back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TWidgetUserInterface::EndBusy()
{
    QApplication::restoreOverrideCursor();
}
