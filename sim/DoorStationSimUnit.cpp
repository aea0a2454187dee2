#include "DoorStationSimUnit.h"

#include "SimFrameUnit.h"
#include "SimLineUnit.h"
#include "SimStationUnit.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace
{

using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto ByteTime = std::chrono::duration_cast<TClock::duration>(SimByteTime);
// A frame that stops arriving for this long is given up.
constexpr milliseconds FrameGap(100);
// After granting the bus the station keeps quiet until the frame has come, or this long.
constexpr milliseconds BusHold(300);
// Bytes the line takes none of for this long are lost, as on a dead bus.
constexpr milliseconds WriteStall(200);
// How often a pseudo-terminal whose far end was closed is looked at again: it
// reports a hang-up to poll() at once and over and over until it is opened again.
constexpr milliseconds FarEndRecheck(100);

// A byte read from the line and the time it has come in full over the bus.
struct TIncomingByte {
    char Byte = 0;
    TClock::time_point Due;
};

// Bytes on their way out; Delay is the pause on the line before the first of them.
struct TOutgoing {
    QByteArray Bytes;
    qsizetype Sent = 0;
    TClock::duration Delay{};
};

// What the thread waits for after a pass: the wake-up descriptor, the line
// (unless LineFd is -1) and the time the next thing is due (none: nothing is).
struct TWait {
    int LineFd = -1;
    short LineEvents = 0;
    std::optional<TClock::time_point> Until;
};

} // namespace

// The station's thread and everything it shares with the callers. The line is
// used under FLineLock (by the thread for one pass at a time, never while it
// waits); state, faults, statistics and logs under FStateLock, never while the
// line is written. The thread sleeps in poll() on the line and a wake-up
// descriptor until a byte comes, something falls due or a caller needs it.
class TSimEngine
{
public:
    explicit TSimEngine(const TSimDeviceState &state)
        : FState(state), FWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }
    ~TSimEngine()
    {
        Stop();
        if (FWakeFd >= 0)
            ::close(FWakeFd);
    }

    void Start();
    void Stop();
    bool IsRunning() const { return FRunning; }
    // Makes the thread look at everything again: the line, the state, the faults.
    void Wake();

    std::mutex FLineLock;
    TSimLine FLine;

    mutable std::mutex FStateLock;
    TSimDeviceState FState;
    TSimFaults FFaults;
    std::mt19937 FRandom{20240607};
    QList<TSimReceivedFrame> FReceived;
    TSimStatistics FStatistics;
    QByteArray FPendingBytes; // to send between frames

    std::mutex FObserverLock; // held while the observer is called
    std::function<void(const TSimReceivedFrame &)> FObserver;

private:
    void Run();
    TWait Pass();
    void WaitFor(const TWait &wait);
    void NotifyObserver();

    void Receive(TClock::time_point now, bool paced);
    bool DeliverDue(TClock::time_point now);
    bool QueueInjected();
    bool QueueTrace(TClock::time_point now);
    void SendDue(TClock::time_point now, bool paced);
    void StartNextOutgoing(TClock::time_point now);

    void OnBusRequest();
    void OnFrame();
    void SendFrame(quint8 code, const QByteArray &payload, TClock::duration delay = {});
    void Queue(const QByteArray &bytes, TClock::duration delay = {});

    std::thread FThread;
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FRunning{false};
    const int FWakeFd;

    // Used by the thread alone.
    TSimFrameReader FReader;
    std::deque<TIncomingByte> FIncoming; // read, not yet handed to the reader
    std::deque<TOutgoing> FOutgoing;
    QList<TSimReceivedFrame> FToObserve;
    TClock::time_point FLastDue;  // when the last byte read has come in full
    TClock::time_point FLastByte; // when the last byte handed to the reader came
    TClock::time_point FOutDue;   // when the next byte may go out
    TClock::time_point FBusHeldUntil, FNextTrace;
    bool FWriteStalled = false;      // the line took nothing at the last try ...
    TClock::time_point FStallSince;  // ... since then
    bool FFarEndGone = false;        // nobody holds the pseudo-terminal's far end open ...
    TClock::time_point FFarEndCheck; // ... when to look again
    bool FLineHungUp = false;        // the last wait saw a hang-up or error on the line
};

void TSimEngine::Start()
{
    if (FThread.joinable())
        return;
    FStopping = false;
    FRunning = true;
    FThread = std::thread([this] { Run(); });
}

void TSimEngine::Stop()
{
    FStopping = true;
    Wake();
    if (FThread.joinable())
        FThread.join();
    FRunning = false;
}

void TSimEngine::Wake()
{
    const std::uint64_t one = 1;
    if (FWakeFd >= 0 && ::write(FWakeFd, &one, sizeof one) < 0) {
        // The counter is full: the thread has plenty of wake-ups waiting already.
    }
}

void TSimEngine::Run()
{
    while (!FStopping) {
        TWait wait;
        {
            std::lock_guard lineLock(FLineLock);
            wait = Pass();
        }
        NotifyObserver();
        // Outside the lock, so that Unplug and Replug get their turn; they wake the thread.
        WaitFor(wait);
    }
}

void TSimEngine::WaitFor(const TWait &wait)
{
    pollfd pollers[2] = {{FWakeFd, POLLIN, 0}, {wait.LineFd, wait.LineEvents, 0}};
    std::optional<TClock::time_point> until = wait.Until;
    if (FWakeFd < 0) // no wake-up descriptor: look again now and then
        until = std::min(until.value_or(TClock::time_point::max()), TClock::now() + milliseconds(50));
    timespec timeout{};
    if (until) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(*until - TClock::now(), TClock::duration::zero()));
        timeout.tv_sec = time_t(left.count() / 1000000000);
        timeout.tv_nsec = long(left.count() % 1000000000);
    }
    const int ready = ::ppoll(pollers, wait.LineFd >= 0 ? 2 : 1, until ? &timeout : nullptr, nullptr);
    FLineHungUp = ready > 0 && wait.LineFd >= 0 && (pollers[1].revents & (POLLHUP | POLLERR | POLLNVAL));
    if (ready > 0 && (pollers[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        if (::read(FWakeFd, &count, sizeof count) < 0) {
            // Nothing to take: another read was first.
        }
    }
}

void TSimEngine::NotifyObserver()
{
    if (FToObserve.isEmpty())
        return;
    const QList<TSimReceivedFrame> frames = std::exchange(FToObserve, {});
    std::lock_guard observerLock(FObserverLock);
    if (FObserver)
        for (const TSimReceivedFrame &frame : frames)
            FObserver(frame);
}

// Reads what has come, hands the bytes that are due to the frame reader, sends
// what is due and says what to wait for next.
TWait TSimEngine::Pass()
{
    TWait wait;
    if (!FLine.IsOpen()) {
        // Unplugged: what was on its way in or out is lost with the line.
        FIncoming.clear();
        FOutgoing.clear();
        FWriteStalled = FFarEndGone = FLineHungUp = false;
        return wait; // until Replug or Stop
    }
    bool paced = false;
    {
        std::lock_guard stateLock(FStateLock);
        paced = FFaults.PaceBytes;
    }
    auto now = TClock::now();
    if (!FFarEndGone || now >= FFarEndCheck)
        Receive(now, paced);
    // The station does one thing at a time, as on the half-duplex bus: while
    // it sends, what comes in waits.
    for (;;) {
        now = TClock::now();
        SendDue(now, paced);
        if (!FOutgoing.empty())
            break;
        if (DeliverDue(now) || (!FReader.InFrame() && (QueueInjected() || QueueTrace(now))))
            continue;
        break;
    }
    now = TClock::now();
    if (FReader.InFrame() && FIncoming.empty() && now - FLastByte >= FrameGap) {
        FReader.Reset();
        std::lock_guard stateLock(FStateLock);
        ++FStatistics.BrokenFrames;
    }

    auto sooner = [&](TClock::time_point due) {
        if (!wait.Until || due < *wait.Until)
            wait.Until = due;
    };
    if (!FOutgoing.empty()) {
        sooner(FWriteStalled ? FStallSince + WriteStall : FOutDue);
    } else if (!FIncoming.empty()) {
        sooner(FIncoming.front().Due);
    } else if (FReader.InFrame()) {
        sooner(FLastByte + FrameGap);
    } else {
        std::lock_guard stateLock(FStateLock);
        if (FState.Tracing && !FFaults.Silent)
            sooner(std::max(FNextTrace, FBusHeldUntil));
    }
    if (FFarEndGone) {
        sooner(FFarEndCheck);
    } else {
        wait.LineFd = FLine.Descriptor();
        wait.LineEvents = short(POLLIN | (FWriteStalled ? POLLOUT : 0));
    }
    return wait;
}

// A byte read is handed on only once it has come in full at the bus speed:
// one byte time after it was read or after the byte before it came, whichever is later.
void TSimEngine::Receive(TClock::time_point now, bool paced)
{
    QByteArray bytes;
    const bool open = FLine.Read(&bytes);
    FFarEndGone = !open || (bytes.isEmpty() && FLineHungUp);
    FLineHungUp = false;
    if (FFarEndGone)
        FFarEndCheck = now + FarEndRecheck;
    for (char byte : bytes) {
        FLastDue = paced ? std::max(now, FLastDue) + ByteTime : now;
        FIncoming.push_back(TIncomingByte{byte, FLastDue});
    }
}

// Feeds the reader the bytes that are due; true when that gave the station something to send.
bool TSimEngine::DeliverDue(TClock::time_point now)
{
    while (!FIncoming.empty() && FIncoming.front().Due <= now) {
        const TIncomingByte incoming = FIncoming.front();
        FIncoming.pop_front();
        FLastByte = incoming.Due;
        switch (FReader.Feed(incoming.Byte)) {
        case TSimFrameReader::BusRequest:
            OnBusRequest();
            break;
        case TSimFrameReader::Frame:
            OnFrame();
            break;
        case TSimFrameReader::Broken: {
            std::lock_guard stateLock(FStateLock);
            ++FStatistics.BrokenFrames;
            break;
        }
        case TSimFrameReader::None:
            break;
        }
        if (!FOutgoing.empty())
            return true;
    }
    return false;
}

bool TSimEngine::QueueInjected()
{
    QByteArray pending;
    {
        std::lock_guard stateLock(FStateLock);
        pending.swap(FPendingBytes);
    }
    if (pending.isEmpty())
        return false;
    Queue(pending);
    return true;
}

bool TSimEngine::QueueTrace(TClock::time_point now)
{
    if (now < FBusHeldUntil)
        return false;
    QByteArray payload;
    {
        std::lock_guard stateLock(FStateLock);
        if (!FState.Tracing || FFaults.Silent || now < FNextTrace)
            return false;
        FNextTrace = now + milliseconds(std::max(1, FState.TraceIntervalMs));
        payload = SimNextTracePayload(FState, FRandom);
    }
    if (payload.isEmpty())
        return false;
    SendFrame(SimTraceCode, payload);
    return true;
}

// Writes the bytes that are due: paced, one at a time a byte time apart
// (catching up at most one byte after a late wake-up), else all the line takes.
void TSimEngine::SendDue(TClock::time_point now, bool paced)
{
    while (!FOutgoing.empty() && FOutDue <= now) {
        TOutgoing &out = FOutgoing.front();
        const qsizetype left = out.Bytes.size() - out.Sent;
        if (left > 0) {
            qsizetype written = FLine.Write(out.Bytes.constData() + out.Sent, paced ? 1 : left);
            if (written == 0) {
                if (!FWriteStalled)
                    FStallSince = now;
                FWriteStalled = true;
                if (now - FStallSince < WriteStall)
                    return; // until the line takes bytes again
                written = -1;
            }
            FWriteStalled = false;
            if (written < 0) {
                out.Sent = out.Bytes.size(); // lost
            } else {
                out.Sent += written;
                FOutDue = paced ? std::max(FOutDue, now - ByteTime) + ByteTime : now;
            }
        }
        if (out.Sent == out.Bytes.size()) {
            FOutgoing.pop_front();
            if (!FOutgoing.empty())
                StartNextOutgoing(now);
        }
    }
}

void TSimEngine::StartNextOutgoing(TClock::time_point now)
{
    TOutgoing &next = FOutgoing.front();
    FOutDue = std::max(FOutDue, now) + next.Delay;
    next.Delay = {};
}

void TSimEngine::Queue(const QByteArray &bytes, TClock::duration delay)
{
    FOutgoing.push_back(TOutgoing{bytes, 0, delay});
    if (FOutgoing.size() == 1)
        StartNextOutgoing(TClock::now());
}

void TSimEngine::OnBusRequest()
{
    int answer = SimBusReady;
    {
        std::lock_guard stateLock(FStateLock);
        ++FStatistics.BusRequests;
        if (FFaults.Silent)
            return;
        if (FFaults.RefuseBus.Hit(FRandom))
            answer = FFaults.BusRefuseByte;
        else
            ++FStatistics.BusGrants;
    }
    if (answer < 0)
        return;
    if (answer == SimBusReady)
        FBusHeldUntil = TClock::now() + BusHold;
    Queue(QByteArray(1, char(answer)));
}

void TSimEngine::OnFrame()
{
    const quint8 code = FReader.Code();
    TSimAnswer answer;
    bool dropReply = false;
    int delayMs = 0;
    {
        std::lock_guard stateLock(FStateLock);
        FReceived.append(TSimReceivedFrame{code, FReader.Payload(), FReader.Raw()});
        FToObserve.append(FReceived.constLast());
        if (code == SimProgramAckCode) {
            ++FStatistics.AcksReceived;
            return;
        }
        if (FFaults.Silent || FFaults.DropAck.Hit(FRandom))
            return;
        if (FFaults.RefuseAck.Hit(FRandom)) {
            answer.Known = true; // refused before it is carried out
        } else {
            answer = SimHandleCommand(FState, code, FReader.Payload());
            dropReply = answer.HasReply && FFaults.DropReply.Hit(FRandom);
            if (answer.HasReply && !dropReply && FFaults.ShortReply.Hit(FRandom))
                answer.Reply.truncate(answer.Reply.size() / 2);
            delayMs = FFaults.ReplyDelayMs;
        }
    }
    FBusHeldUntil = TClock::now();
    if (!answer.Known)
        return;
    SendFrame(SimDeviceAckCode, QByteArray(1, answer.Accepted ? '0' : '1'));
    if (!answer.HasReply || dropReply)
        return;
    SendFrame(code, answer.Reply, milliseconds(delayMs));
}

void TSimEngine::SendFrame(quint8 code, const QByteArray &payload, TClock::duration delay)
{
    QByteArray bytes = SimBuildFrame(code, payload);
    {
        std::lock_guard stateLock(FStateLock);
        if (FFaults.GarbageBefore.Hit(FRandom))
            bytes.prepend(FFaults.Garbage);
        if (FFaults.CorruptFrame.Hit(FRandom))
            bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 0x5A);
        if (code == SimDeviceAckCode)
            ++FStatistics.AcksSent;
        else if (code == SimTraceCode)
            ++FStatistics.TraceFramesSent;
        else
            ++FStatistics.RepliesSent;
    }
    Queue(bytes, delay);
}

TDoorStationSim::TDoorStationSim(const TSimDeviceState &state) : FEngine(std::make_unique<TSimEngine>(state))
{
}

TDoorStationSim::~TDoorStationSim()
{
    Stop();
}

bool TDoorStationSim::OpenPty(QString *error, const QString &linkPath)
{
    bool opened = false;
    {
        std::lock_guard lineLock(FEngine->FLineLock);
        opened = FEngine->FLine.OpenPty(linkPath, error);
    }
    FEngine->Wake();
    return opened;
}

QString TDoorStationSim::PtyPath() const
{
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.Path();
}

bool TDoorStationSim::OpenDevice(const QString &path, QString *error)
{
    bool opened = false;
    {
        std::lock_guard lineLock(FEngine->FLineLock);
        opened = FEngine->FLine.OpenDevice(path, error);
    }
    FEngine->Wake();
    return opened;
}

void TDoorStationSim::Start()
{
    FEngine->Start();
}

void TDoorStationSim::Stop()
{
    FEngine->Stop();
}

bool TDoorStationSim::IsRunning() const
{
    return FEngine->IsRunning();
}

TSimDeviceState TDoorStationSim::State() const
{
    std::lock_guard stateLock(FEngine->FStateLock);
    return FEngine->FState;
}

void TDoorStationSim::SetState(const TSimDeviceState &state)
{
    {
        std::lock_guard stateLock(FEngine->FStateLock);
        FEngine->FState = state;
    }
    FEngine->Wake(); // tracing may have started
}

void TDoorStationSim::ModifyState(const std::function<void(TSimDeviceState &)> &change)
{
    {
        std::lock_guard stateLock(FEngine->FStateLock);
        change(FEngine->FState);
    }
    FEngine->Wake();
}

TSimFaults TDoorStationSim::Faults() const
{
    std::lock_guard stateLock(FEngine->FStateLock);
    return FEngine->FFaults;
}

void TDoorStationSim::SetFaults(const TSimFaults &faults)
{
    {
        std::lock_guard stateLock(FEngine->FStateLock);
        FEngine->FFaults = faults;
    }
    FEngine->Wake(); // a silent station may speak again, pacing may have changed
}

void TDoorStationSim::SetRandomSeed(unsigned seed)
{
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FRandom.seed(seed);
}

QList<TSimReceivedFrame> TDoorStationSim::ReceivedFrames() const
{
    std::lock_guard stateLock(FEngine->FStateLock);
    return FEngine->FReceived;
}

void TDoorStationSim::ClearReceivedFrames()
{
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FReceived.clear();
}

void TDoorStationSim::SetFrameObserver(std::function<void(const TSimReceivedFrame &)> observer)
{
    std::lock_guard observerLock(FEngine->FObserverLock);
    FEngine->FObserver = std::move(observer);
}

TSimStatistics TDoorStationSim::Statistics() const
{
    std::lock_guard stateLock(FEngine->FStateLock);
    return FEngine->FStatistics;
}

void TDoorStationSim::SwipeCard(quint32 cardNo)
{
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FState.SwipeQueue.append(cardNo);
}

void TDoorStationSim::InjectBytes(const QByteArray &bytes)
{
    {
        std::lock_guard stateLock(FEngine->FStateLock);
        FEngine->FPendingBytes.append(bytes);
    }
    FEngine->Wake();
}

// The thread may be waiting on the old line's descriptor: the wake-up makes it
// take the lock and look at the line again.
void TDoorStationSim::Unplug()
{
    {
        std::lock_guard lineLock(FEngine->FLineLock);
        FEngine->FLine.Close();
    }
    FEngine->Wake();
}

bool TDoorStationSim::Replug(QString *error)
{
    QString ignored;
    bool opened = false;
    {
        std::lock_guard lineLock(FEngine->FLineLock);
        opened = FEngine->FLine.Reopen(error ? error : &ignored);
    }
    FEngine->Wake();
    return opened;
}

bool TDoorStationSim::IsPlugged() const
{
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.IsOpen();
}
