/*
 * Builds the station's outgoing frames and parses incoming ones one byte at a time. Feed walks
 * TStage from STX through code, length, data and checksum to ETX. It returns Frame only when
 * Complete accepts the whole frame. Any broken field resets the reader to Idle, so the next frame
 * must begin with a fresh STX.
 */
#include "SimFrameUnit.h"

#include "SimEncodingUnit.h"

QByteArray SimStuff(const QByteArray &data)
{
    QByteArray stuffed;
    for (char byte : data) {
        stuffed.append(byte);
        if (byte == SimStx || byte == SimEtx)
            stuffed.append(byte);
    }
    return stuffed;
}

char SimCheckSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (char byte : bytes)
        sum += quint8(byte);
    // A result of at least 0x30 can never be STX or ETX, so the checksum needs no doubling; a sum
    // of 0x12 goes out as 0x42.
    return char(sum < 0x30 ? sum + 0x30 : sum);
}

QByteArray SimBuildFrame(quint8 code, const QByteArray &payload)
{
    QByteArray frame;
    // The length counts the payload before stuffing, so five bytes are sent as 0x30 0x35.
    frame.append(SimStx).append(char(code)).append(SimPackedDecimal(quint32(payload.size()), 2));
    frame.append(SimStuff(payload));
    frame.append(SimCheckSum(frame)).append(SimEtx);
    return frame;
}

void TSimFrameReader::Reset()
{
    FStage = Idle;
    FLengthBytes.clear();
    FPayload.clear();
    FRaw.clear();
}

TSimFrameReader::TEvent TSimFrameReader::Fail()
{
    Reset();
    return Broken;
}

TSimFrameReader::TEvent TSimFrameReader::Feed(char byte)
{
    if (FStage == Idle) {
        // 0x0A counts as a bus request only between frames; inside a frame it is data.
        if (byte == SimBusRequest)
            return BusRequest;
        if (byte != SimStx)
            return None; // a stray byte between frames
        Reset();
        FRaw.append(byte);
        FStage = CodeByte;
        return None;
    }
    FRaw.append(byte);
    switch (FStage) {
    case CodeByte:
        FCode = quint8(byte);
        FStage = LengthBytes;
        return None;
    case LengthBytes: {
        FLengthBytes.append(byte);
        if (quint8(byte) < 0x30)
            return Fail();
        if (FLengthBytes.size() < 2)
            return None;
        quint32 length = 0;
        if (!SimReadPackedDecimal(FLengthBytes, &length) || length > 255)
            return Fail();
        FLength = int(length);
        FStage = FLength > 0 ? DataBytes : CheckSumByte;
        return None;
    }
    case DataBytes:
        FPayload.append(byte);
        // The doubled copy must follow before counting goes on, so FLength counts unstuffed bytes.
        if (byte == SimStx || byte == SimEtx)
            FStage = Doubled;
        else if (FPayload.size() == FLength)
            FStage = CheckSumByte;
        return None;
    case Doubled:
        if (byte != FPayload.back())
            return Fail();
        FStage = FPayload.size() == FLength ? CheckSumByte : DataBytes;
        return None;
    case CheckSumByte:
        FCheckSum = byte;
        FStage = EndByte;
        return None;
    case EndByte:
        return Complete(byte);
    case Idle:
        break;
    }
    return None;
}

TSimFrameReader::TEvent TSimFrameReader::Complete(char byte)
{
    if (byte != SimEtx)
        return Fail();
    const QByteArray head = QByteArray(1, SimStx) + char(FCode) + FLengthBytes;
    // Drops the checksum and ETX just read, which leaves the bytes as they were sent.
    const QByteArray asSent = FRaw.left(FRaw.size() - 2);
    if (FCheckSum != SimCheckSum(head + FPayload) && FCheckSum != SimCheckSum(asSent))
        return Fail();
    FStage = Idle;
    return Frame;
}
