#pragma once
// Where the program finds its files. The program folder is the folder of the
// executable: it holds "Config.xml", the language files, "Splash.bmp",
// "CusLabel.ini" and the help file. An installed program whose folder is not
// writable keeps "Config.xml" in the user's configuration folder
// (~/.config/ZAN64-Config) and finds its other files also beside the
// installed data (for example /usr/share/ZAN64-Config).

#include <QString>

// The folder of the executable, or the folder given to SetProgramFolder.
QString ProgramFolder();
// Makes another folder the program folder (tests); an empty text restores
// the folder of the executable.
void SetProgramFolder(const QString &folder);

// The folder that holds "Config.xml": the program folder when it is
// writable, else the user's configuration folder for this program.
QString SettingsFolder();

// Path of the program file with this name, the name matched without regard to
// letter case (as "Language.DEU" and "language.deu" name one file on the
// system the files come from): first in the program folder, then in the
// installed data folders. Empty when there is none.
QString FindProgramFile(const QString &name);
