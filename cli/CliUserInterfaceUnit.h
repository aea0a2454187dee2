#pragma once
// The user interface of device operations on a terminal. Everything goes to
// standard error, so standard output carries only a command's results:
// messages as lines, the progress as a bar redrawn in place on a terminal or
// as one plain line per step otherwise. It never asks: questions are answered
// No (or Cancel) and file prompts are cancelled, each with a note.

#include "UserInterfaceUnit.h"

#include <QTextStream>

class TCliUserInterface : public TUserInterface
{
public:
    // progressBar: draw the progress as a bar (standard error is a terminal).
    TCliUserInterface(QTextStream &err, bool progressBar) : FErr(err), FProgressBar(progressBar) {}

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

    void BeginBusy() override {}
    void EndBusy() override {}

private:
    // One line of text; a bar on the screen is removed first.
    void WriteLine(const QString &line);
    void ClearBar();
    void DrawBar();

    QTextStream &FErr;
    const bool FProgressBar;
    int FMaximum = 100;
    int FPosition = 0;
    QString FTip;
    bool FBarShown = false;
};
