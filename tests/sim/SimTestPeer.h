#pragma once
// The program's end of the line in the simulator tests: a raw pseudo-terminal
// peer that writes hand-built bytes and collects what the station sends.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class TSimTestPeer
{
public:
    ~TSimTestPeer() { Close(); }

    bool Open(const QString &path)
    {
        Close();
        FFd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (FFd < 0 || tcgetattr(FFd, &tio) != 0)
            return false;
        cfmakeraw(&tio);
        return tcsetattr(FFd, TCSANOW, &tio) == 0;
    }
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

    bool Write(const QByteArray &bytes)
    {
        return ::write(FFd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Everything that arrives until the line has been quiet for quietMs (or maxMs have
    // passed); with seen, the time each byte was seen, which is never before it came.
    QByteArray ReadAll(int quietMs = 150, int maxMs = 3000,
                       QList<std::chrono::steady_clock::time_point> *seen = nullptr)
    {
        QByteArray bytes;
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        while (quiet.elapsed() < quietMs && total.elapsed() < maxMs) {
            pollfd poller{FFd, POLLIN, 0};
            if (::poll(&poller, 1, 5) <= 0)
                continue;
            char buffer[512];
            const ssize_t count = ::read(FFd, buffer, sizeof buffer);
            if (count <= 0)
                break; // the far end is gone
            bytes.append(buffer, count);
            if (seen)
                seen->append(
                    QList<std::chrono::steady_clock::time_point>(count, std::chrono::steady_clock::now()));
            quiet.restart();
        }
        return bytes;
    }

    // Writes the bytes and returns the answer.
    QByteArray Exchange(const QByteArray &bytes, int quietMs = 150)
    {
        Write(bytes);
        return ReadAll(quietMs);
    }

    // True when the far end has been closed (read gives an error or end of file).
    bool FarEndClosed()
    {
        pollfd poller{FFd, POLLIN, 0};
        if (::poll(&poller, 1, 100) <= 0)
            return false;
        char byte;
        return ::read(FFd, &byte, 1) <= 0;
    }

private:
    int FFd = -1;
};

// A frame as the program sends it: checksum over the unstuffed bytes.
inline QByteArray ProgramFrame(quint8 code, const QByteArray &payload)
{
    const int n = int(payload.size());
    QByteArray frame;
    frame.append(char(0x02)).append(char(code));
    frame.append(char(0x30 + 16 * (n / 1000) + (n / 100) % 10))
        .append(char(0x30 + 16 * ((n / 10) % 10) + n % 10));
    quint8 sum = 0;
    for (char byte : frame + payload)
        sum += quint8(byte);
    for (char byte : payload) {
        frame.append(byte);
        if (byte == 0x02 || byte == 0x03)
            frame.append(byte);
    }
    return frame.append(char(sum < 0x30 ? sum + 0x30 : sum)).append(char(0x03));
}

// Splits the station's bytes into frames (code and unstuffed payload) by their
// length fields; stray bytes between frames are returned in *stray.
struct TSeenFrame {
    quint8 Code = 0;
    QByteArray Payload;
    QByteArray Raw;
};

inline QList<TSeenFrame> SplitFrames(const QByteArray &bytes, QByteArray *stray = nullptr)
{
    QList<TSeenFrame> frames;
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != 0x02 || i + 4 > bytes.size()) {
            if (stray)
                stray->append(bytes[i]);
            ++i;
            continue;
        }
        const int hi = quint8(bytes[i + 2]) - 0x30, lo = quint8(bytes[i + 3]) - 0x30;
        const int n = (hi >> 4) * 1000 + (hi & 15) * 100 + (lo >> 4) * 10 + (lo & 15);
        TSeenFrame frame;
        frame.Code = quint8(bytes[i + 1]);
        qsizetype j = i + 4;
        while (frame.Payload.size() < n && j < bytes.size()) {
            frame.Payload.append(bytes[j]);
            j += (bytes[j] == 0x02 || bytes[j] == 0x03) ? 2 : 1;
        }
        j += 2; // checksum, ETX
        frame.Raw = bytes.mid(i, j - i);
        frames.append(frame);
        i = j;
    }
    return frames;
}
