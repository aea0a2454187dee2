// "Config.xml": whatever the file holds, reading it never fails.

#include "ConfigFileUnit.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReadConfigFile(FuzzInputFile(data, size, QStringLiteral("Config.xml")));
    return 0;
}
