#pragma once
// A user interface that shows nothing: it records every message, question and
// prompt and answers from queues set up beforehand. Tests use it in place of
// the widget boxes; a question or prompt without a queued answer is answered
// "No" / "Cancel" / cancelled.

#include "UserInterfaceUnit.h"

#include <QList>
#include <QStringList>

class TRecordingUserInterface : public TUserInterface
{
public:
    enum class TKind { Error, Info, YesNo, YesNoCancel, OpenFile, SaveFile };
    struct TEntry {
        TKind Kind;
        QString Text; // the message, or the prompt's title
    };

    void ShowError(const QString &message) override;
    void ShowInfo(const QString &message) override;
    bool ConfirmYesNo(const QString &message) override;
    TConfirmAnswer ConfirmYesNoCancel(const QString &message) override;
    QString PromptOpenFile(const TFilePrompt &prompt) override;
    QString PromptSaveFile(const TFilePrompt &prompt) override;

    void SetProgressMax(int maximum) override { ProgressMax = maximum; }
    void StepProgress(int position) override;
    void HideProgress() override { ProgressVisible = false; }
    void SetProgressTip(const QString &text) override { ProgressTip = text; }
    void BeginBusy() override { ++BusyDepth; }
    void EndBusy() override { --BusyDepth; }

    // Everything shown or asked, in order.
    QList<TEntry> Entries;
    // Answers handed out in order.
    QList<TConfirmAnswer> Answers;
    QStringList FileAnswers;

    int ProgressMax = 0;
    int ProgressPosition = 0;
    int ProgressSteps = 0;
    bool ProgressVisible = false;
    QString ProgressTip;
    int BusyDepth = 0;

    // The texts of the entries of one kind.
    QStringList Texts(TKind kind) const;
    void Clear() { Entries.clear(); }

private:
    TConfirmAnswer NextAnswer(TConfirmAnswer fallback);
    QString NextFile();
};
