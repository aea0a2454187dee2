#pragma once
// The simulated ZAN64S door station: plays the bus side of the serial protocol
// on a pseudo-terminal or a serial device, on a thread of its own.
//
//   TDoorStationSim sim;                  // starts as TSimDeviceState::DemoStation()
//   QString error;
//   if (!sim.OpenPty(&error)) ...         // the tool opens sim.PtyPath() as its COM port
//   sim.Start();
//   sim.ModifyState([](TSimDeviceState &s) { s.Identity.Model = "OTHER"; });
//   ... sim.ReceivedFrames() ...          // what the tool sent
//   sim.Stop();                           // the destructor stops too
//
// Every public member may be called from any thread.

#include "SimDeviceStateUnit.h"
#include "SimFaultsUnit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One frame the station received, as it arrived.
struct TSimReceivedFrame {
    quint8 Code = 0;
    QByteArray Payload; // the data bytes, unstuffed
    QByteArray Raw;     // the frame's bytes on the wire
};

// Counters of what happened on the line.
struct TSimStatistics {
    int BusRequests = 0;     // 0A bytes received
    int BusGrants = 0;       // 0B bytes sent
    int AcksSent = 0;        // B0 frames sent
    int RepliesSent = 0;     // reply frames sent
    int TraceFramesSent = 0; // 91 frames sent
    int AcksReceived = 0;    // B1 frames received
    int BrokenFrames = 0;    // incoming frames dropped as malformed
};

class TSimEngine;

class TDoorStationSim
{
public:
    explicit TDoorStationSim(const TSimDeviceState &state = TSimDeviceState::DemoStation());
    ~TDoorStationSim();
    TDoorStationSim(const TDoorStationSim &) = delete;
    TDoorStationSim &operator=(const TDoorStationSim &) = delete;

    // Creates a pseudo-terminal in raw mode. With linkPath, a symbolic link of
    // that name points to it and stays the same name across Unplug/Replug.
    bool OpenPty(QString *error, const QString &linkPath = QString());
    // The path the tool opens as its port: the link when there is one, else the
    // pseudo-terminal's far end, else the device opened with OpenDevice.
    QString PtyPath() const;
    // Serves a serial device instead (raw 8N1 at 9615 bit/s).
    bool OpenDevice(const QString &path, QString *error);

    void Start();
    void Stop();
    bool IsRunning() const;

    TSimDeviceState State() const;
    void SetState(const TSimDeviceState &state);
    void ModifyState(const std::function<void(TSimDeviceState &)> &change);

    TSimFaults Faults() const;
    void SetFaults(const TSimFaults &faults);
    void SetRandomSeed(unsigned seed);

    QList<TSimReceivedFrame> ReceivedFrames() const;
    void ClearReceivedFrames();
    // Calls observer with every frame the station receives, in order, once
    // ReceivedFrames holds it; on the station's thread, outside its locks.
    // nullptr stops the calls; once this returns, the previous observer is not
    // called any more. The observer must not call SetFrameObserver or Stop.
    void SetFrameObserver(std::function<void(const TSimReceivedFrame &)> observer);
    TSimStatistics Statistics() const;

    // Puts a card at the end of the swipe queue (0xC8 reports it in turn).
    void SwipeCard(quint32 cardNo);
    // Sends these bytes on the line as they are, between frames.
    void InjectBytes(const QByteArray &bytes);
    // Closes the line as an unplugged adapter does (the link disappears) ...
    void Unplug();
    // ... and opens it again (a new pseudo-terminal behind the same link).
    bool Replug(QString *error = nullptr);
    bool IsPlugged() const;

private:
    std::unique_ptr<TSimEngine> FEngine;
};
