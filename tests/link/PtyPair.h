#pragma once
// A pseudo-terminal pair for the link tests: the port under test opens the
// slave path; the test plays the far end on the master.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

class TPtyPair
{
public:
    TPtyPair()
    {
        FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (FMaster >= 0 && grantpt(FMaster) == 0 && unlockpt(FMaster) == 0)
            FSlavePath = QString::fromLocal8Bit(ptsname(FMaster));
        // An open slave keeps the master readable while the port under test
        // is closed, and lets the test read the line settings back.
        if (!FSlavePath.isEmpty())
            FKeeper = ::open(ptsname(FMaster), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~TPtyPair()
    {
        CloseMaster();
        if (FKeeper >= 0)
            ::close(FKeeper);
    }
    TPtyPair(const TPtyPair &) = delete;
    TPtyPair &operator=(const TPtyPair &) = delete;

    bool IsValid() const { return FMaster >= 0 && FKeeper >= 0; }
    QString SlavePath() const { return FSlavePath; }
    int Keeper() const { return FKeeper; }

    void Write(const QByteArray &bytes) const
    {
        qsizetype done = 0;
        while (FMaster >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(FMaster, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else
                Wait(POLLOUT, 10);
        }
    }

    // Reads until `count` bytes arrived or `timeoutMs` passed.
    QByteArray Read(qsizetype count, int timeoutMs = 2000) const
    {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        while (FMaster >= 0 && bytes.size() < count && timer.elapsed() < timeoutMs) {
            char buffer[512];
            const ssize_t n =
                ::read(FMaster, buffer, qMin<size_t>(sizeof buffer, size_t(count - bytes.size())));
            if (n > 0)
                bytes.append(buffer, n);
            else
                Wait(POLLIN, 10);
        }
        return bytes;
    }

    // The far end goes away: the slave side sees a hang-up.
    void CloseMaster()
    {
        if (FMaster >= 0)
            ::close(FMaster);
        FMaster = -1;
    }

private:
    void Wait(short events, int timeoutMs) const
    {
        pollfd fd{FMaster, events, 0};
        ::poll(&fd, 1, timeoutMs);
    }

    int FMaster = -1;
    int FKeeper = -1;
    QString FSlavePath;
};
