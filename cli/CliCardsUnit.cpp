/*
 * Runs the "cards" subcommands against a door station. RunCardsCommand sends each command to one
 * Run function, and IsCardsCommand names the same nine commands. Commands that take operands or a
 * file parse and check them before ConnectDevice, so bad input throws ECliUsageError or aborts
 * without contacting the station. Failures on the station end through ShowErrorAndAbort. Results
 * are printed through TReport or PrintCards, either as JSON or as text lines depending on the Json
 * option.
 */
#include "CliCardsUnit.h"

#include "AccessCardOpsUnit.h"
#include "CardListCsvUnit.h"
#include "CardListUnit.h"
#include "CardNumberUnit.h"
#include "CliReportUnit.h"
#include "DeviceCmdAccessUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// The word that stands for "no master card" in "cards masters set".
const QString NoneWord = QStringLiteral("none");

// Reads every card; abandons the command when the device has no access control.
TDeviceCards ReadCards(const TDeviceOps &ops)
{
    // Every command that lists or backs up cards goes through here, so a station without access
    // control stops the command before anything is printed or saved.
    TDeviceCards cards = ReadDeviceCards(ops);
    if (!cards.HavAccess)
        ShowErrorAndAbort(Texts::APP_NotSupportAccess);
    return cards;
}

// Unlike the masters commands, this prints the summary whether or not access control is supported;
// the HaveAccess row carries the support text as its note.
void RunInfo(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    const auto summary = ReadAccessInfo(ops);
    TReport report;
    report.Add(QStringLiteral("HaveAccess"), summary->HavAccess(),
               summary->HavAccess() ? Texts::APP_Support : Texts::APP_NotSupport);
    report.Add(QStringLiteral("CardCount"), summary->CardCount());
    report.Add(QStringLiteral("MCard_Add"), summary->MCard_Add());
    report.Add(QStringLiteral("MCard_Del"), summary->MCard_Del());
    report.Print(context.Out, context.Options.Json);
}

// JSON output is one object that also carries the announced count. Text output numbers the cards
// from 1, e.g. "Card[1]=CARDNO,USERCODE".
void PrintCards(const TCliContext &context, const TDeviceCards &read)
{
    const TCardList &cards = *read.Cards;
    QTextStream &out = context.Out;
    if (context.Options.Json) {
        QJsonArray array;
        for (int i = 0; i < cards.Count(); ++i)
            array.append(QJsonObject{{QStringLiteral("CardNo"), cards.Objects(i)->CardNo()},
                                     {QStringLiteral("UserCode"), cards.Objects(i)->UserCode()}});
        const QJsonObject object{{QStringLiteral("MCard_Add"), read.MCard_Add},
                                 {QStringLiteral("MCard_Del"), read.MCard_Del},
                                 {QStringLiteral("Announced"), read.Announced},
                                 {QStringLiteral("CardCount"), cards.Count()},
                                 {QStringLiteral("Cards"), array}};
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    } else {
        out << "MCard_Add=" << read.MCard_Add << '\n' << "MCard_Del=" << read.MCard_Del << '\n';
        out << "CardCount=" << cards.Count() << '\n';
        for (int i = 0; i < cards.Count(); ++i)
            out << "Card[" << i + 1 << "]=" << cards.Objects(i)->CardNo() << ','
                << cards.Objects(i)->UserCode() << '\n';
    }
    out.flush();
}

void RunList(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    const TDeviceCards read = ReadCards(ops);
    PrintCards(context, read);
    // The cards that were read are printed first, so a short read still shows the partial list
    // before the command fails.
    if (!read.Complete())
        ShowErrorAndAbort(ShortReadNote(read));
}

// The file is written with the cards that were read; a short read still ends
// as a failure that says how many cards the file holds.
void RunBackup(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    const TDeviceCards read = ReadCards(ops);
    SaveCardListFile(*read.Cards, read.MCard_Add, read.MCard_Del, context.Options.OutputFile);
    if (!read.Complete())
        ShowErrorAndAbort(ShortReadNote(read) + QStringLiteral(" The file holds the cards read."));
    // The message reports read against announced, for example "2 of 2 cards".
    context.Ui.ShowInfo(QStringLiteral("%1: %2 of %3 cards")
                            .arg(Texts::APP_BackupComplete)
                            .arg(read.Cards->Count())
                            .arg(read.Announced));
}

// The file is read and checked before the door station is contacted.
void RunRestore(const TCliContext &context)
{
    // first() needs a non-empty operand list.
    const QString fileName = context.Options.Operands.first();
    QString mCardAdd, mCardDel;
    const auto cards = LoadCardListFile(fileName, mCardAdd, mCardDel);
    TCardList checked;
    QStringList errors;
    // Each error gets the file name as a prefix, and the abort happens before ConnectDevice, so
    // nothing reaches the station.
    if (!CheckCardList(*cards, checked, errors)) {
        for (QString &error : errors)
            error.prepend(fileName + QStringLiteral(": "));
        ShowErrorAndAbort(Texts::APP_CardListNotSent + QLatin1Char('\n') + errors.join(QLatin1Char('\n')));
    }
    const TDeviceOps ops = ConnectDevice(context);
    CheckAccessSupport(ops);
    RestoreCards(ops, checked, context.Options.Verify);
}

// CARD or CARD:USERCODE; the user code is 00 when none is given.
void ParseCardOperand(const QString &operand, TCardList &cards)
{
    // "1234:05" gives card "1234" and user code "05"; "1234" gives user code "00"; "1234:" gives
    // an empty user code text, and CheckUserCode judges it.
    const qsizetype colon = operand.indexOf(QLatin1Char(':'));
    const QString cardText = colon < 0 ? operand : operand.left(colon);
    const QString userCodeText = colon < 0 ? QStringLiteral("00") : operand.mid(colon + 1);
    QString cardNo, userCode, error;
    if (!CheckCardNo(cardText, cardNo, error) || !CheckUserCode(userCodeText, userCode, error))
        throw ECliUsageError(QStringLiteral("'%1': %2").arg(operand, error));
    // The list is keyed by the checked card number, and the item stores the checked values rather
    // than the raw operand text.
    cards.AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo));
}

void RunAdd(const TCliContext &context)
{
    TCardList cards;
    for (const QString &operand : context.Options.Operands)
        ParseCardOperand(operand, cards);
    TCardList checked;
    QStringList errors;
    // Each operand has passed alone; the set is now checked as a whole before the station is
    // contacted.
    if (!CheckCardList(cards, checked, errors))
        throw ECliUsageError(errors.join(QLatin1Char('\n')));
    const TDeviceOps ops = ConnectDevice(context);
    AddDeviceCards(ops, checked);
    // One card gets the singular message, any other count gets the number.
    context.Ui.ShowInfo(checked.Count() == 1
                            ? Texts::APP_CardAddToDevice
                            : QStringLiteral("%1 cards added to the device").arg(checked.Count()));
}

void RunDelete(const TCliContext &context)
{
    QStringList cardNos;
    for (const QString &operand : context.Options.Operands) {
        QString cardNo, error;
        if (!CheckCardNo(operand, cardNo, error))
            throw ECliUsageError(QStringLiteral("'%1': %2").arg(operand, error));
        cardNos.append(cardNo);
    }
    const TDeviceOps ops = ConnectDevice(context);
    CheckAccessSupport(ops);
    // deleted counts the cards done, so a failure on the third of five cards reports "2 of 5 cards
    // deleted before card" and that card's number.
    int deleted = 0;
    for (const QString &cardNo : cardNos) {
        try {
            DeleteDeviceCard(ops, cardNo);
        } catch (const EAbort &failure) {
            ShowErrorAndAbort(QStringLiteral("%1 (%2 of %3 cards deleted before card %4)")
                                  .arg(failure.Message())
                                  .arg(deleted)
                                  .arg(cardNos.size())
                                  .arg(cardNo));
        }
        ++deleted;
    }
    context.Ui.ShowInfo(QStringLiteral("%1 cards deleted from the device").arg(deleted));
}

void RunClear(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    CheckAccessSupport(ops);
    ClearDeviceCards(ops);
    context.Ui.ShowInfo(Texts::APP_ClearAccessDataSucc);
}

void RunMastersShow(const TCliContext &context)
{
    const TDeviceOps ops = ConnectDevice(context);
    const auto summary = ReadAccessInfo(ops);
    if (!summary->HavAccess())
        ShowErrorAndAbort(Texts::APP_NotSupportAccess);
    TReport report;
    // The note reads "none" only when the station's card equals NoManagerCard; otherwise it is
    // empty.
    const auto note = [](const QString &card) { return card == NoManagerCard ? NoneWord : QString(); };
    report.Add(QStringLiteral("MCard_Add"), summary->MCard_Add(), note(summary->MCard_Add()));
    report.Add(QStringLiteral("MCard_Del"), summary->MCard_Del(), note(summary->MCard_Del()));
    report.Print(context.Out, context.Options.Json);
}

// A master card option: "none" or a card number.
QString MasterCardOption(const char *option, const QString &value)
{
    // "none" maps to NoManagerCard, the same value that RunMastersShow prints with the "none"
    // note.
    if (value == NoneWord)
        return NoManagerCard;
    QString cardNo, error;
    if (!CheckCardNo(value, cardNo, error))
        throw ECliUsageError(QStringLiteral("option '--%1': %2").arg(QLatin1String(option), error));
    return cardNo;
}

// A card not given keeps the door station's current one.
void RunMastersSet(const TCliContext &context)
{
    const TCliOptions &options = context.Options;
    // Both options are checked before connecting; a bad value names its option, e.g. "option
    // '--add': " followed by the error.
    const std::optional<QString> add =
        options.MasterAdd ? std::optional(MasterCardOption("add", *options.MasterAdd)) : std::nullopt;
    const std::optional<QString> del =
        options.MasterDel ? std::optional(MasterCardOption("del", *options.MasterDel)) : std::nullopt;
    const TDeviceOps ops = ConnectDevice(context);
    const auto summary = ReadAccessInfo(ops);
    if (!summary->HavAccess())
        ShowErrorAndAbort(Texts::APP_NotSupportAccess);
    // An option that was not given resends the card just read, so setting only --add leaves the
    // delete card as it was.
    SetManagerCards(ops, add.value_or(summary->MCard_Add()), del.value_or(summary->MCard_Del()));
    context.Ui.ShowInfo(Texts::APP_ManageCardAddSucc);
}

} // namespace

// This must list the same commands that RunCardsCommand handles.
bool IsCardsCommand(TCliCommand command)
{
    switch (command) {
    case TCliCommand::CardsInfo:
    case TCliCommand::CardsList:
    case TCliCommand::CardsBackup:
    case TCliCommand::CardsRestore:
    case TCliCommand::CardsAdd:
    case TCliCommand::CardsDelete:
    case TCliCommand::CardsClear:
    case TCliCommand::CardsMastersShow:
    case TCliCommand::CardsMastersSet:
        return true;
    default:
        return false;
    }
}

void RunCardsCommand(const TCliContext &context)
{
    switch (context.Options.Command) {
    case TCliCommand::CardsInfo:
        return RunInfo(context);
    case TCliCommand::CardsList:
        return RunList(context);
    case TCliCommand::CardsBackup:
        return RunBackup(context);
    case TCliCommand::CardsRestore:
        return RunRestore(context);
    case TCliCommand::CardsAdd:
        return RunAdd(context);
    case TCliCommand::CardsDelete:
        return RunDelete(context);
    case TCliCommand::CardsClear:
        return RunClear(context);
    case TCliCommand::CardsMastersShow:
        return RunMastersShow(context);
    case TCliCommand::CardsMastersSet:
        return RunMastersSet(context);
    // Other commands do nothing here.
    default:
        break;
    }
}
