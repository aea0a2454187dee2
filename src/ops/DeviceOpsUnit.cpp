/*
 * Implements the write exchanges of TDeviceOps and the shared step that packs a command, runs it
 * on the link and hands back its reply.
 */
#include "DeviceOpsUnit.h"

#include "RS485CommThreadUnit.h"

void TDeviceOps::Write(TBaseDeviceCmd &cmd, const QString &failMessage) const
{
    if (!TryWrite(cmd))
        ShowErrorAndAbort(failMessage);
}

bool TDeviceOps::TryWrite(TBaseDeviceCmd &cmd) const
{
    std::unique_ptr<TBaseDeviceCmd> reply;
    return Execute(cmd, reply);
}

bool TDeviceOps::Execute(TBaseDeviceCmd &cmd, std::unique_ptr<TBaseDeviceCmd> &reply)
{
    cmd.DoPacking();
    TCmdExecuteResult result;
    ExecuteCommand(cmd, result);
    reply = std::move(result.ReturnCmd);
    return result.ExecuteSucc;
}
