#pragma once
// A simulated door station on a pseudo-terminal, a link thread on it (as COM9)
// and the link state the operations ask, as the main window gives it.

#include "DeviceLinkStateUnit.h"
#include "DoorStationSimUnit.h"
#include "RS485CommThreadUnit.h"

#include <QTemporaryDir>
#include <QTest>

class TSimLinkRig
{
public:
    static constexpr int ComPort = 9;

    explicit TSimLinkRig(const TSimDeviceState &state = TSimDeviceState::DemoStation()) : FSim(state)
    {
        QString error;
        FReady = FDir.isValid() && FSim.OpenPty(&error, FDir.filePath(QStringLiteral("line")));
        qputenv("ZAN64_COM9", FSim.PtyPath().toLocal8Bit());
        FSim.Start();
        FThread.SetComPort(ComPort);
        FThread.SetBaud(9615);
        FThread.start();
    }
    ~TSimLinkRig()
    {
        FThread.Stop();
        FSim.Stop();
    }

    // Waits until the link has found the station and learnt its type.
    bool WaitLinked()
    {
        return FReady && QTest::qWaitFor([this] { return LinkState().DeviceLinked(); }, 8000);
    }

    TDeviceLinkState LinkState()
    {
        return {[this] { return FThread.DeviceLinked() && IsValidDeviceModel(FThread.DeviceType()); },
                [this] { return FThread.DeviceLinked() ? FThread.DeviceParamVer() : '0'; },
                [this](bool on) { FThread.SetDetectDev(on); }, [this](bool on) { FThread.SetTracing(on); }};
    }

    TDoorStationSim &Sim() { return FSim; }

    // Payloads of the frames of one code the station received, in order.
    QList<QByteArray> Received(quint8 code) const
    {
        QList<QByteArray> payloads;
        for (const TSimReceivedFrame &frame : FSim.ReceivedFrames())
            if (frame.Code == code)
                payloads.append(frame.Payload);
        return payloads;
    }

private:
    QTemporaryDir FDir;
    TDoorStationSim FSim;
    TRS485CommThread FThread;
    bool FReady = false;
};
