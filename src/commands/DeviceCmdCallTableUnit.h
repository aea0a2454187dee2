#pragma once
// Call-table commands, codes 0x82 to 0x85: the door station's call table as
// fixed-size rows of user code and room address. Registered and packable; the
// room table travels through the name frames of codes 0x33 to 0x36 instead.
//
// Short payloads: both replies reject a payload shorter than their fixed
// fields; the 0x83 reply also rejects a row count the payload does not hold.

#include "DeviceCmdUnit.h"

#include <QByteArray>

// One call-table row. Wire form (11 bytes): the user code right-aligned in 8
// bytes (blank-padded; a longer code is sent whole), '0', the room address as
// an offset byte, 0xFF.
class TCallTableItem
{
public:
    TCallTableItem() = default;
    TCallTableItem(const QByteArray &userCode, const QByteArray &roomAddr)
        : FRoomAddr(roomAddr), FUserCode(userCode)
    {
    }

    static constexpr int PackSize = 11;

    // Throws EConvertError when the room address is not a hexadecimal number.
    QByteArray GetPack() const;
    // Throws EConvertError when the wire form is shorter than PackSize.
    void SetPack(const QByteArray &pack);
    std::unique_ptr<TCallTableItem> Clone() const { return std::make_unique<TCallTableItem>(*this); }

    // Room address as two upper-case hexadecimal digits, e.g. "0A".
    const QByteArray &RoomAddr() const { return FRoomAddr; }
    void SetRoomAddr(const QByteArray &value) { FRoomAddr = value; }
    const QByteArray &UserCode() const { return FUserCode; }
    void SetUserCode(const QByteArray &value) { FUserCode = value; }

private:
    QByteArray FRoomAddr;
    QByteArray FUserCode;
};

using TCallTableList = std::vector<std::unique_ptr<TCallTableItem>>;

// 0x82: write call-table rows from a start position.
class TDeviceCmd_82_S : public TDeviceCmdOf<TDeviceCmd_82_S>
{
public:
    void DoPacking() override;
    void AddItem(const QByteArray &userCode, const QByteArray &roomAddr);

    const TCallTableList &List() const { return FList; }
    int StartPos() const { return FStartPos; }
    void SetStartPos(int value) { FStartPos = value; }

private:
    TCallTableList FList;
    int FStartPos = 0;
};

// 0x83: read call-table rows from a start position.
class TDeviceCmd_83_S : public TDeviceCmdOf<TDeviceCmd_83_S>
{
public:
    void DoPacking() override;

    int StartPos() const { return FStartPos; }
    void SetStartPos(int value) { FStartPos = value; }

private:
    int FStartPos = 0;
};

class TDeviceCmd_83_R : public TDeviceCmdOf<TDeviceCmd_83_R>
{
public:
    void DoParse() override;

    const TCallTableList &List() const { return FList; }
    int Count() const { return int(FList.size()); }
    int StartPos() const { return FStartPos; }

private:
    TCallTableList FList;
    int FStartPos = 0;
};

// 0x84: ask for the size of the call table.
class TDeviceCmd_84_S : public TDeviceCmdOf<TDeviceCmd_84_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_84_R : public TDeviceCmdOf<TDeviceCmd_84_R>
{
public:
    void DoParse() override;

    int TableCount() const { return FTableCount; }

private:
    int FTableCount = 0;
};

class TDeviceCmd_85_S : public TDeviceCmdOf<TDeviceCmd_85_S, TDeviceCmd_PVOnly>
{
};
