// zan64ctl: the command-line tool.

#include "CliOptionsUnit.h"
#include "CliRunUnit.h"
#include "FileReplaceUnit.h"
#include "LanguageUnit.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{

QStringList CommandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    // The system's language until --lang names another: it chooses the code
    // page of 8-bit texts, as the language in use does in the window program.
    InitLanguageIndex();
    // The tool shows no window. The PDF report needs a GUI application, which
    // runs on the offscreen platform unless the caller chose another; every
    // other command makes do with a core application.
    std::unique_ptr<QCoreApplication> app;
    if (CliCommandDraws(CommandLineArguments(argc, argv))) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCli(app->arguments().mid(1), out, err, isatty(STDERR_FILENO) == 1);
}
