#pragma once
// The PC serial port that reaches the RS-485 bus: opened exclusively as raw
// 8N1 at the configured bit rate, read only after bytes are reported waiting.
// Not thread-safe: the link thread is its only user.

#include <QByteArray>
#include <QString>

#include <atomic>

// What ended a wait for input on the port.
enum class TPortWait { Input, WokenUp, TimedOut, Closed };

// Device path of COM port n: the environment variable ZAN64_COM<n> when set,
// else /dev/ttyUSB<n-1>.
QString ComPortDevicePath(int comPort);

// COM port numbers run from 1 to 255 (the port keeps its number in a byte);
// any other number is no port and stands for COM1, as an unreadable one does.
inline constexpr int LastComPort = 255;
constexpr int UsableComPort(int comPort)
{
    return comPort >= 1 && comPort <= LastComPort ? comPort : 1;
}

class TMy485Comm
{
public:
    TMy485Comm() = default;
    ~TMy485Comm();
    TMy485Comm(const TMy485Comm &) = delete;
    TMy485Comm &operator=(const TMy485Comm &) = delete;

    // Takes effect at the next Open. A device path, when set, is opened
    // instead of the COM port's device.
    void SetComPort(quint8 comPort) { FComPort = comPort; }
    void SetDevicePath(const QString &path) { FDevicePath = path; }
    // The device Open opens: the device path, else the COM port's device.
    QString PortPath() const;
    void SetBaud(quint32 baud) { FBaud = baud; }
    quint8 ComPort() const { return FComPort; }
    quint32 Baud() const { return FBaud; }
    // May be read from any thread.
    bool Opened() const { return FOpened; }

    // Opens the port exclusively and sets raw 8N1 at Baud, then purges it.
    // USB adapters are asked to deliver bytes at once rather than in batches
    // (low latency); a driver that refuses keeps its own timing.
    // False (port left closed) when the device is missing, in use or refuses
    // the settings; false and no change when already open.
    bool Open();
    // Closing a closed port does nothing.
    void Close();

    // Whether at least one byte waits. An I/O error or hang-up (adapter
    // pulled out, far end closed) closes the port and reports false.
    bool CharReady();
    // One waiting byte; 0 when closed or nothing could be read.
    char ReadChar();
    // Every byte waiting; empty when closed, on an I/O error (which closes
    // the port) or when nothing waits.
    QByteArray ReadString();
    // Blocks until bytes arrive (appended to `bytes`), `wakeFd` becomes
    // readable, or timeoutMs passes (negative: no limit). An I/O error or
    // hang-up closes the port.
    TPortWait WaitForInput(int timeoutMs, int wakeFd, QByteArray &bytes);
    // Writes all bytes and returns once they have left the output queue
    // (bounded by the time the bytes need on the line). Failures are not
    // reported; false only for a closed port.
    bool PutString(const QByteArray &aStr);

private:
    // False after closing the port when it reports an I/O error or hang-up.
    bool CheckLineState();
    void WaitUntilSent(qsizetype byteCount);

    static constexpr int InvalidHandle = -1;

    int FCom = InvalidHandle;
    std::atomic<bool> FOpened = false;
    quint8 FComPort = 1;
    QString FDevicePath;
    quint32 FBaud = 9615;
};
