// The card dialogs offscreen: the checks of the card input and manager card
// dialogs (one card-number rule for the whole tool), their writes to the
// simulated door station, and the card view dialog's delete, which removes a
// row only once its card left the device.

#include "CardInputDialogUnit.h"
#include "CardScanUnit.h"
#include "CardViewDialogUnit.h"
#include "LanguageStringsUnit.h"
#include "ManagerCardDialogUnit.h"
#include "MySimpleADODatasetUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// Builds a link state whose first callable always returns false and whose second returns '0', with
// the last two members left empty. Tests use it where a dialog must not reach a device.
TDeviceLinkState NoDevice()
{
    return {[] { return false; }, [] { return '0'; }, {}, {}};
}

// Reads the CardNo column of every row by its index, from row 0 to RecordCount() - 1, and returns
// the values in row order. Tests compare the result with the numbers they expect the dialog's
// table to hold.
QStringList CardNos(const TMySimpleADODataset &table)
{
    QStringList cards;
    const int column = table.FieldByName(QStringLiteral("CardNo")).Index();
    for (int row = 0; row < table.RecordCount(); ++row)
        cards << table.RowValue(row, column).toString();
    return cards;
}

// The first used slot that holds cardNo decides the result: it is true only if that slot also
// carries userCode. The same card under another user code gives false, and so does a card that is
// absent.
bool Stored(const TSimDeviceState &state, quint32 cardNo, int userCode)
{
    for (const TSimCardSlot &slot : state.Cards)
        if (slot.State == TSimCardSlot::Used && slot.CardNo == cardNo)
            return slot.UserCode == userCode;
    return false;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name, one run per row.
class TCardDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void CardInputChecks_data();
    void CardInputChecks();
    void CardInputCutsToLastEightOnExit();
    void CardInputAddsToStation();
    void CardInputTakesSwipedCard();
    void ManagerCardChecks_data();
    void ManagerCardChecks();
    void ManagerCardsReachStation();
    void CardViewDeleteWithoutDeviceKeepsRows();
    void CardViewDeletesSelectedFromLast();
    void CardViewFailedDeleteKeepsRows();
};

// Each row pairs the typed text with the single error the dialog must report. For example,
// "0007654321" keeps its last eight digits, "07654321", which equals the delete-manager card.
// "12345678" equals the add-manager card, and "1234567" is one digit short.
void TCardDialogsTest::CardInputChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << "" << Texts::APP_InputCardNo;
    QTest::newRow("seven digits") << "1234567" << Texts::APP_CardNoLengthError;
    QTest::newRow("letter") << "1234567a" << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("sign") << "-1234567" << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("inner blank") << "1234 5678" << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("no card marker") << "16777215" << Texts::APP_CardNoRangeError;
    QTest::newRow("above range") << "20000000" << Texts::APP_CardNoRangeError;
    QTest::newRow("add-manager card") << "12345678" << Texts::APP_UserManageCardSameError;
    QTest::newRow("delete-manager card, ten digits") << "0007654321" << Texts::APP_UserManageCardSameError;
}

// Nothing reaches a device: every input is refused before a command is made.
void TCardDialogsTest::CardInputChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetMCard_Add(QStringLiteral("12345678"));
    device.SetMCard_Del(QStringLiteral("07654321"));
    // The manager cards are set on the device so that the last two rows can match them. NoDevice
    // keeps the dialog from reaching anything, so the one expected error shows the input check
    // refused the number.
    auto dialog = CreateForm<TAccessCardInputForm>(TDeviceOps(ui, NoDevice()), device);
    dialog->Edit_CardNo()->setText(typed);
    dialog->Btn_OKClick();
    // Exactly one error is reported, and it is the row's error, so no later check also fires.
    QCOMPARE(ui.Errors(), QStringList{error});
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(dialog->Scanner().Active()); // polling again after the refusal
}

// When the edit is left, the dialog trims the blanks and keeps the last eight digits. " 123456789
// " becomes "123456789" and then "23456789".
void TCardDialogsTest::CardInputCutsToLastEightOnExit()
{
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    auto dialog = CreateForm<TAccessCardInputForm>(TDeviceOps(ui, NoDevice()), device);
    dialog->Edit_CardNo()->setText(QStringLiteral(" 123456789 "));
    dialog->Edit_CardNoExit();
    QCOMPARE(dialog->Edit_CardNo()->text(), QStringLiteral("23456789"));
}

void TCardDialogsTest::CardInputAddsToStation()
{
    TSimLinkRig rig;
    // The rig must report the link as up before the dialog is built. Otherwise the test stops
    // here.
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    // All-zero manager cards cannot match the card typed below, so the check that a card differs
    // from the manager cards passes.
    device.SetMCard_Add(QStringLiteral("00000000"));
    device.SetMCard_Del(QStringLiteral("00000000"));
    auto dialog = CreateForm<TAccessCardInputForm>(TDeviceOps(ui, rig.LinkState()), device);
    // The user code chosen here is the one Stored later expects in the station's slot.
    dialog->CB_UserCode()->setCurrentText(QStringLiteral("12"));
    // Enter instead of leaving the edit: the same rule cuts the number.
    dialog->Edit_CardNo()->setText(QStringLiteral("112345678"));
    // "112345678" has nine digits, so OK keeps "12345678". That is the number checked on the
    // station.
    dialog->Btn_OKClick();
    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_CardAddToDevice});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(Stored(rig.Sim().State(), 12345678, 12));
    // Accepting the dialog stops the scanner.
    QVERIFY(!dialog->Scanner().Active());
}

void TCardDialogsTest::CardInputTakesSwipedCard()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    auto dialog = CreateForm<TAccessCardInputForm>(TDeviceOps(ui, rig.LinkState()), device);
    dialog->show(); // each showing resets the scan and polls
    QVERIFY(dialog->Scanner().Active());
    // Exactly one frame with this command byte reached the station because of the show.
    QCOMPARE(rig.Received(0xC9).size(), 1);
    // The swiped number 1234567 has seven digits, and the edit shows it padded to eight,
    // "01234567".
    rig.Sim().SwipeCard(1234567);
    // The reading arrives through the polling, so the test waits for the edit to fill, for at most
    // 10000 ms.
    QVERIFY(QTest::qWaitFor([&] { return !dialog->Edit_CardNo()->text().isEmpty(); }, 10000));
    QCOMPARE(dialog->Edit_CardNo()->text(), QStringLiteral("01234567"));
    // The empty queue shows the dialog took the swiped card off the station.
    QVERIFY(rig.Sim().State().SwipeQueue.isEmpty());
    QVERIFY(ui.Entries.isEmpty()); // the user still has to press OK
    dialog->hide();
    // Hiding the dialog stops the polling that showing it started.
    QVERIFY(!dialog->Scanner().Active());
}

// The rows give the add card, the delete card and the single expected error. A lone blank counts
// as an empty delete card. The out-of-range row uses "00000001" as the add card so that its check
// passes and the delete card is the one refused.
void TCardDialogsTest::ManagerCardChecks_data()
{
    QTest::addColumn<QString>("addCard");
    QTest::addColumn<QString>("delCard");
    QTest::addColumn<QString>("error");
    QTest::newRow("add card empty") << ""
                                    << "00000000" << Texts::APP_InputMCard_Add;
    QTest::newRow("delete card empty") << "00000000"
                                       << " " << Texts::APP_InputMCard_Del;
    QTest::newRow("add card short") << "123"
                                    << "00000000" << Texts::APP_CardNoLengthError;
    QTest::newRow("delete card with sign") << "00000000"
                                           << "+1234567" << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("delete card out of range") << "00000001"
                                              << "16777215" << Texts::APP_CardNoRangeError;
}

void TCardDialogsTest::ManagerCardChecks()
{
    QFETCH(QString, addCard);
    QFETCH(QString, delCard);
    QFETCH(QString, error);
    TRecordingUserInterface ui;
    auto dialog = CreateForm<TMCardSettingForm>(TDeviceOps(ui, NoDevice()));
    dialog->Edit_CardAdd()->setText(addCard);
    dialog->Edit_CardDel()->setText(delCard);
    dialog->Btn_OKClick();
    QCOMPARE(ui.Errors(), QStringList{error});
    // Any refused card keeps the dialog open.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TCardDialogsTest::ManagerCardsReachStation()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto dialog = CreateForm<TMCardSettingForm>(TDeviceOps(ui, rig.LinkState()));
    // A ten-digit card keeps its last eight digits, as everywhere in the tool.
    dialog->Edit_CardAdd()->setText(QStringLiteral("9911112222"));
    dialog->Edit_CardDel()->setText(QStringLiteral("00000000"));
    dialog->Btn_OKClick();
    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_ManageCardAddSucc});
    // "9911112222" reaches the station as 11112222, and the all-zero delete card is stored as 0.
    QCOMPARE(rig.Sim().State().AddManagerCard, quint32(11112222));
    QCOMPARE(rig.Sim().State().DeleteManagerCard, quint32(0));
}

namespace
{

// Five cards in the dialog, the second and the fourth selected.
std::unique_ptr<TCardViewForm> FiveCardsTwoSelected(TUserInterface &ui, const TDeviceLinkState &link)
{
    auto dialog = CreateForm<TCardViewForm>(TDeviceOps(ui, link));
    TCardList cards;
    for (int i = 1; i <= 5; ++i) {
        // For i from 1 to 5 this gives the numbers "00000001" to "00000005" and the user codes
        // "01" to "05".
        const QString cardNo = QStringLiteral("0000000%1").arg(i);
        cards.AddObject(cardNo, std::make_unique<TCardItem>(QStringLiteral("0%1").arg(i), cardNo));
    }
    dialog->SetCardList(cards);
    dialog->SetDeleted(true);
    TMySimpleADODataset &table = dialog->Query_Access();
    // The record numbers count from 1, so records 2 and 4 are cards 00000002 and 00000004. Each is
    // edited and posted to set its Selected field.
    for (int recNo : {2, 4}) {
        table.SetRecNo(recNo);
        table.Edit();
        table.FieldByName(QStringLiteral("Selected")).SetAsBoolean(true);
        table.Post();
    }
    return dialog;
}

// These are the rows the dialog must still show whenever a delete removes nothing.
const QStringList FiveCards{"00000001", "00000002", "00000003", "00000004", "00000005"};

} // namespace

void TCardDialogsTest::CardViewDeleteWithoutDeviceKeepsRows()
{
    TRecordingUserInterface ui;
    auto dialog = FiveCardsTwoSelected(ui, NoDevice());
    // The queued Yes answers the delete confirmation. The device check then fails, so no row is
    // removed.
    ui.Answers << TConfirmAnswer::Yes;
    dialog->Btn_DeleteClick();
    QCOMPARE(ui.Errors(), QStringList{Texts::APP_DeviceOnlineError});
    QVERIFY(ui.Infos().isEmpty());
    QCOMPARE(CardNos(dialog->Query_Access()), FiveCards);
}

void TCardDialogsTest::CardViewDeletesSelectedFromLast()
{
    TSimDeviceState state = TSimDeviceState::DemoStation();
    // Each card i is stored with user code i, so Stored(state, i, i) finds it.
    for (int i = 1; i <= 5; ++i)
        state.StoreCard(quint32(i), i);
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto dialog = FiveCardsTwoSelected(ui, rig.LinkState());
    ui.Answers << TConfirmAnswer::Yes;
    dialog->Btn_DeleteClick();
    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_DeleteComplete});
    QCOMPARE(CardNos(dialog->Query_Access()), (QStringList{"00000001", "00000003", "00000005"}));
    const QList<QByteArray> sent = rig.Received(0xC3);
    // One frame with this command byte is sent for each of the two selected cards.
    QCOMPARE(sent.size(), 2);
    QVERIFY(!Stored(rig.Sim().State(), 2, 2) && !Stored(rig.Sim().State(), 4, 4));
    // Card 3 was not selected and stays on the station, just as its row stays in the dialog.
    QVERIFY(Stored(rig.Sim().State(), 3, 3));
}

void TCardDialogsTest::CardViewFailedDeleteKeepsRows()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TSimFaults faults;
    // With 100 acknowledgements dropped, the delete is expected to fail.
    faults.DropAck.Count = 100;
    rig.Sim().SetFaults(faults);
    TRecordingUserInterface ui;
    auto dialog = FiveCardsTwoSelected(ui, rig.LinkState());
    ui.Answers << TConfirmAnswer::Yes;
    dialog->Btn_DeleteClick();
    QCOMPARE(ui.Errors().size(), 1);
    // Only the start of the message is fixed, because the reported error may carry more text after
    // it.
    QVERIFY(ui.Errors().constFirst().startsWith(Texts::APP_DownloadFail));
    QVERIFY(ui.Infos().isEmpty());
    QCOMPARE(CardNos(dialog->Query_Access()), FiveCards);
}

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TCardDialogsTest)
#include "CardDialogsTest.moc"
