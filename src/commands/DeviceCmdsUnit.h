#pragma once
// Every device command class: the framework and all command families.

#include "DeviceCmdAccessUnit.h"
#include "DeviceCmdCallTableUnit.h"
#include "DeviceCmdDebugUnit.h"
#include "DeviceCmdParamUnit.h"
#include "DeviceCmdUnit.h"
