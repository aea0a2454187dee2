/*
 * Shows device operations on standard error. Messages go out as whole lines. Progress goes out
 * either as a bar redrawn in place or as one counter line per step. FBarShown records whether a
 * bar is on screen, so any message first erases it and a tip change redraws it only while it is
 * shown.
 */
#include "CliUserInterfaceUnit.h"

namespace
{

// Counts the '#' and '.' characters between the brackets.
constexpr int BarWidth = 30;
// Carriage return, then erase to the end of the line.
const QString ClearLine = QStringLiteral("\r\x1b[K");

} // namespace

void TCliUserInterface::ShowError(const QString &message)
{
    WriteLine(message);
}

void TCliUserInterface::ShowInfo(const QString &message)
{
    WriteLine(message);
}

bool TCliUserInterface::ConfirmYesNo(const QString &message)
{
    WriteLine(QStringLiteral("%1 [answered No: not interactive]").arg(message));
    return false;
}

TConfirmAnswer TCliUserInterface::ConfirmYesNoCancel(const QString &message)
{
    WriteLine(QStringLiteral("%1 [answered Cancel: not interactive]").arg(message));
    return TConfirmAnswer::Cancel;
}

QString TCliUserInterface::PromptOpenFile(const TFilePrompt &prompt)
{
    WriteLine(QStringLiteral("%1: no file chosen (not interactive)").arg(prompt.Title));
    return QString();
}

QString TCliUserInterface::PromptSaveFile(const TFilePrompt &prompt)
{
    // Shares the open prompt's note, so a save prompt also reports "no file chosen".
    return PromptOpenFile(prompt);
}

void TCliUserInterface::SetProgressMax(int maximum)
{
    // Kept at 1 or more, so DrawBar never divides by zero.
    FMaximum = qMax(1, maximum);
}

void TCliUserInterface::StepProgress(int position)
{
    // A negative position means one step on. The result is clamped to 0 to FMaximum: with a
    // maximum of 4, -1 after 4 stays 4. In plain mode, position 0 prints nothing.
    FPosition = qBound(0, position < 0 ? FPosition + 1 : position, FMaximum);
    if (FProgressBar) {
        DrawBar();
    } else if (FPosition > 0) {
        const QString counter = QStringLiteral("[%1/%2]").arg(FPosition).arg(FMaximum);
        FErr << (FTip.isEmpty() ? counter : counter + QLatin1Char(' ') + FTip) << '\n';
        FErr.flush();
    }
}

void TCliUserInterface::HideProgress()
{
    ClearBar();
    FPosition = 0;
}

// In plain mode the new tip shows up with the next step's line.
void TCliUserInterface::SetProgressTip(const QString &text)
{
    FTip = text;
    if (FBarShown)
        DrawBar();
}

void TCliUserInterface::WriteLine(const QString &line)
{
    ClearBar();
    FErr << line << '\n';
    FErr.flush();
}

void TCliUserInterface::ClearBar()
{
    if (!FBarShown)
        return;
    FErr << ClearLine;
    FErr.flush();
    FBarShown = false;
}

void TCliUserInterface::DrawBar()
{
    // Integer division rounds down: 3 of 8 gives 90 / 8 = 11 '#' and 19 '.'.
    const int filled = FPosition * BarWidth / FMaximum;
    FErr << ClearLine << '[' << QString(filled, QLatin1Char('#'))
         << QString(BarWidth - filled, QLatin1Char('.')) << "] " << FPosition << '/' << FMaximum;
    if (!FTip.isEmpty())
        FErr << ' ' << FTip;
    FErr.flush();
    FBarShown = true;
}
