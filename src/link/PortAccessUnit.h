#pragma once
// Whether this process may open a serial device, why not, and which other
// processes hold it open: what a user needs to know when the port does not
// open. Read from the device file, the user and group databases and /proc.

#include <QList>
#include <QString>

struct TDeviceAccess {
    bool MayOpen = false;        // read and write for this process's effective ids
    QString Permissions;         // the device file's mode, as in "crw-rw----"
    QString Owner;               // its owner's name
    QString Group;               // its group's name (e.g. dialout)
    bool GroupMayOpen = false;   // the group may read and write it
    QString UserName;            // the effective user
    bool UserInGroup = false;    // the group database makes the user a member
    bool SessionInGroup = false; // this process already has the group
};

// What the device file at path (links followed) allows this process.
TDeviceAccess DeviceAccessOf(const QString &path);

struct TDeviceHolder {
    qint64 Pid = 0;
    QString Name; // the process's command name
};

// The processes other than this one that have the device file at path
// (links followed) open, by process id, as far as /proc shows them
// (processes of other users are readable to the superuser only).
QList<TDeviceHolder> DeviceHolders(const QString &path);
