// Card list files (.acd): a file that cannot be read is refused with
// EFileError.

#include "DataFileUnit.h"
#include "DeviceDataUnit.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString managerCardAdd;
    QString managerCardDel;
    try {
        TDevice_ZAN64S::LoadCardList(FuzzInputFile(data, size, QStringLiteral("Fuzz.acd")), managerCardAdd,
                                     managerCardDel);
    } catch (const EFileError &) {
    }
    return 0;
}
