/*
 * Owns the link of one run: an optional simulated door station and the link thread that opens the
 * port PortPath names. Start makes the station first, in Demo only, so that its line's path exists
 * before the thread is given it, and the destructor tears the two down in reverse order. Most
 * queries check for a missing thread and then answer as if no station were linked. WaitForDevice
 * does not check, so it needs Start to have run.
 */
#include "CliLinkUnit.h"

#include "DeviceLinkStateUnit.h"
#include "DoorStationSimUnit.h"
#include "LanguageStringsUnit.h"
#include "My485CommUnit.h"
#include "RS485CommThreadUnit.h"
#include "UserInterfaceUnit.h"

namespace
{

constexpr int BitRate = 9615;

} // namespace

TCliLink::TCliLink(const TCliOptions &options) : FOptions(options) {}

TCliLink::~TCliLink()
{
    // Order matters: the thread goes first, while the station's end of the line still exists.
    FThread.reset();
    if (FDemoStation)
        FDemoStation->Stop();
}

QString TCliLink::StartStation()
{
    // The !FDemoStation check makes a second call reuse the running station instead of opening
    // another line.
    if (FOptions.Location == TCliLocation::Demo && !FDemoStation) {
        FDemoStation = std::make_unique<TDoorStationSim>();
        QString error;
        if (!FDemoStation->OpenPty(&error))
            ShowErrorAndAbort(error);
        FDemoStation->Start();
    }
    return PortPath();
}

void TCliLink::Start()
{
    FThread = std::make_unique<TRS485CommThread>();
    FThread->SetDevicePath(StartStation());
    FThread->SetBaud(BitRate);
    FThread->start();
}

bool TCliLink::WaitForDevice(double seconds) const
{
    return WaitForValidStation(*FThread, seconds);
}

QString TCliLink::NotLinkedMessage() const
{
    const QString model = DeviceType();
    // The other-model message needs a linked thread and a non-empty model that does not start with
    // "ZAN64". An empty model, meaning none has been reported yet, gives the generic message.
    if (FThread && FThread->DeviceLinked() && !model.isEmpty() && !model.startsWith(QLatin1String("ZAN64")))
        return Texts::APP_InvalidDeviceLink;
    return Texts::APP_DeviceOnlineError;
}

bool TCliLink::DeviceLinked() const
{
    return FThread && FThread->DeviceLinked() && IsValidDeviceModel(DeviceType());
}

char TCliLink::ParamVer() const
{
    return FThread && FThread->DeviceLinked() ? FThread->DeviceParamVer() : '0';
}

TDeviceLinkState TCliLink::LinkState() const
{
    // The four callbacks capture this, so the returned state must not outlive the link.
    return {[this] { return DeviceLinked(); }, [this] { return ParamVer(); },
            [this](bool on) {
                if (FThread)
                    FThread->SetDetectDev(on);
            },
            [this](bool on) {
                if (FThread)
                    FThread->SetTracing(on);
            }};
}

QString TCliLink::PortPath() const
{
    // Port leaves the switch to take the COM-number path. Demo gives an empty path until
    // StartStation has made the station.
    switch (FOptions.Location) {
    case TCliLocation::Device:
        return FOptions.DevicePath;
    case TCliLocation::Demo:
        return FDemoStation ? FDemoStation->PtyPath() : QString();
    case TCliLocation::Port:
        break;
    }
    return ComPortDevicePath(FOptions.ComPort);
}

bool TCliLink::PortOpen() const
{
    return FThread && FThread->Connected();
}

QString TCliLink::DeviceType() const
{
    return FThread ? FThread->DeviceType() : QString();
}
