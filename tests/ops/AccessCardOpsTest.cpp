// The access card sequences against the simulated door station: a 1000-card
// backup to a card file and to CSV restored into an emptied station (also
// through line faults), a list refused before anything is sent, the empty
// list's question, resending after a lost reply, a short read, and the single
// card commands.

#include "AccessCardOpsUnit.h"
#include "CardListCsvUnit.h"
#include "CardNumberUnit.h"
#include "DeviceCmdAccessUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>

// Registers TSimFaults as a Qt metatype so BackupAndRestore_data can give it a column of its own
// and BackupAndRestore can QFETCH it.
Q_DECLARE_METATYPE(TSimFaults)

namespace
{

// The station's resident cards as "cardNo:userCode", in slot order.
QStringList StoreTexts(const TSimDeviceState &state)
{
    // Unused slots are skipped. Card numbers are padded to 8 digits and user codes to 2, so card
    // 870021 with user code 12 gives "00870021:12", the form ListTexts produces for padded lists.
    QStringList texts;
    for (const TSimCardSlot &slot : state.Cards)
        if (slot.State == TSimCardSlot::Used)
            texts << QStringLiteral("%1:%2")
                         .arg(slot.CardNo, 8, 10, QLatin1Char('0'))
                         .arg(slot.UserCode, 2, 10, QLatin1Char('0'));
    return texts;
}

// Joins each item's own strings without padding. It matches StoreTexts only for lists whose
// strings are already padded, as AddCards and the CSV reader make them.
QStringList ListTexts(const TCardList &cards)
{
    QStringList texts;
    for (int i = 0; i < cards.Count(); ++i)
        texts << cards.Objects(i)->CardNo() + QLatin1Char(':') + cards.Objects(i)->UserCode();
    return texts;
}

// Takes the list by value, so the caller's slot-ordered list stays as it was. It is used where
// only the set of cards matters, not their slots.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The default first card is 20000000 - 16777214 = 3222786. Card numbers step by 3 and user codes
// cycle through 00 to 32 (i % 33), so i = 0 gives "03222786" with "00" and i = 1 gives "03222789"
// with "01". AddCards(two, 2, 13333333) yields 13333333:00 and 13333336:01.
void AddCards(TCardList &cards, int count, int first = 20000000 - 16777214)
{
    for (int i = 0; i < count; ++i) {
        const QString cardNo = QStringLiteral("%1").arg(first + i * 3, 8, 10, QLatin1Char('0'));
        cards.AddObject(cardNo, std::make_unique<TCardItem>(
                                    QStringLiteral("%1").arg(i % 33, 2, 10, QLatin1Char('0')), cardNo));
    }
}

void EmptyStore(TDoorStationSim &sim)
{
    // Replaces every slot with a default TSimCardSlot through ModifyState, so the restore that
    // follows writes into an emptied store.
    sim.ModifyState([](TSimDeviceState &state) { state.Cards.fill(TSimCardSlot{}); });
}

// The faults of a noisy line, each at 3 % (bench/card_faults.sh -p sets another
// percentage through ZAN64_FAULT_PERCENT).
TSimFaults NoisyLine()
{
    bool given = false;
    const double percent = qEnvironmentVariable("ZAN64_FAULT_PERCENT").toDouble(&given);
    // Values outside 0 to 100 fall back to 3 %. For example "5" gives 0.05 and "150" gives 0.03.
    const double probability = given && percent >= 0 && percent <= 100 ? percent / 100 : 0.03;
    // Only these three faults get the probability. BackupAndRestore detects a noisy row by
    // CorruptFrame alone, because all three are set together.
    TSimFaults faults;
    faults.GarbageBefore.Probability = probability;
    faults.CorruptFrame.Probability = probability;
    faults.DropAck.Probability = probability;
    return faults;
}

} // namespace

class TAccessCardOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void CsvRows_data();
    void CsvRows();
    void BackupAndRestore_data();
    void BackupAndRestore();
    void BadListSendsNothing();
    void EmptyListAsks_data();
    void EmptyListAsks();
    void LostClearReply_data();
    void LostClearReply();
    void FailedDownloadCommand_data();
    void FailedDownloadCommand();
    void ShortReadIsReported();
    void SingleCardCommands();
};

void TAccessCardOpsTest::CsvRows_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("written by the tool") << QByteArray("CardNo,UserCode\r\n12345678,05\r\n00000001,32\r\n")
                                         << QStringList{"12345678:05", "00000001:32"} << QStringList();
    // A byte order mark, columns in another order and case, an extra column, a blank row, a quoted
    // comma and a nine-digit "012345678" are all accepted. Short values are padded, so "1" with
    // "5" becomes "00000001:05".
    QTest::newRow("from a spreadsheet")
        << QByteArray("\xEF\xBB\xBFUserCode,Name,cardno\n5,Smith,1\n,,\n12,\"Doe, J\",012345678\n")
        << QStringList{"00000001:05", "12345678:12"} << QStringList();
    QTest::newRow("header only") << QByteArray("CardNo,UserCode\n") << QStringList() << QStringList();
    // Every bad row gets its own message in row order, and no cards are kept, so the expected list
    // is empty.
    QTest::newRow("bad rows, all named")
        << QByteArray("CardNo,UserCode\n12345678,05\n-1234567,05\n12345679,-1\n00000000,00\n12345678,07\n"
                      "16777215,00\n12345670\n")
        << QStringList()
        << QStringList{"Line 3: " + Texts::APP_CardNoMustBeNumber,
                       "Line 4: User code '-1' is not one of 00 to 32",
                       "Line 5: 00000000 cannot be a card number: it means \"no master card\"",
                       "Line 6: card 12345678 is already on line 2",
                       "Line 7: " + Texts::APP_CardNoRangeError,
                       "Line 8: 1 fields where the header has 2"};
    QTest::newRow("no user code column") << QByteArray("CardNo\n12345678\n") << QStringList()
                                         << QStringList{"Line 1: the header lacks the column UserCode"};
    QByteArray many("CardNo,UserCode\n");
    for (int i = 1; i <= 1001; ++i)
        many += QByteArray::number(10000000 + i) + ",00\n";
    QTest::newRow("1001 cards") << many << QStringList()
                                << QStringList{
                                       "Line 1002: more than 1000 cards; a door station takes at most 1000"};
}

// Rows are checked with the card number rules; one bad row takes nothing.
void TAccessCardOpsTest::CsvRows()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, cards);
    QFETCH(QStringList, errors);
    TCardList read;
    QStringList messages;
    // The reader reports success exactly when it produced no messages.
    QCOMPARE(CardListFromCsv(csv, read, messages), errors.isEmpty());
    QCOMPARE(messages, errors);
    QCOMPARE(ListTexts(read), cards);
    // On success, writing the list back to CSV and reading it again must give the same cards in
    // the same order.
    if (errors.isEmpty()) {
        TCardList again;
        QVERIFY(CardListFromCsv(CardListToCsv(read), again, messages));
        QCOMPARE(ListTexts(again), cards);
    }
}

void TAccessCardOpsTest::BackupAndRestore_data()
{
    // The suffix picks the file format by extension: "acd" for the card file and "csv" for CSV.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<TSimFaults>("faults");
    QTest::newRow("card file") << "acd" << TSimFaults();
    QTest::newRow("CSV") << "csv" << TSimFaults();
    // One run through a noisy line; bench/card_faults.sh repeats it for the statistic.
    QTest::newRow("CSV, noisy line") << "csv" << NoisyLine();
}

// 1000 cards read and saved, the station emptied, the file read and written
// back: the station ends holding the same cards, or the restore fails with a
// message, never a success message over another card store.
void TAccessCardOpsTest::BackupAndRestore()
{
    QFETCH(QString, suffix);
    QFETCH(TSimFaults, faults);
    // A noisy row is recognised by CorruptFrame alone, because NoisyLine always sets its three
    // faults together.
    const bool noisy = faults.CorruptFrame.Active();
    TSimDeviceState state = TSimDeviceState::DemoStation();
    state.FillCards(1000);
    // The source is taken in slot order before the rig copies the state, so it can be compared
    // slot for slot after the restore.
    const QStringList source = StoreTexts(state);
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    // bench/card_faults.sh runs the noisy row with one seed after another.
    if (const QByteArray seed = qgetenv("ZAN64_FAULT_SEED"); !seed.isEmpty())
        rig.Sim().SetRandomSeed(seed.toUInt());
    // The faults are installed only after WaitLinked, so the link comes up on a clean line.
    rig.Sim().SetFaults(faults);
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("cards.") + suffix);

    // RunUserAction reports false when the action ends through an exception. A failing QVERIFY
    // inside the lambda leaves only the lambda, but QTest still records the failure.
    const bool backedUp = RunUserAction(ui, [&] {
        const TDeviceCards read = ReadDeviceCards(ops);
        QVERIFY(read.HavAccess);
        QVERIFY(read.Complete());
        QCOMPARE(read.Announced, 1000);
        QCOMPARE(ListTexts(*read.Cards), source);
        // The manager cards read from the station are written into the backup file together with
        // the cards.
        SaveCardListFile(*read.Cards, read.MCard_Add, read.MCard_Del, fileName);
    });
    QVERIFY2(backedUp, qPrintable(ui.Errors().join('\n')));
    // After the action the progress bar must be hidden and every busy mark undone, even though the
    // action showed progress.
    QVERIFY(!ui.ProgressVisible);
    QCOMPARE(ui.BusyDepth, 0);

    // Clearing the received frames here limits the frame counts below to the restore alone.
    EmptyStore(rig.Sim());
    rig.Sim().ClearReceivedFrames();
    const bool restored = RunUserAction(ui, [&] {
        QString mCardAdd, mCardDel;
        // The manager card values are filled from the file but not checked further.
        const auto cards = LoadCardListFile(fileName, mCardAdd, mCardDel);
        QCOMPARE(cards->Count(), 1000);
        // true asks the restore to verify the station by reading it back.
        RestoreCards(ops, *cards, true);
    });
    const QStringList store = StoreTexts(rig.Sim().State());
    if (restored) {
        QCOMPARE(ui.Infos(), QStringList{Texts::APP_RestoreSucc});
        QCOMPARE(Sorted(store), Sorted(source));
        // On a clean line, 1000 cards at 15 per download command give 66 full commands plus one of
        // 10, so 67 frames of 0xC4 follow one 0xC2 clear.
        if (!noisy) {
            QCOMPARE(store, source); // slot for slot
            QCOMPARE(rig.Received(0xC2).size(), 1);
            QCOMPARE(rig.Received(0xC4).size(), 67);
        }
    } else {
        // Failure is accepted only on the noisy line, and then only as exactly one error message
        // with no success message.
        QVERIFY(noisy);
        QCOMPARE(ui.Infos(), QStringList());
        QCOMPARE(ui.Errors().size(), 1);
        QVERIFY(!ui.Errors().first().isEmpty());
        qWarning("restore through the noisy line failed: %s", qPrintable(ui.Errors().first()));
    }
    QVERIFY(!ui.ProgressVisible);
    QCOMPARE(ui.BusyDepth, 0);
}

// Bad cards and duplicates are all named, and the station is not touched.
void TAccessCardOpsTest::BadListSendsNothing()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    const QStringList before = StoreTexts(rig.Sim().State());
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    TCardList cards;
    // The 30 cards are then spoiled at indexes 3, 7, 9 and 12. Messages number cards from 1, so
    // index 3 is "Card 4" and the duplicate at index 9 names card 3.
    AddCards(cards, 30);
    cards.Objects(3)->SetCardNo(QStringLiteral("-1234567"));
    cards.Objects(7)->SetUserCode(QStringLiteral(" 7"));
    cards.Objects(9)->SetCardNo(cards.Objects(2)->CardNo());
    cards.Objects(12)->SetCardNo(NoManagerCard);
    rig.Sim().ClearReceivedFrames();
    // Both the verified and the unverified restore must refuse the same list in the same way.
    for (bool verify : {true, false}) {
        // Clearing the recorded entries makes Errors().value(0) this pass's message.
        ui.Clear();
        QVERIFY(!RunUserAction(ui, [&] { RestoreCards(ops, cards, verify); }));
        // value(0) yields an empty string when no error was recorded, so the size check fails
        // instead of indexing past the end.
        const QStringList lines = ui.Errors().value(0).split(QLatin1Char('\n'));
        // The message has five lines: one before the four named cards.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[1].startsWith(QStringLiteral("Card 4 (-1234567): ")));
        QVERIFY(lines[2].startsWith(QStringLiteral("Card 8 (")));
        QVERIFY(lines[3].endsWith(QStringLiteral("the same card number as card 3")));
        QVERIFY(lines[4].startsWith(QStringLiteral("Card 13 (00000000): ")));
    }
    // A plain download of the same list is refused as well.
    QVERIFY(!RunUserAction(ui, [&] { DownloadCards(ops, cards); }));
    // Not a single frame reached the station from any of the refused actions.
    QCOMPARE(rig.Sim().ReceivedFrames().size(), 0);
    QCOMPARE(StoreTexts(rig.Sim().State()), before);
}

void TAccessCardOpsTest::EmptyListAsks_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TAccessCardOpsTest::EmptyListAsks()
{
    QFETCH(bool, clear);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    const QStringList before = StoreTexts(rig.Sim().State());
    TRecordingUserInterface ui;
    // The queued answer is the reply the recording interface gives to the yes/no question.
    ui.Answers << (clear ? TConfirmAnswer::Yes : TConfirmAnswer::No);
    const TDeviceOps ops(ui, rig.LinkState());
    rig.Sim().ClearReceivedFrames();
    // Restoring an empty list succeeds whichever answer is given, and it asks before sending
    // anything.
    QVERIFY(RunUserAction(ui, [&] { RestoreCards(ops, TCardList(), true); }));
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNo),
             QStringList{Texts::APP_ConfirmClearDeviceCards});
    QCOMPARE(ui.Infos(), QStringList{clear ? Texts::APP_DeviceCardsCleared : Texts::APP_DeviceKeepsCards});
    // Only the answer yes sends the 0xC2 clear, and it empties the store.
    QCOMPARE(rig.Received(0xC2).size(), clear ? 1 : 0);
    QCOMPARE(StoreTexts(rig.Sim().State()), clear ? QStringList() : before);
}

void TAccessCardOpsTest::LostClearReply_data()
{
    QTest::addColumn<bool>("verify");
    QTest::newRow("verified") << true;
    QTest::newRow("not verified") << false;
}

// The clear is carried out but its reply is lost. Verified, the read-back
// finds the station empty and every card is sent once; otherwise the restore
// ends with the clear's failure.
void TAccessCardOpsTest::LostClearReply()
{
    QFETCH(bool, verify);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    TCardList cards;
    AddCards(cards, 40);
    TSimFaults faults;
    // Dropping one reply hits the clear, because the clear is the first command of the restore.
    faults.DropReply.Count = 1;
    rig.Sim().SetFaults(faults);
    rig.Sim().ClearReceivedFrames();
    // The restore succeeds exactly when it verifies.
    QCOMPARE(RunUserAction(ui, [&] { RestoreCards(ops, cards, verify); }), verify);
    QCOMPARE(ui.Errors(), verify ? QStringList() : QStringList{Texts::APP_ClearAccessDataFail});
    QCOMPARE(ui.Infos(), verify ? QStringList{Texts::APP_RestoreSucc} : QStringList());
    QCOMPARE(StoreTexts(rig.Sim().State()), verify ? ListTexts(cards) : QStringList());
    QCOMPARE(rig.Received(0xC2).size(), 1);
    // 40 cards at 15 per command give 15 + 15 + 10, so three download commands go out when
    // verifying and none otherwise.
    QCOMPARE(rig.Received(0xC4).size(), verify ? 3 : 0);
}

void TAccessCardOpsTest::FailedDownloadCommand_data()
{
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QList<int>>("sent"); // the download commands received, by number
    // The link asks three times for an acknowledgement that never comes.
    QTest::newRow("not acknowledged") << false << QList<int>{1, 2, 3, 3, 3, 4, 3};
    // A lost reply is not resent, because the read-back finds the third command's cards on the
    // station.
    QTest::newRow("reply lost") << true << QList<int>{1, 2, 3, 4};
}

// The third of four download commands fails. The download goes on with the
// fourth; the read-back then finds the third one's cards on the station (sent
// no more) or missing (sent once more, alone).
void TAccessCardOpsTest::FailedDownloadCommand()
{
    QFETCH(bool, carriedOut);
    QFETCH(QList<int>, sent);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    TCardList cards;
    AddCards(cards, 60);
    // The observer counts 0xC4 frames here, so it can react to the second one.
    std::atomic<int> downloads = 0;
    TDoorStationSim &sim = rig.Sim();
    sim.SetFrameObserver([&sim, &downloads, carriedOut](const TSimReceivedFrame &frame) {
        // The faults are installed as the second download command arrives, so they meet the third
        // command.
        if (frame.Code == 0xC4 && ++downloads == 2) {
            TSimFaults faults;
            (carriedOut ? faults.DropReply : faults.DropAck).Count = carriedOut ? 1 : 3;
            sim.SetFaults(faults);
        }
    });
    // Cleared after the observer is in place, so the frames compared below are the restore's
    // alone.
    sim.ClearReceivedFrames();
    QVERIFY2(RunUserAction(ui, [&] { RestoreCards(ops, cards, true); }), qPrintable(ui.Errors().join('\n')));
    // The observer captures locals by reference, so it is removed before they go out of scope.
    sim.SetFrameObserver(nullptr);
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_RestoreSucc});
    QCOMPARE(Sorted(StoreTexts(sim.State())), Sorted(ListTexts(cards)));
    QList<QByteArray> commands;
    // The expected payloads are rebuilt with the same command class: 60 cards in four commands of
    // 15, each keyed by the list string of the card.
    for (int first = 0; first < 60; first += 15) {
        TDeviceCmd_C4_S command;
        for (int i = first; i < first + 15; ++i)
            command.AddCard(cards.Strings(i), cards.Objects(i)->UserCode());
        command.DoPacking();
        commands.append(command.CmdData());
    }
    QList<QByteArray> expected;
    // Numbers count from 1, so {1, 2, 3, 3, 3, 4, 3} is the third command sent three times, then
    // the fourth, then the third once more.
    for (int number : sent)
        expected.append(commands[number - 1]);
    QCOMPARE(rig.Received(0xC4), expected);
}

// A record holding "no card" is skipped, so fewer cards arrive than announced.
void TAccessCardOpsTest::ShortReadIsReported()
{
    TSimDeviceState state = TSimDeviceState::DemoStation();
    // The second slot now holds the "no card" value, so that record is skipped and two of the
    // three announced cards are read.
    state.Cards[1].CardNo = SimNoCard;
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    QVERIFY(RunUserAction(ui, [&] {
        const TDeviceCards read = ReadDeviceCards(ops);
        QVERIFY(!read.Complete());
        QCOMPARE(ShortReadNote(read), QStringLiteral("Read 2 of 3 cards announced by the device."));
    }));
    // 67 read commands go out, although only three cards are announced.
    QCOMPARE(rig.Received(0xC1).size(), 67);
}

void TAccessCardOpsTest::SingleCardCommands()
{
    TSimDeviceState state = TSimDeviceState::DemoStation();
    // One swiped card waits in the queue for the first ReadSwipedCard.
    state.SwipeQueue = {87654321};
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    const TDeviceOps ops(ui, rig.LinkState());
    TCardList one, two, master;
    AddCards(one, 1, 12222222);
    AddCards(two, 2, 13333333);
    master.AddObject(QStringLiteral("14444444"), std::make_unique<TCardItem>("00", "14444444"));
    rig.Sim().ClearReceivedFrames();
    QVERIFY2(RunUserAction(ui,
                           [&] {
                               // The single card goes out as the one 0xC7 command and the pair as
                               // the one 0xC4 command, as counted after the action.
                               AddDeviceCards(ops, one);
                               AddDeviceCards(ops, two);
                               // The delete goes out as a 0xC3 payload made of two leading bytes
                               // and the card's wire form.
                               DeleteDeviceCard(ops, QStringLiteral("12345678"));
                               SetManagerCards(ops, QStringLiteral("14444444"), NoManagerCard);
                               // Each ReadSwipedCard follows a reset. The first returns the queued
                               // 87654321, and the second finds the queue empty and returns an
                               // empty string.
                               QVERIFY(ResetCardScan(ops));
                               QCOMPARE(ReadSwipedCard(ops), QStringLiteral("87654321"));
                               QVERIFY(ResetCardScan(ops));
                               QCOMPARE(ReadSwipedCard(ops), QString());
                           }),
             qPrintable(ui.Errors().join('\n')));
    QCOMPARE(rig.Received(0xC7).size(), 1);
    QCOMPARE(rig.Received(0xC4).size(), 1);
    QCOMPARE(rig.Received(0xC3), QList<QByteArray>{QByteArray("0\x31") + CardNoToWire("12345678")});
    const TSimDeviceState after = rig.Sim().State();
    // The delete manager card was given as NoManagerCard and is stored as 0.
    QCOMPARE(after.AddManagerCard, 14444444u);
    QCOMPARE(after.DeleteManagerCard, 0u);
    // 12345678 is gone, and the three added cards are present with the user codes AddCards gave
    // them (i % 33).
    QCOMPARE(StoreTexts(after),
             (QStringList{"00000001:00", "00870021:12", "12222222:00", "13333333:00", "13333336:01"}));

    // Adding a card equal to the add manager card 14444444 is refused, and so is setting both
    // manager cards to the same number. The two errors are recorded in that order.
    QVERIFY(!RunUserAction(ui, [&] { AddDeviceCards(ops, master); }));
    QVERIFY(!RunUserAction(
        ui, [&] { SetManagerCards(ops, QStringLiteral("15555555"), QStringLiteral("15555555")); }));
    QCOMPARE(ui.Errors(),
             (QStringList{"14444444: " + Texts::APP_UserManageCardSameError, Texts::APP_MCardSameError}));
}

// Runs the slots under a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TAccessCardOpsTest)
#include "AccessCardOpsTest.moc"
