#pragma once
// The link thread: the only user of the serial port. It reads and
// acknowledges incoming frames, sends the one pending command after a bus
// request, waits for the door station's acknowledgement and reply, retries
// and times out; between commands it checks that the door station is present,
// asks a newly found one for its type and captures bus-trace frames.
//
// The GUI thread hands commands over with ExecuteCommand, which blocks until
// the exchange has ended. The pending command, the traffic log and the trace
// records are held at program level, each behind its own lock, and outlive
// every thread object.

#include "DeviceCmdDebugUnit.h"
#include "DeviceCmdParamUnit.h"
#include "My485CommUnit.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

// Reply wait when a command's time limit is 0, and for the device-type reply.
inline constexpr quint32 DefaultReplyTimeout = 1000;
inline constexpr int MaxSendCount = 3;
// Longest frame accepted while reading, in bytes as received.
inline constexpr int MaxFrameBytes = 256;
inline constexpr int IncomingFirstByteWait = 50;
inline constexpr int AckFirstByteWait = 200;
inline constexpr int DevTypeAckFirstByteWait = 500;
// Longest time to read one frame, from its first byte.
inline constexpr quint32 FrameReadTime = 500;
// Longest gap between two bytes of one frame.
inline constexpr quint32 ByteGapWait = 50;
inline constexpr quint32 BusReadyWait = 50;
inline constexpr quint32 ResendInterval = 100;
// How much longer than the command's time limit ExecuteCommand waits.
inline constexpr quint32 ExecuteExtraWait = 2000;
inline constexpr int LoopSleep = 1;
inline constexpr int ExecutePollSleep = 20;
// After this much quiet on the tool's side the presence check runs.
inline constexpr quint32 LinkCheckInterval = 500;
inline constexpr int LinkProbeCount = 5;
inline constexpr int LinkProbeSleep = 10;
// Sleep after a failure inside one pass of the loop.
inline constexpr int FailureSleep = 10;

enum TCommandChaceState { ccsNone, ccsPlaced, ccsSending, ccsReturn, ccsTimeOut };
enum TRunningState { tsDataTrans, tsSpyMainBus };
enum TWantDataReturnType { wdrNone, wdrCommand, wdrDevType };

// The one pending command (program level, guarded by its lock).
struct TCommandCache {
    QByteArray CommandStr; // the complete frame as sent
    qint32 CommandTimeout = 0;
    TCommandChaceState CacheState = ccsNone;
    QByteArray ResultStr; // the reply frame, unstuffed
    qint32 TryCount = 0;
    bool WantReturn = false;
    quint32 SendTick = 0;  // last unacknowledged send
    quint32 PlaceTick = 0; // when ExecuteCommand placed the command
};

struct TCmdExecuteResult {
    // The parsed reply; null when no reply was wanted or none arrived, or no
    // reply class parsed it. Callers check its class.
    std::unique_ptr<TBaseDeviceCmd> ReturnCmd;
    // The device acknowledged (and, when a reply was wanted, replied).
    bool ExecuteSucc = false;
    bool ExecuteTimeOut = false;
    QByteArray ErrorStr; // always empty
};

using TTraceItemList = std::vector<std::unique_ptr<TDeviceCmd_91_R>>;

// Sends a packed command (DoPacking called) through the running link thread
// and blocks until it is acknowledged and, when wanted, answered, or until it
// times out: at the latest TimeOutLen + 2000 ms later, also when no thread
// runs. Only one caller at a time (the GUI thread).
void ExecuteCommand(const TBaseDeviceCmd &cmd, TCmdExecuteResult &result);
// Every traffic log line in order; the log is emptied.
QStringList FetchLog();
// Every captured trace record in arrival order; the capture list is emptied.
TTraceItemList FetchTraceItems();
void ClearTraceItems();
// One traffic log line: the tick in decimal, ":   ", then the bytes as
// upper-case hexadecimal pairs.
QString TrafficLogLine(const QByteArray &bytes, quint32 tick);

class TRS485CommThread : public QThread
{
    Q_OBJECT

public:
    // Created not running; set ComPort and Baud, then start().
    explicit TRS485CommThread(QObject *parent = nullptr);
    // Asks the loop to end and waits for it (the port is closed by then).
    ~TRS485CommThread() override;

    int Baud() const { return FBaud; }
    void SetBaud(int value);
    int ComPort() const { return FComPort; }
    void SetComPort(int value);

    // Safe to read from any thread.
    bool IsRunning() const { return FIsRunning; }
    bool Connected() const { return FRS485Comm->Opened(); }
    TRunningState RunningState() const { return FRunningState; }
    bool DeviceLinked() const { return FDeviceLinked; }
    QString DeviceType() const;
    char DeviceParamVer() const { return FDeviceParamVer; }
    bool WriteLog() const { return FWriteLog; }

    // Written by the GUI thread; the loop reads them once per pass.
    bool Tracing() const { return FTracing; }
    void SetTracing(bool value) { FTracing = value; }
    bool DetectDev() const { return FDetectDev; }
    void SetDetectDev(bool value) { FDetectDev = value; }

signals:
    // The door station has just appeared and reported its type. Emitted once
    // per new link from the link thread: connect a receiver on the GUI thread
    // (automatic or queued connection, never direct). The receiver owns the
    // reply.
    void NewDevice(std::shared_ptr<TDeviceCmd_37_R> reply);

protected:
    void run() override;

private:
    void DoDataTrans();
    // One frame: `frame` gets the frame's bytes (unstuffed when complete and
    // valid), `raw` every byte read.
    void ReadFrame(int firstByteWait, quint32 totalTime, QByteArray &frame, QByteArray &raw);
    void ProcessIncoming();
    // True when the bus is refused.
    bool RequestBus();
    bool HasCommandToSend();
    void SendCachedCommand();
    bool WaitAck(int firstByteWait);
    void CheckTimeOuts();
    void SetCommandReturn(const QByteArray &frame);
    void CheckDeviceLink();
    void QueryDeviceType();
    void SetDeviceTypeReturn(const QByteArray &frame);
    void AddTraceItem(const QByteArray &frame);
    // Bytes sent to the port and logged.
    void SendAndLog(const QByteArray &bytes);
    // Waits up to `waitMs` for a byte; false when none arrives.
    bool WaitForByte(quint32 waitMs);
    // A tick of 0 means now.
    void AddLog(const QByteArray &bytes, quint32 tick = 0);
    void SetDeviceType(const QString &deviceType);

    int FBaud = 9615;
    int FComPort = 1;
    std::atomic<bool> FIsRunning = false;
    std::unique_ptr<TMy485Comm> FRS485Comm;
    std::atomic<TRunningState> FRunningState = tsDataTrans;
    std::atomic<bool> FDeviceLinked = false;
    quint32 FLastLinkCheckTick = 0;
    bool FIsNewDeviceLink = false;
    TWantDataReturnType FWantDataReturnType = wdrNone;
    quint8 FWantDataReturnCode = 0;
    quint32 FReadReturnCmdStartTime = 0;
    quint32 FCmdExecuteTimeOut = 0;
    const bool FWriteLog = true;
    std::atomic<bool> FTracing = false;
    std::atomic<bool> FDetectDev = true;
    QString FDeviceType; // guarded by FDeviceTypeLock
    mutable QMutex FDeviceTypeLock;
    std::atomic<char> FDeviceParamVer = 0;
    // The port has been (re)opened since the last presence check: a device
    // found then is a new link, as another device may sit behind the port.
    bool FPortReopened = false;
};
