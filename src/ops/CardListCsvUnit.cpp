#include "CardListCsvUnit.h"

#include <stdexcept>

QByteArray CardListToCsv(const TCardList &)
{
    throw std::logic_error("not yet");
}
bool CardListFromCsv(const QByteArray &, TCardList &, QStringList &)
{
    throw std::logic_error("not yet");
}
bool IsCsvFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}
std::unique_ptr<TCardList> LoadCardListFile(const QString &, QString &, QString &)
{
    throw std::logic_error("not yet");
}
void SaveCardListFile(const TCardList &, const QString &, const QString &, const QString &)
{
    throw std::logic_error("not yet");
}
