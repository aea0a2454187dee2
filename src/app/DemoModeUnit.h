#pragma once
// Demo mode: the simulated door station runs inside the program, on a thread
// of its own, behind a pseudo-terminal that COM1 stands for. A newcomer
// without an adapter sees the whole tool work against it.

#include "DoorStationSimUnit.h"

#include <QString>

class TDemoStation
{
public:
    // The COM port that reaches the simulated station.
    static constexpr int ComPort = 1;

    // Opens the pseudo-terminal, maps COM1 to it (ZAN64_COM1) and starts the
    // station. False with *error when no pseudo-terminal could be opened.
    bool Start(QString *error);

    TDoorStationSim &Station() { return FStation; }

private:
    TDoorStationSim FStation;
};
