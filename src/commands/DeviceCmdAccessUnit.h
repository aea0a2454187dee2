#pragma once
// Access card commands, codes 0xC0 to 0xC9: the access summary, the card list
// frame by frame, clearing, deleting and adding cards, the two manager cards
// and the card last swiped at the reader.
//
// Card number: 8 decimal digits, on the wire 4 bytes of packed decimal, read
// back as hexadecimal digits without a conversion; 16777215 means "no card".
// User code: "00" to "32", on the wire two offset bytes of a 16-bit value, high
// byte first, with "32" travelling as 0 and "00" as 153 (0x99).
//
// Short payloads: every reply rejects a payload shorter than its fixed fields
// (0xC0: 12 bytes, 0xC1: 3, 0xC8: 5, plain replies: 2); a 0xC1 frame with more
// cards to keep than its 21 entries is rejected too.

#include "DeviceCmdUnit.h"

#include <array>

inline constexpr int CardNoCapacity = 21;
inline const QString NoCardNo = QStringLiteral("16777215");

// Throw EConvertError when the text is not a decimal integer.
QByteArray CardNoToWire(const QString &cardNo);
QByteArray UserCodeToWire(const QString &userCode);
// Never fail on the value: a card number nibble above 9 shows as a letter.
QString WireToCardNo(const QByteArray &bytes);
// Reads the first 2 bytes; throws EConvertError when there are fewer.
QString WireToUserCode(const QByteArray &bytes);

using TCardTexts = std::array<QString, CardNoCapacity>;

// 0xC0: ask for the access summary.
class TDeviceCmd_C0_S : public TDeviceCmdOf<TDeviceCmd_C0_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_C0_R : public TDeviceCmdOf<TDeviceCmd_C0_R>
{
public:
    void DoParse() override;

    int CardCount() const { return FCardCount; }
    // Manager cards; "00000000" when none is set.
    const QString &MCard_Add() const { return FMCard_Add; }
    const QString &MCard_Del() const { return FMCard_Del; }
    bool HavAccess() const { return FHavAccess; }

private:
    int FCardCount = 0;
    QString FMCard_Add;
    QString FMCard_Del;
    bool FHavAccess = false;
};

// 0xC1: ask for one frame (0 to 66) of the card list.
class TDeviceCmd_C1_S : public TDeviceCmdOf<TDeviceCmd_C1_S>
{
public:
    void DoPacking() override;

    int FrameNo() const { return FFrameNo; }
    void SetFrameNo(int value) { FFrameNo = value; }

private:
    int FFrameNo = 0;
};

// One frame of card records; empty slots and "no card" records are skipped,
// and of frame 66 only the first 10 records are read.
class TDeviceCmd_C1_R : public TDeviceCmdOf<TDeviceCmd_C1_R>
{
public:
    void DoParse() override;

    int CardCount() const { return FCardCount; }
    // Entry i of the kept records, 0 <= i < CardCount().
    const QString &CardNos(int i) const { return FCardNos.at(i); }
    const QString &RoomNos(int i) const { return FRoomNos.at(i); }
    int FrameNo() const { return FFrameNo; }

private:
    int FCardCount = 0;
    TCardTexts FCardNos;
    TCardTexts FRoomNos;
    int FFrameNo = 0;
};

// 0xC2: clear all resident cards.
class TDeviceCmd_C2_S : public TDeviceCmdOf<TDeviceCmd_C2_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_C2_R : public TDeviceCmdOf<TDeviceCmd_C2_R, TDeviceCmd_Ret>
{
};

// 0xC3: delete cards.
class TDeviceCmd_C3_S : public TDeviceCmdOf<TDeviceCmd_C3_S>
{
public:
    void DoPacking() override;
    // Throws std::out_of_range when all 21 entries are taken.
    void AddCard(const QString &CardNo);

    int CardCount() const { return FCardCount; }
    const QString &CardNos(int i) const { return FCardNos.at(i); }

private:
    TCardTexts FCardNos;
    int FCardCount = 0;
};

class TDeviceCmd_C3_R : public TDeviceCmdOf<TDeviceCmd_C3_R, TDeviceCmd_Ret>
{
};

// Cards with their user codes (unregistered base of 0xC4 and 0xC7).
class TDeviceCmd_AddCards : public TBaseDeviceCmd
{
public:
    void DoPacking() override;
    // Throws std::out_of_range when all 21 entries are taken.
    void AddCard(const QString &CardNo, const QString &RoomNo);

    int CardCount() const { return FCardCount; }
    const QString &CardNos(int i) const { return FCardNos.at(i); }
    const QString &RoomNos(int i) const { return FRoomNos.at(i); }

protected:
    using TBaseDeviceCmd::TBaseDeviceCmd;

private:
    TCardTexts FCardNos;
    TCardTexts FRoomNos;
    int FCardCount = 0;
};

// 0xC4: add cards (up to 15 a command).
class TDeviceCmd_C4_S : public TDeviceCmdOf<TDeviceCmd_C4_S, TDeviceCmd_AddCards>
{
};

class TDeviceCmd_C4_R : public TDeviceCmdOf<TDeviceCmd_C4_R, TDeviceCmd_Ret>
{
};

// 0xC5: set the add-manager card.
class TDeviceCmd_C5_S : public TDeviceCmdOf<TDeviceCmd_C5_S>
{
public:
    void DoPacking() override;

    const QString &MCard_Add() const { return FMCard_Add; }
    void SetMCard_Add(const QString &value) { FMCard_Add = value; }

private:
    QString FMCard_Add;
};

class TDeviceCmd_C5_R : public TDeviceCmdOf<TDeviceCmd_C5_R, TDeviceCmd_Ret>
{
};

// 0xC6: set the delete-manager card.
class TDeviceCmd_C6_S : public TDeviceCmdOf<TDeviceCmd_C6_S>
{
public:
    void DoPacking() override;

    const QString &MCard_Del() const { return FMCard_Del; }
    void SetMCard_Del(const QString &value) { FMCard_Del = value; }

private:
    QString FMCard_Del;
};

class TDeviceCmd_C6_R : public TDeviceCmdOf<TDeviceCmd_C6_R, TDeviceCmd_Ret>
{
};

// 0xC7: add the single card entered in the card input dialog.
class TDeviceCmd_C7_S : public TDeviceCmdOf<TDeviceCmd_C7_S, TDeviceCmd_AddCards>
{
};

class TDeviceCmd_C7_R : public TDeviceCmdOf<TDeviceCmd_C7_R, TDeviceCmd_Ret>
{
};

// 0xC8: ask for the card last swiped at the reader.
class TDeviceCmd_C8_S : public TDeviceCmdOf<TDeviceCmd_C8_S, TDeviceCmd_PVOnly>
{
};

// The swiped card; no success byte, the card number starts at offset 1.
class TDeviceCmd_C8_R : public TDeviceCmdOf<TDeviceCmd_C8_R>
{
public:
    void DoParse() override;

    // Empty when no card was swiped.
    const QString &CardNo() const { return FCardNo; }

private:
    QString FCardNo;
};

// 0xC9: reset the card scan.
class TDeviceCmd_C9_S : public TDeviceCmdOf<TDeviceCmd_C9_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_C9_R : public TDeviceCmdOf<TDeviceCmd_C9_R, TDeviceCmd_Ret>
{
};
