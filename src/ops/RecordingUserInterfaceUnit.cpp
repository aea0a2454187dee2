/*
 * Records each message and prompt as an entry and answers from queues the caller fills beforehand.
 * A confirmation takes the next queued answer or falls back to the negative one, and a file prompt
 * takes the next queued path or an empty one. Progress steps are counted, and Texts lists the
 * recorded messages of one kind.
 */
#include "RecordingUserInterfaceUnit.h"

void TRecordingUserInterface::ShowError(const QString &message)
{
    Entries.append({TKind::Error, message});
}

void TRecordingUserInterface::ShowInfo(const QString &message)
{
    Entries.append({TKind::Info, message});
}

bool TRecordingUserInterface::ConfirmYesNo(const QString &message)
{
    Entries.append({TKind::YesNo, message});
    // With no queued answer, a yes/no question counts as No.
    return NextAnswer(TConfirmAnswer::No) == TConfirmAnswer::Yes;
}

TConfirmAnswer TRecordingUserInterface::ConfirmYesNoCancel(const QString &message)
{
    Entries.append({TKind::YesNoCancel, message});
    // Falls back to Cancel when the queue is empty.
    return NextAnswer(TConfirmAnswer::Cancel);
}

QString TRecordingUserInterface::PromptOpenFile(const TFilePrompt &prompt)
{
    Entries.append({TKind::OpenFile, prompt.Title});
    return NextFile();
}

QString TRecordingUserInterface::PromptSaveFile(const TFilePrompt &prompt)
{
    Entries.append({TKind::SaveFile, prompt.Title});
    return NextFile();
}

void TRecordingUserInterface::StepProgress(int position)
{
    // A negative position advances by one, e.g. from 4 to 5; any other value is taken as given.
    ProgressPosition = position < 0 ? ProgressPosition + 1 : position;
    ProgressVisible = true;
    ++ProgressSteps;
}

QStringList TRecordingUserInterface::Texts(TKind kind) const
{
    QStringList texts;
    for (const TEntry &entry : Entries)
        if (entry.Kind == kind)
            texts.append(entry.Text);
    return texts;
}

TConfirmAnswer TRecordingUserInterface::NextAnswer(TConfirmAnswer fallback)
{
    // Answers are consumed in the order they were queued.
    return Answers.isEmpty() ? fallback : Answers.takeFirst();
}

QString TRecordingUserInterface::NextFile()
{
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}
