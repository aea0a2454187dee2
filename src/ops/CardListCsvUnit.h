#pragma once
// Card lists as CSV (header CardNo,UserCode; UTF-8; CR LF), and card list
// files of either kind chosen by the name's extension: ".csv" is CSV, any
// other name the card list file (.acd, XML).

#include "DeviceDataUnit.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

// The header row and one row per card, in list order.
QByteArray CardListToCsv(const TCardList &cards);
// True and `cards` filled when every row is good; else false, `cards` left
// empty and one message per bad row ("Line 7: Card No. must be composed of
// numbers!"). The columns may come in any order (other columns are ignored);
// card numbers and user codes are checked with CheckCardNo/CheckUserCode;
// a card number of 1 to 7 digits is taken with its leading zeros put back
// (spreadsheets drop them); duplicates and more than 1000 cards are refused.
bool CardListFromCsv(const QByteArray &bytes, TCardList &cards, QStringList &errors);

bool IsCsvFileName(const QString &fileName);

// Loads a card list from a .csv or .acd file. A missing file, an unreadable
// one and a CSV file with bad rows end the action (EAbort naming the file and
// each bad row); an .acd file is read as it stands (no checks: callers check
// with CheckCardList before writing to a device). A CSV file carries no
// manager cards: both come back empty.
std::unique_ptr<TCardList> LoadCardListFile(const QString &fileName, QString &mCardAdd, QString &mCardDel);
// Saves through a temporary file renamed into place; a CSV file keeps no
// manager cards. Throws EFileError.
void SaveCardListFile(const TCardList &cards, const QString &mCardAdd, const QString &mCardDel,
                      const QString &fileName);
