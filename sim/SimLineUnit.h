#pragma once
// The station's end of the serial line: the master side of a pseudo-terminal,
// or a serial device, raw 8N1 at 9615 bit/s, read and written without blocking.
// The station's thread waits for it with poll() on Descriptor().

#include <QByteArray>
#include <QString>

#include <chrono>

// How long one byte takes on the bus: 10 bits (start, 8 data, stop) at 9615 bit/s.
inline constexpr int SimBusBitRate = 9615;
inline constexpr std::chrono::nanoseconds SimByteTime{1'000'000'000LL * 10 / SimBusBitRate};

class TSimLine
{
public:
    TSimLine() = default;
    ~TSimLine();
    TSimLine(const TSimLine &) = delete;
    TSimLine &operator=(const TSimLine &) = delete;

    // A new pseudo-terminal; with linkPath a symbolic link of that name points to its far end.
    bool OpenPty(const QString &linkPath, QString *error);
    bool OpenDevice(const QString &path, QString *error);
    // Opens what was opened before: a new pseudo-terminal (behind the same link) or the same device.
    bool Reopen(QString *error);
    // Closes the line; a link to a pseudo-terminal is removed with it.
    void Close();

    bool IsOpen() const { return FFd >= 0; }
    int Descriptor() const { return FFd; }
    QString Path() const;

    // Appends every byte waiting, without waiting for more. False when the far
    // end is gone: a pseudo-terminal whose far end was opened and is now closed
    // (until somebody opens it again), or a device that fails.
    bool Read(QByteArray *bytes);
    // Writes what the line takes now: the number of bytes written, 0 when it
    // takes nothing at the moment, -1 when it fails.
    qsizetype Write(const char *data, qsizetype size);

private:
    int FFd = -1;
    bool FIsPty = false;
    QString FDevicePath; // far end of the pseudo-terminal, or the device
    QString FLinkPath;
};
