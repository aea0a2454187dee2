#include "DeviceLinkStateUnit.h"

bool IsValidDeviceModel(const QString &model)
{
    return model.startsWith(QLatin1String("ZAN64S"));
}
