#pragma once
// A simulated door station whose parameters all differ from the demo
// station's and from the tool's defaults, so a test sees every value travel.

#include "DoorStationSimUnit.h"

inline TSimDeviceState ChangedStation()
{
    TSimDeviceState state = TSimDeviceState::DemoStation('1');
    state.Basic = {45, 20, 120, 7, 0, 3, 1};
    state.Advanced.DoorplateMode = 1;
    state.Advanced.ToneSelect = 2;
    state.Advanced.ToneVolume = 11;
    state.Advanced.DateMode = 1;
    state.Advanced.TimeMode = 1;
    state.Advanced.QP_DCC = 1;
    state.Advanced.WorkingMode = 2;
    state.Advanced.Language = 4;
    state.Advanced.RoomTableMode = 1;
    state.Advanced.BusAddressByte = '7';
    state.Advanced.TotalCallCount = 321;
    state.Advanced.SuccCallCount = 300;
    state.Advanced.UnlockCount = 42;
    return state;
}
