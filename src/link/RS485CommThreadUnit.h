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
//
// The thread never polls: it blocks on the port and on a wake-up descriptor,
// with the protocol's next due time (an answer window, a resend, the next
// presence check) as the time-out. ExecuteCommand wakes it when it places a
// command and waits on a condition for the outcome.

#include "DeviceCmdDebugUnit.h"
#include "DeviceCmdParamUnit.h"
#include "My485CommUnit.h"

#include <QByteArray>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Reply wait when a command's time limit is 0, and for the device-type reply.
inline constexpr quint32 DefaultReplyTimeout = 1000;
inline constexpr int MaxSendCount = 3;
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
// After a reply wait runs out the tool sends nothing for this long, so a
// late reply is read and dropped instead of answering a later query.
inline constexpr quint32 LateReplyGrace = 1000;
// Attempts to open a port that is missing are this far apart.
inline constexpr quint32 ReopenInterval = 200;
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
    // A read query (it changes nothing on the device): asked again when its
    // reply is lost, within the three sends.
    bool Repeatable = false;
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

// How ExecuteCommand waits on the thread that installed the waiter. Without
// one it blocks on a condition variable; a window program installs one that
// keeps its windows painting while the exchange runs.
class TCommandWaiter
{
public:
    virtual ~TCommandWaiter() = default;
    // Returns once Wake has been called since the last return, or after
    // timeoutMs, or earlier; the caller checks the outcome itself.
    virtual void WaitForWake(int timeoutMs) = 0;
    // Called on the link thread whenever the pending command's state moves.
    virtual void Wake() = 0;
};

// Installs the waiter for ExecuteCommand calls made on the calling thread;
// nullptr removes it. Only while no command is executing.
void SetCommandWaiter(TCommandWaiter *waiter);

// Sends a packed command (DoPacking called) through the running link thread
// and blocks until it is acknowledged and, when wanted, answered, or until it
// times out: at the latest TimeOutLen + 2000 ms after the link last took it up
// (placing it, or asking a read query again), also when no thread runs. Only
// one caller at a time (the GUI thread); a call made while another one waits
// (from an event handled during the wait) fails at once.
void ExecuteCommand(const TBaseDeviceCmd &cmd, TCmdExecuteResult &result);
// The traffic log keeps the last TrafficLogLimit lines, so a long session
// does not fill the memory.
inline constexpr qsizetype TrafficLogLimit = 10000;
// Every traffic log line kept, in order; the log is emptied. *droppedLines,
// when given, is set to the count of older lines dropped since the last fetch.
QStringList FetchLog(qint64 *droppedLines = nullptr);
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
    // Created not running; set ComPort (or DevicePath) and Baud, then start().
    explicit TRS485CommThread(QObject *parent = nullptr);
    // Stop()s the loop.
    ~TRS485CommThread() override;
    // Asks the loop to end, wakes it and waits until it has ended (the port is
    // closed by then).
    void Stop();

    int Baud() const { return FBaud; }
    void SetBaud(int value);
    int ComPort() const { return FComPort; }
    void SetComPort(int value);
    // A serial device opened instead of the COM port's; empty: the COM port.
    void SetDevicePath(const QString &path);
    // The device the link opens.
    QString PortPath() const { return FRS485Comm->PortPath(); }

    // Safe to read from any thread.
    bool IsRunning() const { return FIsRunning; }
    bool Connected() const { return FRS485Comm->Opened(); }
    TRunningState RunningState() const { return FRunningState; }
    bool DeviceLinked() const { return FDeviceLinked; }
    // Model and parameter version are published together.
    QString DeviceType() const;
    char DeviceParamVer() const;
    // Counts changes of DeviceLinked, DeviceType and DeviceParamVer.
    quint64 DeviceStateGeneration() const;
    // Waits until the device state has changed since `generation` or timeoutMs
    // has passed; true on a change.
    bool WaitForDeviceChange(quint64 generation, int timeoutMs) const;
    bool WriteLog() const { return FWriteLog; }

    // Written by the GUI thread; the loop reads them once per pass and is
    // woken to do so.
    bool Tracing() const { return FTracing; }
    void SetTracing(bool value);
    bool DetectDev() const { return FDetectDev; }
    void SetDetectDev(bool value);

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
    // valid), `raw` every byte of it read. Waits up to firstByteWait ms from
    // `start` for its STX. Bytes before STX end the read when skipStray is
    // false (the first of them is logged); else they are logged and skipped
    // until the wait runs out.
    void ReadFrame(quint32 start, qint64 firstByteWait, bool skipStray, QByteArray &frame, QByteArray &raw);
    // The rest of a frame whose STX has just been taken.
    void ReadRestOfFrame(QByteArray &frame, QByteArray &raw);
    // Reads one incoming frame (or stray byte), waiting up to waitMs for it
    // (-1: until a byte comes or the loop is woken), and acknowledges and
    // routes it.
    void ProcessIncoming(qint64 waitMs);
    // Acknowledges and routes an incoming frame that has been read.
    void HandleIncomingFrame(const QByteArray &frame);
    // Everything already waiting on the port is read and handled as incoming,
    // so no earlier reply is left to be taken for the next command's.
    void ReadWaitingInput();
    // True when the bus is refused.
    bool RequestBus();
    // Sends BusRequestChar and waits for BusReadyChar; a frame that arrives
    // instead is read and handled as incoming.
    bool AwaitBusReady();
    bool HasCommandToSend();
    void SendCachedCommand();
    bool WaitAck(quint32 firstByteWait);
    void CheckTimeOuts();
    // Ends the reply wait that ran out: the command is asked again when it
    // is a read query with sends left, else it has timed out.
    void EndCommandReplyWait();
    void SetCommandReturn(const QByteArray &frame);
    void CheckDeviceLink();
    bool TypeQueryDue() const;
    void QueryDeviceType();
    void SetDeviceTypeReturn(const QByteArray &frame);
    void AddTraceItem(const QByteArray &frame);
    // The quiet time after a reply wait ran out: nothing is sent.
    bool InLateReplyGrace() const { return FLateReplyGrace; }
    // Ends the quiet time once it is over; called as a pass begins its
    // duties and as it checks its time-outs.
    void EndLateReplyGraceIfOver();
    void StartLateReplyGrace();
    // Milliseconds until the next time-out the loop checks is due (a reply
    // wait, the quiet time, a placed command's time limit); -1 for none.
    qint64 TimeOutsDueIn();
    // Milliseconds until the next duty of the loop is due (a time-out, a send,
    // a type query, a presence check); -1 when nothing is due until a byte
    // arrives or the loop is woken.
    qint64 NextDutyIn();
    // Bytes sent to the port and logged.
    void SendAndLog(const QByteArray &bytes);
    // Waits until a byte is buffered, up to waitMs after `start` (a wait ends
    // when more than waitMs has passed; 0 takes only what has come already).
    // A stop request ends it; a wake-up ends it only when endOnWakeUp is set.
    // False when no byte came.
    bool WaitForByte(quint32 start, qint64 waitMs, bool endOnWakeUp = false);
    char TakeByte();
    // Waits waitMs without reading (ended by a stop request).
    void Pause(quint32 waitMs);
    // A tick of 0 means now.
    void AddLog(const QByteArray &bytes, quint32 tick = 0);
    void PublishDevice(bool linked, const QString &deviceType, char paramVer);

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
    // Model and parameter version, published together under FDeviceLock.
    QString FDeviceType;
    char FDeviceParamVer = 0;
    quint64 FDeviceGeneration = 0;
    mutable std::mutex FDeviceLock;
    mutable std::condition_variable FDeviceChanged;
    // The port has been (re)opened since the last presence check: a device
    // found then is a new link, as another device may sit behind the port.
    bool FPortReopened = false;
    // Bytes read from the port and not yet taken.
    QByteArray FInput;
    bool FTypeQuerySent = false;
    quint32 FTypeQueryTick = 0;
    bool FLateReplyGrace = false;
    quint32 FLateReplyGraceStart = 0;
};
