#include "RS485CommThreadUnit.h"

#include "RS485FrameUnit.h"
#include "TickClockUnit.h"

#include <QMutexLocker>

#include <utility>

namespace
{

// Program-level data shared by every thread object; never one lock inside
// another, and no port I/O or sleep while one is held.
QMutex CacheLock;
TCommandCache CommandCache;
QMutex LogLock;
QStringList TrafficLog;
QMutex TraceLock;
TTraceItemList TraceList;

// The reply when it is of class T, else null.
template <typename T> std::unique_ptr<T> ReplyOfClass(std::unique_ptr<TBaseDeviceCmd> reply)
{
    if (!dynamic_cast<T *>(reply.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T *>(reply.release()));
}

// Releases the records from the last to the first.
void ReleaseTraceItems(TTraceItemList &items)
{
    while (!items.empty())
        items.pop_back();
}

// The pending command's outcome once it has one: ccsReturn or ccsTimeOut
// (also when the caller's own wait is over), else ccsNone. Collecting it
// empties the cache.
TCommandChaceState CollectOutcome(QByteArray &reply, bool &wantReturn)
{
    QMutexLocker lock(&CacheLock);
    const qint64 callerWait = qint64(qMax(CommandCache.CommandTimeout, 0)) + ExecuteExtraWait;
    TCommandChaceState outcome = CommandCache.CacheState;
    if (outcome != ccsReturn && outcome != ccsTimeOut) {
        if (TickSince(CommandCache.PlaceTick) <= callerWait)
            return ccsNone;
        outcome = ccsTimeOut;
    }
    reply = CommandCache.ResultStr;
    wantReturn = CommandCache.WantReturn;
    CommandCache.CacheState = ccsNone;
    return outcome;
}

} // namespace

void ExecuteCommand(const TBaseDeviceCmd &cmd, TCmdExecuteResult &result)
{
    const QByteArray frame = PackCommandFrame(cmd);
    {
        QMutexLocker lock(&CacheLock);
        CommandCache.CacheState = ccsPlaced;
        CommandCache.CommandStr = frame;
        CommandCache.ResultStr.clear();
        CommandCache.CommandTimeout = cmd.TimeOutLen();
        CommandCache.TryCount = 0;
        CommandCache.WantReturn = cmd.WantReturnData();
        CommandCache.PlaceTick = GetTickCount();
    }
    result.ReturnCmd.reset();
    result.ErrorStr.clear();

    QByteArray reply;
    bool wantReturn = false;
    TCommandChaceState outcome = ccsNone;
    do {
        QThread::msleep(ExecutePollSleep);
        outcome = CollectOutcome(reply, wantReturn);
    } while (outcome == ccsNone);

    result.ExecuteSucc = outcome == ccsReturn;
    result.ExecuteTimeOut = outcome == ccsTimeOut;
    // Parsed outside the lock, so the link thread never waits for it.
    if (result.ExecuteSucc && wantReturn)
        result.ReturnCmd = CreateReplyCommand(reply);
}

QStringList FetchLog()
{
    QMutexLocker lock(&LogLock);
    return std::exchange(TrafficLog, QStringList());
}

TTraceItemList FetchTraceItems()
{
    QMutexLocker lock(&TraceLock);
    return std::exchange(TraceList, TTraceItemList());
}

void ClearTraceItems()
{
    TTraceItemList released;
    {
        QMutexLocker lock(&TraceLock);
        released.swap(TraceList);
    }
    ReleaseTraceItems(released);
}

QString TrafficLogLine(const QByteArray &bytes, quint32 tick)
{
    return QString::number(tick) + QStringLiteral(":   ") + QString::fromLatin1(bytes.toHex().toUpper());
}

TRS485CommThread::TRS485CommThread(QObject *parent)
    : QThread(parent), FRS485Comm(std::make_unique<TMy485Comm>())
{
    FRS485Comm->SetComPort(quint8(FComPort));
    FRS485Comm->SetBaud(quint32(FBaud));
}

TRS485CommThread::~TRS485CommThread()
{
    requestInterruption();
    wait();
}

void TRS485CommThread::SetBaud(int value)
{
    FBaud = value;
    FRS485Comm->SetBaud(quint32(value));
}

void TRS485CommThread::SetComPort(int value)
{
    FComPort = value;
    FRS485Comm->SetComPort(quint8(value));
}

QString TRS485CommThread::DeviceType() const
{
    QMutexLocker lock(&FDeviceTypeLock);
    return FDeviceType;
}

void TRS485CommThread::SetDeviceType(const QString &deviceType)
{
    QMutexLocker lock(&FDeviceTypeLock);
    FDeviceType = deviceType;
}

void TRS485CommThread::run()
{
    FRunningState = tsDataTrans;
    FDeviceLinked = false;
    SetDeviceType(QString());
    FLastLinkCheckTick = 0;
    FIsNewDeviceLink = false;
    FIsRunning = true;
    try {
        while (!isInterruptionRequested()) {
            if (!FRS485Comm->Opened()) {
                try {
                    FPortReopened = FRS485Comm->Open();
                } catch (...) {
                    msleep(FailureSleep);
                }
            }
            if (FRS485Comm->Opened()) {
                try {
                    DoDataTrans();
                } catch (...) {
                    msleep(FailureSleep);
                }
            } else {
                CheckTimeOuts();
            }
            msleep(LoopSleep);
        }
    } catch (...) {
        // Leaves the loop; the port is closed below all the same.
    }
    FRS485Comm->Close();
    FIsRunning = false;
}

void TRS485CommThread::DoDataTrans()
{
    ProcessIncoming();
    if (FDeviceLinked) {
        if (HasCommandToSend())
            SendCachedCommand();
        else if (FIsNewDeviceLink && FDetectDev)
            QueryDeviceType();
    }
    CheckDeviceLink();
    CheckTimeOuts();
}

bool TRS485CommThread::WaitForByte(quint32 waitMs)
{
    const quint32 start = GetTickCount();
    while (!FRS485Comm->CharReady()) {
        if (TickSince(start) > waitMs)
            return false;
        msleep(1);
    }
    return true;
}

void TRS485CommThread::ReadFrame(int firstByteWait, quint32 totalTime, QByteArray &frame, QByteArray &raw)
{
    frame.clear();
    raw.clear();
    if (!WaitForByte(quint32(firstByteWait)))
        return;
    const quint32 firstByteTick = GetTickCount();
    for (;;) {
        const char byte = FRS485Comm->ReadChar();
        raw.append(byte);
        if (frame.isEmpty() && byte != STX)
            return;
        frame.append(byte);
        if (frame.size() > MaxFrameBytes)
            return;
        if (byte == ETX) {
            const QByteArray unstuffed = TryCompleteFrame(frame);
            if (!unstuffed.isEmpty()) {
                frame = unstuffed;
                return;
            }
        }
        if (IsBrokenFrame(frame) || !WaitForByte(ByteGapWait) || TickSince(firstByteTick) > totalTime)
            return;
    }
}

void TRS485CommThread::ProcessIncoming()
{
    const quint32 readStart = GetTickCount();
    QByteArray frame;
    QByteArray raw;
    ReadFrame(IncomingFirstByteWait, FrameReadTime, frame, raw);
    AddLog(raw, readStart);
    if (frame.isEmpty() || !VerifyFrame(frame))
        return;

    const quint8 code = quint8(frame[FrameCodeOffset]);
    if (code != DeviceAckCode && code != TraceCode)
        SendAndLog(AckFrame);
    if (code == DeviceAckCode)
        return; // an acknowledgement outside a wait
    if (code == TraceCode) {
        AddTraceItem(frame);
        return;
    }
    if (FWantDataReturnType == wdrNone || code != FWantDataReturnCode)
        return;
    if (FWantDataReturnType == wdrCommand)
        SetCommandReturn(frame);
    else
        SetDeviceTypeReturn(frame);
    FWantDataReturnType = wdrNone;
}

bool TRS485CommThread::RequestBus()
{
    SendAndLog(QByteArray(1, BusRequestChar));
    if (!WaitForByte(BusReadyWait))
        return true;
    const char answer = FRS485Comm->ReadChar();
    AddLog(QByteArray(1, answer));
    return answer != BusReadyChar;
}

bool TRS485CommThread::HasCommandToSend()
{
    if (FWantDataReturnType != wdrNone)
        return false;
    QMutexLocker lock(&CacheLock);
    if (CommandCache.CacheState != ccsPlaced || CommandCache.TryCount >= MaxSendCount)
        return false;
    return CommandCache.TryCount == 0 || TickSince(CommandCache.SendTick) >= ResendInterval;
}

void TRS485CommThread::SendCachedCommand()
{
    if (RequestBus())
        return;
    QByteArray frame;
    bool wantReturn = false;
    {
        QMutexLocker lock(&CacheLock);
        // The caller may have given up while the bus was requested.
        if (CommandCache.CacheState != ccsPlaced)
            return;
        frame = CommandCache.CommandStr;
        FCmdExecuteTimeOut =
            CommandCache.CommandTimeout > 0 ? quint32(CommandCache.CommandTimeout) : DefaultReplyTimeout;
        CommandCache.CacheState = ccsSending;
        ++CommandCache.TryCount;
        wantReturn = CommandCache.WantReturn;
    }
    SendAndLog(frame);

    if (!WaitAck(AckFirstByteWait)) {
        QMutexLocker lock(&CacheLock);
        if (CommandCache.CacheState == ccsSending) {
            CommandCache.CacheState = ccsPlaced;
            CommandCache.SendTick = GetTickCount();
        }
    } else if (wantReturn) {
        FWantDataReturnType = wdrCommand;
        FWantDataReturnCode = quint8(frame[FrameCodeOffset]);
        FReadReturnCmdStartTime = GetTickCount();
    } else {
        QMutexLocker lock(&CacheLock);
        if (CommandCache.CacheState == ccsSending)
            CommandCache.CacheState = ccsReturn;
    }
    FLastLinkCheckTick = GetTickCount();
}

bool TRS485CommThread::WaitAck(int firstByteWait)
{
    QByteArray frame;
    QByteArray raw;
    ReadFrame(firstByteWait, FrameReadTime, frame, raw);
    if (frame.isEmpty())
        return false;
    AddLog(raw);
    return VerifyFrame(frame) && quint8(frame[FrameCodeOffset]) == DeviceAckCode &&
           frame[FrameDataOffset] == '0';
}

void TRS485CommThread::CheckTimeOuts()
{
    switch (FWantDataReturnType) {
    case wdrCommand: {
        QMutexLocker lock(&CacheLock);
        if (TickSince(FReadReturnCmdStartTime) >= FCmdExecuteTimeOut ||
            CommandCache.TryCount >= MaxSendCount) {
            if (CommandCache.CacheState != ccsNone) {
                CommandCache.CacheState = ccsTimeOut;
                CommandCache.ResultStr.clear();
            }
            FWantDataReturnType = wdrNone;
        }
        break;
    }
    case wdrDevType:
        if (TickSince(FReadReturnCmdStartTime) >= FCmdExecuteTimeOut)
            FWantDataReturnType = wdrNone;
        break;
    case wdrNone: {
        QMutexLocker lock(&CacheLock);
        if (CommandCache.CacheState == ccsPlaced &&
            (CommandCache.TryCount >= MaxSendCount ||
             qint64(TickSince(CommandCache.PlaceTick)) > qint64(CommandCache.CommandTimeout))) {
            CommandCache.CacheState = ccsTimeOut;
            CommandCache.ResultStr.clear();
        }
        break;
    }
    }
}

void TRS485CommThread::SetCommandReturn(const QByteArray &frame)
{
    QMutexLocker lock(&CacheLock);
    // Only the command that was sent and acknowledged takes the reply: a
    // command placed after its caller gave up must not get an older reply.
    if (CommandCache.CacheState != ccsSending)
        return;
    CommandCache.CacheState = ccsReturn;
    CommandCache.ResultStr = frame;
}

void TRS485CommThread::CheckDeviceLink()
{
    if (FTracing || FWantDataReturnType != wdrNone || !FDetectDev ||
        TickSince(FLastLinkCheckTick) <= LinkCheckInterval)
        return;
    bool linked = false;
    for (int probe = 0; probe < LinkProbeCount && !linked; ++probe) {
        if (probe > 0)
            msleep(LinkProbeSleep);
        SendAndLog(QByteArray(1, BusRequestChar));
        if (WaitForByte(BusReadyWait)) {
            const char answer = FRS485Comm->ReadChar();
            AddLog(QByteArray(1, answer));
            linked = answer == BusReadyChar;
        }
    }
    FIsNewDeviceLink = linked && (!FDeviceLinked || FPortReopened);
    FPortReopened = false;
    if (FIsNewDeviceLink)
        SetDeviceType(QString());
    FDeviceLinked = linked;
    FLastLinkCheckTick = GetTickCount();
}

void TRS485CommThread::QueryDeviceType()
{
    SendAndLog(DevTypeQueryFrame);
    if (WaitAck(DevTypeAckFirstByteWait)) {
        FWantDataReturnType = wdrDevType;
        FWantDataReturnCode = quint8(DevTypeQueryFrame[FrameCodeOffset]);
        FReadReturnCmdStartTime = GetTickCount();
        FCmdExecuteTimeOut = DefaultReplyTimeout;
        FIsNewDeviceLink = false;
    }
    FLastLinkCheckTick = GetTickCount();
}

void TRS485CommThread::SetDeviceTypeReturn(const QByteArray &frame)
{
    std::shared_ptr<TDeviceCmd_37_R> reply = ReplyOfClass<TDeviceCmd_37_R>(CreateReplyCommand(frame));
    if (!reply)
        return;
    SetDeviceType(reply->Modal());
    FDeviceParamVer = reply->ParamVer();
    emit NewDevice(std::move(reply));
}

void TRS485CommThread::AddTraceItem(const QByteArray &frame)
{
    if (!FTracing)
        return;
    std::unique_ptr<TDeviceCmd_91_R> item = ReplyOfClass<TDeviceCmd_91_R>(CreateReplyCommand(frame));
    if (!item)
        return;
    QMutexLocker lock(&TraceLock);
    TraceList.push_back(std::move(item));
}

void TRS485CommThread::SendAndLog(const QByteArray &bytes)
{
    FRS485Comm->PutString(bytes);
    AddLog(bytes);
}

void TRS485CommThread::AddLog(const QByteArray &bytes, quint32 tick)
{
    if (!FWriteLog || bytes.isEmpty())
        return;
    const QString line = TrafficLogLine(bytes, tick != 0 ? tick : GetTickCount());
    QMutexLocker lock(&LogLock);
    TrafficLog.append(line);
}
