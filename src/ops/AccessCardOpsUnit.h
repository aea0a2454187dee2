#pragma once
// The access card sequences of the door station, shared by the access control
// pages, the card dialogs and zan64ctl. Every function runs on the caller's
// thread, one exchange at a time; a failure abandons the user action with its
// message (EAbort through ShowErrorAndAbort), after releasing what it made and
// hiding the progress it showed. Card numbers and user codes are checked with
// CheckCardNo/CheckUserCode (CardNumberUnit.h) before anything is sent.
//
// Usage from a page (inside RunUserAction):
//   const TDeviceOps ops(ui, linkState);
//   // Backup:
//   TDeviceCards read = ReadDeviceCards(ops);            // no access: HavAccess false
//   if (!read.Complete()) ui.ShowInfo(ShortReadNote(read));
//   SaveCardListFile(*read.Cards, read.MCard_Add, read.MCard_Del, fileName);  // CardListCsvUnit.h
//   // Restore From File / Download To Device (verify: the page's "Verify" box):
//   RestoreCards(ops, list, verify);                     // shows the success message itself
//   // Card input dialog (OK):   AddDeviceCards(ops, one card);
//   // Card view dialog (Delete): DeleteDeviceCard(ops, cardNo);   one card a command
//   // Manager card dialog (OK): SetManagerCards(ops, addCard, delCard);
//   // Scanning: ResetCardScan(ops) once, then ReadSwipedCard(ops) per tick;
//   //           both are silent and never throw (see below).
//
// Nothing here shows a widget or runs the event loop itself: the progress
// steps are TUserInterface::StepProgress, which the window implements.

#include "DeviceOpsUnit.h"
#include "DeviceReadUnit.h"

#include <QStringList>

#include <memory>

class TCardItem;
template <typename T> class TMyObjectList;
using TCardList = TMyObjectList<TCardItem>;

// Card commands wait this long for their reply (0xC1, 0xC2, 0xC4, 0xC9).
inline constexpr int CardListTimeOutMs = 10000;
// The swiped card query waits only this long (it runs every timer tick).
inline constexpr int SwipedCardTimeOutMs = 500;
// Cards in one 0xC4 command.
inline constexpr int CardsPerCommand = 15;
// Rounds of read-back and resending after the first write of RestoreCards.
inline constexpr int RestoreResumeRounds = 3;

// What ReadDeviceCards found.
struct TDeviceCards {
    bool HavAccess = false;
    int Announced = 0; // the card count of the access summary
    QString MCard_Add; // "00000000": none set
    QString MCard_Del;
    std::unique_ptr<TCardList> Cards; // in device order; null when !HavAccess

    TDeviceCards();
    TDeviceCards(TDeviceCards &&) noexcept;
    TDeviceCards &operator=(TDeviceCards &&) noexcept;
    ~TDeviceCards();
    // False when fewer cards were read than the summary announced.
    bool Complete() const;
};

// "Communication Failure,Please try again!" (ReadAccessInfo) or "This device
// not support access" unless the device supports access cards.
void CheckAccessSupport(const TDeviceOps &ops);

// Reads the summary (0xC0), then the card list frame by frame (0xC1, frames 0
// to 66) until the announced number of cards is read. Each exchange is tried
// up to three times (reading changes nothing on the device); then "Upload
// failed,Please try again!". Progress: maximum = announced count, the position
// set to the cards read after each frame, tip "Uploading". A device without
// access gives HavAccess false and no list.
TDeviceCards ReadDeviceCards(const TDeviceOps &ops);
// "Read 990 of 1000 cards announced by the device." for a short read.
QString ShortReadNote(const TDeviceCards &cards);

// 0xC2; "Clear Access Data Failure,Please try again!" unless the device answers success.
void ClearDeviceCards(const TDeviceOps &ops);

// Checks the whole list (CheckCardList), packs it into 0xC4 commands of 15
// cards, then sends them in order; one progress step per command. Does not
// clear the device first. Refuses a bad list with one line per bad card before
// anything is sent; a command that fails ends with "Download failed,Please try
// again!" (followed by " Code:30" when the device answered with another code).
void DownloadCards(const TDeviceOps &ops, const TCardList &cards);

// Adds cards to the device's cards: one card with 0xC7, more with 0xC4
// commands of 15. Checks them first (and that none is a manager card of the
// device, "The user card can't be same as master card!"). Never re-sent.
void AddDeviceCards(const TDeviceOps &ops, const TCardList &cards);
// Deletes one card with its own 0xC3 command (checked with CheckCardNo first).
void DeleteDeviceCard(const TDeviceOps &ops, const QString &cardNo);
// Sets the add-manager (0xC5) and then the delete-manager card (0xC6). Each
// is "00000000" (none) or a card number; two equal cards other than none are
// refused. A failure of 0xC6 leaves the add-manager card set.
void SetManagerCards(const TDeviceOps &ops, const QString &addCard, const QString &delCard);

// 0xC9: true when the device reset its card scan. Never throws.
bool ResetCardScan(const TDeviceOps &ops);
// 0xC8: the card last swiped, or an empty text (none, or the exchange
// failed). Never throws; call ResetCardScan after a card was reported.
QString ReadSwipedCard(const TDeviceOps &ops);

// Writes the list as the device's whole card store: checks and packs the list
// (a bad list is refused before anything is sent), clears the device, downloads
// the cards and, with verify, reads the cards back and compares them (by card
// number and user code, in any order). A command that fails does not stop the
// verified download (its cards are looked for in the read-back) unless two
// fail in a row. When the read-back differs, each of up to three further
// rounds reads back, deletes
// the cards that should not be there (or clears again when the device holds
// cards not in the list) and sends only the missing and different ones; a card
// is never re-sent without a read-back first. Ends with "Restore access data
// successed" only when the read-back equals the list; otherwise with a message
// giving the counts and the first differing cards. Without verify: the plain
// sequence, clear and download, no read-back and no resume.
// An empty list asks (ConfirmYesNo) whether to clear the device's cards, and
// says what was done either way. successMessage replaces the success message
// (Download To Device: "Download success!").
void RestoreCards(const TDeviceOps &ops, const TCardList &cards, bool verify,
                  const QString &successMessage = QString());
