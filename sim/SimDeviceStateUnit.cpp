/*
 * Keeps the simulated station's card memory and room table and builds its starting data. StoreCard
 * and DeleteCard change single slots and keep each card number in one used slot. FillCards,
 * FillRooms and DemoStation replace whole tables with made-up entries. Room records come from
 * SimNameRecord, which picks layout A for parameter version '0' and layout B for any other, so
 * rooms take the layout of Identity.ParamVer as it stands when they are built.
 */
#include "SimDeviceStateUnit.h"

#include "SimEncodingUnit.h"

int TSimDeviceState::UsedCardCount() const
{
    int count = 0;
    // A bool adds as 0 or 1, so only Used slots are counted; Deleted and Empty slots add nothing.
    for (const TSimCardSlot &slot : Cards)
        count += slot.State == TSimCardSlot::Used;
    return count;
}

bool TSimDeviceState::StoreCard(quint32 cardNo, int userCode)
{
    TSimCardSlot *free = nullptr;
    for (TSimCardSlot &slot : Cards) {
        // A card already present only gets its new user code, so storing the same number twice
        // never takes a second slot.
        if (slot.State == TSimCardSlot::Used && slot.CardNo == cardNo) {
            slot.UserCode = userCode;
            return true;
        }
        // Remembers the first Empty or Deleted slot but keeps scanning, because the same card may
        // sit in a later slot.
        if (slot.State != TSimCardSlot::Used && !free)
            free = &slot;
    }
    // The memory is full and the card is not present, so nothing changes.
    if (!free)
        return false;
    *free = TSimCardSlot{TSimCardSlot::Used, cardNo, userCode};
    return true;
}

void TSimDeviceState::DeleteCard(quint32 cardNo)
{
    // Deleted slots are zeroed. An unknown card number changes nothing.
    for (TSimCardSlot &slot : Cards)
        if (slot.State == TSimCardSlot::Used && slot.CardNo == cardNo)
            slot = TSimCardSlot{TSimCardSlot::Deleted, 0, 0};
}

void TSimDeviceState::FillCards(int count)
{
    // A step that shares no factor with the range visits every number once.
    constexpr quint64 step = 7919 * 1013;
    Cards.fill(TSimCardSlot{});
    // Counts above 1000 stop at the last slot. The step is 7919 * 1013 = 8021947, so slot 0 gets 1
    // + 8021947 % 16777214 = 8021948 and slot 1 gets 16043895. Every number lies in 1 to 16777214
    // and is never SimNoCard. User codes run (i * 7) % 33, so slot 5 gets 2.
    for (int i = 0; i < qMin(count, SimCardSlots); ++i)
        Cards[i] = TSimCardSlot{TSimCardSlot::Used, quint32(1 + quint64(i + 1) * step % (SimNoCard - 1)),
                                (i * 7) % 33};
}

void TSimDeviceState::FillRooms(int count)
{
    static const char *const surnames[] = {"Smith",  "Jones",  "Miller", "Brown",  "Taylor",
                                           "Wilson", "Davies", "Evans",  "Thomas", "Roberts"};
    constexpr int roomsPerFloor = 20;
    // Layout A sends the address as an offset byte, so 0x30 + address must stay within 255, which
    // gives 207. Layout B sends three digits, up to 999.
    const int highestAddr = Identity.ParamVer == '0' ? 0xFF - 0x30 : 999;
    NameRecords.clear();
    for (int index = 1; index <= count; ++index) {
        const int i = index - 1;
        // Twenty rooms a floor: i = 0 gives 101, i = 19 gives 120 and i = 20 gives 201.
        const QString userCode = QString::number((1 + i / roomsPerFloor) * 100 + 1 + i % roomsPerFloor);
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(surnames[i % 10])).arg(index);
        NameRecords[index] =
            SimNameRecord(Identity.ParamVer, 1 + i % highestAddr, userCode, name, i % 9, (7 * i) % 256);
    }
}

TSimDeviceState TSimDeviceState::DemoStation(char paramVer)
{
    TSimDeviceState state;
    state.Identity.ParamVer = paramVer;
    state.ToneNames = {"Ding Dong", "Westminster", "Melody", "Bird Song"};
    state.LanguageNames = {"English", "Deutsch", "Francais", "Italiano", "Espanol"};
    state.ProjectName = "Riverside Court";
    state.BlockName = "Block A";

    struct Room {
        int addr;
        const char *userCode, *name;
        int router, gateway;
    };
    const Room rooms[] = {{1, "101", "Smith", 0, 0}, {2, "102", "Jones", 0, 0}, {3, "201", "Miller", 1, 12}};
    int index = 1;
    for (const Room &room : rooms)
        state.NameRecords[index++] = SimNameRecord(paramVer, room.addr, QString::fromLatin1(room.userCode),
                                                   QString::fromLatin1(room.name), room.router, room.gateway);

    state.StoreCard(12345678, 5);
    state.StoreCard(1, 0);
    state.StoreCard(870021, 12);
    state.AddManagerCard = 11110000;

    // The Bus index is the address minus 1. These five addresses answer, all with the same
    // readings at first.
    for (int addr : {1, 2, 3, 5, 32})
        state.Bus[addr - 1] = TSimBusDevice{true, 710, 650};
    state.Bus[4].WorkRaw = 700; // address 5 draws more under load than it gets on standby
    state.Bus[4].StandbyRaw = 600;
    return state;
}

QByteArray SimNameRecordA(int roomAddr, const QByteArray &userCode, const QByteArray &name, int routerId,
                          int gatewayId)
{
    // The fields come to 1 + 8 + 20 + 1 + 2 = 32 bytes; gateway 12 is packed as the digits 0012.
    return SimOffsetByte(roomAddr) + SimFixedText(userCode, 8) + SimFixedText(name, 20) +
           SimOffsetByte(routerId) + SimPackedDecimal(quint32(gatewayId), 2);
}

QByteArray SimNameRecordB(int roomAddr, const QString &userCode, const QString &name, int routerId,
                          int gatewayId)
{
    const QString text = QString::number(roomAddr).rightJustified(3, '0') +
                         userCode.left(8).leftJustified(8, ' ') + name.left(20).leftJustified(20, ' ') +
                         QString::number(routerId).rightJustified(3, '0') +
                         QString::number(gatewayId).rightJustified(3, '0');
    QByteArray bytes;
    for (QChar c : text) {
        // The low byte goes first, so the 37 characters give 74 bytes.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray SimNameRecord(char paramVer, int roomAddr, const QString &userCode, const QString &name,
                         int routerId, int gatewayId)
{
    return paramVer == '0'
               ? SimNameRecordA(roomAddr, userCode.toLatin1(), name.toLatin1(), routerId, gatewayId)
               : SimNameRecordB(roomAddr, userCode, name, routerId, gatewayId);
}
