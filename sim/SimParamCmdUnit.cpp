// Parameters, identity and name frames, 0x30-0x40.

#include "SimCommandFamiliesUnit.h"
#include "SimEncodingUnit.h"

namespace
{

// Padding bytes placed in the replies between fields; the matching offsets in a write payload are
// skipped.
const QByteArray Fill1("\xA1", 1);
const QByteArray Fill2("\xA1\xA1", 2);
constexpr int NameFieldWidth = 16; // tone and language names
constexpr int MapTypeWidth = 10;

// The parameter-version byte that starts every reply here; Identity adds the voltage bytes only
// when it is '1'.
QByteArray Pv(const TSimDeviceState &state)
{
    return QByteArray(1, state.Identity.ParamVer);
}

// Reads width bytes at offset as packed decimal. It gives false when the payload is too short or
// the bytes don't decode, and *value is then left as it was.
bool ReadPacked(const QByteArray &payload, int offset, int width, int *value)
{
    quint32 number = 0;
    if (payload.size() < offset + width || !SimReadPackedDecimal(payload.mid(offset, width), &number))
        return false;
    *value = int(number);
    return true;
}

// Bytes 54-57 of the identity: two 10-bit readings, 3 high bits then 7 low bits.
QByteArray VoltageBytes(int raw)
{
    // For example raw 1000 gives 1000 >> 7 = 7 for the first byte and 1000 & 0x7F = 104 for the
    // second; bits above the tenth are dropped.
    return SimTwoBytes(char((raw >> 7) & 0x07), char(raw & 0x7F));
}

// The offsets mirror bytes 1-12 of the Identity reply, and bytes 3-4 (the padding there) are
// ignored. Work is done on a copy, so a refused frame leaves state.Basic unchanged.
TSimAnswer WriteBasicParams(TSimDeviceState &state, const QByteArray &payload)
{
    TSimBasicParams basic = state.Basic;
    if (payload.size() < 13 || !ReadPacked(payload, 1, 2, &basic.MonTime) ||
        !ReadPacked(payload, 5, 2, &basic.WaitTime) || !ReadPacked(payload, 7, 2, &basic.TalkTime) ||
        !ReadPacked(payload, 9, 1, &basic.UnlockTime))
        return SimRefused();
    basic.MonSpeak = SimFromOffsetByte(payload[10]);
    basic.MonUnlock = SimFromOffsetByte(payload[11]);
    basic.UnlockRelay = SimFromOffsetByte(payload[12]);
    state.Basic = basic;
    return SimAccepted();
}

// Layout: version 0, monitor time 1-2, padding 3-4, wait 5-6, talk 7-8, unlock time 9, three
// offset bytes 10-12, hardware version 13-27, software version 28-35, model 36-45, padding 46-53.
QByteArray Identity(const TSimDeviceState &state)
{
    const TSimIdentity &id = state.Identity;
    const TSimBasicParams &basic = state.Basic;
    QByteArray reply = Pv(state);
    reply += SimPackedDecimal(quint32(basic.MonTime), 2) + Fill2 +
             SimPackedDecimal(quint32(basic.WaitTime), 2) + SimPackedDecimal(quint32(basic.TalkTime), 2) +
             SimPackedDecimal(quint32(basic.UnlockTime), 1);
    reply += SimOffsetByte(basic.MonSpeak);
    reply += SimOffsetByte(basic.MonUnlock);
    reply += SimOffsetByte(basic.UnlockRelay);
    reply += SimFixedText(id.HardwareVersion, 15) + SimFixedText(id.SoftwareVersion, 8) +
             SimFixedText(id.Model, 10) + QByteArray(8, '\xA1');
    // Replies for any other parameter version end after byte 53.
    if (id.ParamVer == '1')
        reply += VoltageBytes(id.StandbyVoltageRaw) + VoltageBytes(id.WorkVoltageRaw);
    return reply;
}

TSimAnswer WriteSerial(TSimDeviceState &state, const QByteArray &payload)
{
    if (payload.size() < 9)
        return SimRefused();
    // The serial is the two offset-byte values, each passed through SimZeroDigits at width 2,
    // followed by payload bytes 3-8 as they stand.
    state.Identity.Serial = SimZeroDigits(SimFromOffsetByte(payload[1]), 2) +
                            SimZeroDigits(SimFromOffsetByte(payload[2]), 2) + payload.mid(3, 6);
    return SimAccepted();
}

TSimAnswer WriteNameFrame(TSimDeviceState &state, const QByteArray &payload)
{
    if (payload.size() < 2)
        return SimRefused();
    // Byte 1 selects the frame type. Only types '0' to '3' can be written here; tone and language
    // names ('4', '5') are refused.
    switch (payload[1]) {
    case '0':
        state.ProjectName = payload.mid(2);
        return SimAccepted();
    case '1':
        state.BlockName = payload.mid(2);
        return SimAccepted();
    case '2':
        // The first MapTypeWidth bytes are the map type and everything after them is the map text;
        // a short payload gives a short or empty type.
        state.MapType = payload.mid(2, MapTypeWidth);
        state.MapText = payload.mid(2 + MapTypeWidth);
        return SimAccepted();
    case '3': {
        int index = 0;
        // Records are keyed from 1. Writing an index that is already held replaces its record.
        if (!ReadPacked(payload, 2, 2, &index) || index < 1)
            return SimRefused();
        state.NameRecords[index] = payload.mid(4);
        return SimAccepted();
    }
    default:
        return SimRefused();
    }
}

TSimAnswer CountNameFrames(TSimDeviceState &state, const QByteArray &payload)
{
    if (payload.size() < 2)
        return SimRefused();
    const char type = payload[1];
    // The count goes out as two packed-decimal bytes. Types without a list, including '0' to '2',
    // answer with 0 instead of a refusal.
    const qsizetype count = type == '3'   ? state.NameRecords.size()
                            : type == '4' ? state.ToneNames.size()
                            : type == '5' ? state.LanguageNames.size()
                                          : 0;
    return SimReply(Pv(state) + type + SimPackedDecimal(quint32(count), 2));
}

// A frame the station does not hold is acknowledged and left unanswered.
TSimAnswer ReadNameFrame(TSimDeviceState &state, const QByteArray &payload)
{
    if (payload.size() < 2)
        return SimRefused();
    const char type = payload[1];
    const QByteArray head = Pv(state) + type;
    if (type == '0')
        return SimReply(head + state.ProjectName);
    if (type == '1')
        return SimReply(head + state.BlockName);
    // Type '2' and types outside '0'-'5' answer with the version and type only; the map type and
    // map text are not sent back.
    if (type < '3' || type > '5')
        return SimReply(head);
    int index = 0;
    if (!ReadPacked(payload, 2, 2, &index))
        return SimRefused();
    // The requested index is echoed in the reply, encoded again.
    const QByteArray indexBytes = SimPackedDecimal(quint32(index), 2);
    if (type == '3')
        return state.NameRecords.contains(index)
                   ? SimReply(head + indexBytes + state.NameRecords.value(index))
                   : SimAccepted();
    // Tone and language names are indexed from 0 by list position, while name records use their
    // stored keys starting at 1.
    const QList<QByteArray> &names = type == '4' ? state.ToneNames : state.LanguageNames;
    if (index >= names.size())
        return SimAccepted();
    return SimReply(head + indexBytes + SimFixedText(names[index], NameFieldWidth));
}

// Layout: version 0, padding 1, doorplate 2, padding 3-4, six settings 5-10, padding 11, bus
// address 12, language 13, unlock code 1 14-17, input mode 18-25, room table 26, unlock code 2
// 27-30, counters 31-42.
QByteArray AdvancedParams(const TSimDeviceState &state)
{
    const TSimAdvancedParams &adv = state.Advanced;
    QByteArray reply = Pv(state) + Fill1;
    reply += SimOffsetByte(adv.DoorplateMode);
    reply += Fill2;
    for (int value :
         {adv.ToneSelect, adv.ToneVolume, adv.DateMode, adv.TimeMode, adv.QP_DCC, adv.WorkingMode})
        reply += SimOffsetByte(value);
    reply += Fill1;
    reply += adv.BusAddressByte;
    reply += SimOffsetByte(adv.Language);
    reply += SimFixedText(adv.UnlockCode1, 4) + SimFixedText(adv.InputMode, 8);
    reply += SimOffsetByte(adv.RoomTableMode);
    reply += SimFixedText(adv.UnlockCode2, 4);
    for (int count : {adv.TotalCallCount, adv.SuccCallCount, adv.UnlockCount})
        reply += SimZeroDigits(count % 10000, 4);
    return reply;
}

// The station reads the fields after the clock at their usual widths: unlock
// code 1 (4), input mode (8), room table mode, unlock code 2 (4), and with a
// parameter version above "0" the language.
TSimAnswer WriteAdvancedParams(TSimDeviceState &state, const QByteArray &payload)
{
    // The clock is parsed before anything is stored, so a short payload or a bad clock digit
    // refuses the frame with state.Advanced untouched. After that point every field is written
    // straight into state.
    TSimClock clock{true};
    if (payload.size() < 35 || !ReadPacked(payload, 12, 1, &clock.Year) ||
        !ReadPacked(payload, 13, 1, &clock.Month) || !ReadPacked(payload, 14, 1, &clock.Day) ||
        !ReadPacked(payload, 15, 1, &clock.Hour) || !ReadPacked(payload, 16, 1, &clock.Minute))
        return SimRefused();
    // The year is one packed byte, 0-99, so 24 becomes 2024.
    clock.Year += 2000;
    clock.DayOfWeek = SimFromOffsetByte(payload[17]);

    TSimAdvancedParams &adv = state.Advanced;
    adv.DoorplateMode = SimFromOffsetByte(payload[2]);
    int *fields[] = {&adv.ToneSelect, &adv.ToneVolume, &adv.DateMode,
                     &adv.TimeMode,   &adv.QP_DCC,     &adv.WorkingMode};
    for (int i = 0; i < 6; ++i)
        *fields[i] = SimFromOffsetByte(payload[5 + i]);
    adv.Clock = clock;
    adv.UnlockCode1 = payload.mid(18, 4);
    adv.InputMode = payload.mid(22, 8);
    adv.RoomTableMode = SimFromOffsetByte(payload[30]);
    adv.UnlockCode2 = payload.mid(31, 4);
    // The length check above covers bytes up to 34 only, so byte 35 is read only when it is
    // present.
    if (payload[0] > '0' && payload.size() > 35)
        adv.Language = SimFromOffsetByte(payload[35]);
    return SimAccepted();
}

} // namespace

// An empty payload is refused for every code, including the read commands 0x31, 0x37 and 0x39.
TSimAnswer SimParamCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload)
{
    if (payload.isEmpty())
        return SimRefused();
    switch (code) {
    case 0x30:
        return WriteBasicParams(state, payload);
    case 0x31:
        return SimReply(Identity(state));
    case 0x32:
        return WriteSerial(state, payload);
    case 0x33:
        return WriteNameFrame(state, payload);
    case 0x34:
        return CountNameFrames(state, payload);
    case 0x35:
        // Only the name records are dropped; the tone and language lists stay.
        state.NameRecords.clear();
        return SimAccepted();
    case 0x36:
        return ReadNameFrame(state, payload);
    case 0x37:
        return SimReply(Pv(state) + SimFixedText(state.Identity.Model, 10));
    case 0x38:
        return SimAccepted();
    case 0x39:
        return SimReply(AdvancedParams(state));
    case 0x40:
        return WriteAdvancedParams(state, payload);
    // Codes 0x3A-0x3F lie inside the range routed here and fall through to an unknown answer.
    default:
        return TSimAnswer{};
    }
}
