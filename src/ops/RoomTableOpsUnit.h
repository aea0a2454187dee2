#pragma once
// The room table's device sequences, shared by the room table page and
// zan64ctl: reading the name list as the last step of Upload, and "Download
// Room Table". Both abandon the user action with the usual failure message
// when an exchange fails.

#include "DeviceOpsUnit.h"
#include "NameListRecordUnit.h"

#include <functional>

class TDevice_ZAN64S;

// The last step of Upload: counts the records (0x34 read type '3'), reads each
// one (0x36 frame type '3', index 1 … n) in the device's layout and replaces
// device.NameList() with them. Advances the progress
// bar once per record and once after storing, n + 1 steps in all; the
// progress maximum is the caller's. "Upload failed,Please try again!" on a
// failed exchange; a record that cannot be read ends with its conversion error
// and leaves the name list as it was.
void UploadNameList(const TDeviceOps &ops, TDevice_ZAN64S &device);
// The same; onCount learns the record count n before the records are read
// (to set the progress maximum).
using TNameCountObserver = std::function<void(int count)>;
void UploadNameList(const TDeviceOps &ops, TDevice_ZAN64S &device, const TNameCountObserver &onCount);

// Abandons the action (ShowErrorAndAbort) with a message naming the row
// (1-based) and the allowed range when a room address is outside
// 0..MaxRoomAddress(layout).
void CheckRoomAddresses(const TNameList &rooms, TNameListLayout layout);
// Rows without a name that hold other data (an address, user code, router or
// gateway): these are not sent.
int CountNamelessRooms(const TNameList &rooms);
// The note for CountNamelessRooms rows: "3 rows without a name are not sent"
// (APP_NamelessRoomsNotSent).
QString NamelessRoomsNote(int count);

// "Download Room Table": checks the addresses (and, in layout A, that the code
// page carries every user code and name), clears the device's name list
// (0x35, PV '0', 5000 ms), then writes each named room (0x33 frame type '3',
// the device's PV, 5000 ms) numbered 1, 2, 3 … in list order; progress on the
// way; ends with "Download success!". An empty table sends 0x35 alone.
void DownloadRoomTable(const TDeviceOps &ops, const TNameList &rooms);
