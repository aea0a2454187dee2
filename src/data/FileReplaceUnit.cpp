#include "FileReplaceUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Temporary copies are named "<file name>.zan64-save-<random letters>".
const QString TemporaryMark = QStringLiteral(".zan64-save-");

QString NewTemporaryPath(const QString &filePath)
{
    return filePath + TemporaryMark + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Writes every byte, retrying writes that stop short or are interrupted; on
// failure errno holds the reason.
bool WriteAll(int fd, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

// Removes the temporary copies of the file that killed saves left behind.
void RemoveLeftovers(const QFileInfo &target)
{
    QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsTemporaryCopyName(name, target.fileName()))
            folder.remove(name);
    }
}

// An unnamed file in the folder, or a new file under a temporary name where
// the file system has no unnamed files; -1 with errno set on failure.
int OpenNewContent(const QString &folder, const QString &filePath, QString *temporaryPath)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    for (;;) {
        *temporaryPath = NewTemporaryPath(filePath);
        const int named = ::open(QFile::encodeName(*temporaryPath).constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (named >= 0 || errno != EEXIST)
            return named;
    }
}

// Gives the unnamed file a temporary name in the folder; false with errno set.
bool LinkUnnamed(int fd, const QString &filePath, QString *temporaryPath)
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
    for (;;) {
        *temporaryPath = NewTemporaryPath(filePath);
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(*temporaryPath).constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
}

} // namespace

bool IsTemporaryCopyName(const QString &name, const QString &fileName)
{
    return name.startsWith(fileName + TemporaryMark) && name.size() > fileName.size() + TemporaryMark.size();
}

bool ReplaceFileContent(const QByteArray &bytes, const QString &fileName, QString *error)
{
    const QFileInfo target(fileName);
    const QString filePath = target.absoluteFilePath();
    const auto fail = [&](int code) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, qt_error_string(code));
        return false;
    };
    if (target.isDir())
        return fail(EISDIR);
    if (target.absoluteDir().exists())
        RemoveLeftovers(target);

    QString temporaryPath;
    const int fd = OpenNewContent(target.absolutePath(), filePath, &temporaryPath);
    if (fd < 0)
        return fail(errno);
    // The new content keeps the permissions of the file it replaces.
    struct stat old = {};
    const bool modeKept =
        ::stat(QFile::encodeName(filePath).constData(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    bool written = modeKept && WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
                   (!temporaryPath.isEmpty() || LinkUnnamed(fd, filePath, &temporaryPath));
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written &&
        ::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(filePath).constData()) == 0)
        return true;
    if (written)
        code = errno;
    if (!temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(temporaryPath).constData());
    return fail(code);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
