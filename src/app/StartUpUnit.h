#pragma once
// The program's start before the main window exists: settings file, language
// and splash screen.

#include <memory>

class QApplication;
class TSplashForm;

// Creates "Config.xml" on the first run, reads it, loads the language and
// shows the splash screen, which it returns. Runs after LanguageIndex is set
// up (InitLanguageIndex) and the application object exists. The application
// title (ApplicationTitleText) is the main window's title: Qt would append an
// application display name to every window title, so none is set.
std::unique_ptr<TSplashForm> StartUp();

// Runs the message loop until the main window closes. With the environment
// variable ZAN64_QUIT_AFTER_START set, the loop ends as soon as it has
// started, so tests can run the whole start-up of the program.
int RunMessageLoop(QApplication &app);
