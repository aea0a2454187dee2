/*
 * Gathers facts about why a serial device may not open: its permission string, owner and group,
 * and whether the effective user may read and write it. It also tells whether that user is in the
 * device's group by account or in the running process, and which other processes hold the device
 * open. The holders are found by scanning the descriptors under /proc.
 */
#include "PortAccessUnit.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString PermissionText(mode_t mode)
{
    // Builds an ls-style text; for example, a character device with mode 0660 gives "crw-rw----".
    QString text = QLatin1String(S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : "-");
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) != 0 ? QLatin1Char(letters[(8 - bit) % 3]) : QLatin1Char('-');
    return text;
}

QString UserNameOf(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    // Falls back to the numeric ID when the account has no password entry.
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

bool UserIsMember(const group &members, const QString &userName)
{
    for (char *const *member = members.gr_mem; member && *member; ++member)
        if (QString::fromLocal8Bit(*member) == userName)
            return true;
    return false;
}

bool SessionHasGroup(gid_t gid)
{
    // The effective group is checked first, because getgroups need not include it.
    if (::getegid() == gid)
        return true;
    // getgroups(0, …) only reports the count; if the count changes between the two calls, the
    // result is false.
    const int count = ::getgroups(0, nullptr);
    QList<gid_t> groups(qMax(count, 0));
    if (count <= 0 || ::getgroups(count, groups.data()) != count)
        return false;
    return groups.contains(gid);
}

} // namespace

TDeviceAccess DeviceAccessOf(const QString &path)
{
    TDeviceAccess access;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {
    };
    if (::stat(name.constData(), &info) != 0)
        return access;
    // AT_EACCESS checks with the effective IDs, as an open by this process would, not with the
    // real IDs.
    access.MayOpen = ::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) == 0;
    access.Permissions = PermissionText(info.st_mode);
    access.Owner = UserNameOf(info.st_uid);
    access.GroupMayOpen = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    access.UserName = UserNameOf(::geteuid());
    const passwd *user = ::getpwuid(::geteuid());
    const group *deviceGroup = ::getgrgid(info.st_gid);
    access.Group = deviceGroup ? QString::fromLocal8Bit(deviceGroup->gr_name) : QString::number(info.st_gid);
    // Counts the account's primary group or the group's member list; SessionInGroup instead checks
    // the groups this process actually runs with.
    access.UserInGroup =
        (user && user->pw_gid == info.st_gid) || (deviceGroup && UserIsMember(*deviceGroup, access.UserName));
    access.SessionInGroup = SessionHasGroup(info.st_gid);
    return access;
}

QList<TDeviceHolder> DeviceHolders(const QString &path)
{
    QList<TDeviceHolder> holders;
    struct stat device {
    };
    if (::stat(QFile::encodeName(path).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return holders;
    const qint64 self = ::getpid();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool numeric = false;
        const qint64 pid = process.toLongLong(&numeric);
        // /proc entries that are not numbers are no processes, and this process is skipped so that
        // its own descriptors are not reported.
        if (!numeric || pid == self)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // A process whose fd folder cannot be read lists no entries and is passed over.
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const bool holds = std::any_of(entries.begin(), entries.end(), [&](const QString &entry) {
            struct stat open {
            };
            // The same device file, not just the same device number: every
            // devpts instance (one a container) numbers its lines from 0.
            return ::stat(QFile::encodeName(fds.filePath(entry)).constData(), &open) == 0 &&
                   open.st_dev == device.st_dev && open.st_ino == device.st_ino;
        });
        if (!holds)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // An unreadable comm file leaves the command name empty.
        const QString command =
            comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
        holders.append({pid, command});
    }
    return holders;
}
