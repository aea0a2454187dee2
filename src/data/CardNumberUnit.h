#pragma once
// The one rule for card numbers and user codes of the whole tool: the grid,
// the quick entry, the card dialogs, card files, CSV imports and zan64ctl all
// check through these functions.
//
// Card number: decimal digits only (no sign, no blanks; callers that take typed
// text trim it first). More than 8 digits keep their last 8 (a reader that
// types a longer number gives its last 8); fewer than 8 are refused. The value
// must lie in 1..16777214: 16777215 is "no card" on the wire, and 00000000 is
// refused because it is the "no manager card" marker.
// User code: "00" to "32", one or two decimal digits ("5" becomes "05").
//
//   QString cardNo, error;
//   if (!CheckCardNo(input.trimmed(), cardNo, error)) ShowError(error);

#include <QString>

inline constexpr int CardNoLength = 8;
inline constexpr int MaxCardNoValue = 16777214;
inline constexpr int MaxUserCode = 32;
// The most resident cards a door station holds.
inline constexpr int MaxCardCount = 1000;
// A manager card of this text means "none set".
inline const QString NoManagerCard = QStringLiteral("00000000");

// True with the normalised 8-digit card number; else false with the message:
// "Please input card No.", "Card No. must be composed of numbers!",
// "Card No. length must be 8!", "Card No. outside the normal range!" or the
// refusal of 00000000.
bool CheckCardNo(const QString &input, QString &cardNo, QString &error);
// A manager card: "00000000" (none) is accepted here, anything else as CheckCardNo.
bool CheckManagerCardNo(const QString &input, QString &cardNo, QString &error);
// True with the two-digit user code; else false with the message.
bool CheckUserCode(const QString &input, QString &userCode, QString &error);
