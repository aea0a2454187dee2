#include "SimLineUnit.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

QString SystemError(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Raw 8N1 at the bus rate; on a pseudo-terminal this also stops echo and
// line editing on the far end.
bool SetRaw(int fd)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CBAUD | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER;
    tio.c_ispeed = tio.c_ospeed = SimBusBitRate;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace

TSimLine::~TSimLine()
{
    Close();
}

bool TSimLine::OpenPty(const QString &linkPath, QString *error)
{
    Close();
    FIsPty = true;
    FLinkPath = linkPath;
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    char name[128];
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0 ||
        !SetRaw(fd)) {
        *error = SystemError(QStringLiteral("Cannot create a pseudo-terminal"));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    FFd = fd;
    FDevicePath = QString::fromLocal8Bit(name);
    if (!FLinkPath.isEmpty()) {
        // Replace an old link in one step, so the tool never sees a missing name.
        const QByteArray link = FLinkPath.toLocal8Bit(), temporary = link + ".new";
        ::unlink(temporary.constData());
        if (::symlink(name, temporary.constData()) != 0 ||
            ::rename(temporary.constData(), link.constData()) != 0) {
            *error = SystemError(QStringLiteral("Cannot link %1 to %2").arg(FLinkPath, FDevicePath));
            Close();
            return false;
        }
    }
    return true;
}

bool TSimLine::OpenDevice(const QString &path, QString *error)
{
    Close();
    FIsPty = false;
    FLinkPath.clear();
    FDevicePath = path;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !SetRaw(fd)) {
        *error = SystemError(QStringLiteral("Cannot open %1").arg(path));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    FFd = fd;
    return true;
}

bool TSimLine::Reopen(QString *error)
{
    return FIsPty ? OpenPty(FLinkPath, error) : OpenDevice(FDevicePath, error);
}

void TSimLine::Close()
{
    if (FFd < 0)
        return;
    // The name goes first: once the pty is closed its number may be handed to
    // another program's new pty, which a client must not reach by this name.
    if (FIsPty && !FLinkPath.isEmpty())
        ::unlink(FLinkPath.toLocal8Bit().constData());
    ::close(FFd);
    FFd = -1;
}

QString TSimLine::Path() const
{
    return FLinkPath.isEmpty() ? FDevicePath : FLinkPath;
}

bool TSimLine::Read(QByteArray *bytes)
{
    for (;;) {
        char buffer[512];
        const ssize_t count = ::read(FFd, buffer, sizeof buffer);
        if (count > 0) {
            bytes->append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Nothing waiting: EAGAIN, or 0 from a device set to return at once.
        // A pseudo-terminal whose far end was closed answers EIO instead.
        return count == 0 || errno == EAGAIN;
    }
}

qsizetype TSimLine::Write(const char *data, qsizetype size)
{
    for (;;) {
        const ssize_t written = ::write(FFd, data, size_t(size));
        if (written >= 0)
            return written;
        if (errno == EAGAIN)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}
