#pragma once
// Faults the simulated door station can play, for tests and demonstrations.

#include <QByteArray>

#include <random>

// Which events a fault hits: the next Count events, then each further event
// with the given probability (0 to 1).
struct TSimFaultRule {
    int Count = 0;
    double Probability = 0.0;

    // Decides for one event; uses up one of Count when it hits.
    bool Hit(std::mt19937 &random);
    bool Active() const { return Count > 0 || Probability > 0.0; }
};

struct TSimFaults {
    TSimFaultRule RefuseBus;     // a bus request gets no answer (or BusRefuseByte)
    int BusRefuseByte = -1;      // byte answered to a refused bus request; -1: silence
    TSimFaultRule DropAck;       // a command gets no acknowledgement (and no reply)
    TSimFaultRule RefuseAck;     // a command is acknowledged with "1" (not accepted)
    TSimFaultRule DropReply;     // acknowledged, but the reply is not sent
    TSimFaultRule ShortReply;    // the reply goes out with half its payload, in a sound frame
    int ReplyDelayMs = 0;        // pause between acknowledgement and reply
    TSimFaultRule GarbageBefore; // stray bytes go out before a frame
    QByteArray Garbage = QByteArrayLiteral("\x55\xAA\x0B\x03");
    TSimFaultRule CorruptFrame; // a frame goes out with a wrong checksum
    // Both ways at the bus speed, 9615 bit/s (10 bits a byte): bytes go out one
    // byte time apart, and a byte read counts as received one byte time after it
    // was read or after the byte before it came, whichever is later.
    bool PaceBytes = false;
    bool Silent = false; // the station answers nothing at all (device absent)
};
