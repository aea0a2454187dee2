// CSV text as the room table (both record layouts) and as a card list, and
// the plain CSV reader under both.

#include "BaseDataUnit.h"
#include "CardListCsvUnit.h"
#include "CsvUnit.h"
#include "RoomTableCsvUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        ReadCsv(bytes);
    } catch (const EConvertError &) {
    }
    QStringList errors;
    for (const TNameListLayout layout : {TNameListLayout::A, TNameListLayout::B}) {
        TNameList rooms;
        RoomTableFromCsv(bytes, layout, rooms, errors);
    }
    TCardList cards;
    CardListFromCsv(bytes, cards, errors);
    return 0;
}
