#pragma once
// What the station does with each command it receives and what it answers:
// the payloads of codes 0x30-0x40, 0x82-0x85, 0x90-0x97 and 0xC0-0xC9.

#include "SimDeviceStateUnit.h"

#include <QByteArray>

#include <random>

struct TSimAnswer {
    bool Known = false;    // a command of the station's (anything else is ignored)
    bool Accepted = false; // acknowledged with "0"; a malformed command gets "1"
    bool HasReply = false;
    QByteArray Reply; // the reply's payload; its code is the command's
};

// Carries out one command on the state and gives the station's answer.
TSimAnswer SimHandleCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload);

// The payload of the next 0x91 trace frame: the next queued one, or made-up
// traffic between the devices on the bus; empty when there is nothing to send.
QByteArray SimNextTracePayload(TSimDeviceState &state, std::mt19937 &random);
