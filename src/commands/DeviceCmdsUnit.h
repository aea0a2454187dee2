#pragma once
// Every device command class: the framework and all command families.

#include "DeviceCmdUnit.h"
