// "Config.xml": whatever the file holds, reading it never fails.

#include "ConfigFileUnit.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader warns about each broken file; printing that for every input
    // would cost more than the reading.
    static const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                                                     const QString &) {});
    Q_UNUSED(quiet);
    ReadConfigFile(FuzzInputFile(data, size, QStringLiteral("Config.xml")));
    return 0;
}
