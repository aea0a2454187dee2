#pragma once
// zan64ctl ports (the COM ports and the USB serial adapters plugged in) and
// zan64ctl doctor (the self-check of the serial link).

#include "CliCommandsUnit.h"

void RunPortsCommand(const TCliContext &context);
// Abandons the command (exit status 1) when a check failed.
void RunDoctorCommand(const TCliContext &context);
