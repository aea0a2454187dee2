#pragma once
// The user interface of tests: records every box, question and prompt in the
// order shown, and answers questions and file prompts from queued answers
// (No, Cancel or an empty path when none is queued, recorded all the same).

#include "UserInterfaceUnit.h"

#include <QList>
#include <QString>
#include <QStringList>

class TRecordingUserInterface : public TUserInterface
{
public:
    enum class TKind { Error, Info, YesNo, YesNoCancel, OpenFile, SaveFile };
    struct TEntry {
        TKind Kind;
        QString Text; // the message, or the prompt's title
    };

    QList<TEntry> Entries;
    QList<TConfirmAnswer> Answers;
    QStringList Files;
    QList<int> ProgressSteps; // the positions given to StepProgress
    int ProgressMax = 0;
    bool ProgressVisible = false;
    QString ProgressTip;
    int BusyDepth = 0;

    // The texts recorded of one kind, in order.
    QStringList Texts(TKind kind) const
    {
        QStringList texts;
        for (const TEntry &entry : Entries)
            if (entry.Kind == kind)
                texts << entry.Text;
        return texts;
    }
    QStringList Errors() const { return Texts(TKind::Error); }
    QStringList Infos() const { return Texts(TKind::Info); }
    void Clear() { Entries.clear(); }

    void ShowError(const QString &message) override { Entries << TEntry{TKind::Error, message}; }
    void ShowInfo(const QString &message) override { Entries << TEntry{TKind::Info, message}; }
    bool ConfirmYesNo(const QString &message) override
    {
        Entries << TEntry{TKind::YesNo, message};
        return NextAnswer(TConfirmAnswer::No) == TConfirmAnswer::Yes;
    }
    TConfirmAnswer ConfirmYesNoCancel(const QString &message) override
    {
        Entries << TEntry{TKind::YesNoCancel, message};
        return NextAnswer(TConfirmAnswer::Cancel);
    }
    QString PromptOpenFile(const TFilePrompt &prompt) override
    {
        Entries << TEntry{TKind::OpenFile, prompt.Title};
        return Files.isEmpty() ? QString() : Files.takeFirst();
    }
    QString PromptSaveFile(const TFilePrompt &prompt) override
    {
        Entries << TEntry{TKind::SaveFile, prompt.Title};
        return Files.isEmpty() ? QString() : Files.takeFirst();
    }
    void SetProgressMax(int maximum) override { ProgressMax = maximum; }
    void StepProgress(int position) override
    {
        ProgressSteps << position;
        ProgressVisible = true;
    }
    void HideProgress() override { ProgressVisible = false; }
    void SetProgressTip(const QString &text) override { ProgressTip = text; }
    void BeginBusy() override { ++BusyDepth; }
    void EndBusy() override { --BusyDepth; }

private:
    TConfirmAnswer NextAnswer(TConfirmAnswer fallback)
    {
        return Answers.isEmpty() ? fallback : Answers.takeFirst();
    }
};
