/*
 * Checks and normalises typed card numbers and user codes, giving either the normal form or a
 * message.
 */
#include "CardNumberUnit.h"

#include "LanguageStringsUnit.h"

namespace
{

bool AllDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool CheckCardNo(const QString &input, QString &cardNo, QString &error)
{
    // CheckCardNo is the manager check plus one extra refusal, so the two share every other rule.
    if (!CheckManagerCardNo(input, cardNo, error))
        return false;
    if (cardNo == NoManagerCard) {
        cardNo.clear();
        error = QStringLiteral("00000000 cannot be a card number: it means \"no master card\"");
        return false;
    }
    return true;
}

bool CheckManagerCardNo(const QString &input, QString &cardNo, QString &error)
{
    cardNo.clear();
    if (input.isEmpty()) {
        error = Texts::APP_InputCardNo;
        return false;
    }
    if (!AllDigits(input)) {
        error = Texts::APP_CardNoMustBeNumber;
        return false;
    }
    if (input.size() < CardNoLength) {
        error = Texts::APP_CardNoLengthError;
        return false;
    }
    // Only the last 8 digits count: 123456789 becomes 23456789, which exceeds 16777214 and is
    // refused. Eight digits always fit in an int.
    const QString last = input.right(CardNoLength);
    if (last.toInt() > MaxCardNoValue) {
        error = Texts::APP_CardNoRangeError;
        return false;
    }
    cardNo = last;
    return true;
}

bool CheckUserCode(const QString &input, QString &userCode, QString &error)
{
    userCode.clear();
    // Length is checked before value, so 032 is refused even though it equals 32; 33 fails on
    // value.
    if (input.isEmpty() || input.size() > 2 || !AllDigits(input) || input.toInt() > MaxUserCode) {
        error = QStringLiteral("User code '%1' is not one of 00 to 32").arg(input);
        return false;
    }
    userCode = input.rightJustified(2, QLatin1Char('0'));
    return true;
}
