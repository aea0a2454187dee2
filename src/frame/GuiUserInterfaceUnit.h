#pragma once
// The user interface of device operations in the desktop program: message
// boxes and questions (QMessageBox, owned by the active window), file prompts
// (QFileDialog), the busy cursor, and the progress bar and tip text of the
// work frame once it has attached them.

#include "UserInterfaceUnit.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

class TGuiUserInterface : public TUserInterface
{
public:
    // The controls StepProgress and SetProgressTip drive; without them the
    // progress calls only keep the window repainting.
    void AttachProgress(QProgressBar *bar, QLabel *tip);

    void ShowError(const QString &message) override;
    void ShowInfo(const QString &message) override;
    bool ConfirmYesNo(const QString &message) override;
    TConfirmAnswer ConfirmYesNoCancel(const QString &message) override;
    QString PromptOpenFile(const TFilePrompt &prompt) override;
    QString PromptSaveFile(const TFilePrompt &prompt) override;
    void SetProgressMax(int maximum) override;
    void StepProgress(int position) override;
    void HideProgress() override;
    void SetProgressTip(const QString &text) override;
    void BeginBusy() override;
    void EndBusy() override;

private:
    QPointer<QProgressBar> FProgressBar;
    QPointer<QLabel> FProgressTip;
};

// Processes the pending window events while discarding keyboard and mouse
// input, so a window repaints during a long operation but the user cannot
// start a second one meanwhile.
void RepaintDiscardingInput();
