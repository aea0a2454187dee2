#include "CommandCacheUnit.h"

#include "LinkWakeUpUnit.h"
#include "RS485FrameUnit.h"
#include "TickClockUnit.h"

#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <utility>

std::mutex CacheLock;
TCommandCache CommandCache;

namespace
{

std::condition_variable CommandChanged; // with CacheLock
TCommandWaiter *Waiter = nullptr;
const QThread *WaiterThread = nullptr;
std::atomic<bool> Executing = false;

QMutex LogLock;
QStringList TrafficLog;
qint64 DroppedLogLines = 0;
QMutex TraceLock;
TTraceItemList TraceList;

// Releases the records from the last to the first.
void ReleaseTraceItems(TTraceItemList &items)
{
    while (!items.empty())
        items.pop_back();
}

// Milliseconds until the caller's own wait for the pending command is over
// (0 when it is), with CacheLock held. The wait runs TimeOutLen + 2000 ms from
// the time the link last took the command up.
qint64 CallerWaitLeft()
{
    const qint64 callerWait = qint64(qMax(CommandCache.CommandTimeout, 0)) + ExecuteExtraWait;
    return qMax<qint64>(callerWait - qint64(TickSince(CommandCache.PlaceTick)), 0);
}

// The pending command's outcome once it has one: ccsReturn or ccsTimeOut
// (also when the caller's own wait is over), else ccsNone. Collecting it
// empties the cache. With CacheLock held.
TCommandChaceState CollectOutcome(QByteArray &reply, bool &wantReturn)
{
    TCommandChaceState outcome = CommandCache.CacheState;
    if (outcome != ccsReturn && outcome != ccsTimeOut) {
        if (CallerWaitLeft() > 0)
            return ccsNone;
        outcome = ccsTimeOut;
    }
    reply = CommandCache.ResultStr;
    wantReturn = CommandCache.WantReturn;
    CommandCache.CacheState = ccsNone;
    return outcome;
}

// Waits for a change of the pending command (or its caller's time) with the
// cache locked by `lock` on entry and on return.
void WaitForCommandChange(std::unique_lock<std::mutex> &lock, qint64 waitMs)
{
    // One more millisecond, so the wait is over when it returns.
    const int timeoutMs = int(qMin<qint64>(waitMs + 1, std::numeric_limits<int>::max()));
    if (Waiter && WaiterThread == QThread::currentThread()) {
        TCommandWaiter *waiter = Waiter;
        lock.unlock();
        waiter->WaitForWake(timeoutMs);
        lock.lock();
    } else {
        CommandChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs));
    }
}

} // namespace

void NotifyCommandCaller()
{
    CommandChanged.notify_all();
    if (Waiter)
        Waiter->Wake();
}

void SetCommandWaiter(TCommandWaiter *waiter)
{
    std::lock_guard lock(CacheLock);
    Waiter = waiter;
    WaiterThread = waiter ? QThread::currentThread() : nullptr;
}

void ExecuteCommand(const TBaseDeviceCmd &cmd, TCmdExecuteResult &result)
{
    result.ReturnCmd.reset();
    result.ErrorStr.clear();
    if (Executing.exchange(true)) {
        // A second exchange from an event handled while the first one waits.
        result.ExecuteSucc = false;
        result.ExecuteTimeOut = true;
        return;
    }
    const QByteArray frame = PackCommandFrame(cmd);
    QByteArray reply;
    bool wantReturn = false;
    TCommandChaceState outcome = ccsNone;
    {
        std::unique_lock lock(CacheLock);
        CommandCache.PlaceTick = GetTickCount();
        CommandCache.CacheState = ccsPlaced;
        CommandCache.CommandStr = frame;
        CommandCache.ResultStr.clear();
        CommandCache.CommandTimeout = cmd.TimeOutLen();
        CommandCache.TryCount = 0;
        CommandCache.WantReturn = cmd.WantReturnData();
        CommandCache.Repeatable = cmd.WantReturnData() && IsReadQueryCode(cmd.CmdCode());
        LinkWakeUp().Wake();
        while ((outcome = CollectOutcome(reply, wantReturn)) == ccsNone)
            WaitForCommandChange(lock, CallerWaitLeft());
    }
    Executing = false;

    result.ExecuteSucc = outcome == ccsReturn;
    result.ExecuteTimeOut = outcome == ccsTimeOut;
    // Parsed outside the lock, so the link thread never waits for it.
    if (result.ExecuteSucc && wantReturn)
        result.ReturnCmd = CreateReplyCommand(reply);
}

QStringList FetchLog(qint64 *droppedLines)
{
    QMutexLocker lock(&LogLock);
    const qint64 dropped = std::exchange(DroppedLogLines, 0);
    if (droppedLines)
        *droppedLines = dropped;
    return std::exchange(TrafficLog, QStringList());
}

void AppendTrafficLog(const QString &line)
{
    QMutexLocker lock(&LogLock);
    if (TrafficLog.size() >= TrafficLogLimit) {
        TrafficLog.removeFirst();
        ++DroppedLogLines;
    }
    TrafficLog.append(line);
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

void AppendTraceItem(std::unique_ptr<TDeviceCmd_91_R> item)
{
    QMutexLocker lock(&TraceLock);
    TraceList.push_back(std::move(item));
}

QString TrafficLogLine(const QByteArray &bytes, quint32 tick)
{
    return QString::number(tick) + QStringLiteral(":   ") + QString::fromLatin1(bytes.toHex().toUpper());
}
