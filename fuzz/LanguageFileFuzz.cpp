// Language files: loaded into the language table, from which every keyed
// text is then assigned.

#include "FuzzInputFile.h"
#include "LanguageUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (LoadLanguageFile(FuzzInputFile(data, size, QStringLiteral("Language.ENU"))))
        LoadLanguageStrings();
    return 0;
}
