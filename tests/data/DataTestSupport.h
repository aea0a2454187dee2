/*
 * Shared helpers for the data tests. RecordSnapshot turns every getter of a TDevice_ZAN64S and
 * each of its rooms into one "Name=value" line, so whole records can be compared as string lists
 * in a single QCOMPARE. FillRecord sets a value in every field, including characters that XML and
 * other text formats must escape. The file helpers read, write and locate test files, and decode
 * the UTF-16 card files. TFileSizeLimit lowers the process file-size limit for as long as it
 * lives, so the tests can make a save fail as it would on a full disk.
 */
#pragma once
// Helpers shared by the data tests: a text form of every readable field of the
// device record, and small file helpers.

#include "DeviceDataUnit.h"

#include <QFile>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>

// Every field the record offers, one "Name=value" line each, rooms last.
inline QStringList RecordSnapshot(const TDevice_ZAN64S &d)
{
    // The fixed fields come first, in getter order, and the rooms follow. A test that compares two
    // snapshots therefore also sees a room that was added, lost or reordered.
    QStringList out{
        "MonTime=" + QString::number(d.MonTime()),
        "ProjectName=" + d.ProjectName(),
        "DeviceName=" + d.DeviceName(),
        "UnLockTime=" + QString::number(d.UnLockTime()),
        "WaitTime=" + QString::number(d.WaitTime()),
        "TalkTime=" + QString::number(d.TalkTime()),
        "MonSpeak=" + QString::number(d.MonSpeak()),
        "MonUnLock=" + QString::number(d.MonUnLock()),
        "SoftVersion=" + d.SoftVersion(),
        "Model=" + d.Model(),
        "Serial=" + d.Serial(),
        "HDVersion=" + d.HDVersion(),
        "DeviceFile=" + d.DeviceFile(),
        "UnLockRelay=" + QString::number(d.UnLockRelay()),
        "CardCount=" + QString::number(d.CardCount()),
        "HaveAccess=" + QString::number(d.HaveAccess()),
        "MCard_Del=" + d.MCard_Del(),
        "MCard_Add=" + d.MCard_Add(),
        "StandbyVoltage=" + QString::number(d.StandbyVoltage()),
        "WorkVoltage=" + QString::number(d.WorkVoltage()),
        "QP_DCC=" + QString::number(d.QP_DCC()),
        "DoorplateMode=" + QString::number(d.DoorplateMode()),
        "DateMode=" + QString::number(d.DateMode()),
        "ToneVoluem=" + QString::number(d.ToneVoluem()),
        "WorkingMode=" + QString::number(d.WorkingMode()),
        "ToneSelect=" + QString::number(d.ToneSelect()),
        "TimeMode=" + QString::number(d.TimeMode()),
        "Language=" + QString::number(d.Language()),
        "RoomTableMode=" + QString::number(d.RoomTableMode()),
        "SuccCallCount=" + QString::number(d.SuccCallCount()),
        "Unlockcode2=" + QString::fromLatin1(d.Unlockcode2()),
        "TotalCallCount=" + QString::number(d.TotalCallCount()),
        "Unlockcode1=" + QString::fromLatin1(d.Unlockcode1()),
        "MRAddr=" + QString::fromLatin1(d.MRAddr()),
        "UnLockCount=" + QString::number(d.UnLockCount()),
        "InputMode=" + QString::fromLatin1(d.InputMode()),
        "DataChanged=" + QString::number(d.DataChanged()),
    };
    // Each room is one line of six values split by '|'. The first arg fills %1. The three-string
    // arg fills %2 to %4 in a single pass. RouterID and GatewayID then fill %5 and %6.
    for (int i = 0; i < d.NameList().Count(); ++i) {
        const TNameListItem &r = *d.NameList().Objects(i);
        out << QStringLiteral("Room=%1|%2|%3|%4|%5|%6")
                   .arg(r.RoomAddr())
                   .arg(r.RoomNo(), r.UserCode(), r.OwnerName())
                   .arg(r.RouterID())
                   .arg(r.GatewayID());
    }
    return out;
}

// A record with a value other than its Init value in every field.
inline void FillRecord(TDevice_ZAN64S &d)
{
    d.SetMonTime(600);
    d.SetProjectName(QStringLiteral("Résidence « Les Pins » & <Co>"));
    d.SetDeviceName(QStringLiteral("楼栋 B \"Nord\""));
    d.SetUnLockTime(99);
    d.SetWaitTime(600);
    d.SetTalkTime(10);
    d.SetMonSpeak(0);
    d.SetMonUnLock(3);
    d.SetSoftVersion(QStringLiteral("V2.13"));
    d.SetModel(QStringLiteral("ZAN64S-Ω"));
    d.SetSerial(QStringLiteral("SN1"));
    d.SetHDVersion(QStringLiteral("H1.0"));
    d.SetDeviceFile(QStringLiteral("/tmp/old.ddx"));
    d.SetUnLockRelay(1);
    d.SetCardCount(17);
    d.SetHaveAccess(true);
    d.SetMCard_Del(QStringLiteral("00001234"));
    d.SetMCard_Add(QStringLiteral("00005678"));
    d.SetStandbyVoltage(13.8);
    d.SetWorkVoltage(12.5);
    d.SetQP_DCC(1);
    d.SetDoorplateMode(1);
    d.SetDateMode(1);
    d.SetToneVoluem(15);
    d.SetWorkingMode(4);
    d.SetToneSelect(7);
    d.SetTimeMode(1);
    d.SetLanguage(9);
    d.SetRoomTableMode(1);
    d.SetSuccCallCount(321);
    d.SetUnlockcode2("9876");
    d.SetTotalCallCount(400);
    d.SetUnlockcode1("1234");
    d.SetMRAddr("07");
    d.SetUnLockCount(55);
    d.SetInputMode("11111111");
    d.SetDataChanged(true);
    // The rooms are keyed by empty strings. The third room has only empty texts, zeros and -1, so
    // an empty room is covered too.
    TNameList rooms;
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(QStringLiteral("Ærøskøbing Ltd."), 101,
                                                               QStringLiteral("0101"), 2, 200));
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(QStringLiteral("佐藤 花子"), 9999,
                                                               QStringLiteral("12345678"), 8, 255));
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(QString(), -1, QString(), 0, 0));
    // The second room's number is set after it is built, through the item's own setter.
    rooms.Objects(1)->SetRoomNo(QStringLiteral("B-12"));
    d.SetNameList(rooms);
}

inline QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives an empty array, the same result as an empty file. A
    // directory at the path gives this too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A short write counts as a failure. qFatal ends the whole test run, so a broken fixture is
    // never taken as a passing case.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
}

inline QString FixturePath(const QString &name)
{
    // The fixtures live under "data" below the directory named by ZAN64_FIXTURES. If that variable
    // is unset, the path starts at "/data/".
    return qEnvironmentVariable("ZAN64_FIXTURES") + QStringLiteral("/data/") + name;
}

// The text of a file written as UTF-16 LE with byte-order mark.
inline QString Utf16Text(const QByteArray &bytes)
{
    // The first two bytes, the byte-order mark, are skipped. The rest is read as 16-bit units in
    // host byte order, and an odd last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Limits the size of the files this process writes while it lives, so a write
// beyond it fails (as on a full disk) instead of ending the process.
class TFileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit is kept, so the destructor can raise it
    // again. SIGXFSZ is ignored, so a write past the limit fails with an error instead of killing
    // the process.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit and the old signal handler come back when the object goes out of scope,
    // including during stack unwinding after an exception.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    // Copying is deleted, so the saved limit is restored exactly once.
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};
