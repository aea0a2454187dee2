#pragma once
// "Upload": reads everything the tool shows from the linked door station, step
// by step, advancing the progress bar after each step and letting the caller
// show what each step stored. The first failing step abandons the rest with
// its message; the steps before it keep what they stored.

#include "DeviceOpsUnit.h"

#include <QStringList>

#include <functional>

class TDevice_ZAN64S;

// What the caller shows after each step (an empty function shows nothing).
struct TUploadView {
    std::function<void()> ShowDeviceProperty;              // identity and basic parameters
    std::function<void(const QStringList &)> ShowToneList; // the device's tone names
    std::function<void(const QStringList &)> ShowLanguageList;
    std::function<void()> ShowAdvParams;
    std::function<void()> ShowAccessInfo;
    std::function<void()> ShowProjectName;
    std::function<void()> ShowDeviceName;
    std::function<void()> ShowRoomTable; // the record's name list, just stored
};

// The progress bar's maximum during an upload, until the number of rooms is
// known; then it becomes UploadProgressSteps(rooms).
inline constexpr int UploadProgressMax = 42;
// The steps of a whole upload with this many rooms: seven reads before the
// room table, one per room, storing the list and showing it.
constexpr int UploadProgressSteps(int roomCount)
{
    return 7 + roomCount + 2;
}

// Runs the whole sequence and ends with "Upload success!".
void UploadAll(const TDeviceOps &ops, TDevice_ZAN64S &device, const TUploadView &view);
