/*
 * Holds the port settings as globals and moves them to and from "Config.xml". Writes always go to
 * the settings folder. Reads use the file there, and fall back to the copy in the program folder
 * only when the settings-folder file does not exist. ApplyConfigFile copies what was read into the
 * globals and LanguageIndex. LoadConfigFile then loads the chosen language only when a file was
 * found.
 */
#include "ConfigFileUnit.h"

#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"
#include "My485CommUnit.h"
#include "ProgramFolderUnit.h"
#include "XmlFileUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

// Port 1 stays in use until a file gives a usable port. An empty ComDeviceSetting means the COM
// port is used.
int ComPortSetting = 1;
QString ComDeviceSetting;

namespace
{

const QString ConfigFileName = QStringLiteral("Config.xml");

// Writes "Config.xml" from ComPortSetting and the given language code.
bool WriteSettings(const QString &languageCode, QString *error)
{
    // The folder is created first; a failure there shows up through the error from the write.
    QDir().mkpath(SettingsFolder());
    return WriteConfigFile(ConfigFilePath(), ComPortSetting, languageCode, error, ComDeviceSetting);
}

} // namespace

QString ConfigFilePath()
{
    return QDir(SettingsFolder()).filePath(ConfigFileName);
}

// When neither file exists, writtenPath is returned, so the caller then sees a missing file at the
// settings path.
QString ChooseConfigFile(const QString &writtenPath, const QString &programFolderPath)
{
    if (!QFileInfo::exists(writtenPath) && QFileInfo::exists(programFolderPath))
        return programFolderPath;
    return writtenPath;
}

QString ConfigFileReadPath()
{
    return ChooseConfigFile(ConfigFilePath(), QDir(ProgramFolder()).filePath(ConfigFileName));
}

TConfigFileContent ReadConfigFile(const QString &path)
{
    TConfigFileContent content;
    QDomDocument doc;
    QString error;
    // A file that fails to load is logged and yields content with no port and no language.
    // ApplyConfigFile then keeps the current port and language but clears the device.
    if (!LoadXmlDocument(path, &doc, &error)) {
        qWarning().noquote() << error;
        return content;
    }
    const QDomElement root = doc.firstChildElement(QStringLiteral("Root"));
    const QDomElement comPort = root.firstChildElement(QStringLiteral("ComPort"));
    if (!comPort.isNull()) {
        bool ok = false;
        const int portNum = comPort.attribute(QStringLiteral("PortNum")).toInt(&ok);
        // A number is kept only when UsableComPort returns it unchanged; otherwise the current
        // port stays.
        if (ok && UsableComPort(portNum) == portNum)
            content.PortNum = portNum;
        // Only a full path names a device; anything else is no device.
        const QString device = comPort.attribute(QStringLiteral("Device"));
        if (device.startsWith(QLatin1Char('/')))
            content.DevicePath = device;
    }
    const QDomElement language = root.firstChildElement(QStringLiteral("Language"));
    const int index = FindLanguageCode(language.attribute(QStringLiteral("Language")));
    if (index >= 0)
        content.LanguageIndex = index;
    return content;
}

bool WriteConfigFile(const QString &path, int portNum, const QString &languageCode, QString *error,
                     const QString &devicePath)
{
    TXmlTextWriter writer;
    writer.StartElement(QStringLiteral("Root"));
    writer.StartElement(QStringLiteral("ComPort"));
    writer.Attribute(QStringLiteral("PortNum"), QString::number(portNum));
    // The rate is written for the file's reader, but ReadConfigFile never reads it back.
    writer.Attribute(QStringLiteral("BaudRate"), QString::number(BaudRateSetting));
    if (!devicePath.isEmpty())
        writer.Attribute(QStringLiteral("Device"), devicePath);
    writer.EndElement();
    writer.StartElement(QStringLiteral("Language"));
    writer.Attribute(QStringLiteral("Language"), languageCode);
    return SaveXmlText(writer.Finish(), path, error);
}

bool SaveConfigFile(QString *error)
{
    return WriteSettings(GetLanguageCode(), error);
}

bool InitConfigFile()
{
    if (QFileInfo::exists(ConfigFileReadPath()))
        return true;
    // A default file is written only when no file exists at the read path. It uses the system
    // language when that is known and has a language file, and "ENU" otherwise.
    QString code = SystemLanguageCode();
    if (FindLanguageCode(code) < 0 || LanguageFilePath(code).isEmpty())
        code = QStringLiteral("ENU");
    QString error;
    if (!WriteSettings(code, &error)) {
        qWarning().noquote() << error;
        return false;
    }
    return true;
}

std::optional<TConfigFileContent> ApplyConfigFile()
{
    const QString path = ConfigFileReadPath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const TConfigFileContent content = ReadConfigFile(path);
    if (content.PortNum)
        ComPortSetting = *content.PortNum;
    // Unlike the port and language, the device is always overwritten, so a file without one
    // switches back to the COM port.
    ComDeviceSetting = content.DevicePath;
    if (content.LanguageIndex)
        LanguageIndex = *content.LanguageIndex;
    return content;
}

void LoadConfigFile()
{
    if (ApplyConfigFile())
        LoadCurrentLanguage();
}

QString ApplicationTitleText()
{
    return Texts::ApplicationTitle + QStringLiteral(" - ") + Texts::APP_UnNamed;
}
