#pragma once
// The rules of a card list as the door station takes it, and comparing two
// lists (what was written with what the device holds).

#include "DeviceDataUnit.h"

#include <QStringList>

// Checks every card of `cards` with CheckCardNo and CheckUserCode, refuses a
// card number that occurs twice (after the 8-digit cut) and more than
// MaxCardCount cards. True and `checked` filled with the normalised cards in
// list order when all is well; else false, `checked` left empty and one message
// per bad card, naming its 1-based position ("Card 3 (123x5678): Card No.
// must be composed of numbers!").
bool CheckCardList(const TCardList &cards, TCardList &checked, QStringList &errors);

// The differences between what should be on the device and what is there.
// Cards are compared by card number; the order does not matter.
struct TCardListDiff {
    QStringList Missing;   // in the list, not on the device
    QStringList Different; // on both, with another user code on the device
    QStringList Extra;     // on the device, not in the list
    bool Equal() const { return Missing.isEmpty() && Different.isEmpty() && Extra.isEmpty(); }
};
TCardListDiff CompareCardLists(const TCardList &wanted, const TCardList &device);
// "12 cards missing, 1 with another user code, 0 not in the list; first:
// 00001234 (missing), ..." naming at most `shown` cards.
QString DescribeCardListDiff(const TCardListDiff &diff, int shown = 5);
