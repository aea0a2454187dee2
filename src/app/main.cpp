// zan64config: the desktop program. With --demo it brings its own simulated
// door station, reached as COM1.

#include "DemoModeUnit.h"
#include "FileReplaceUnit.h"
#include "LanguageUnit.h"
#include "MainFormUnit.h"
#include "SplashFormUnit.h"
#include "StartUpUnit.h"
#include "WidgetUserInterfaceUnit.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    InitLanguageIndex();
    QApplication app(argc, argv);

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Configures a ZAN64S door station over its RS-485 bus."));
    options.addHelpOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Run against a simulated door station on COM1."));
    options.addOption(demoOption);
    options.process(app);

    TWidgetUserInterface ui;
    // Declared before the main window, so the window stops its link first.
    TDemoStation demoStation;
    bool demo = options.isSet(demoOption);
    if (demo) {
        QString error;
        demo = demoStation.Start(&error);
        if (!demo)
            ui.ShowError(QStringLiteral("The simulated door station could not start: ") + error);
    }

    const std::unique_ptr<TSplashForm> splash = StartUp();
    TMainForm mainForm(ui);
    if (demo)
        mainForm.UseDemoPort(TDemoStation::ComPort);
    QObject::connect(&mainForm, &TMainForm::FormShown, splash.get(), &TSplashForm::HideSplash);
    mainForm.show();
    return RunMessageLoop(app);
}
