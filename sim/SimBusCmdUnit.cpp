// Call table (0x82-0x85) and bus diagnostics and trace (0x90-0x97).

#include "SimCommandFamiliesUnit.h"
#include "SimEncodingUnit.h"

namespace
{

// Each call-table row is 11 bytes, the table holds at most 1000 rows, and a 0x83 reply carries at
// most 10 of them.
constexpr int CallRowSize = 11;
constexpr int CallTableRows = 1000;
constexpr int CallRowsPerReply = 10;

// Every reply of this family starts with the station's parameter-version byte.
QByteArray Pv(const TSimDeviceState &state)
{
    return QByteArray(1, state.Identity.ParamVer);
}

// Address byte of 0x95/0x97: address 32 travels as 0.
const TSimBusDevice *BusDevice(const TSimDeviceState &state, char addressByte)
{
    // The address comes as an offset byte, and 0 stands for the last address, SimBusAddresses.
    // Address 5 gives Bus[4]. An address above SimBusAddresses gives nullptr, which the callers
    // report as nobody present.
    int address = SimFromOffsetByte(addressByte);
    if (address == 0)
        address = SimBusAddresses;
    return address <= SimBusAddresses ? &state.Bus[address - 1] : nullptr;
}

// A 10-bit reading as two bytes with the top bit set: 3 high bits, 7 low bits.
QByteArray Reading(int raw)
{
    // Only the low 10 bits are kept. For raw 677 (5 × 128 + 37), the result is 0x85 then 0xA5.
    return SimTwoBytes(char(0x80 | ((raw >> 7) & 0x07)), char(0x80 | (raw & 0x7F)));
}

// Payload layout: bytes 1–2 hold the start row in packed decimal, byte 3 the row count as an
// offset byte, then the rows at 11 bytes each. The write is refused when the payload is shorter
// than the count says or when it would run past row 1000.
TSimAnswer WriteCallRows(TSimDeviceState &state, const QByteArray &payload)
{
    quint32 start = 0;
    if (payload.size() < 4 || !SimReadPackedDecimal(payload.mid(1, 2), &start))
        return SimRefused();
    const int rows = SimFromOffsetByte(payload[3]);
    if (payload.size() < 4 + rows * CallRowSize || int(start) + rows > CallTableRows)
        return SimRefused();
    // Writing past the current end first pads the table with rows of spaces, so rows skipped
    // between the old end and start read back blank.
    while (state.CallTable.size() < int(start) + rows)
        state.CallTable.append(QByteArray(CallRowSize, ' '));
    for (int i = 0; i < rows; ++i)
        state.CallTable[int(start) + i] = payload.mid(4 + i * CallRowSize, CallRowSize);
    return SimAccepted();
}

TSimAnswer ReadCallRows(TSimDeviceState &state, const QByteArray &payload)
{
    quint32 start = 0;
    if (payload.size() < 3 || !SimReadPackedDecimal(payload.mid(1, 2), &start))
        return SimRefused();
    // The start is clamped to the table size, so a start past the end replies with zero rows. A
    // start of 5 on a 12-row table returns rows 5 to 11, a count of 7.
    const QList<QByteArray> rows =
        state.CallTable.mid(qMin(qsizetype(start), state.CallTable.size()), CallRowsPerReply);
    QByteArray reply = Pv(state) + SimPackedDecimal(start, 2) + SimOffsetByte(int(rows.size()));
    for (const QByteArray &row : rows)
        reply += row;
    return SimReply(reply);
}

} // namespace

TSimAnswer SimCallTableCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload)
{
    // An empty payload is refused before the code is looked at, even for codes outside 0x82–0x85.
    // Those codes otherwise get a default answer that is not marked known.
    if (payload.isEmpty())
        return SimRefused();
    switch (code) {
    case 0x82:
        return WriteCallRows(state, payload);
    case 0x83:
        return ReadCallRows(state, payload);
    case 0x84:
        // The row count travels as two packed-decimal bytes.
        return SimReply(Pv(state) + SimPackedDecimal(quint32(state.CallTable.size()), 2));
    case 0x85:
        state.CallTable.clear();
        return SimAccepted();
    default:
        return TSimAnswer{};
    }
}

TSimAnswer SimBusCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload)
{
    // These two are accepted before the empty-payload check, so they succeed with any payload.
    if (code == 0x93 || code == 0x94) // these two carry no payload at all
        return SimAccepted();
    if (payload.isEmpty())
        return SimRefused();
    switch (code) {
    case 0x90:
        state.Tracing = true;
        return SimAccepted();
    case 0x92:
        state.Tracing = false;
        return SimAccepted();
    case 0x95: {
        if (payload.size() < 2)
            return SimRefused();
        const TSimBusDevice *device = BusDevice(state, payload[1]);
        // The address byte is echoed back, followed by '0' when a device is present and '1'
        // otherwise.
        return SimReply(Pv(state) + payload[1] + (device && device->Present ? '0' : '1'));
    }
    case 0x96: {
        QByteArray onlines;
        // One character per bus entry, in address order: '0' when present, '1' when absent.
        for (const TSimBusDevice &device : state.Bus)
            onlines += device.Present ? '0' : '1';
        return SimReply(Pv(state) + onlines);
    }
    case 0x97: {
        if (payload.size() < 2)
            return SimRefused();
        const TSimBusDevice *device = BusDevice(state, payload[1]);
        const QByteArray readings = device && device->Present
                                        ? Reading(device->StandbyRaw) + Reading(device->WorkRaw)
                                        : QByteArray(4, char(0x80)); // nobody at this address
        return SimReply(Pv(state) + payload[1] + readings);
    }
    default:
        return TSimAnswer{};
    }
}
