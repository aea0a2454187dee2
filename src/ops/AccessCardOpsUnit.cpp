/*
 * Runs the access-card actions on a device: reading its card list (a summary, then numbered list
 * frames), clearing it, adding cards in batches or singly, deleting one card, setting the two
 * manager cards and reading a swiped card. Every step that fails abandons the action through
 * ShowErrorAndAbort. The plain paths stop at the first failure, while the verified restore catches
 * EAbort and relies on reading the list back. RestoreCards clears the device, sends the checked
 * list, then alternates read-back and resending until the device matches or the rounds run out.
 */
#include "AccessCardOpsUnit.h"

#include "CardListUnit.h"
#include "CardNumberUnit.h"
#include "DeviceCmdAccessUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"

#include <vector>

namespace
{

// The card list travels in frames 0 to 66.
constexpr int LastCardFrame = 66;
// Reading changes nothing on the device, so a failed read is tried again.
constexpr int ReadAttempts = 3;
// A refused list names at most this many bad cards.
constexpr int ShownErrors = 20;
// A verified write goes on past a failed command (the read-back finds its
// cards), but not past this many failures in a row: the line is gone.
constexpr int FailuresInARow = 2;

using TAddCommands = std::vector<std::unique_ptr<TDeviceCmd_C4_S>>;

// The code is zero-padded to two hex digits, so 0x0a shows as 0A.
QString WithCode(const QString &message, char succCode)
{
    return QStringLiteral("%1 Code:%2").arg(message).arg(quint8(succCode), 2, 16, QLatin1Char('0')).toUpper();
}

// Sends a card command that wants a plain reply; abandons the action with
// failMessage unless the reply reports success ('1'), adding the device's
// code when it answered with another one.
template <typename TReply = TDeviceCmd_Ret>
void RunCardCommand(const TDeviceOps &ops, TBaseDeviceCmd &cmd, int timeOutMs, const QString &failMessage,
                    bool showCode = true)
{
    cmd.SetTimeOutLen(timeOutMs);
    const auto reply = ops.Query<TReply>(cmd, failMessage);
    // Any reply other than '1' abandons the action; showCode false keeps the plain message for
    // commands whose reply code is not reported.
    if (reply->SuccCode() != '1')
        ShowErrorAndAbort(showCode ? WithCode(failMessage, reply->SuccCode()) : failMessage);
}

// Only EAbort is retried. Any other exception passes straight out, and the ReadAttempts-th EAbort
// is rethrown.
template <typename TReply>
std::unique_ptr<TReply> QueryRetried(const TDeviceOps &ops, TBaseDeviceCmd &cmd, const QString &failMessage)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return ops.Query<TReply>(cmd, failMessage);
        } catch (const EAbort &) {
            if (attempt == ReadAttempts)
                throw;
        }
    }
}

// Retries nest: each of up to ReadAttempts outer tries may itself make up to ReadAttempts queries,
// so one frame costs at most 9 queries. A reply for another frame number is dropped and the query
// is sent again.
std::unique_ptr<TDeviceCmd_C1_R> ReadCardFrame(const TDeviceOps &ops, int frameNo)
{
    TDeviceCmd_C1_S query;
    query.SetFrameNo(frameNo);
    query.SetTimeOutLen(CardListTimeOutMs);
    for (int attempt = 1;; ++attempt) {
        auto reply = QueryRetried<TDeviceCmd_C1_R>(ops, query, Texts::APP_UploadFail);
        if (reply->FrameNo() == frameNo) // not a late answer to an earlier query
            return reply;
        if (attempt == ReadAttempts)
            ShowErrorAndAbort(Texts::APP_UploadFail);
    }
}

QString RefusedListMessage(const QStringList &errors)
{
    // With 25 errors, the first 20 are shown, followed by a note giving the remaining 5.
    QStringList shown = errors.mid(0, ShownErrors);
    if (errors.size() > ShownErrors)
        shown.append(Texts::WithNumber(Texts::APP_CardListMoreErrors, int(errors.size() - ShownErrors)));
    return Texts::APP_CardListNotSent + QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
}

// The list checked and normalised, or the action abandoned naming every bad card.
void CheckListOrAbort(const TCardList &cards, TCardList &checked)
{
    QStringList errors;
    if (!CheckCardList(cards, checked, errors))
        ShowErrorAndAbort(RefusedListMessage(errors));
}

// The cards, in order, packed into 0xC4 commands of CardsPerCommand.
TAddCommands PackAddCommands(const QList<const TCardItem *> &cards)
{
    // A new command is started whenever the last one is full, so 2×CardsPerCommand+1 cards give
    // three commands, the last holding one card. An empty list gives no commands.
    TAddCommands commands;
    for (const TCardItem *card : cards) {
        if (commands.empty() || commands.back()->CardCount() == CardsPerCommand)
            commands.push_back(std::make_unique<TDeviceCmd_C4_S>());
        commands.back()->AddCard(card->CardNo(), card->UserCode());
    }
    for (const auto &command : commands)
        command->DoPacking(); // a card that cannot be packed fails here, before anything is sent
    return commands;
}

QList<const TCardItem *> AllCards(const TCardList &cards)
{
    // Pointers to the list's own items, in list order; the list keeps ownership.
    QList<const TCardItem *> all;
    for (int i = 0; i < cards.Count(); ++i)
        all.append(cards.Objects(i));
    return all;
}

void SendAddCommands(const TDeviceOps &ops, const TAddCommands &commands)
{
    // No failure is caught here, so the first failed command abandons all the commands after it.
    for (const auto &command : commands) {
        RunCardCommand(ops, *command, CardListTimeOutMs, Texts::APP_DownloadFail);
        ops.Ui().StepProgress(-1);
    }
}

// Sends every command even when one fails, as a read-back follows that finds
// what arrived; gives up (EAbort) after FailuresInARow failures in a row.
void SendAddCommandsToVerify(const TDeviceOps &ops, const TAddCommands &commands)
{
    // The counter is reset by each success: fail, succeed, fail goes on to the end, while two
    // failures back to back rethrow the second one.
    int inARow = 0;
    for (const auto &command : commands) {
        try {
            RunCardCommand(ops, *command, CardListTimeOutMs, Texts::APP_DownloadFail);
            inARow = 0;
        } catch (const EAbort &) {
            if (++inARow == FailuresInARow)
                throw;
        }
        ops.Ui().StepProgress(-1);
    }
}

// One round of resending after a read-back: a device holding cards not in the
// list is cleared and gets the whole list again; otherwise the cards with
// another user code are deleted, and they and the missing ones are sent.
void Resend(const TDeviceOps &ops, const TCardList &checked, const TCardListDiff &diff)
{
    QList<const TCardItem *> toSend;
    // Extra cards cannot be removed selectively here, so the device is cleared and the whole
    // checked list is sent again.
    if (!diff.Extra.isEmpty()) {
        ClearDeviceCards(ops);
        toSend = AllCards(checked);
    } else {
        for (const QString &cardNo : diff.Different)
            DeleteDeviceCard(ops, cardNo);
        // Cards are sent in the checked list's order, not in the order of the diff.
        for (int i = 0; i < checked.Count(); ++i)
            if (diff.Missing.contains(checked.Strings(i)) || diff.Different.contains(checked.Strings(i)))
                toSend.append(checked.Objects(i));
    }
    const TAddCommands commands = PackAddCommands(toSend);
    TUserInterface &ui = ops.Ui();
    const TProgressGuard progress(ui);
    ui.SetProgressMax(int(commands.size()) + 1);
    ui.SetProgressTip(Texts::APP_Downloading);
    ui.StepProgress(1);
    // A failure streak throws out of here; RestoreCards catches it and reads the list back again.
    SendAddCommandsToVerify(ops, commands);
}

// The round count and the diff always appear; the short-read note is added only when fewer cards
// arrived than the summary announced.
QString NotMatchingMessage(const TCardListDiff &diff, const TDeviceCards &back)
{
    QString message = Texts::WithNumber(Texts::APP_CardsDoNotMatch, RestoreResumeRounds) + QLatin1Char(' ') +
                      DescribeCardListDiff(diff) + QLatin1Char('.');
    if (!back.Complete())
        message += QLatin1Char(' ') + ShortReadNote(back);
    return message;
}

} // namespace

TDeviceCards::TDeviceCards() = default;
TDeviceCards::TDeviceCards(TDeviceCards &&) noexcept = default;
TDeviceCards &TDeviceCards::operator=(TDeviceCards &&) noexcept = default;
TDeviceCards::~TDeviceCards() = default;

// False when no list was read (as for a device without access) or when fewer cards arrived than
// announced. Announced 0 with an empty list counts as complete.
bool TDeviceCards::Complete() const
{
    return Cards && Cards->Count() >= Announced;
}

void CheckAccessSupport(const TDeviceOps &ops)
{
    if (!ReadAccessInfo(ops)->HavAccess())
        ShowErrorAndAbort(Texts::APP_NotSupportAccess);
}

TDeviceCards ReadDeviceCards(const TDeviceOps &ops)
{
    TUserInterface &ui = ops.Ui();
    TDeviceCmd_C0_S summaryQuery;
    // The summary is read before the busy cursor appears, and with the same retries as the list
    // frames.
    const auto summary = QueryRetried<TDeviceCmd_C0_R>(ops, summaryQuery, Texts::APP_CommunicationFailure);
    const TBusyCursor busy(ui);
    TDeviceCards result;
    result.HavAccess = summary->HavAccess();
    if (!result.HavAccess)
        return result;
    result.MCard_Add = summary->MCard_Add();
    result.MCard_Del = summary->MCard_Del();
    result.Announced = summary->CardCount();

    auto cards = std::make_unique<TCardList>();
    const TProgressGuard progress(ui);
    ui.SetProgressMax(result.Announced);
    ui.SetProgressTip(Texts::APP_Uploading);
    ui.StepProgress(0);
    // Stops as soon as the announced count is reached, or after frame 66, whichever comes first. A
    // device that sends too few cards therefore leaves the result incomplete instead of looping
    // on.
    for (int frameNo = 0; cards->Count() < result.Announced && frameNo <= LastCardFrame; ++frameNo) {
        const auto reply = ReadCardFrame(ops, frameNo);
        for (int i = 0; i < reply->CardCount(); ++i)
            cards->AddObject(reply->CardNos(i),
                             std::make_unique<TCardItem>(reply->RoomNos(i), reply->CardNos(i)));
        ui.StepProgress(cards->Count());
    }
    result.Cards = std::move(cards);
    return result;
}

QString ShortReadNote(const TDeviceCards &cards)
{
    // A result without a list counts as 0 cards read.
    const int read = cards.Cards ? cards.Cards->Count() : 0;
    return Texts::WithNumbers(Texts::APP_CardsReadOfAnnounced, {read, cards.Announced});
}

void ClearDeviceCards(const TDeviceOps &ops)
{
    TDeviceCmd_C2_S command;
    RunCardCommand(ops, command, CardListTimeOutMs, Texts::APP_ClearAccessDataFail, false);
}

void DownloadCards(const TDeviceOps &ops, const TCardList &cards)
{
    TCardList checked;
    CheckListOrAbort(cards, checked);
    const TAddCommands commands = PackAddCommands(AllCards(checked));
    ops.Ui().StepProgress(-1);
    SendAddCommands(ops, commands);
}

void AddDeviceCards(const TDeviceOps &ops, const TCardList &cards)
{
    TCardList checked;
    CheckListOrAbort(cards, checked);
    // The manager card numbers come from this summary, so they are checked against the device's
    // current setting.
    const auto summary = ReadAccessInfo(ops);
    if (!summary->HavAccess())
        ShowErrorAndAbort(Texts::APP_NotSupportAccess);
    for (int i = 0; i < checked.Count(); ++i) {
        const QString &cardNo = checked.Strings(i);
        // The comparison uses the normalised numbers, so any spelling of a manager card that
        // normalises to it is refused.
        if (cardNo == summary->MCard_Add() || cardNo == summary->MCard_Del())
            ShowErrorAndAbort(QStringLiteral("%1: %2").arg(cardNo, Texts::APP_UserManageCardSameError));
    }
    // A single card goes in a 0xC7 command with that command's own time-out; two or more go in
    // 0xC4 batches.
    if (checked.Count() == 1) {
        TDeviceCmd_C7_S command;
        command.AddCard(checked.Strings(0), checked.Objects(0)->UserCode());
        RunCardCommand(ops, command, command.TimeOutLen(), Texts::APP_DownloadFail);
        return;
    }
    const TAddCommands commands = PackAddCommands(AllCards(checked));
    TUserInterface &ui = ops.Ui();
    const TProgressGuard progress(ui);
    ui.SetProgressMax(int(commands.size()));
    ui.SetProgressTip(Texts::APP_Downloading);
    ui.StepProgress(0);
    SendAddCommands(ops, commands);
}

void DeleteDeviceCard(const TDeviceOps &ops, const QString &cardNo)
{
    QString checked, error;
    // The number is normalised first, and an invalid one is reported together with the text the
    // user gave.
    if (!CheckCardNo(cardNo, checked, error))
        ShowErrorAndAbort(QStringLiteral("%1: %2").arg(cardNo, error));
    TDeviceCmd_C3_S command;
    command.AddCard(checked);
    RunCardCommand<TDeviceCmd_C3_R>(ops, command, command.TimeOutLen(), Texts::APP_DownloadFail);
}

void SetManagerCards(const TDeviceOps &ops, const QString &addCard, const QString &delCard)
{
    QString add, del, error;
    // Both numbers are checked before anything is sent. Equal numbers are refused unless both are
    // NoManagerCard.
    if (!CheckManagerCardNo(addCard, add, error) || !CheckManagerCardNo(delCard, del, error))
        ShowErrorAndAbort(error);
    if (add == del && add != NoManagerCard)
        ShowErrorAndAbort(Texts::APP_MCardSameError);
    TDeviceCmd_C5_S addCommand;
    addCommand.SetMCard_Add(add);
    // The add card is sent first, so if the delete card then fails, the add card has already
    // changed on the device.
    RunCardCommand(ops, addCommand, addCommand.TimeOutLen(), Texts::APP_DownloadFail);
    TDeviceCmd_C6_S delCommand;
    delCommand.SetMCard_Del(del);
    RunCardCommand(ops, delCommand, delCommand.TimeOutLen(), Texts::APP_DownloadFail);
}

bool ResetCardScan(const TDeviceOps &ops)
{
    // Any std::exception that escapes the command turns into false instead of abandoning the
    // action.
    try {
        TDeviceCmd_C9_S command;
        RunCardCommand(ops, command, CardListTimeOutMs, Texts::APP_CommError, false);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString ReadSwipedCard(const TDeviceOps &ops)
{
    try {
        TDeviceCmd_C8_S query;
        query.SetTimeOutLen(SwipedCardTimeOutMs);
        // A failed or missing read gives an empty string, for the caller to treat as no card
        // swiped.
        return ops.Query<TDeviceCmd_C8_R>(query, Texts::APP_CommError)->CardNo();
    } catch (const std::exception &) {
        return QString();
    }
}

void RestoreCards(const TDeviceOps &ops, const TCardList &cards, bool verify, const QString &successMessage)
{
    TUserInterface &ui = ops.Ui();
    TCardList checked;
    // Checking and packing happen before the confirmation, so a bad list is refused without asking
    // anything.
    CheckListOrAbort(cards, checked);
    const TAddCommands commands = PackAddCommands(AllCards(checked));
    const bool empty = checked.Count() == 0;
    // An empty list would only clear the device, so the user must agree first; saying no changes
    // nothing.
    if (empty && !ui.ConfirmYesNo(Texts::APP_ConfirmClearDeviceCards)) {
        ui.ShowInfo(Texts::APP_DeviceKeepsCards);
        return;
    }
    const QString done = empty                      ? Texts::APP_DeviceCardsCleared
                         : successMessage.isEmpty() ? Texts::APP_RestoreSucc
                                                    : successMessage;
    const TBusyCursor busy(ui);
    {
        const TProgressGuard progress(ui);
        ui.SetProgressMax(int(commands.size()) + 3);
        ui.SetProgressTip(Texts::APP_Downloading);
        ui.StepProgress(2);
        if (!verify) {
            ClearDeviceCards(ops);
            ui.StepProgress(3);
            SendAddCommands(ops, commands);
        } else {
            // In verify mode a failed clear or a failure streak is not final; the read-back below
            // decides the outcome.
            try {
                ClearDeviceCards(ops);
                ui.StepProgress(3);
                SendAddCommandsToVerify(ops, commands);
            } catch (const EAbort &) {
                // the read-back below finds what arrived
            }
        }
    }
    if (!verify) {
        ui.ShowInfo(done);
        return;
    }

    // Round 0 reads back after the first send. Each later round follows one resend, and reaching
    // RestoreResumeRounds ends the action. With RestoreResumeRounds 2 there are three reads and at
    // most two resends.
    for (int round = 0;; ++round) {
        TDeviceCards back;
        QString readFailure;
        try {
            back = ReadDeviceCards(ops);
        } catch (const EAbort &failure) {
            readFailure = failure.Message();
        }
        // The read worked but the device reports no access, so no number of rounds can succeed.
        if (readFailure.isEmpty() && !back.HavAccess)
            ShowErrorAndAbort(Texts::APP_NotSupportAccess);
        // With no list read, an empty diff is used; readFailure, or the missing list through
        // Complete, still keeps that case from counting as success.
        const TCardListDiff diff = back.Cards ? CompareCardLists(checked, *back.Cards) : TCardListDiff();
        // Success needs all three: the read worked, the lists are equal and the device sent as
        // many cards as it announced.
        if (readFailure.isEmpty() && diff.Equal() && back.Complete()) {
            ui.ShowInfo(done);
            return;
        }
        if (round == RestoreResumeRounds) {
            // The last round reports the read failure when there was one, and otherwise what still
            // differs.
            if (!readFailure.isEmpty())
                ShowErrorAndAbort(Texts::APP_CardsNotReadBack + QLatin1Char(' ') + readFailure);
            ShowErrorAndAbort(NotMatchingMessage(diff, back));
        }
        // A failed read still uses up a round, so a line that stays dead ends the loop after
        // RestoreResumeRounds retries.
        if (!readFailure.isEmpty())
            continue; // nothing known about the device: read again
        try {
            Resend(ops, checked, diff);
        } catch (const EAbort &) {
            // the next round reads back what arrived
        }
    }
}
