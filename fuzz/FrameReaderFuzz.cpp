// Bytes from the line, starting with a frame's STX, taken as the link
// thread's reader takes them: after each byte, a frame ending in ETX is tried
// for completion and a broken one ends the read; a complete frame is verified
// and its reply parsed. The unstuffing is also run on the whole input.

#include "DeviceCmdUnit.h"
#include "RS485CommThreadUnit.h"
#include "RS485FrameUnit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    UnstuffFrame(UnstuffFrame(line, STX), ETX);
    if (line.isEmpty() || line[0] != STX)
        return 0;
    QByteArray frame;
    for (const char byte : line) {
        frame.append(byte);
        if (frame.size() > MaxFrameBytes)
            break;
        if (byte == ETX) {
            const QByteArray unstuffed = TryCompleteFrame(frame);
            if (!unstuffed.isEmpty()) {
                if (VerifyFrame(unstuffed))
                    CreateReplyCommand(unstuffed);
                break;
            }
        }
        if (IsBrokenFrame(frame))
            break;
    }
    return 0;
}
