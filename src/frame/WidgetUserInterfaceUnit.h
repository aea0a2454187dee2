#pragma once
// The user interface of the desktop program: message boxes and questions owned
// by the active window, the toolkit's file dialogs and the wait cursor. Windows
// without a progress bar ignore the progress calls; the work frame shows them
// on its own bar (TDefDeviceWorkFrame).

#include "UserInterfaceUnit.h"

class TWidgetUserInterface : public TUserInterface
{
public:
    void ShowError(const QString &message) override;
    void ShowInfo(const QString &message) override;
    bool ConfirmYesNo(const QString &message) override;
    TConfirmAnswer ConfirmYesNoCancel(const QString &message) override;
    QString PromptOpenFile(const TFilePrompt &prompt) override;
    QString PromptSaveFile(const TFilePrompt &prompt) override;

    void SetProgressMax(int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void SetProgressTip(const QString &) override {}

    void BeginBusy() override;
    void EndBusy() override;
};
