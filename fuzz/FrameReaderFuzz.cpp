// Bytes from the line, starting with a frame's STX, read into a frame byte by
// byte as the link thread reads them; a complete frame is verified and its
// reply parsed, as the thread handles it. The unstuffing is also run on the
// whole input.

#include "DeviceCmdUnit.h"
#include "RS485FrameUnit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    UnstuffFrame(UnstuffFrame(line, STX), ETX);
    if (line.isEmpty() || line[0] != STX)
        return 0;
    QByteArray frame(1, STX);
    for (qsizetype i = 1; i < line.size(); ++i) {
        const TFrameReadStep step = AppendFrameByte(frame, line[i]);
        if (step == TFrameReadStep::Complete && VerifyFrame(frame))
            CreateReplyCommand(frame);
        if (step != TFrameReadStep::More)
            break;
    }
    return 0;
}
