/*
 * Carries one run from the arguments to the exit status. Parsing errors end the run before any
 * link is made. Otherwise the command runs inside RunUserAction with the chosen language. The link
 * is then destroyed, the traffic log printed if asked for, and a usage error found inside the
 * command reported last.
 */
#include "CliRunUnit.h"

#include "CliCommandsUnit.h"
#include "CliHelpUnit.h"
#include "CliLinkUnit.h"
#include "CliUserInterfaceUnit.h"
#include "LanguageUnit.h"
#include "RS485CommThreadUnit.h"

#include <optional>

namespace
{

// Makes the texts those of the language; English needs no file, as the
// built-in texts are English.
void LoadCliLanguage(const QString &code)
{
    LanguageIndex = FindLanguageCode(code);
    // A failed load is fatal only for a language other than index 0.
    if (!LoadCurrentLanguage() && LanguageIndex != 0)
        ShowErrorAndAbort(QStringLiteral("Language.%1: no such language file").arg(code));
}

void PrintUsageError(QTextStream &err, const QString &message, TCliCommand command = TCliCommand::None)
{
    // The hint is picked from the command, so errors found inside a command point at that
    // command's usage.
    err << "zan64ctl: " << message << '\n' << CliUsageHint(command) << '\n';
    err.flush();
}

} // namespace

int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err, bool progressBar)
{
    TCliOptions options;
    try {
        options = ParseCliArguments(arguments);
    } catch (const ECliUsageError &error) {
        PrintUsageError(err, error.Message());
        return ExitUsage;
    }
    if (options.Help) {
        out << CliHelpText(options);
        out.flush();
        return ExitSuccess;
    }

    TCliUserInterface ui(err, progressBar);
    std::optional<QString> usageError;
    auto link = std::make_unique<TCliLink>(options);
    // A usage error inside the command is stored and turned into Abort so RunUserAction ends. It
    // is printed only after the log, so the usage hint comes last.
    const bool succeeded = RunUserAction(ui, [&] {
        try {
            if (!options.Language.isEmpty())
                LoadCliLanguage(options.Language);
            RunCliCommand({options, ui, *link, out});
        } catch (const ECliUsageError &error) {
            usageError = error.Message();
            Abort();
        }
    });
    link.reset(); // the port is closed and the traffic log complete

    if (options.Log) {
        for (const QString &line : FetchLog())
            err << line << '\n';
        err.flush();
    }
    if (usageError) {
        PrintUsageError(err, *usageError, options.Command);
        return ExitUsage;
    }
    // Any other failure inside RunUserAction gives ExitFailure.
    return succeeded ? ExitSuccess : ExitFailure;
}
