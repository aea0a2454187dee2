#include "RS485FrameUnit.h"

#include "DeviceCmdUnit.h"

namespace
{

constexpr int MaxDataLength = 255;

// The data length of a frame (at least 4 bytes), or -1 when a length byte is
// below 0x30 or does not hold two decimal digits.
int DecodeLength(const QByteArray &frame)
{
    if (quint8(frame[2]) < 0x30 || quint8(frame[3]) < 0x30)
        return -1;
    try {
        return PackedStrToInt(frame.mid(2, 2));
    } catch (const EConvertError &) {
        return -1;
    }
}

// The bytes with each doubled `control` byte made single; counts the pairs.
QByteArray CollapsePairs(const QByteArray &bytes, char control, int &pairs)
{
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        result.append(bytes[i]);
        if (bytes[i] == control && i + 1 < bytes.size() && bytes[i + 1] == control) {
            ++i;
            ++pairs;
        }
    }
    return result;
}

// Stuffed data made single again; `lowering` is what the doubled bytes added
// to the sum of the bytes as sent.
QByteArray UnstuffData(const QByteArray &stuffed, int &lowering)
{
    int stxPairs = 0;
    int etxPairs = 0;
    const QByteArray data = CollapsePairs(CollapsePairs(stuffed, STX, stxPairs), ETX, etxPairs);
    lowering = STX * stxPairs + ETX * etxPairs;
    return data;
}

QByteArray UnstuffWholeFrame(const QByteArray &frame)
{
    return UnstuffFrame(UnstuffFrame(frame, STX), ETX);
}

// A complete wire frame read field by field: only the data is unstuffed and
// only the checksum byte is corrected. Accepted when the checksum is the sum
// of the bytes as received (the door station's rule) or, lowered per doubled
// byte, the checksum of the unstuffed frame. Returns the unstuffed frame with
// CalcCheckSum's checksum, or empty.
QByteArray ReadWireFrame(const QByteArray &wire)
{
    if (wire.size() < 7 || wire.back() != ETX)
        return {};
    const int length = DecodeLength(wire);
    int lowering = 0;
    const QByteArray data = UnstuffData(wire.mid(FrameDataOffset, wire.size() - FrameOverhead), lowering);
    if (length < 0 || data.size() != length)
        return {};
    QByteArray frame = wire.left(FrameDataOffset) + data;
    const char checkSum = CalcCheckSum(frame);
    const char received = wire[wire.size() - 2];
    if (received != CalcCheckSum(wire.left(wire.size() - 2)) && char(received - lowering) != checkSum)
        return {};
    frame.append(checkSum);
    frame.append(ETX);
    return frame;
}

// Whether more bytes can still make the partial wire frame (at least 7 bytes)
// one that ReadWireFrame accepts.
bool CanBecomeWireFrame(const QByteArray &partial)
{
    const int length = DecodeLength(partial);
    if (length < 0 || length > MaxDataLength)
        return false;
    int lowering = 0;
    const qsizetype unstuffedSize = UnstuffData(partial.mid(FrameDataOffset), lowering).size();
    const qsizetype completeSize = length + 2; // data, checksum, ETX
    if (unstuffedSize == completeSize)
        return !ReadWireFrame(partial).isEmpty();
    return unstuffedSize < completeSize;
}

// The broken-frame test on the whole partial frame unstuffed with checksum
// correction. On a partial frame the correction falls on a data byte, so this
// alone would reject good frames whose data ends in doubled bytes.
bool IsBrokenWholeFrame(const QByteArray &partial)
{
    if (quint8(partial[2]) < 0x30 || quint8(partial[3]) < 0x30)
        return true;
    const QByteArray unstuffed = UnstuffWholeFrame(partial);
    const int length = DecodeLength(unstuffed);
    if (length < 0 || length > MaxDataLength || unstuffed.size() > length + FrameOverhead)
        return true;
    return unstuffed.size() == length + FrameOverhead && !VerifyFrame(unstuffed);
}

} // namespace

QByteArray PackFrame(quint8 code, const QByteArray &data)
{
    QByteArray head;
    head.append(STX);
    head.append(char(code));
    head.append(IntToPackedStr(int(data.size()), 2));
    const char checkSum = CalcCheckSum(head + data);
    return head + StuffData(StuffData(data, STX), ETX) + checkSum + ETX;
}

QByteArray PackCommandFrame(const TBaseDeviceCmd &cmd)
{
    return PackFrame(cmd.CmdCode(), cmd.CmdData());
}

char CalcCheckSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum += quint8(byte);
    return char(sum < 0x30 ? sum + 0x30 : sum);
}

QByteArray StuffData(const QByteArray &data, char control)
{
    QByteArray stuffed;
    stuffed.reserve(data.size() * 2);
    for (const char byte : data) {
        stuffed.append(byte);
        if (byte == control)
            stuffed.append(byte);
    }
    return stuffed;
}

QByteArray UnstuffFrame(const QByteArray &frame, char control)
{
    QByteArray input = frame;
    QByteArray result;
    result.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        result.append(input[i]);
        if (input[i] == control && i + 1 < input.size() && input[i + 1] == control) {
            ++i;
            input[input.size() - 2] = char(input[input.size() - 2] - control);
        }
    }
    return result;
}

bool VerifyFrame(const QByteArray &frame)
{
    if (frame.size() < 7)
        return false;
    const QByteArray inner = frame.left(frame.size() - 2);
    const int length = DecodeLength(inner);
    return length >= 0 && inner.size() == length + FrameDataOffset &&
           CalcCheckSum(inner) == frame[frame.size() - 2];
}

bool IsBrokenFrame(const QByteArray &partial)
{
    if (partial.size() < 7)
        return false;
    return IsBrokenWholeFrame(partial) && !CanBecomeWireFrame(partial);
}

QByteArray TryCompleteFrame(const QByteArray &partial)
{
    if (partial.size() < 6)
        return {};
    const QByteArray unstuffed = UnstuffWholeFrame(partial);
    if (unstuffed.endsWith(ETX) && VerifyFrame(unstuffed))
        return unstuffed;
    return ReadWireFrame(partial);
}

TFrameReadStep AppendFrameByte(QByteArray &frame, char byte)
{
    frame.append(byte);
    if (frame.size() > MaxFrameBytes)
        return TFrameReadStep::Ended;
    if (byte == ETX) {
        const QByteArray unstuffed = TryCompleteFrame(frame);
        if (!unstuffed.isEmpty()) {
            frame = unstuffed;
            return TFrameReadStep::Complete;
        }
    }
    return IsBrokenFrame(frame) ? TFrameReadStep::Ended : TFrameReadStep::More;
}

std::unique_ptr<TBaseDeviceCmd> CreateReplyCommand(const QByteArray &frame)
{
    if (frame.size() < FrameOverhead)
        return nullptr;
    const quint8 code = quint8(frame[FrameCodeOffset]);
    const TDeviceCmdClass *replyClass = DeviceCmdManager.GetCmdClass(QStringLiteral("R"), code);
    if (!replyClass)
        return nullptr;
    try {
        std::unique_ptr<TBaseDeviceCmd> reply = replyClass->Create();
        reply->SetCmdCode(code);
        reply->SetCmdData(frame.mid(FrameDataOffset, frame.size() - FrameOverhead));
        reply->DoParse();
        return reply;
    } catch (...) {
        return nullptr;
    }
}
