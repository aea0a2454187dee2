// "CusLabel.ini" and "TraceCodes.ini": the lines of the file, looked up as
// device labels and read as names of transfer codes.

#include "CusLabelUnit.h"
#include "FuzzInputFile.h"
#include "TraceCodesUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QStringList> lines =
        LoadCusLabelFile(FuzzInputFile(data, size, QStringLiteral("CusLabel.ini")));
    if (!lines)
        return 0;
    LookUpCusLabel(*lines, QStringLiteral("ZAN64S"));
    ParseTraceCodeNames(*lines);
    return 0;
}
