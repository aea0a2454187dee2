/*
 * Validates a card list into a normalised copy, compares a wanted list with the device's list by
 * card number, and turns that comparison into a short text. Matching uses hashed card numbers, so
 * list order only affects the order in which cards are named.
 */
#include "CardListUnit.h"

#include "CardNumberUnit.h"

#include <QHash>
#include <QSet>

bool CheckCardList(const TCardList &cards, TCardList &checked, QStringList &errors)
{
    checked.Clear();
    // Only the messages added by this call decide the result; the caller's list may already hold
    // others.
    const qsizetype errorsBefore = errors.size();
    // Too many cards is reported, but every card is still checked, so all the messages arrive at
    // once.
    if (cards.Count() > MaxCardCount)
        errors.append(QStringLiteral("The list holds %1 cards; a door station takes at most %2")
                          .arg(cards.Count())
                          .arg(MaxCardCount));
    // Cards collect in a local list first, so that checked stays empty when any error is found.
    TCardList read;
    QHash<QString, int> firstPosition;
    for (int i = 0; i < cards.Count(); ++i) {
        const TCardItem &card = *cards.Objects(i);
        const QString name = QStringLiteral("Card %1 (%2)").arg(i + 1).arg(card.CardNo());
        QString cardNo, userCode, error;
        // The || stops at a bad card number, so each card gives at most one message.
        if (!CheckCardNo(card.CardNo(), cardNo, error) || !CheckUserCode(card.UserCode(), userCode, error)) {
            errors.append(QStringLiteral("%1: %2").arg(name, error));
            continue;
        }
        // Duplicates are found after normalising: 0012345678 and 12345678 both become 12345678.
        // The later card is refused, naming the 1-based position of the first.
        if (const auto first = firstPosition.constFind(cardNo); first != firstPosition.constEnd()) {
            errors.append(QStringLiteral("%1: the same card number as card %2").arg(name).arg(*first));
            continue;
        }
        firstPosition.insert(cardNo, i + 1);
        read.AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo, card.CardOwner()));
    }
    if (errors.size() > errorsBefore)
        return false;
    checked.AppendFrom(read);
    return true;
}

TCardListDiff CompareCardLists(const TCardList &wanted, const TCardList &device)
{
    QHash<QString, QString> onDevice; // card number -> user code
    // If a card number is on the device twice, the later user code replaces the earlier one.
    for (int i = 0; i < device.Count(); ++i)
        onDevice.insert(device.Objects(i)->CardNo(), device.Objects(i)->UserCode());
    TCardListDiff diff;
    QSet<QString> inList;
    for (int i = 0; i < wanted.Count(); ++i) {
        const TCardItem &card = *wanted.Objects(i);
        inList.insert(card.CardNo());
        const auto found = onDevice.constFind(card.CardNo());
        if (found == onDevice.constEnd())
            diff.Missing.append(card.CardNo());
        else if (*found != card.UserCode())
            diff.Different.append(card.CardNo());
    }
    // Each device entry is tested on its own, so a number held twice on the device and absent from
    // the list is named twice in Extra.
    for (int i = 0; i < device.Count(); ++i)
        if (!inList.contains(device.Objects(i)->CardNo()))
            diff.Extra.append(device.Objects(i)->CardNo());
    return diff;
}

QString DescribeCardListDiff(const TCardListDiff &diff, int shown)
{
    QStringList first;
    // Names fill in the order missing, different, extra until shown is reached. With 12 missing
    // and shown 5, only five missing cards are listed; shown 0 leaves out the "; first:" part.
    const auto name = [&first, shown](const QStringList &cards, const QString &what) {
        for (const QString &card : cards)
            if (first.size() < shown)
                first.append(QStringLiteral("%1 (%2)").arg(card, what));
    };
    name(diff.Missing, QStringLiteral("missing"));
    name(diff.Different, QStringLiteral("another user code"));
    name(diff.Extra, QStringLiteral("not in the list"));
    QString text = QStringLiteral("%1 missing, %2 with another user code, %3 not in the list")
                       .arg(diff.Missing.size())
                       .arg(diff.Different.size())
                       .arg(diff.Extra.size());
    if (!first.isEmpty())
        text += QStringLiteral("; first: ") + first.join(QStringLiteral(", "));
    return text;
}
