/*
 * Converts card lists to and from CSV and loads or saves card list files, choosing CSV or the
 * device's own list format by the file name's extension. Parsing hands each row to a callback
 * through ReadCsvTable. The callback checks the card and collects it in a temporary list, which is
 * copied into the caller's list only when every row passed. Loading joins the row errors into one
 * abort message, each line prefixed with the file name.
 */
#include "CardListCsvUnit.h"

#include "CardNumberUnit.h"
#include "CsvUnit.h"
#include "UserInterfaceUnit.h"

#include <QHash>

namespace
{

const QStringList Header{QStringLiteral("CardNo"), QStringLiteral("UserCode")};

// A spreadsheet shows a card number as a number and drops its leading zeros.
QString WithLeadingZeros(const QString &cardNo)
{
    // An empty text, or one with any non-digit, is passed on unchanged, and so is a number already
    // at CardNoLength or longer; CheckCardNo then judges it.
    bool digits = !cardNo.isEmpty();
    for (QChar c : cardNo)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digits && cardNo.size() < CardNoLength ? cardNo.rightJustified(CardNoLength, QLatin1Char('0'))
                                                  : cardNo;
}

} // namespace

QByteArray CardListToCsv(const TCardList &cards)
{
    QList<QStringList> records{Header};
    for (int i = 0; i < cards.Count(); ++i)
        records.append({cards.Objects(i)->CardNo(), cards.Objects(i)->UserCode()});
    return WriteCsv(records);
}

bool CardListFromCsv(const QByteArray &bytes, TCardList &cards, QStringList &errors)
{
    // Cleared first, so a failed parse leaves the caller's list empty.
    cards.Clear();
    TCardList read;
    QHash<QString, int> firstLine;
    int rowCount = 0;
    const auto readCard = [&](const TCsvRow &row) {
        // The test is for equality, so only the first row beyond MaxCardCount reports the limit.
        if (++rowCount == MaxCardCount + 1)
            return QStringLiteral("more than %1 cards; a door station takes at most %1").arg(MaxCardCount);
        QString cardNo, userCode, error;
        if (!CheckCardNo(WithLeadingZeros(row.Values[0]), cardNo, error) ||
            !CheckUserCode(row.Values[1], userCode, error))
            return error;
        // Duplicates are compared by the checked card number, after the leading zeros are
        // restored. The message names the line where the card first appeared.
        if (const auto first = firstLine.constFind(cardNo); first != firstLine.constEnd())
            return QStringLiteral("card %1 is already on line %2").arg(cardNo).arg(*first);
        firstLine.insert(cardNo, row.LineNumber);
        read.AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo));
        return QString();
    };
    // On failure the temporary list is dropped and the caller's list stays empty.
    if (!ReadCsvTable(bytes, Header, readCard, errors))
        return false;
    cards.AppendFrom(read);
    return true;
}

bool IsCsvFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

std::unique_ptr<TCardList> LoadCardListFile(const QString &fileName, QString &mCardAdd, QString &mCardDel)
{
    if (!DataFileExists(fileName))
        ShowErrorAndAbort(QStringLiteral("%1: no such file").arg(fileName));
    // Any other extension goes to the device's own loader, with no row checks.
    if (!IsCsvFileName(fileName))
        return TDevice_ZAN64S::LoadCardList(fileName, mCardAdd, mCardDel);
    auto cards = std::make_unique<TCardList>();
    QStringList errors;
    if (!CardListFromCsv(ReadDataBytes(fileName), *cards, errors)) {
        for (QString &error : errors)
            error.prepend(fileName + QStringLiteral(": "));
        ShowErrorAndAbort(errors.join(QLatin1Char('\n')));
    }
    // A CSV file carries no manager cards, so both come back cleared.
    mCardAdd.clear();
    mCardDel.clear();
    return cards;
}

void SaveCardListFile(const TCardList &cards, const QString &mCardAdd, const QString &mCardDel,
                      const QString &fileName)
{
    if (IsCsvFileName(fileName))
        WriteDataBytes(CardListToCsv(cards), fileName);
    else
        TDevice_ZAN64S::SaveCardList(cards, mCardAdd, mCardDel, fileName);
}
