#include "DeviceCmdsUnit.h"

void TDeviceCmdManager::RegisterDeviceCmds()
{
    std::call_once(FRegistered, [this] {
    });
}
