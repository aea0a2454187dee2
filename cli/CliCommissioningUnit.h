#pragma once
// "zan64ctl report -o FILE.pdf": uploads the door station as "upload" does
// and writes its commissioning report as a PDF file.

#include "CliCommandsUnit.h"

void RunReportCommand(const TCliContext &context);
