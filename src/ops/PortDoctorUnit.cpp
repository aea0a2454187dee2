/*
 * Runs the port checks in order, hands each line to the caller's callback as soon as it exists,
 * and stops at the first failure. The first three checks look at the path without opening it. The
 * bit-rate and low-latency checks share one descriptor that TCheckedLine opens and locks. The
 * station check runs only after that descriptor is closed, with its own link thread at the bus
 * rate.
 */
#include "PortDoctorUnit.h"

#include "DeviceLinkStateUnit.h"
#include "LanguageStringsUnit.h"
#include "PortAccessUnit.h"
#include "PortDiscoveryUnit.h"
#include "PortSettingsUnit.h"
#include "RS485CommThreadUnit.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// The rate both the line checks and the station link use; the tolerance of 1 % works out to 96.
constexpr quint32 BusBitRate = 9615;
// The rate a driver reports back may differ this much (1 %) from the one asked
// for: well within what a UART receiver tolerates.
constexpr quint32 BitRateTolerance = BusBitRate / 100;

TDoctorLine Passed(const QString &text)
{
    return {true, text, QString()};
}

TDoctorLine Failed(const QString &text, const QString &hint)
{
    return {false, text, hint};
}

TDoctorLine CheckExists(const QString &path)
{
    // Only a character device passes; any other existing file gets the not-a-serial-device text.
    switch (DevicePathKind(path)) {
    case TDevicePathKind::CharacterDevice:
        return Passed(Texts::APP_DoctorDeviceExists.arg(path));
    case TDevicePathKind::Missing:
        return Failed(Texts::APP_DoctorDeviceMissing.arg(path), Texts::APP_DoctorHintPlugIn);
    case TDevicePathKind::Other:
        break;
    }
    return Failed(Texts::APP_NotSerialDevice.arg(path), Texts::APP_DoctorHintPlugIn);
}

TDoctorLine CheckAccess(const QString &path)
{
    const TDeviceAccess access = DeviceAccessOf(path);
    if (access.MayOpen)
        return Passed(Texts::APP_DoctorMayOpen.arg(path));
    const QString text =
        Texts::APP_DoctorMayNotOpen.arg(path, access.Permissions, access.Owner, access.Group);
    // Joining the group helps only when the group may read and write and the
    // session does not have it yet.
    if (!access.GroupMayOpen || access.SessionInGroup)
        return Failed(text, Texts::APP_DoctorHintPermissions.arg(path));
    // The user is in the group, but this session does not have it yet, so the hint is to start a
    // new session.
    if (access.UserInGroup)
        return Failed(text, Texts::APP_DoctorHintNewSession.arg(access.Group));
    return Failed(text, Texts::APP_DoctorHintJoinGroup.arg(access.Group, access.UserName));
}

TDoctorLine CheckHolders(const QString &path)
{
    // Other processes that hold the device open, each listed by name and pid.
    const QList<TDeviceHolder> holders = DeviceHolders(path);
    if (holders.isEmpty())
        return Passed(Texts::APP_DoctorNotHeld.arg(path));
    QStringList names;
    for (const TDeviceHolder &holder : holders)
        names << Texts::APP_DoctorProcess.arg(holder.Name, QString::number(holder.Pid));
    return Failed(Texts::APP_DoctorHeldBy.arg(path, names.join(QLatin1String(", "))),
                  Texts::APP_DoctorHintHeld);
}

// The device opened and locked as the link opens it, for the line checks.
class TCheckedLine
{
public:
    // Non-blocking, so the open does not wait for the line, and no controlling terminal is taken.
    // FError is declared after FFd, so errno is read right after the open.
    explicit TCheckedLine(const QString &path)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)),
          FError(FFd < 0 ? errno : 0)
    {
        // Any failure to take the exclusive lock is reported as EBUSY, and the descriptor is
        // closed so that Fd() shows the failure.
        if (FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
            FError = EBUSY;
            Close();
        }
    }
    ~TCheckedLine() { Close(); }
    TCheckedLine(const TCheckedLine &) = delete;
    TCheckedLine &operator=(const TCheckedLine &) = delete;

    int Fd() const { return FFd; }
    int Error() const { return FError; }
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
    int FError;
};

TDoctorLine CheckOpened(const QString &path, const TCheckedLine &line)
{
    // EBUSY, from the open or the lock, is reported as held by a process the holder scan could not
    // name.
    if (line.Error() == EBUSY)
        return Failed(Texts::APP_DoctorHeldUnknown.arg(path), Texts::APP_DoctorHintHeld);
    return Failed(Texts::APP_DoctorOpenFailed.arg(path, QString::fromLocal8Bit(std::strerror(line.Error()))),
                  Texts::APP_DoctorHintPlugIn);
}

TDoctorLine CheckBitRate(const QString &path, int fd)
{
    // A failed setup counts as rate 0, a deviation of 9615, so it fails. A driver that reports
    // 9600 deviates by 15, within the 96 allowed.
    const quint32 rate = SetRawLineSettings(fd, BusBitRate) ? LineBitRate(fd) : 0;
    const quint32 deviation = rate > BusBitRate ? rate - BusBitRate : BusBitRate - rate;
    if (deviation <= BitRateTolerance)
        return Passed(Texts::APP_DoctorBitRate.arg(path));
    return Failed(Texts::APP_DoctorBitRateRefused.arg(path), Texts::APP_DoctorHintBitRate);
}

// Asks for low latency as the link does when it opens the port, then reads
// what the driver holds.
TDoctorLine CheckLowLatency(const QString &path, int fd)
{
    // NotSupported also passes, so a driver without the setting is not counted against the port.
    RequestLowLatency(fd);
    switch (LowLatencyState(fd)) {
    case TLowLatency::On:
        return Passed(Texts::APP_DoctorLowLatencyOn);
    case TLowLatency::NotSupported:
        return Passed(Texts::APP_DoctorLowLatencyNotSupported);
    case TLowLatency::Off:
        break;
    }
    return Failed(Texts::APP_DoctorLowLatencyOff, Texts::APP_DoctorHintLowLatency.arg(path));
}

TDoctorLine CheckStation(const QString &path, double waitSeconds)
{
    TRS485CommThread link;
    link.SetDevicePath(path);
    link.SetBaud(int(BusBitRate));
    link.start();
    const bool valid = WaitForValidStation(link, waitSeconds);
    // Link state, model and version are captured before Stop, while the link thread is still
    // running.
    const bool answered = link.DeviceLinked();
    const QString model = link.DeviceType();
    const QString station = Texts::APP_DoctorStation.arg(model, QString(QLatin1Char(link.DeviceParamVer())));
    link.Stop();
    if (valid)
        return Passed(station);
    // A model that came back but is not one the tool accepts gets its own hint. Otherwise the text
    // depends on whether anything answered at all.
    if (!model.isEmpty() && !IsValidDeviceModel(model))
        return Failed(station, Texts::APP_InvalidDeviceLink);
    return Failed(answered ? Texts::APP_DoctorNoModel : Texts::APP_DoctorNoStation,
                  Texts::APP_DoctorHintNoStation);
}

} // namespace

bool RunPortDoctor(const QString &path, double waitSeconds,
                   const std::function<void(const TDoctorLine &)> &report)
{
    // Passes each line on and returns its verdict, so the || chains below stop at the first failed
    // check.
    const auto reported = [&report](const TDoctorLine &line) {
        report(line);
        return line.Passed;
    };
    if (!reported(CheckExists(path)) || !reported(CheckAccess(path)) || !reported(CheckHolders(path)))
        return false;
    {
        // Scoped so that the descriptor and its lock are released before CheckStation opens the
        // device through the link.
        TCheckedLine line(path);
        if (line.Fd() < 0)
            return reported(CheckOpened(path, line));
        if (!reported(CheckBitRate(path, line.Fd())) || !reported(CheckLowLatency(path, line.Fd())))
            return false;
    }
    return reported(CheckStation(path, waitSeconds));
}
