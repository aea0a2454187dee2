#pragma once
// The program-wide settings and the settings file "Config.xml":
//
//   <Root>
//     <ComPort PortNum="1" BaudRate="9615" Device="/dev/serial/by-id/..."/>
//     <Language Language="ENU"/>
//   </Root>
//
// Elements are found by name in any order; other content is ignored and the
// bit rate is written but never read back. "Device", written only when the
// user chose a serial device by its path, names the device opened instead of
// the COM port's; readers that do not know it keep to PortNum. A file that is missing, not
// well-formed, without "Root", with a "PortNum" that is not a number from 1 to
// 255 or a language code that is not in the list never stops the program:
// whatever cannot be read keeps its initial setting.

#include <QString>

#include <optional>

// COM port number of the bus port (1 = COM1).
extern int ComPortSetting;
// The serial device opened instead of ComPortSetting's; empty for none.
extern QString ComDeviceSetting;
// Bit rate of the bus port: always 9615 bit/s (not 9600).
constexpr int BaudRateSetting = 9615;

// Path of "Config.xml" in the settings folder (ProgramFolderUnit.h): where
// the settings are written.
QString ConfigFilePath();

// Where the settings are read from: the written file when it exists, else the
// program folder's when the program folder has one but cannot be written (an
// installed program), else the written file's path. So a program folder's
// file holds until the first save, which goes to the user's folder.
QString ConfigFileReadPath();
// The choice ConfigFileReadPath makes between the path written and the
// program folder's "Config.xml".
QString ChooseConfigFile(const QString &writtenPath, const QString &programFolderPath);

// What a settings file holds; a value is absent when the file does not give
// a usable one.
struct TConfigFileContent {
    std::optional<int> PortNum;
    std::optional<int> LanguageIndex; // position in LanguageList
    QString DevicePath;               // empty when the file names none
};
TConfigFileContent ReadConfigFile(const QString &path);

// Writes a settings file, replacing any old one in one step (a failed write
// leaves the old file as it was). On failure returns false and sets *error.
bool WriteConfigFile(const QString &path, int portNum, const QString &languageCode, QString *error,
                     const QString &devicePath = QString());

// Writes the current settings (ComPortSetting, ComDeviceSetting, the current language) to
// "Config.xml", creating the settings folder when needed.
bool SaveConfigFile(QString *error);

// First run: when there is no "Config.xml" to read, writes it with the initial port
// and the system language, or "ENU" when that language is not in the list or
// has no language file. Returns false only when the file could not be written.
bool InitConfigFile();

// Reads "Config.xml" (ConfigFileReadPath) when it exists and takes the port and the language it
// gives into ComPortSetting, ComDeviceSetting and LanguageIndex. Returns what the file gave, or
// none when there is no file.
std::optional<TConfigFileContent> ApplyConfigFile();

// ApplyConfigFile and, when the file exists, loads the current language
// (LoadCurrentLanguage, LanguageUnit.h).
void LoadConfigFile();

// The application title: ApplicationTitle, " - ", APP_UnNamed.
QString ApplicationTitleText();
