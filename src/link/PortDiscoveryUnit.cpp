/*
 * Sorts serial paths by what stat reports: a path counts only when it resolves to a character
 * device, and two paths name the same device when their device numbers match. The COM port list,
 * the adapter list and the COM port of an adapter all rest on that one test. A COM port whose path
 * is missing or is not a device is therefore listed as absent and matches no adapter.
 */
#include "PortDiscoveryUnit.h"

#include "My485CommUnit.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <sys/stat.h>

namespace
{

// The device number of a character device at path, links followed.
std::optional<dev_t> CharacterDeviceNumber(const QString &path)
{
    struct stat info {
    };
    // stat follows links, so a by-id link is judged by the device it leads to; an empty path is
    // turned away before the call.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return std::nullopt;
    return info.st_rdev;
}

} // namespace

QList<TComPortEntry> ListComPorts()
{
    QList<TComPortEntry> ports;
    for (int port = 1; port <= ListedComPorts; ++port) {
        const QString path = ComPortDevicePath(port);
        ports.append({port, path, CharacterDeviceNumber(path).has_value()});
    }
    return ports;
}

QList<TSerialAdapter> ListSerialAdapters(const QString &folder)
{
    QList<TSerialAdapter> adapters;
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (!CharacterDeviceNumber(link.filePath()))
            continue;
        adapters.append(
            {link.fileName(), link.filePath(), link.canonicalFilePath(), ComPortOfDevice(link.filePath())});
    }
    return adapters;
}

TDevicePathKind DevicePathKind(const QString &path)
{
    if (CharacterDeviceNumber(path))
        return TDevicePathKind::CharacterDevice;
    struct stat info {
    };
    // A path that stat resolves but that is not a character device (a directory, a plain file) is
    // Other; a failing stat, a dangling link among them, is Missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? TDevicePathKind::Other
                                                                   : TDevicePathKind::Missing;
}

int ComPortOfDevice(const QString &path)
{
    const std::optional<dev_t> device = CharacterDeviceNumber(path);
    if (!device)
        return 0;
    // Device numbers are compared rather than paths, so any name of the device matches; the lowest
    // matching port is returned.
    for (int port = 1; port <= ListedComPorts; ++port)
        if (CharacterDeviceNumber(ComPortDevicePath(port)) == device)
            return port;
    return 0;
}
