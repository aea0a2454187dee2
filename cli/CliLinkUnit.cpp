#include "CliLinkUnit.h"

#include "DeviceLinkStateUnit.h"
#include "DoorStationSimUnit.h"
#include "LanguageStringsUnit.h"
#include "My485CommUnit.h"
#include "RS485CommThreadUnit.h"
#include "UserInterfaceUnit.h"

#include <QDeadlineTimer>

namespace
{

// The COM number that stands for a device path or the simulated station
// during this run (COMn is the device named by ZAN64_COM<n>).
constexpr int MappedComPort = 1;
constexpr int BitRate = 9615;

// A station has reported a model that the tool does not accept.
bool IsOtherModel(const QString &model)
{
    return !model.isEmpty() && !IsValidDeviceModel(model);
}

void MapComPort(int comPort, const QString &devicePath)
{
    qputenv(QByteArrayLiteral("ZAN64_COM") + QByteArray::number(comPort), devicePath.toLocal8Bit());
}

} // namespace

TCliLink::TCliLink(const TCliOptions &options)
    : FOptions(options), FComPort(options.Location == TCliLocation::Port ? options.ComPort : MappedComPort)
{
}

TCliLink::~TCliLink()
{
    FThread.reset();
    if (FDemoStation)
        FDemoStation->Stop();
}

void TCliLink::Start()
{
    if (FOptions.Location == TCliLocation::Demo) {
        FDemoStation = std::make_unique<TDoorStationSim>();
        QString error;
        if (!FDemoStation->OpenPty(&error))
            ShowErrorAndAbort(error);
        MapComPort(FComPort, FDemoStation->PtyPath());
        FDemoStation->Start();
    } else if (FOptions.Location == TCliLocation::Device) {
        MapComPort(FComPort, FOptions.DevicePath);
    }
    FThread = std::make_unique<TRS485CommThread>();
    FThread->SetComPort(FComPort);
    FThread->SetBaud(BitRate);
    FThread->start();
}

bool TCliLink::WaitForDevice(double seconds) const
{
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        const quint64 generation = FThread->DeviceStateGeneration();
        if (DeviceLinked())
            return true;
        if (IsOtherModel(DeviceType()) || deadline.hasExpired())
            return false;
        FThread->WaitForDeviceChange(generation, int(deadline.remainingTime()));
    }
}

QString TCliLink::NotLinkedMessage() const
{
    const QString model = DeviceType();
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
    return ComPortDevicePath(FComPort);
}

bool TCliLink::PortOpen() const
{
    return FThread && FThread->Connected();
}

QString TCliLink::DeviceType() const
{
    return FThread ? FThread->DeviceType() : QString();
}
