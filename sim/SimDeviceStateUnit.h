#pragma once
// What the simulated door station holds: identity, parameters, name frames,
// access cards, card swipes, the devices on its bus and its trace stream.
// Texts the station stores are kept as the bytes it sends.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

// The value a card number field holds when there is no card.
inline constexpr quint32 SimNoCard = 16777215;

struct TSimIdentity {
    QByteArray Model = "ZAN64S";                   // 10 bytes on the wire, blank padded
    char ParamVer = '1';                           // '1' sends the supply voltages with 0x31
    QByteArray HardwareVersion = "ZAN64S-HW-V2.1"; // 15 bytes on the wire
    QByteArray SoftwareVersion = "V3.08";          // 8 bytes on the wire
    QByteArray Serial = "0000000000";              // as last written with 0x32
    int StandbyVoltageRaw = 160;                   // 10-bit readings of the 0x31 reply
    int WorkVoltageRaw = 128;
};

struct TSimBasicParams {
    int MonTime = 30;
    int WaitTime = 30;
    int TalkTime = 90;
    int UnlockTime = 5;
    int MonSpeak = 1;
    int MonUnlock = 1;
    int UnlockRelay = 0;
};

// The clock as last set by 0x40.
struct TSimClock {
    bool Set = false;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, DayOfWeek = 0;
};

struct TSimAdvancedParams {
    int DoorplateMode = 0;
    int ToneSelect = 1;
    int ToneVolume = 5;
    int DateMode = 0;
    int TimeMode = 0;
    int QP_DCC = 0;
    int WorkingMode = 0;
    char BusAddressByte = '4'; // byte 12 of the 0x39 reply ('4' reads as "00")
    int Language = 0;
    QByteArray UnlockCode1 = "1234";   // 4 bytes
    QByteArray InputMode = "22232222"; // 8 bytes
    int RoomTableMode = 0;
    QByteArray UnlockCode2 = "5678"; // 4 bytes
    int TotalCallCount = 0;
    int SuccCallCount = 0;
    int UnlockCount = 0;
    TSimClock Clock;
};

// One slot of the card memory. A slot that never held a card and a slot whose
// card was deleted are both empty; they differ in their user-code bytes.
struct TSimCardSlot {
    enum TState { Empty, Deleted, Used };
    TState State = Empty;
    quint32 CardNo = 0;
    int UserCode = 0; // the user code's number, 0 to 32
};

inline constexpr int SimCardSlots = 1000;
inline constexpr int SimCardsPerFrame = 15;
inline constexpr int SimBusAddresses = 32;

struct TSimBusDevice {
    bool Present = false;
    int StandbyRaw = 0; // 10-bit readings of the 0x97 reply
    int WorkRaw = 0;
};

struct TSimDeviceState {
    TSimIdentity Identity;
    TSimBasicParams Basic;
    TSimAdvancedParams Advanced;

    QList<QByteArray> ToneNames;       // name frames of type "4", index 0 ...
    QList<QByteArray> LanguageNames;   // name frames of type "5", index 0 ...
    QByteArray ProjectName;            // name frame "0"
    QByteArray BlockName;              // name frame "1"
    QByteArray MapType, MapText;       // name frame "2"
    QMap<int, QByteArray> NameRecords; // name-list records by index 1 ... n, as written

    QList<QByteArray> CallTable; // 11-byte rows of 0x82/0x83

    bool HasAccess = true;
    std::array<TSimCardSlot, SimCardSlots> Cards{};
    quint32 AddManagerCard = SimNoCard;
    quint32 DeleteManagerCard = SimNoCard;
    QList<quint32> SwipeQueue;      // cards about to be swiped, first first
    quint32 SwipedCard = SimNoCard; // the card 0xC8 reports until 0xC9 resets it

    std::array<TSimBusDevice, SimBusAddresses> Bus{}; // index 0 is address 1
    bool Tracing = false;                             // between 0x90 and 0x92
    QList<QByteArray> TraceQueue;                     // 0x91 payloads still to send, in order
    bool TraceGenerate = true;                        // make up bus traffic when TraceQueue is empty
    int TraceIntervalMs = 250;

    int UsedCardCount() const;
    // Puts a card in its slot or the first free one; false when the memory is full.
    bool StoreCard(quint32 cardNo, int userCode);
    void DeleteCard(quint32 cardNo);
    // Replaces the resident cards by `count` made-up ones (0 to 1000) in
    // slots 0, 1, 2 ...: card numbers spread over the whole range, each one
    // different, user codes 00 to 32 in turn.
    void FillCards(int count);

    // Replaces the room table by `count` made-up rooms (record indices 1 to
    // count) in the layout of the station's parameter version: addresses 1, 2,
    // 3 ... (starting again above the layout's highest address), user codes
    // 101 to 120, 201 ..., a surname and the index as the name, routers 0 to 8
    // and gateways 0 to 255 in turn.
    void FillRooms(int count);

    // A station as shipped for the demonstration: tones, languages, tags, a few
    // rooms in the layout of its parameter version, cards and bus devices.
    static TSimDeviceState DemoStation(char paramVer = '1');
};

// The most rooms the station holds: the record index travels as four digits.
inline constexpr int SimMaxRooms = 9999;

// Name-list records as the tool writes them: layout A (parameter version "0",
// 32 bytes, 8-bit texts) and layout B (other versions, 74 bytes of UTF-16 LE).
QByteArray SimNameRecordA(int roomAddr, const QByteArray &userCode, const QByteArray &name, int routerId,
                          int gatewayId);
QByteArray SimNameRecordB(int roomAddr, const QString &userCode, const QString &name, int routerId,
                          int gatewayId);
// A room in the layout of the parameter version (texts in Latin-1 for layout A).
QByteArray SimNameRecord(char paramVer, int roomAddr, const QString &userCode, const QString &name,
                         int routerId, int gatewayId);
