#include "DoorStationSimUnit.h"

#include "SimFrameUnit.h"
#include "SimLineUnit.h"
#include "SimStationUnit.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{

using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int PollMs = 2;
// A frame that stops arriving for this long is given up.
constexpr milliseconds FrameGap(100);
// After granting the bus the station keeps quiet until the frame has come, or this long.
constexpr milliseconds BusHold(300);

} // namespace

// The station's thread and everything it shares with the callers. The line is
// used under FLineLock (by the thread for one pass at a time); state, faults,
// statistics and logs under FStateLock, never while the line is written.
class TSimEngine
{
public:
    explicit TSimEngine(const TSimDeviceState &state) : FState(state) {}
    ~TSimEngine() { Stop(); }

    void Start();
    void Stop();
    bool IsRunning() const { return FRunning; }

    std::mutex FLineLock;
    TSimLine FLine;

    mutable std::mutex FStateLock;
    TSimDeviceState FState;
    TSimFaults FFaults;
    std::mt19937 FRandom{20240607};
    QList<TSimReceivedFrame> FReceived;
    TSimStatistics FStatistics;
    QByteArray FPendingBytes; // to send between frames

private:
    void Run();
    void Pass();
    void OnBusRequest();
    void OnFrame();
    void SendFrame(quint8 code, const QByteArray &payload);
    void SendTrace();
    void Send(const QByteArray &bytes);

    std::thread FThread;
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FRunning{false};
    TSimFrameReader FReader;
    TClock::time_point FLastByte, FBusHeldUntil, FNextTrace;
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
    if (FThread.joinable())
        FThread.join();
    FRunning = false;
}

void TSimEngine::Run()
{
    while (!FStopping) {
        bool open = false;
        {
            std::lock_guard lineLock(FLineLock);
            open = FLine.IsOpen();
            if (open)
                Pass();
        }
        // Outside the lock, so that Unplug and Replug get their turn.
        std::this_thread::sleep_for(open ? std::chrono::microseconds(200) : milliseconds(5));
    }
}

void TSimEngine::Pass()
{
    QByteArray pending;
    bool paced = false;
    {
        std::lock_guard stateLock(FStateLock);
        if (!FReader.InFrame())
            pending.swap(FPendingBytes);
        paced = FFaults.PaceBytes;
    }
    if (!pending.isEmpty())
        FLine.Write(pending, paced);

    QByteArray incoming;
    FLine.Read(&incoming, PollMs);
    const auto now = TClock::now();
    if (incoming.isEmpty() && FReader.InFrame() && now - FLastByte > FrameGap) {
        FReader.Reset();
        std::lock_guard stateLock(FStateLock);
        ++FStatistics.BrokenFrames;
    }
    if (!incoming.isEmpty())
        FLastByte = now;
    for (char byte : incoming) {
        switch (FReader.Feed(byte)) {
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
    }
    if (!FReader.InFrame() && TClock::now() >= FBusHeldUntil)
        SendTrace();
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
    Send(QByteArray(1, char(answer)));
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
            delayMs = FFaults.ReplyDelayMs;
        }
    }
    FBusHeldUntil = TClock::now();
    if (!answer.Known)
        return;
    SendFrame(SimDeviceAckCode, QByteArray(1, answer.Accepted ? '0' : '1'));
    if (!answer.HasReply || dropReply)
        return;
    if (delayMs > 0)
        std::this_thread::sleep_for(milliseconds(delayMs));
    SendFrame(code, answer.Reply);
}

void TSimEngine::SendFrame(quint8 code, const QByteArray &payload)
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
    Send(bytes);
}

void TSimEngine::SendTrace()
{
    QByteArray payload;
    {
        std::lock_guard stateLock(FStateLock);
        const auto now = TClock::now();
        if (!FState.Tracing || FFaults.Silent || now < FNextTrace)
            return;
        FNextTrace = now + milliseconds(FState.TraceIntervalMs);
        payload = SimNextTracePayload(FState, FRandom);
    }
    if (!payload.isEmpty())
        SendFrame(SimTraceCode, payload);
}

void TSimEngine::Send(const QByteArray &bytes)
{
    bool paced = false;
    {
        std::lock_guard stateLock(FStateLock);
        paced = FFaults.PaceBytes;
    }
    FLine.Write(bytes, paced);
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
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.OpenPty(linkPath, error);
}

QString TDoorStationSim::PtyPath() const
{
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.Path();
}

bool TDoorStationSim::OpenDevice(const QString &path, QString *error)
{
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.OpenDevice(path, error);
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
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FState = state;
}

void TDoorStationSim::ModifyState(const std::function<void(TSimDeviceState &)> &change)
{
    std::lock_guard stateLock(FEngine->FStateLock);
    change(FEngine->FState);
}

TSimFaults TDoorStationSim::Faults() const
{
    std::lock_guard stateLock(FEngine->FStateLock);
    return FEngine->FFaults;
}

void TDoorStationSim::SetFaults(const TSimFaults &faults)
{
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FFaults = faults;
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
    std::lock_guard stateLock(FEngine->FStateLock);
    FEngine->FPendingBytes.append(bytes);
}

void TDoorStationSim::Unplug()
{
    std::lock_guard lineLock(FEngine->FLineLock);
    FEngine->FLine.Close();
}

bool TDoorStationSim::Replug(QString *error)
{
    QString ignored;
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.Reopen(error ? error : &ignored);
}

bool TDoorStationSim::IsPlugged() const
{
    std::lock_guard lineLock(FEngine->FLineLock);
    return FEngine->FLine.IsOpen();
}
