/*
 * Opens the simulated station's pseudo-terminal, publishes its path as ZAN64_COM1, then starts the
 * station.
 */
#include "DemoModeUnit.h"

#include <QtGlobal>

bool TDemoStation::Start(QString *error)
{
    if (!FStation.OpenPty(error))
        return false;
    qputenv(QByteArrayLiteral("ZAN64_COM") + QByteArray::number(ComPort), FStation.PtyPath().toLocal8Bit());
    FStation.Start();
    return true;
}
