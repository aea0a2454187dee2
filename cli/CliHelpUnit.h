#pragma once
// The help texts of zan64ctl: the tool's, a command group's ("params",
// "tags") and every command's.

#include "CliOptionsUnit.h"

#include <QString>

// The help the options ask for: the command's when one is named, the group's
// when only its first word is, else the tool's.
QString CliHelpText(const TCliOptions &options);

// The short hint printed after a usage error: where to find the help of the
// command, or of the tool when no command is known.
QString CliUsageHint(TCliCommand command);
