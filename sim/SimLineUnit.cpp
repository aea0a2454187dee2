#include "SimLineUnit.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int BusBitRate = 9615;
constexpr int BitsPerByte = 10; // start bit, 8 data bits, stop bit
constexpr int WriteStallMs = 200;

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
    tio.c_ispeed = tio.c_ospeed = BusBitRate;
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
    ::close(FFd);
    FFd = -1;
    if (FIsPty && !FLinkPath.isEmpty())
        ::unlink(FLinkPath.toLocal8Bit().constData());
}

QString TSimLine::Path() const
{
    return FLinkPath.isEmpty() ? FDevicePath : FLinkPath;
}

void TSimLine::Read(QByteArray *bytes, int timeoutMs)
{
    pollfd poller{FFd, POLLIN, 0};
    if (::poll(&poller, 1, timeoutMs) <= 0)
        return;
    char buffer[512];
    const ssize_t count = ::read(FFd, buffer, sizeof buffer);
    if (count > 0) {
        bytes->append(buffer, count);
    } else if (poller.revents & (POLLHUP | POLLERR)) {
        // Nobody has the far end open: the poll would report this at once, again and again.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
}

void TSimLine::Write(const QByteArray &bytes, bool paced)
{
    if (!paced) {
        WriteSome(bytes.constData(), bytes.size());
        return;
    }
    using namespace std::chrono;
    const auto byteTime = microseconds(1000000 * BitsPerByte / BusBitRate);
    auto due = steady_clock::now();
    for (char byte : bytes) {
        if (!WriteSome(&byte, 1))
            return;
        due += byteTime;
        std::this_thread::sleep_until(due);
    }
}

bool TSimLine::WriteSome(const char *data, qsizetype size)
{
    while (size > 0 && FFd >= 0) {
        const ssize_t written = ::write(FFd, data, size_t(size));
        if (written > 0) {
            data += written;
            size -= written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd poller{FFd, POLLOUT, 0};
        if (::poll(&poller, 1, WriteStallMs) <= 0)
            return false; // the far end reads nothing: the bytes are lost, as on a dead bus
    }
    return size == 0;
}
