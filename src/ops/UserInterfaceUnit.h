#pragma once
// What a device operation needs from the user interface: message boxes,
// questions, file prompts, the progress bar with its tip text and the busy
// cursor. The GUI implements it with widgets, the command-line tool with the
// terminal, and tests with a recorder that gives scripted answers.
//
// A user action ends early by throwing EAbort. Every entry point of a user
// action (a button handler, a menu item, a CLI command) runs its body through
// RunUserAction, the one place where EAbort and every other exception end.

#include <QString>

#include <exception>
#include <functional>

// Abandons the current user action. With a message, the boundary shows it in
// an error box first; without one (a cancelled prompt) the action ends silently.
class EAbort : public std::exception
{
public:
    EAbort() = default;
    explicit EAbort(const QString &message);
    bool HasMessage() const { return !FMessage.isEmpty(); }
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override;

private:
    QString FMessage;
    QByteArray FWhat;
};

// Shows the message in an error box (at the action's boundary) and abandons the
// current user action, so no second message follows.
[[noreturn]] void ShowErrorAndAbort(const QString &message);
// Abandons the current user action without a message.
[[noreturn]] void Abort();

enum class TConfirmAnswer { Yes, No, Cancel };

// An open or save file prompt. Filter uses Qt's form: "Device File(*.ddx);;All File(*.*)".
struct TFilePrompt {
    QString Title;
    QString Filter;
    QString DefaultSuffix;         // without the dot: "ddx"
    bool ConfirmOverwrite = false; // save prompt: ask before replacing a file
};

class TUserInterface
{
public:
    virtual ~TUserInterface() = default;

    // Error box titled "Error"; information box with an empty title.
    virtual void ShowError(const QString &message) = 0;
    virtual void ShowInfo(const QString &message) = 0;
    // Question boxes titled "Confirm".
    virtual bool ConfirmYesNo(const QString &message) = 0;
    virtual TConfirmAnswer ConfirmYesNoCancel(const QString &message) = 0;

    // File prompts: the chosen path, or an empty text when cancelled. The open
    // prompt only accepts an existing file.
    virtual QString PromptOpenFile(const TFilePrompt &prompt) = 0;
    virtual QString PromptSaveFile(const TFilePrompt &prompt) = 0;

    // The progress bar of long operations: SetProgressMax sets its maximum;
    // StepProgress advances it by one for a negative position and sets it
    // otherwise, shows it and lets the window repaint while user input is
    // discarded; HideProgress hides it. The tip text is the caption beside it
    // (empty text: none).
    virtual void SetProgressMax(int maximum) = 0;
    virtual void StepProgress(int position) = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressTip(const QString &text) = 0;

    // The busy cursor; calls nest. Use TBusyCursor rather than these.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// Shows the busy cursor for its lifetime.
class TBusyCursor
{
public:
    explicit TBusyCursor(TUserInterface &ui) : FUi(ui) { FUi.BeginBusy(); }
    ~TBusyCursor() { FUi.EndBusy(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    TUserInterface &FUi;
};

// Hides the progress bar and clears its tip text when it goes out of scope.
class TProgressGuard
{
public:
    explicit TProgressGuard(TUserInterface &ui) : FUi(ui) {}
    ~TProgressGuard()
    {
        FUi.HideProgress();
        FUi.SetProgressTip(QString());
    }
    TProgressGuard(const TProgressGuard &) = delete;
    TProgressGuard &operator=(const TProgressGuard &) = delete;

private:
    TUserInterface &FUi;
};

// Runs the body of one user action. EAbort with a message and any other
// exception (a conversion error, a file error, ...) end in an error box; a
// silent EAbort ends quietly. Nothing escapes. True when the body ran to its end.
bool RunUserAction(TUserInterface &ui, const std::function<void()> &body);
