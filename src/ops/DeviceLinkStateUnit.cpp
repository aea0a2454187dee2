/*
 * Checks a reported model against the door station's prefix. It waits on the link until a valid
 * station is linked, a foreign model reports itself or the deadline passes.
 */
#include "DeviceLinkStateUnit.h"

#include "RS485CommThreadUnit.h"

#include <QDeadlineTimer>

bool IsValidDeviceModel(const QString &model)
{
    return model.startsWith(QLatin1String("ZAN64S"));
}

bool WaitForValidStation(const TRS485CommThread &link, double seconds)
{
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        const quint64 generation = link.DeviceStateGeneration();
        const QString model = link.DeviceType();
        if (link.DeviceLinked() && IsValidDeviceModel(model))
            return true;
        // An empty model means no device has reported yet, so the wait goes on.
        if ((!model.isEmpty() && !IsValidDeviceModel(model)) || deadline.hasExpired())
            return false;
        link.WaitForDeviceChange(generation, int(deadline.remainingTime()));
    }
}
