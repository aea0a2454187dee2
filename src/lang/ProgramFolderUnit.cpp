/*
 * Works out where the program's files live: the program folder, the folder that holds the
 * settings, and the ordered list of folders searched for program files. A folder set by
 * SetProgramFolder replaces the executable's folder in every result built on ProgramFolder.
 */
#include "ProgramFolderUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

const QString FolderName = QStringLiteral("ZAN64-Config");

QString ProgramFolderOverride;

// The file in the folder whose name equals `name` without regard to case.
QString FindFileIn(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // An exact-name hit saves listing the folder; otherwise the first case-insensitive match in
    // listing order wins.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

} // namespace

QString ProgramFolder()
{
    if (!ProgramFolderOverride.isEmpty())
        return ProgramFolderOverride;
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString &folder)
{
    ProgramFolderOverride = folder;
}

QString InstalledDataFolder()
{
    // cleanPath folds away the "..", so from /usr/bin this gives /usr/share/ZAN64-Config.
    const QString data =
        QDir::cleanPath(QDir(ProgramFolder()).filePath(QStringLiteral("../share/") + FolderName));
    return QFileInfo(data).isDir() ? data : QString();
}

QString SettingsFolder()
{
    const QString folder = ProgramFolder();
    // A writable program folder still loses to the user's configuration folder when an installed
    // data folder exists beside it.
    if (QFileInfo(folder).isWritable() && InstalledDataFolder().isEmpty())
        return folder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(FolderName);
}

QStringList ProgramFileFolders()
{
    QStringList folders{ProgramFolder()};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(FolderName);
    // Where the installation keeps its data, also when that is outside the
    // data folders (a prefix such as /opt/zan64).
    const QString installed = InstalledDataFolder();
    // Not added when it is already listed, so it is not searched twice.
    if (!installed.isEmpty() && !folders.contains(installed))
        folders << installed;
    return folders;
}

QString FindProgramFile(const QString &name)
{
    const QStringList folders = ProgramFileFolders();
    // Folders are tried in order, so a file in the program folder shadows any copy in the data
    // folders.
    for (const QString &folder : folders) {
        const QString path = FindFileIn(folder, name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}
