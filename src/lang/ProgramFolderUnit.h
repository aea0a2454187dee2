#pragma once
// Where the program finds its files. The program folder is the folder of the
// executable: it holds "Config.xml", the language files, "Splash.bmp",
// "CusLabel.ini" and the help file. An installed program whose folder is not
// writable, or that is installed, keeps "Config.xml" in the user's
// configuration folder (~/.config/ZAN64-Config) and finds its other files
// also below the data folders and in the data folder of its installation (for
// example /usr/share/ZAN64-Config).

#include <QString>
#include <QStringList>

// The folder of the executable, or the folder given to SetProgramFolder.
QString ProgramFolder();
// Makes another folder the program folder (tests); an empty text restores
// the folder of the executable.
void SetProgramFolder(const QString &folder);

// The data folder of an installed program, "share/ZAN64-Config" beside the
// folder of the executable (/usr/bin: /usr/share/ZAN64-Config); empty when
// there is none, as for a program run from its build folder.
QString InstalledDataFolder();

// The folder that holds "Config.xml": the program folder when it is writable
// and not installed, else the user's configuration folder for this program
// (an installed program run by root must not write into /usr/bin).
QString SettingsFolder();

// The folders FindProgramFile looks in, in order.
QStringList ProgramFileFolders();

// Path of the program file with this name, the name matched without regard to
// letter case (as "Language.DEU" and "language.deu" name one file on the
// system the files come from): first in the program folder, then below the
// data folders (~/.local/share, /usr/local/share, /usr/share), then in the
// installed data folder. Empty when there is none.
QString FindProgramFile(const QString &name);
