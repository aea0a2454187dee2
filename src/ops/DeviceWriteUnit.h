#pragma once
// The downloads of the parameter pages and the installer tags: each writes
// from the device record (which the page has just updated) and abandons the
// user action with "Download failed,Please try again!" when the device does
// not acknowledge.

#include "DeviceOpsUnit.h"

#include <QString>

class TDevice_ZAN64S;

// Basic parameters (0x30), sent with PV '0'.
void DownloadParams(const TDeviceOps &ops, const TDevice_ZAN64S &device);
// Advanced parameters and the PC's clock (0x40), sent with the device's PV.
// The unlock codes and the input mode travel without a length, so one of
// another length would move every later field: the action is abandoned
// unless each has its full length (4, 4 and 8 bytes).
void DownloadAdvParams(const TDeviceOps &ops, const TDevice_ZAN64S &device);
// A linked device of parameter version 0 gets no language byte with the
// advanced parameters: a write that sets the language is abandoned with a
// message rather than reported as done.
void RequireLanguageCarried(const TDeviceOps &ops, bool setsLanguage);
// One installer tag each (0x33 frame types '0' and '1'), sent with the device's PV.
void DownloadProjectName(const TDeviceOps &ops, const TDevice_ZAN64S &device);
void DownloadDeviceName(const TDeviceOps &ops, const TDevice_ZAN64S &device);
// Both tags, project name first; nothing is sent unless the code page
// carries both.
void DownloadTags(const TDeviceOps &ops, const TDevice_ZAN64S &device);

// Abandons the user action, naming the text, the code page and the
// characters, when the PC's 8-bit code page cannot carry every character of
// a text bound for the device (it would arrive with substitutes).
void RequirePayloadText(const QString &text);
