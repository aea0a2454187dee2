/*
 * Routes each command to one of four family handlers by its code range: 0x30-0x40, 0x82-0x85,
 * 0x90-0x97 and 0xC0-0xC9. A code outside these ranges gets a default TSimAnswer, whose Known is
 * false, so the command is ignored. SimNextTracePayload first empties state.TraceQueue in order.
 * Once the queue is empty, and only while TraceGenerate is set, it makes a random transfer record
 * between two present bus addresses.
 */
#include "SimStationUnit.h"

#include "SimCommandFamiliesUnit.h"

TSimAnswer SimHandleCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload)
{
    if (code >= 0x30 && code <= 0x40)
        return SimParamCommand(state, code, payload);
    if (code >= 0x82 && code <= 0x85)
        return SimCallTableCommand(state, code, payload);
    if (code >= 0x90 && code <= 0x97)
        return SimBusCommand(state, code, payload);
    if (code >= 0xC0 && code <= 0xC9)
        return SimCardCommand(state, code, payload);
    return TSimAnswer{};
}

// With fewer than two present addresses nothing is made up, so an empty bus or a single device
// yields an empty payload.
QByteArray SimNextTracePayload(TSimDeviceState &state, std::mt19937 &random)
{
    if (!state.TraceQueue.isEmpty())
        return state.TraceQueue.takeFirst();
    if (!state.TraceGenerate)
        return QByteArray();
    QList<int> present;
    for (int addr = 1; addr <= SimBusAddresses; ++addr)
        if (state.Bus[addr - 1].Present)
            present.append(addr);
    if (present.size() < 2)
        return QByteArray();

    // A transfer between two devices: status, source, destination, code, data.
    // The data bytes are random, so 02 and 03 bytes turn up now and then.
    std::uniform_int_distribution<int> pick(0, int(present.size()) - 1), byte(0, 255), length(0, 6),
        percent(0, 99);
    const int src = present[pick(random)];
    int dest = present[pick(random)];
    // A clash moves dest to the next present address in list order, wrapping round; with present
    // {2, 5, 9} and src 9, index (2 + 1) % 3 = 0 gives 2.
    if (dest == src)
        dest = present[(present.indexOf(src) + 1) % present.size()];
    static const quint8 codes[] = {0x31, 0x36, 0x40, 0x95, 0x97, 0xC8};
    QByteArray record = "0";
    // The status byte is '0' for about nine draws in ten and '1' otherwise.
    record.append(percent(random) < 90 ? '0' : '1');
    record.append(char(src)).append(char(dest)).append(char(codes[pick(random) % sizeof codes]));
    for (int i = length(random); i > 0; --i)
        record.append(char(byte(random)));
    return record;
}
