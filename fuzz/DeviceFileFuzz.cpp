// Device files (.ddx): a file that cannot be read is refused with EFileError
// or EConvertError and leaves the record as it was.

#include "DataFileUnit.h"
#include "DeviceDataUnit.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TDevice_ZAN64S device;
    try {
        device.LoadFromFile(FuzzInputFile(data, size, QStringLiteral("Fuzz.ddx")));
    } catch (const EFileError &) {
    } catch (const EConvertError &) {
    }
    return 0;
}
