// Reply payloads: the first input byte is the command code, the rest the
// payload, parsed by the reply class the registry holds for that code. A
// parser may refuse a payload only with EConvertError.

#include "DeviceCmdUnit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const TDeviceCmdClass *replyClass = DeviceCmdManager.GetCmdClass(QStringLiteral("R"), data[0]);
    if (!replyClass)
        return 0;
    const std::unique_ptr<TBaseDeviceCmd> reply = replyClass->Create();
    reply->SetCmdCode(data[0]);
    reply->SetCmdData(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    try {
        reply->DoParse();
    } catch (const EConvertError &) {
    }
    return 0;
}
