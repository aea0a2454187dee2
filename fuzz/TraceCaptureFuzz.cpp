// Trace capture files (and plain trace exports): a file that is not one is
// refused with EFileError or EConvertError.

#include "BaseDataUnit.h"
#include "DataFileUnit.h"
#include "FuzzInputFile.h"
#include "TraceFileUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        LoadTraceCapture(FuzzInputFile(data, size, QStringLiteral("Fuzz.txt")));
    } catch (const EFileError &) {
    } catch (const EConvertError &) {
    }
    return 0;
}
