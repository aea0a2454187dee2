// zan64config: the desktop program.

#include "ConfigFileUnit.h"
#include "LanguageUnit.h"
#include "SplashFormUnit.h"
#include "StartUpUnit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    InitLanguageIndex();
    QApplication app(argc, argv);
    const std::unique_ptr<TSplashForm> splash = StartUp();
    // Stands in for the main window.
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(ApplicationTitleText());
    mainWindow.resize(800, 600);
    mainWindow.show();
    return RunMessageLoop(app);
}
