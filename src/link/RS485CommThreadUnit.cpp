/*
 * Runs the serial link on its own thread: run opens the port and repeats DoDataTrans, each pass
 * blocking in ProcessIncoming until a byte, a wake-up or the soonest time from NextDutyIn, then
 * sending at most one command or type query, checking presence and ending time-outs. The pending
 * command moves through CommandCache under CacheLock: placed, sending once the bus is granted,
 * back to placed for a resend, returned or timed out, with NotifyCommandCaller on the moves its
 * caller waits for. FWantDataReturnType marks the one reply awaited, and after a reply wait runs
 * out a quiet time stops all sending.
 */
#include "RS485CommThreadUnit.h"

#include "CommandCacheUnit.h"
#include "LinkWakeUpUnit.h"
#include "RS485FrameUnit.h"
#include "TickClockUnit.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <utility>

namespace
{

// The reply when it is of class T, else null.
template <typename T> std::unique_ptr<T> ReplyOfClass(std::unique_ptr<TBaseDeviceCmd> reply)
{
    // The class is checked before ownership moves; on a mismatch the parameter still owns the
    // reply and destroys it on return.
    if (!dynamic_cast<T *>(reply.get()))
        return nullptr;
    // Ownership passes from the base pointer to the returned one without a second object.
    return std::unique_ptr<T>(static_cast<T *>(reply.release()));
}

// Milliseconds until `waitMs` after `start` is over (a wait is over once more
// than waitMs has passed), 0 when it is.
qint64 WaitLeft(quint32 start, qint64 waitMs)
{
    // The +1 ends a wait only once more than waitMs has passed: with waitMs 50 and 20 ms gone it
    // gives 31, with 51 ms gone it gives 0.
    return qMax<qint64>(waitMs + 1 - qint64(TickSince(start)), 0);
}

// The earlier of two due times; -1 stands for "nothing due".
qint64 Sooner(qint64 a, qint64 b)
{
    // Sooner(-1, 30) is 30, Sooner(40, 30) is 30, and Sooner(-1, -1) stays -1.
    if (a < 0)
        return b;
    return b < 0 ? a : qMin(a, b);
}

} // namespace

TRS485CommThread::TRS485CommThread(QObject *parent)
    : QThread(parent), FRS485Comm(std::make_unique<TMy485Comm>())
{
    // The default port and rate reach the port object at once, so it agrees with ComPort() and
    // Baud() before any setter runs.
    FRS485Comm->SetComPort(quint8(FComPort));
    FRS485Comm->SetBaud(quint32(FBaud));
}

TRS485CommThread::~TRS485CommThread()
{
    // The loop is ended before the members go, since run uses FRS485Comm until its very end.
    Stop();
}

void TRS485CommThread::Stop()
{
    requestInterruption();
    // The loop may be blocked on the wake-up descriptor in WaitForInput or Pause; waking it lets
    // it see the stop request instead of sleeping out its time-out.
    LinkWakeUp().Wake();
    wait();
    // Pairs with the loop's last store, so that thread checkers, which do not
    // see inside QThread::wait, know the port is no longer touched there.
    [[maybe_unused]] const bool running = FIsRunning.load(std::memory_order_acquire);
}

void TRS485CommThread::SetBaud(int value)
{
    FBaud = value;
    FRS485Comm->SetBaud(quint32(value));
}

void TRS485CommThread::SetComPort(int value)
{
    // The port object gets the value UsableComPort returns, the same one stored here.
    FComPort = UsableComPort(value);
    FRS485Comm->SetComPort(quint8(FComPort));
}

void TRS485CommThread::SetDevicePath(const QString &path)
{
    FRS485Comm->SetDevicePath(path);
}

void TRS485CommThread::SetTracing(bool value)
{
    FTracing = value;
    // The loop recomputes its next due time with the new flag instead of sleeping out one worked
    // out under the old one.
    LinkWakeUp().Wake();
}

void TRS485CommThread::SetDetectDev(bool value)
{
    FDetectDev = value;
    LinkWakeUp().Wake();
}

QString TRS485CommThread::DeviceType() const
{
    std::lock_guard lock(FDeviceLock);
    return FDeviceType;
}

char TRS485CommThread::DeviceParamVer() const
{
    std::lock_guard lock(FDeviceLock);
    return FDeviceParamVer;
}

quint64 TRS485CommThread::DeviceStateGeneration() const
{
    std::lock_guard lock(FDeviceLock);
    return FDeviceGeneration;
}

bool TRS485CommThread::WaitForDeviceChange(quint64 generation, int timeoutMs) const
{
    std::unique_lock lock(FDeviceLock);
    // The predicate covers a change made before the wait starts and spurious wake-ups; a negative
    // timeout becomes 0, which only checks.
    return FDeviceChanged.wait_for(lock, std::chrono::milliseconds(qMax(timeoutMs, 0)),
                                   [&] { return FDeviceGeneration != generation; });
}

void TRS485CommThread::PublishDevice(bool linked, const QString &deviceType, char paramVer)
{
    std::lock_guard lock(FDeviceLock);
    // An unchanged state leaves the generation as it is, so waiters are not woken for nothing.
    if (linked == FDeviceLinked && deviceType == FDeviceType && paramVer == FDeviceParamVer)
        return;
    FDeviceLinked = linked;
    FDeviceType = deviceType;
    FDeviceParamVer = paramVer;
    ++FDeviceGeneration;
    FDeviceChanged.notify_all();
}

void TRS485CommThread::run()
{
    FRunningState = tsDataTrans;
    // Each run starts unlinked with no known type; the parameter version stays as it was.
    PublishDevice(false, QString(), DeviceParamVer());
    FLastLinkCheckTick = 0;
    FIsNewDeviceLink = false;
    FTypeQuerySent = false;
    FLateReplyGrace = false;
    FIsRunning = true;
    try {
        while (!isInterruptionRequested()) {
            if (!FRS485Comm->Opened()) {
                try {
                    // Open's result feeds FPortReopened, so the next presence check treats a
                    // device it finds as a new link; bytes kept from an earlier port are dropped.
                    FPortReopened = FRS485Comm->Open();
                    FInput.clear();
                } catch (...) {
                    // A throwing Open is retried on the next pass after this sleep.
                    Pause(FailureSleep);
                }
            }
            if (FRS485Comm->Opened()) {
                try {
                    DoDataTrans();
                } catch (...) {
                    // A failure inside one pass does not end the thread; the loop sleeps briefly
                    // and goes on.
                    Pause(FailureSleep);
                }
            } else {
                // A placed command still times out while the port is missing.
                CheckTimeOuts();
                // With the port missing the loop sleeps until the next reopen attempt or the next
                // time-out, whichever comes first; with no time-out due, Sooner gives
                // ReopenInterval.
                Pause(quint32(Sooner(ReopenInterval, TimeOutsDueIn())));
            }
        }
    } catch (...) {
        // Leaves the loop; the port is closed below all the same.
    }
    // The port is closed on every way out of the loop, and FIsRunning goes false only after that,
    // the store Stop's acquire load pairs with.
    FRS485Comm->Close();
    FIsRunning = false;
}

void TRS485CommThread::DoDataTrans()
{
    // The wait here lasts until the soonest duty, so the sends and checks below run on time; a
    // command takes precedence over the type query.
    ProcessIncoming(NextDutyIn());
    EndLateReplyGraceIfOver();
    if (FDeviceLinked && !InLateReplyGrace()) {
        if (HasCommandToSend())
            SendCachedCommand();
        else if (TypeQueryDue())
            QueryDeviceType();
    }
    CheckDeviceLink();
    CheckTimeOuts();
}

qint64 TRS485CommThread::TimeOutsDueIn()
{
    // CheckTimeOuts ends a reply wait once TickSince reaches the limit; WaitLeft with limit - 1
    // becomes 0 at exactly that point, e.g. 1000 ms for a limit of 1000.
    if (FWantDataReturnType != wdrNone)
        return WaitLeft(FReadReturnCmdStartTime, qint64(FCmdExecuteTimeOut) - 1);
    // The -1 matches EndLateReplyGraceIfOver, which ends the quiet time once LateReplyGrace ms
    // have passed.
    if (InLateReplyGrace())
        return WaitLeft(FLateReplyGraceStart, qint64(LateReplyGrace) - 1);
    std::lock_guard lock(CacheLock);
    // CheckTimeOuts times out a placed command when more than CommandTimeout has passed, so the
    // full limit goes to WaitLeft unchanged.
    return CommandCache.CacheState == ccsPlaced
               ? WaitLeft(CommandCache.PlaceTick, CommandCache.CommandTimeout)
               : -1;
}

qint64 TRS485CommThread::NextDutyIn()
{
    const qint64 timeOut = TimeOutsDueIn();
    // During a reply wait or the quiet time nothing is sent, so only the time-outs bound the wait.
    if (FWantDataReturnType != wdrNone || InLateReplyGrace())
        return timeOut; // nothing is sent meanwhile
    qint64 next = timeOut;
    if (FDeviceLinked) {
        std::lock_guard lock(CacheLock);
        // A first send is due at once; a resend is due ResendInterval after the last
        // unacknowledged send, matching HasCommandToSend's >= test.
        if (CommandCache.CacheState == ccsPlaced && CommandCache.TryCount < MaxSendCount)
            next = Sooner(next, CommandCache.TryCount == 0
                                    ? 0
                                    : WaitLeft(CommandCache.SendTick, qint64(ResendInterval) - 1));
    }
    if (!FDetectDev)
        return next;
    // An unsent type query is due at once; a repeat is due DevTypeAckFirstByteWait after the last
    // one, as TypeQueryDue tests.
    if (FDeviceLinked && FIsNewDeviceLink)
        next =
            Sooner(next, FTypeQuerySent ? WaitLeft(FTypeQueryTick, qint64(DevTypeAckFirstByteWait) - 1) : 0);
    // No presence check runs while tracing; otherwise it is due once more than LinkCheckInterval
    // has passed, as CheckDeviceLink tests.
    if (!FTracing)
        next = Sooner(next, WaitLeft(FLastLinkCheckTick, LinkCheckInterval));
    return next;
}

bool TRS485CommThread::WaitForByte(quint32 start, qint64 waitMs, bool endOnWakeUp)
{
    // The port is looked at once even when the wait is already over, so
    // bytes that have come meanwhile are not left behind.
    bool looked = false;
    while (FInput.isEmpty()) {
        if (!FRS485Comm->Opened() || isInterruptionRequested())
            return false;
        // -1 waits without limit, 0 only looks at the port, any other value waits what remains of
        // the window.
        const qint64 left = waitMs < 0 ? -1 : waitMs == 0 ? 0 : WaitLeft(start, waitMs);
        if (left == 0 && looked)
            return false;
        looked = true;
        // The remaining wait is clamped into int for WaitForInput; -1 passes through as no limit.
        const int timeoutMs = int(qMin<qint64>(left, std::numeric_limits<int>::max()));
        if (FRS485Comm->WaitForInput(timeoutMs, LinkWakeUp().Fd(), FInput) == TPortWait::WokenUp) {
            // The descriptor is drained so the next wait does not return at once; without
            // endOnWakeUp the loop rechecks the stop request and waits on.
            LinkWakeUp().Drain();
            if (endOnWakeUp)
                return false;
        }
    }
    return true;
}

char TRS485CommThread::TakeByte()
{
    // Callers take a byte only after WaitForByte has returned true, so FInput is not empty here.
    const char byte = FInput.front();
    FInput.remove(0, 1);
    return byte;
}

void TRS485CommThread::Pause(quint32 waitMs)
{
    // Only the wake-up is watched: bytes arriving meanwhile stay on the port.
    const quint32 start = GetTickCount();
    // With waitMs - 1, WaitLeft reaches 0 after exactly waitMs ms; a wake-up that ends Wait early
    // only leads to another round, and waitMs 0 does not wait at all.
    for (qint64 left = WaitLeft(start, qint64(waitMs) - 1); left > 0 && !isInterruptionRequested();
         left = WaitLeft(start, qint64(waitMs) - 1))
        LinkWakeUp().Wait(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
}

void TRS485CommThread::ReadFrame(quint32 start, qint64 firstByteWait, bool skipStray, QByteArray &frame,
                                 QByteArray &raw)
{
    frame.clear();
    raw.clear();
    QByteArray stray;
    for (;;) {
        // All stray bytes share one first-byte window measured from start, so they do not stretch
        // it.
        if (!WaitForByte(start, firstByteWait)) {
            AddLog(stray);
            return;
        }
        const char byte = TakeByte();
        if (byte == STX)
            break;
        stray.append(byte);
        // Without skipStray the first non-STX byte comes back in raw with frame empty, and the
        // caller logs it.
        if (!skipStray) {
            raw = stray;
            return;
        }
        if (TickSince(start) > firstByteWait) {
            AddLog(stray);
            return;
        }
    }
    // Skipped bytes are logged as a line of their own before the frame; an empty list is not
    // logged.
    AddLog(stray);
    ReadRestOfFrame(frame, raw);
}

void TRS485CommThread::ReadRestOfFrame(QByteArray &frame, QByteArray &raw)
{
    frame = QByteArray(1, STX);
    raw = frame;
    const quint32 firstByteTick = GetTickCount();
    for (;;) {
        // Each byte gets ByteGapWait from the previous one, and the whole frame is cut off
        // FrameReadTime after its STX was taken, leaving whatever was read.
        if (!WaitForByte(GetTickCount(), ByteGapWait) || TickSince(firstByteTick) > FrameReadTime)
            return;
        const char byte = TakeByte();
        raw.append(byte);
        // AppendFrameByte decides when the frame is complete; anything but More ends the read.
        if (AppendFrameByte(frame, byte) != TFrameReadStep::More)
            return;
    }
}

void TRS485CommThread::ProcessIncoming(qint64 waitMs)
{
    const quint32 readStart = GetTickCount();
    // A wake-up ends this wait, so a newly placed command or changed flag is acted on in this
    // pass.
    if (!WaitForByte(readStart, waitMs, true))
        return;
    QByteArray frame;
    QByteArray raw;
    ReadFrame(readStart, waitMs, false, frame, raw);
    // The line is stamped with the time the wait began, not the time of logging.
    AddLog(raw, readStart);
    HandleIncomingFrame(frame);
}

void TRS485CommThread::HandleIncomingFrame(const QByteArray &frame)
{
    // A frame that is empty or fails VerifyFrame is dropped without an acknowledgement.
    if (frame.isEmpty() || !VerifyFrame(frame))
        return;
    const quint8 code = quint8(frame[FrameCodeOffset]);
    // Every valid frame except acknowledgements and trace frames is acknowledged, before it is
    // routed.
    if (code != DeviceAckCode && code != TraceCode)
        SendAndLog(AckFrame);
    if (code == DeviceAckCode)
        return; // an acknowledgement outside a wait
    if (code == TraceCode) {
        AddTraceItem(frame);
        return;
    }
    // Only the awaited code ends a reply wait; any other frame is dropped.
    if (FWantDataReturnType == wdrNone || code != FWantDataReturnCode)
        return; // nothing waits for it: a late reply, dropped
    if (FWantDataReturnType == wdrCommand)
        SetCommandReturn(frame);
    else
        SetDeviceTypeReturn(frame);
    // The wait ends once the awaited code arrives, also when SetCommandReturn does not take the
    // frame because the command has left ccsSending.
    FWantDataReturnType = wdrNone;
}

void TRS485CommThread::ReadWaitingInput()
{
    // A zero-time look with no wake-up descriptor moves whatever the port holds into FInput; each
    // frame or stray byte is then handled until nothing is left.
    FRS485Comm->WaitForInput(0, -1, FInput);
    while (!FInput.isEmpty())
        ProcessIncoming(0);
}

bool TRS485CommThread::AwaitBusReady()
{
    SendAndLog(QByteArray(1, BusRequestChar));
    const quint32 start = GetTickCount();
    // The ready answer is awaited for BusReadyWait from the request; frames arriving meanwhile do
    // not restart that window.
    while (WaitForByte(start, BusReadyWait)) {
        const char answer = TakeByte();
        if (answer == STX) {
            // A frame of the device's own, late or unasked: read it whole, so
            // its bytes are not taken for answers.
            QByteArray frame;
            QByteArray raw;
            ReadRestOfFrame(frame, raw);
            AddLog(raw);
            HandleIncomingFrame(frame);
            continue;
        }
        AddLog(QByteArray(1, answer));
        if (answer == BusReadyChar)
            return true;
        // A stray byte after the window ends the wait as a refusal.
        if (TickSince(start) > BusReadyWait)
            break;
    }
    return false;
}

bool TRS485CommThread::RequestBus()
{
    // Inverted so that true means the bus was refused.
    return !AwaitBusReady();
}

bool TRS485CommThread::HasCommandToSend()
{
    if (FWantDataReturnType != wdrNone || InLateReplyGrace())
        return false;
    std::lock_guard lock(CacheLock);
    if (CommandCache.CacheState != ccsPlaced || CommandCache.TryCount >= MaxSendCount)
        return false;
    // The same timing NextDutyIn uses: the first send at once, a resend ResendInterval after the
    // last unacknowledged one.
    return CommandCache.TryCount == 0 || TickSince(CommandCache.SendTick) >= ResendInterval;
}

void TRS485CommThread::SendCachedCommand()
{
    // Earlier bytes are handled first, so a late reply is not taken for this command's
    // acknowledgement.
    ReadWaitingInput();
    // A refused bus leaves the command placed with TryCount unchanged; a later pass tries again
    // until CheckTimeOuts times it out by its PlaceTick.
    if (RequestBus())
        return;
    QByteArray frame;
    bool wantReturn = false;
    {
        std::lock_guard lock(CacheLock);
        // The caller may have given up while the bus was requested.
        if (CommandCache.CacheState != ccsPlaced)
            return;
        frame = CommandCache.CommandStr;
        // A time limit of 0 means the default reply wait.
        FCmdExecuteTimeOut =
            CommandCache.CommandTimeout > 0 ? quint32(CommandCache.CommandTimeout) : DefaultReplyTimeout;
        // The send is counted here, so a command whose acknowledgement never comes is sent at most
        // MaxSendCount times.
        CommandCache.CacheState = ccsSending;
        ++CommandCache.TryCount;
        wantReturn = CommandCache.WantReturn;
    }
    SendAndLog(frame);

    // No or a negative acknowledgement puts the command back to placed with a fresh SendTick,
    // unless its state was changed meanwhile.
    if (!WaitAck(AckFirstByteWait)) {
        std::lock_guard lock(CacheLock);
        if (CommandCache.CacheState == ccsSending) {
            CommandCache.CacheState = ccsPlaced;
            CommandCache.SendTick = GetTickCount();
        }
    } else if (wantReturn) {
        FWantDataReturnType = wdrCommand;
        FWantDataReturnCode = quint8(frame[FrameCodeOffset]);
        FReadReturnCmdStartTime = GetTickCount();
    } else {
        std::lock_guard lock(CacheLock);
        if (CommandCache.CacheState == ccsSending) {
            CommandCache.CacheState = ccsReturn;
            // With no reply wanted, the acknowledgement alone completes the command.
            NotifyCommandCaller();
        }
    }
    // A send counts as activity on the link, so the presence check waits another
    // LinkCheckInterval.
    FLastLinkCheckTick = GetTickCount();
}

bool TRS485CommThread::WaitAck(quint32 firstByteWait)
{
    // One window covers all frames read here; trace frames between them do not restart it.
    const quint32 start = GetTickCount();
    for (;;) {
        QByteArray frame;
        QByteArray raw;
        ReadFrame(start, firstByteWait, true, frame, raw);
        AddLog(raw);
        if (frame.isEmpty() || !VerifyFrame(frame))
            return false;
        const quint8 code = quint8(frame[FrameCodeOffset]);
        if (code == DeviceAckCode)
            return frame[FrameDataOffset] == '0';
        if (code != TraceCode)
            return false; // consumed, neither acknowledged nor routed
        // Trace frames keep coming while the device traces: capture them
        // and go on waiting.
        AddTraceItem(frame);
    }
}

void TRS485CommThread::EndLateReplyGraceIfOver()
{
    if (!FLateReplyGrace || TickSince(FLateReplyGraceStart) < LateReplyGrace)
        return;
    FLateReplyGrace = false;
    // A command waiting for the quiet time to end gets its whole time limit
    // from now on, as does its caller.
    std::lock_guard lock(CacheLock);
    if (CommandCache.CacheState == ccsPlaced) {
        // Resetting PlaceTick restarts the command's time limit, and the notify lets its caller
        // extend its own wait.
        CommandCache.PlaceTick = GetTickCount();
        NotifyCommandCaller();
    }
}

void TRS485CommThread::StartLateReplyGrace()
{
    FLateReplyGrace = true;
    FLateReplyGraceStart = GetTickCount();
}

void TRS485CommThread::CheckTimeOuts()
{
    // The quiet time is ended first, so the time-outs below are judged on the current state.
    EndLateReplyGraceIfOver();
    const bool quiet = InLateReplyGrace();
    switch (FWantDataReturnType) {
    case wdrCommand:
        if (TickSince(FReadReturnCmdStartTime) >= FCmdExecuteTimeOut)
            EndCommandReplyWait();
        break;
    case wdrDevType:
        if (TickSince(FReadReturnCmdStartTime) >= FCmdExecuteTimeOut) {
            // The type reply did not come in time: the query is repeated while the device is still
            // linked, after a quiet time for a late reply.
            FWantDataReturnType = wdrNone;
            // The type is still unknown: ask again while the device is there.
            FIsNewDeviceLink = FDeviceLinked.load();
            StartLateReplyGrace();
        }
        break;
    case wdrNone: {
        std::lock_guard lock(CacheLock);
        // A placed command times out outside the quiet time once all sends are used or more than
        // its time limit has passed since it was placed, whichever comes first.
        if (CommandCache.CacheState == ccsPlaced && !quiet &&
            (CommandCache.TryCount >= MaxSendCount ||
             qint64(TickSince(CommandCache.PlaceTick)) > qint64(CommandCache.CommandTimeout))) {
            CommandCache.CacheState = ccsTimeOut;
            CommandCache.ResultStr.clear();
            NotifyCommandCaller();
        }
        break;
    }
    }
}

void TRS485CommThread::EndCommandReplyWait()
{
    {
        std::lock_guard lock(CacheLock);
        // A read query with sends left is placed again with both ticks reset, so it is resent
        // after the quiet time with its whole time limit.
        if (CommandCache.CacheState == ccsSending && CommandCache.Repeatable &&
            CommandCache.TryCount < MaxSendCount) {
            // Asked again once the quiet time is over.
            CommandCache.CacheState = ccsPlaced;
            CommandCache.SendTick = GetTickCount();
            CommandCache.PlaceTick = CommandCache.SendTick;
            NotifyCommandCaller();
        } else if (CommandCache.CacheState != ccsNone) {
            CommandCache.CacheState = ccsTimeOut;
            CommandCache.ResultStr.clear();
            NotifyCommandCaller();
        }
    }
    FWantDataReturnType = wdrNone;
    // The quiet time starts in every case, so a late reply is read and dropped.
    StartLateReplyGrace();
}

void TRS485CommThread::SetCommandReturn(const QByteArray &frame)
{
    std::lock_guard lock(CacheLock);
    // Only the command that was sent and acknowledged takes the reply: a
    // command placed after its caller gave up must not get an older reply.
    if (CommandCache.CacheState != ccsSending)
        return;
    CommandCache.CacheState = ccsReturn;
    // ResultStr gets the frame as it was routed, after VerifyFrame accepted it.
    CommandCache.ResultStr = frame;
    NotifyCommandCaller();
}

void TRS485CommThread::CheckDeviceLink()
{
    // The check waits while tracing, during a reply wait or the quiet time, with detection off,
    // and within LinkCheckInterval of the last activity.
    if (FTracing || FWantDataReturnType != wdrNone || !FDetectDev || InLateReplyGrace() ||
        TickSince(FLastLinkCheckTick) <= LinkCheckInterval)
        return;
    bool linked = false;
    // Up to LinkProbeCount bus requests, LinkProbeSleep apart, ending at the first ready answer;
    // when nothing answers this takes roughly 5 × 50 + 4 × 10 = 290 ms.
    for (int probe = 0; probe < LinkProbeCount && !linked; ++probe) {
        if (probe > 0)
            Pause(LinkProbeSleep);
        linked = AwaitBusReady();
    }
    // A device counts as a new link when it was absent before or the port has been reopened; the
    // reopen mark is used up by this check.
    const bool newLink = linked && (!FDeviceLinked || FPortReopened);
    FPortReopened = false;
    if (newLink) {
        FIsNewDeviceLink = true;
        FTypeQuerySent = false;
    } else if (!linked) {
        FIsNewDeviceLink = false;
    }
    // Only a new link clears the type until the type reply comes; otherwise the known type is
    // published again, also when the device is lost.
    PublishDevice(linked, newLink ? QString() : FDeviceType, FDeviceParamVer);
    FLastLinkCheckTick = GetTickCount();
}

bool TRS485CommThread::TypeQueryDue() const
{
    // A type query is due for a new link with detection on and no reply awaited, once it has not
    // been sent yet or DevTypeAckFirstByteWait has passed since the last one.
    return FIsNewDeviceLink && FDetectDev && FWantDataReturnType == wdrNone &&
           (!FTypeQuerySent || TickSince(FTypeQueryTick) >= DevTypeAckFirstByteWait);
}

void TRS485CommThread::QueryDeviceType()
{
    ReadWaitingInput();
    SendAndLog(DevTypeQueryFrame);
    FTypeQuerySent = true;
    FTypeQueryTick = GetTickCount();
    // With an acknowledgement, the reply is awaited for DefaultReplyTimeout and no further query
    // is due; without one, FIsNewDeviceLink stays set and the query is repeated.
    if (WaitAck(DevTypeAckFirstByteWait)) {
        FWantDataReturnType = wdrDevType;
        FWantDataReturnCode = quint8(DevTypeQueryFrame[FrameCodeOffset]);
        FReadReturnCmdStartTime = GetTickCount();
        FCmdExecuteTimeOut = DefaultReplyTimeout;
        FIsNewDeviceLink = false;
    }
    // The query counts as activity, deferring the presence check.
    FLastLinkCheckTick = GetTickCount();
}

void TRS485CommThread::SetDeviceTypeReturn(const QByteArray &frame)
{
    // The reply is moved into a shared pointer so the signal can carry it to its receiver.
    std::shared_ptr<TDeviceCmd_37_R> reply = ReplyOfClass<TDeviceCmd_37_R>(CreateReplyCommand(frame));
    if (!reply) {
        // A reply that is not of the type-reply class leads to another query while the device is
        // linked.
        FIsNewDeviceLink = FDeviceLinked.load(); // asked again
        return;
    }
    // The state is published before the signal is emitted, so a receiver reading DeviceType() sees
    // the new model.
    PublishDevice(FDeviceLinked, reply->Modal(), reply->ParamVer());
    emit NewDevice(std::move(reply));
}

void TRS485CommThread::AddTraceItem(const QByteArray &frame)
{
    // When not tracing, trace frames are consumed and discarded.
    if (!FTracing)
        return;
    if (std::unique_ptr<TDeviceCmd_91_R> item = ReplyOfClass<TDeviceCmd_91_R>(CreateReplyCommand(frame)))
        AppendTraceItem(std::move(item));
}

void TRS485CommThread::SendAndLog(const QByteArray &bytes)
{
    FRS485Comm->PutString(bytes);
    AddLog(bytes);
}

void TRS485CommThread::AddLog(const QByteArray &bytes, quint32 tick)
{
    // Empty byte runs add no line.
    if (!FWriteLog || bytes.isEmpty())
        return;
    AppendTrafficLog(TrafficLogLine(bytes, tick != 0 ? tick : GetTickCount()));
}
