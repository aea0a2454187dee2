#pragma once
// The station's end of the serial line: the master side of a pseudo-terminal,
// or a serial device, raw 8N1 at 9615 bit/s, read and written without blocking.

#include <QByteArray>
#include <QString>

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
    QString Path() const;

    // Waits up to timeoutMs for bytes and appends what is waiting. A pseudo-terminal
    // whose far end nobody holds open reads nothing.
    void Read(QByteArray *bytes, int timeoutMs);
    // Writes every byte, at 9615 bit/s when paced; gives up on a line that
    // accepts nothing for a while.
    void Write(const QByteArray &bytes, bool paced);

private:
    bool WriteSome(const char *data, qsizetype size);

    int FFd = -1;
    bool FIsPty = false;
    QString FDevicePath; // far end of the pseudo-terminal, or the device
    QString FLinkPath;
};
