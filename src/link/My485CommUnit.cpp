#include "My485CommUnit.h"

#include "PortSettingsUnit.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

QString ComPortDevicePath(int comPort)
{
    const QString configured = qEnvironmentVariable(qPrintable(QStringLiteral("ZAN64_COM%1").arg(comPort)));
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyUSB%1").arg(comPort - 1);
}

TMy485Comm::~TMy485Comm()
{
    Close();
}

QString TMy485Comm::PortPath() const
{
    return FDevicePath.isEmpty() ? ComPortDevicePath(FComPort) : FDevicePath;
}

bool TMy485Comm::Open()
{
    const QByteArray path = PortPath().toLocal8Bit();
    if (FOpened)
        return false;

    // Non-blocking, so that neither the open nor any later read can hang on
    // the modem lines; reads only follow a report of waiting bytes.
    FCom = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (FCom == InvalidHandle)
        return false;

    // The lock keeps out every other user that locks, the superuser included;
    // TIOCEXCL then refuses any further open of the device by others.
    const bool ready = ::flock(FCom, LOCK_EX | LOCK_NB) == 0 && ::ioctl(FCom, TIOCEXCL) == 0 &&
                       SetRawLineSettings(FCom, FBaud) && PurgePort(FCom);
    if (ready)
        RequestLowLatency(FCom);
    if (!ready) {
        ::close(FCom);
        FCom = InvalidHandle;
        return false;
    }
    FOpened = true;
    return true;
}

void TMy485Comm::Close()
{
    if (FCom == InvalidHandle)
        return;
    ::ioctl(FCom, TIOCNXCL);
    ::close(FCom);
    FCom = InvalidHandle;
    FOpened = false;
}

bool TMy485Comm::CheckLineState()
{
    pollfd line{FCom, POLLIN, 0};
    int result;
    do
        result = ::poll(&line, 1, 0);
    while (result < 0 && errno == EINTR);
    if (result < 0 || (line.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        Close();
        return false;
    }
    return true;
}

bool TMy485Comm::CharReady()
{
    if (!FOpened || !CheckLineState())
        return false;
    const int waiting = BytesWaiting(FCom);
    if (waiting < 0) {
        Close();
        return false;
    }
    return waiting > 0;
}

char TMy485Comm::ReadChar()
{
    if (!FOpened)
        return 0;
    char byte = 0;
    return ::read(FCom, &byte, 1) == 1 ? byte : char(0);
}

QByteArray TMy485Comm::ReadString()
{
    if (!FOpened || !CheckLineState())
        return {};
    const int waiting = BytesWaiting(FCom);
    if (waiting < 0) {
        Close();
        return {};
    }
    QByteArray bytes(waiting, Qt::Uninitialized);
    const ssize_t got = waiting > 0 ? ::read(FCom, bytes.data(), size_t(waiting)) : 0;
    if (got <= 0)
        return {};
    bytes.truncate(got);
    return bytes;
}

TPortWait TMy485Comm::WaitForInput(int timeoutMs, int wakeFd, QByteArray &bytes)
{
    if (!FOpened)
        return TPortWait::Closed;
    pollfd fds[2] = {{FCom, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int result = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (result < 0)
        return errno == EINTR ? TPortWait::TimedOut : (Close(), TPortWait::Closed);
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        Close();
        return TPortWait::Closed;
    }
    if ((fds[0].revents & POLLIN) != 0) {
        char buffer[4096];
        const ssize_t got = ::read(FCom, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
            return TPortWait::Input;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            Close(); // readable with nothing to read: the line is gone
            return TPortWait::Closed;
        }
    }
    return (fds[1].revents & POLLIN) != 0 ? TPortWait::WokenUp : TPortWait::TimedOut;
}

bool TMy485Comm::PutString(const QByteArray &aStr)
{
    if (!FOpened || FCom == InvalidHandle)
        return false;
    qsizetype written = 0;
    while (written < aStr.size()) {
        const ssize_t n = ::write(FCom, aStr.constData() + written, size_t(aStr.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return true;
        // Output queue full: wait a moment for room, but never indefinitely.
        pollfd line{FCom, POLLOUT, 0};
        if (::poll(&line, 1, 1000) <= 0 || (line.revents & POLLOUT) == 0)
            return true;
    }
    WaitUntilSent(aStr.size());
    return true;
}

void TMy485Comm::WaitUntilSent(qsizetype byteCount)
{
    // Sleeps for the line time of what is still queued, until the queue is
    // empty or the whole write's line time (plus a margin) has passed.
    const auto lineTimeUs = [this](qint64 bytes) { return bytes * 10 * 1000000 / qMax<quint32>(FBaud, 1); };
    const qint64 limitUs = lineTimeUs(byteCount) + 100000;
    QElapsedTimer timer;
    timer.start();
    for (int queued = BytesToSend(FCom); queued > 0 && timer.nsecsElapsed() / 1000 < limitUs;
         queued = BytesToSend(FCom))
        QThread::usleep(quint64(qMax<qint64>(lineTimeUs(queued), 500)));
}
