#pragma once
// What serial devices the PC offers: the COM ports COM1 to COM12 with the
// device each stands for, and the USB serial adapters the system names under
// /dev/serial/by-id/ (names made of maker, model and serial number, each a
// link to its ttyUSB or ttyACM device), so that the user sees which COM port
// an adapter is. Shared by the COM dialog and zan64ctl.

#include <QList>
#include <QString>

// The COM ports offered by name in the dialog and listed by zan64ctl ports.
inline constexpr int ListedComPorts = 12;
// Where udev names the USB serial adapters.
inline constexpr char SerialAdapterFolder[] = "/dev/serial/by-id";

struct TComPortEntry {
    int ComPort = 0;
    QString DevicePath;
    bool Present = false; // the path is a character device now
};

struct TSerialAdapter {
    QString Name;       // the adapter's name: the link's file name
    QString LinkPath;   // the link itself, a name that survives replugging
    QString DevicePath; // the device it leads to, e.g. /dev/ttyUSB0
    int ComPort = 0;    // the COM port (1 to 12) standing for that device, 0 for none
};

// COM1 to COM12 in order.
QList<TComPortEntry> ListComPorts();
// The adapters of the folder whose links lead to a character device, by name.
QList<TSerialAdapter> ListSerialAdapters(const QString &folder = QLatin1String(SerialAdapterFolder));

// What a path names, links followed.
enum class TDevicePathKind { CharacterDevice, Missing, Other };
TDevicePathKind DevicePathKind(const QString &path);

// The COM port (1 to 12) whose device is the device at path, links followed
// on both sides; 0 when none is.
int ComPortOfDevice(const QString &path);
