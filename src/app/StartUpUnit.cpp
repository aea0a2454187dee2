/*
 * Runs the start-up in order: prepare and read the settings file, then create and show the splash
 * and hand it to the caller; it also runs the message loop.
 */
#include "StartUpUnit.h"

#include "ConfigFileUnit.h"
#include "ProgramFolderUnit.h"
#include "SplashFormUnit.h"

#include <QApplication>
#include <QTimer>

std::unique_ptr<TSplashForm> StartUp()
{
    InitConfigFile();
    LoadConfigFile();
    auto splash = std::make_unique<TSplashForm>(FindProgramFile(QStringLiteral("Splash.bmp")));
    splash->ShowSplash();
    return splash;
}

int RunMessageLoop(QApplication &app)
{
    if (qEnvironmentVariableIsSet("ZAN64_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
