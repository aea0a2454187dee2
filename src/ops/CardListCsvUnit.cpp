#include "CardListCsvUnit.h"

#include "CardNumberUnit.h"
#include "CsvUnit.h"
#include "UserInterfaceUnit.h"

#include <QHash>

namespace
{

enum TColumn { CardNoColumn, UserCodeColumn, ColumnCount };

const char *const ColumnNames[ColumnCount] = {"CardNo", "UserCode"};

QString LineMessage(int line, const QString &reason)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(reason);
}

// Where each column is in the header row; a message for a missing or repeated one.
QString FindColumns(const QStringList &header, int (&position)[ColumnCount])
{
    for (int column = 0; column < ColumnCount; ++column) {
        const QString name = QLatin1String(ColumnNames[column]);
        position[column] = -1;
        for (int field = 0; field < header.size(); ++field) {
            if (header[field].trimmed().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (position[column] >= 0)
                return QStringLiteral("the header has the column %1 twice").arg(name);
            position[column] = field;
        }
        if (position[column] < 0)
            return QStringLiteral("the header lacks the column %1").arg(name);
    }
    return QString();
}

// A spreadsheet shows a card number as a number and drops its leading zeros.
QString WithLeadingZeros(const QString &cardNo)
{
    bool digits = !cardNo.isEmpty();
    for (QChar c : cardNo)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digits && cardNo.size() < CardNoLength ? cardNo.rightJustified(CardNoLength, QLatin1Char('0'))
                                                  : cardNo;
}

bool AllEmpty(const QStringList &fields)
{
    for (const QString &field : fields)
        if (!field.isEmpty())
            return false;
    return true;
}

} // namespace

QByteArray CardListToCsv(const TCardList &cards)
{
    QList<QStringList> records{
        {QLatin1String(ColumnNames[CardNoColumn]), QLatin1String(ColumnNames[UserCodeColumn])}};
    for (int i = 0; i < cards.Count(); ++i)
        records.append({cards.Objects(i)->CardNo(), cards.Objects(i)->UserCode()});
    return WriteCsv(records);
}

bool CardListFromCsv(const QByteArray &bytes, TCardList &cards, QStringList &errors)
{
    cards.Clear();
    const qsizetype errorsBefore = errors.size();
    QList<TCsvRecord> records;
    try {
        records = ReadCsv(bytes);
    } catch (const EConvertError &error) {
        errors.append(error.Message());
        return false;
    }
    if (records.isEmpty()) {
        errors.append(LineMessage(1, QStringLiteral("the header row is missing")));
        return false;
    }
    const TCsvRecord &header = records.first();
    int position[ColumnCount];
    if (const QString error = FindColumns(header.Fields, position); !error.isEmpty()) {
        errors.append(LineMessage(header.LineNumber, error));
        return false;
    }

    TCardList read;
    QHash<QString, int> firstLine;
    int cardCount = 0;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const TCsvRecord &record = records[i];
        if (record.Fields.size() != header.Fields.size()) {
            errors.append(LineMessage(record.LineNumber, QStringLiteral("%1 fields where the header has %2")
                                                             .arg(record.Fields.size())
                                                             .arg(header.Fields.size())));
            continue;
        }
        if (AllEmpty(record.Fields)) // a spreadsheet's empty row
            continue;
        if (++cardCount == MaxCardCount + 1)
            errors.append(LineMessage(
                record.LineNumber,
                QStringLiteral("more than %1 cards; a door station takes at most %1").arg(MaxCardCount)));
        QString cardNo, userCode, error;
        if (!CheckCardNo(WithLeadingZeros(record.Fields[position[CardNoColumn]]), cardNo, error) ||
            !CheckUserCode(record.Fields[position[UserCodeColumn]], userCode, error)) {
            errors.append(LineMessage(record.LineNumber, error));
            continue;
        }
        if (const auto first = firstLine.constFind(cardNo); first != firstLine.constEnd()) {
            errors.append(LineMessage(
                record.LineNumber, QStringLiteral("card %1 is already on line %2").arg(cardNo).arg(*first)));
            continue;
        }
        firstLine.insert(cardNo, record.LineNumber);
        read.AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo));
    }
    if (errors.size() > errorsBefore)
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
    if (!IsCsvFileName(fileName))
        return TDevice_ZAN64S::LoadCardList(fileName, mCardAdd, mCardDel);
    auto cards = std::make_unique<TCardList>();
    QStringList errors;
    if (!CardListFromCsv(ReadDataBytes(fileName), *cards, errors)) {
        for (QString &error : errors)
            error.prepend(fileName + QStringLiteral(": "));
        ShowErrorAndAbort(errors.join(QLatin1Char('\n')));
    }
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
