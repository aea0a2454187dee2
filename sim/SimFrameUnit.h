#pragma once
// Frames on the bus as the station sends and receives them:
// STX, code, two length bytes (packed decimal), data with every 02 and 03
// doubled, checksum, ETX.

#include <QByteArray>

inline constexpr char SimStx = 0x02;
inline constexpr char SimEtx = 0x03;
inline constexpr char SimBusRequest = 0x0A;
inline constexpr char SimBusReady = 0x0B;
inline constexpr quint8 SimDeviceAckCode = 0xB0;
inline constexpr quint8 SimProgramAckCode = 0xB1;
inline constexpr quint8 SimTraceCode = 0x91;

// Every 02 and 03 byte of the data twice.
QByteArray SimStuff(const QByteArray &data);
// Sum of the bytes modulo 256, raised by 0x30 when below 0x30.
char SimCheckSum(const QByteArray &bytes);
// The frame as the station sends it; its checksum covers the bytes as sent,
// doubled 02/03 bytes included.
QByteArray SimBuildFrame(quint8 code, const QByteArray &payload);

// Assembles the frames and bus requests the program sends, one byte at a time.
// A frame is accepted when its checksum matches the sum over the unstuffed
// bytes (the program's rule) or over the bytes as sent (the station's own).
class TSimFrameReader
{
public:
    enum TEvent { None, BusRequest, Frame, Broken };

    TEvent Feed(char byte);
    bool InFrame() const { return FStage != Idle; }
    // Gives up a frame that stopped half-way.
    void Reset();

    quint8 Code() const { return FCode; }
    const QByteArray &Payload() const { return FPayload; }
    const QByteArray &Raw() const { return FRaw; }

private:
    enum TStage { Idle, CodeByte, LengthBytes, DataBytes, Doubled, CheckSumByte, EndByte };
    TEvent Fail();
    TEvent Complete(char byte);

    TStage FStage = Idle;
    quint8 FCode = 0;
    int FLength = 0;
    char FCheckSum = 0;
    QByteArray FLengthBytes, FPayload, FRaw;
};
