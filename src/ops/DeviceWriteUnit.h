#pragma once
// The downloads of the parameter pages and the installer tags: each writes
// from the device record (which the page has just updated) and abandons the
// user action with "Download failed,Please try again!" when the device does
// not acknowledge.

#include "DeviceOpsUnit.h"

class TDevice_ZAN64S;

// Basic parameters (0x30), sent with PV '0'.
void DownloadParams(const TDeviceOps &ops, const TDevice_ZAN64S &device);
// Advanced parameters and the PC's clock (0x40), sent with the device's PV.
void DownloadAdvParams(const TDeviceOps &ops, const TDevice_ZAN64S &device);
// One installer tag each (0x33 frame types '0' and '1'), sent with the device's PV.
void DownloadProjectName(const TDeviceOps &ops, const TDevice_ZAN64S &device);
void DownloadDeviceName(const TDeviceOps &ops, const TDevice_ZAN64S &device);
