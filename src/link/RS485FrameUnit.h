#pragma once
// The frame format of the RS-485 bus:
//   STX, code, length (2 bytes packed decimal), data (02 and 03 doubled),
//   checksum, ETX.
// The checksum is the sum of STX up to the last data byte modulo 256, raised
// by 0x30 when below 0x30, so it never equals STX or ETX. The tool sums the
// data as it is before doubling; the door station sums the bytes as it sends
// them, doubled bytes included. The reader accepts both.

#include <QByteArray>

#include <memory>

class TBaseDeviceCmd;

inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
// Sent alone: may the tool send? (bus request and presence probe)
inline constexpr char BusRequestChar = 0x0A;
// The door station's answer to BusRequestChar.
inline constexpr char BusReadyChar = 0x0B;
// Code of the door station's acknowledgement; data byte "0" means accepted.
inline constexpr quint8 DeviceAckCode = 0xB0;
// Code of the bus-trace frames forwarded while tracing.
inline constexpr quint8 TraceCode = 0x91;
// The tool's acknowledgement of a received frame (code B1, data "0").
inline const QByteArray AckFrame = QByteArrayLiteral("\x02\xB1\x30\x31\x30\x44\x03");
// The device-type query (code 37, data "0").
inline const QByteArray DevTypeQueryFrame = QByteArrayLiteral("\x02\x37\x30\x31\x30\xCA\x03");

// Offsets and sizes within an unstuffed frame.
inline constexpr int FrameCodeOffset = 1;
inline constexpr int FrameDataOffset = 4;
inline constexpr int FrameOverhead = 6; // STX, code, length, checksum, ETX

// The frame on the wire for a code and its payload.
QByteArray PackFrame(quint8 code, const QByteArray &data);
// The frame on the wire for a packed command object.
QByteArray PackCommandFrame(const TBaseDeviceCmd &cmd);

char CalcCheckSum(const QByteArray &bytes);
// Every `control` byte of the data doubled.
QByteArray StuffData(const QByteArray &data, char control);
// Collapses each doubled `control` byte and lowers the frame's second-to-last
// byte (the checksum of a complete frame) by the control byte's value for each.
QByteArray UnstuffFrame(const QByteArray &frame, char control);

// A complete unstuffed frame: its length field matches its data and its
// checksum byte is the checksum of the bytes before it.
bool VerifyFrame(const QByteArray &frame);
// True when the wire bytes read so far can no longer become a valid frame.
bool IsBrokenFrame(const QByteArray &partial);
// The unstuffed frame (checksum byte as CalcCheckSum gives it) when the wire
// bytes read so far form a complete valid frame, else empty.
QByteArray TryCompleteFrame(const QByteArray &partial);

// Longest frame accepted while reading, in bytes as received.
inline constexpr int MaxFrameBytes = 256;

enum class TFrameReadStep { More, Complete, Ended };
// Appends the next byte received to a frame being read (which starts with its
// STX). Complete: `frame` is now the unstuffed valid frame. Ended: the bytes
// can no longer become a valid frame, or are too many. More: wait for the next.
TFrameReadStep AppendFrameByte(QByteArray &frame, char byte);

// The reply object that the registry's reply class for the frame's code
// parses from the frame's data; nullptr when no reply class is registered or
// the parse fails.
std::unique_ptr<TBaseDeviceCmd> CreateReplyCommand(const QByteArray &frame);
