#include "DeviceOpsUnit.h"

#include "RS485CommThreadUnit.h"

void TDeviceOps::Write(TBaseDeviceCmd &cmd, const QString &failMessage) const
{
    std::unique_ptr<TBaseDeviceCmd> reply;
    if (!Execute(cmd, reply))
        ShowErrorAndAbort(failMessage);
}

bool TDeviceOps::Execute(TBaseDeviceCmd &cmd, std::unique_ptr<TBaseDeviceCmd> &reply)
{
    cmd.DoPacking();
    TCmdExecuteResult result;
    ExecuteCommand(cmd, result);
    reply = std::move(result.ReturnCmd);
    return result.ExecuteSucc;
}
