// The two access sub-pages offscreen: a 1000-card backup and restore through
// the window against the simulated door station (the station's card store
// compared), the card file table's rules through the quick entry, appending
// that marks the list changed, and scanning swiped cards. Boxes are answered
// by the recording user interface; the card view dialog of a restore is
// confirmed as a user would.

#include "../support/ShippedLanguageFiles.h"

#include "AccessDevicePageUnit.h"
#include "AccessFilePageUnit.h"
#include "CardListCsvUnit.h"
#include "CardScanUnit.h"
#include "CardViewDialogUnit.h"
#include "FindControl.h"
#include "LanguageStringsUnit.h"
#include "MySimpleADODatasetUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

TDeviceLinkState NoDevice()
{
    // Both callbacks give fixed answers, false and '0', and the last two members are left empty,
    // for pages built with no station.
    return {[] { return false; }, [] { return '0'; }, {}, {}};
}

// The used card slots of the station, in slot order.
QList<QPair<quint32, int>> StoredCards(const TSimDeviceState &state)
{
    QList<QPair<quint32, int>> cards;
    // Empty slots are skipped, but slot order is kept, so a comparison also checks where each card
    // was placed.
    for (const TSimCardSlot &slot : state.Cards)
        if (slot.State == TSimCardSlot::Used)
            cards.append({slot.CardNo, slot.UserCode});
    return cards;
}

QStringList TableCards(const TMySimpleADODataset &table)
{
    QStringList cards;
    // Each record becomes "card:user", for example "00000042:00" from columns 0 and 1.
    for (int row = 0; row < table.RecordCount(); ++row)
        cards << table.RowValue(row, 0).toString() + QLatin1Char(':') + table.RowValue(row, 1).toString();
    return cards;
}

// Confirms every card view dialog that opens, as the user reviewing a restore does.
class TCardViewConfirmer : public QObject
{
public:
    TCardViewConfirmer()
    {
        // The card view dialog opens modally inside the button's click(). A timer polling the
        // active modal widget is how the test can press OK from within that dialog's event loop.
        // Other modal widgets are left alone.
        connect(&FTimer, &QTimer::timeout, this, [] {
            if (auto *view = qobject_cast<TCardViewForm *>(QApplication::activeModalWidget()))
                view->Btn_OK()->click();
        });
        // Polling every 20 ms; the timer stops when the confirmer leaves scope with the test.
        FTimer.start(20);
    }

private:
    QTimer FTimer;
};

} // namespace

class TAccessPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void SubPagesAndStartValues();
    void BackupAndRestoreThousandCards_data();
    void BackupAndRestoreThousandCards();
    void QuickEntryRules_data();
    void QuickEntryRules();
    void AppendFromFileMarksChanged();
    void GridKeepsLastEightAndRefusesDuplicate();
    void OpenRefusedCsvKeepsList();
    void ScanningAddsSwipedCard();
    void Screenshots();
};

void TAccessPagesTest::SubPagesAndStartValues()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *pager = Find<QTabWidget>(frame.get(), "AccessPager");
    QCOMPARE(pager->count(), 2);
    QCOMPARE(pager->tabText(0), QStringLiteral("Device Operation"));
    QCOMPARE(pager->tabText(1), QStringLiteral("File Operation"));
    QVERIFY(Find<QCheckBox>(frame.get(), "Chk_VerifyAccess")->isChecked());
    QVERIFY(Find<QCheckBox>(frame.get(), "Chk_VerifyFile")->isChecked());
    QVERIFY(!Find<QCheckBox>(frame.get(), "Chk_ScanFromDevice")->isChecked());
    QCOMPARE(Find<QLabel>(frame.get(), "Label_CurrentAccessFile")->text(), QStringLiteral("UnNamed"));
    QCOMPARE(Find<QLabel>(frame.get(), "Label_CardCount")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_QuickUserCode")->count(), 33);
    QVERIFY(!Find<QTimer>(frame.get(), "ScanTimer")->isActive());
    // Scanning polls at 100 ms, and the timer stays idle until Chk_ScanFromDevice is checked.
    QCOMPARE(Find<QTimer>(frame.get(), "ScanTimer")->interval(), 100);
}

void TAccessPagesTest::BackupAndRestoreThousandCards_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("card list file") << "cards.acd";
    QTest::newRow("CSV") << "cards.csv";
}

void TAccessPagesTest::BackupAndRestoreThousandCards()
{
    QFETCH(QString, fileName);
    TSimDeviceState state = TSimDeviceState::DemoStation();
    state.FillCards(1000);
    // The station's cards are taken before the link starts, as the reference for the restore.
    const QList<QPair<quint32, int>> original = StoredCards(state);
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());

    // Each queued path answers one file dialog; both data rows are then read back with
    // LoadCardListFile.
    ui.Files << path;
    Find<QPushButton>(frame.get(), "Btn_BackupAccess")->click();
    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_BackupComplete});
    QString addCard, delCard;
    QCOMPARE(LoadCardListFile(path, addCard, delCard)->Count(), 1000);

    // Every slot of the simulated station is emptied, so the restore must write all 1000 cards
    // back.
    rig.Sim().ModifyState([](TSimDeviceState &s) { s.Cards.fill(TSimCardSlot{}); });
    // Drops the backup's messages so the checks below see only those of the restore.
    ui.Clear();
    ui.Files << path;
    // Made before the click, because the restore's card view dialog opens inside it.
    const TCardViewConfirmer confirmer;
    Find<QPushButton>(frame.get(), "Btn_RestoreAccess")->click();
    QCOMPARE(ui.Errors(), QStringList());
    QCOMPARE(ui.Infos(), QStringList{Texts::APP_RestoreSucc});
    // The cards, their user codes and their slot order equal those taken before the backup.
    QCOMPARE(StoredCards(rig.Sim().State()), original);
    // Every busy state begun during the transfers has been ended.
    QCOMPARE(ui.BusyDepth, 0);
}

void TAccessPagesTest::QuickEntryRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("error");
    const QStringList one{"00000042:00"};
    // Only the last eight digits are kept. The user code 05 comes from combo index 5, chosen after
    // the setup card.
    QTest::newRow("nine digits keep the last eight")
        << "012345678" << QStringList{"00000042:00", "12345678:05"} << "";
    // Blanks only: no card is added and no error is shown.
    QTest::newRow("empty does nothing") << "  " << one << "";
    QTest::newRow("duplicate") << "00000042" << one << Texts::APP_AlreadyExistsCardNo;
    QTest::newRow("seven digits") << "1234567" << one << Texts::APP_CardNoLengthError;
    QTest::newRow("sign") << "-1234567" << one << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("out of range") << "16777215" << one << Texts::APP_CardNoRangeError;
    // The card number equals the add-manager card set below, so it is refused.
    QTest::newRow("manager card") << "11110000" << one << Texts::APP_UserManageCardSameError;
}

// Card 00000042 is in the table; the device's add-manager card is 11110000.
void TAccessPagesTest::QuickEntryRules()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, cards);
    QFETCH(QString, error);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    // Set before typing, so the quick entry compares against it.
    frame->Device().SetMCard_Add(QStringLiteral("11110000"));
    TAccessFilePage &page = frame->AccessFilePage();
    auto *edit = Find<QLineEdit>(frame.get(), "Edit_QuickCardNo");
    edit->setText(QStringLiteral("00000042"));
    // The setup card goes in with the default user code 00, with no box shown, and marks the list
    // changed.
    page.Edit_QuickCardNoKeyDown();
    QVERIFY(ui.Entries.isEmpty());
    QVERIFY(page.AccessFileChanged());

    Find<QComboBox>(frame.get(), "CB_QuickUserCode")->setCurrentIndex(5);
    edit->setText(typed);
    page.Edit_QuickCardNoKeyDown();
    QCOMPARE(ui.Errors(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(TableCards(page.Query_Access()), cards);
    // The count label follows the table after each entry.
    QCOMPARE(Find<QLabel>(frame.get(), "Label_CardCount")->text(), QString::number(cards.size()));
}

void TAccessPagesTest::AppendFromFileMarksChanged()
{
    QTemporaryDir dir;
    TCardList file;
    // Ten cards, 00000001 to 00000010, each with user code "01".
    for (int i = 1; i <= 10; ++i) {
        const QString cardNo = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        file.AddObject(cardNo, std::make_unique<TCardItem>(QStringLiteral("01"), cardNo));
    }
    const QString path = dir.filePath(QStringLiteral("ten.acd"));
    SaveCardListFile(file, QString(), QString(), path);
    const QString saved = dir.filePath(QStringLiteral("four.csv"));

    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    TAccessFilePage &page = frame->AccessFilePage();
    auto *edit = Find<QLineEdit>(frame.get(), "Edit_QuickCardNo");
    // The four even cards 2 to 8 also appear in the file, so only six are new to the import.
    for (const char *cardNo : {"00000002", "00000004", "00000006", "00000008"}) {
        edit->setText(QString::fromLatin1(cardNo));
        page.Edit_QuickCardNoKeyDown();
    }
    ui.Files << saved;
    // Saving clears the changed mark and makes the saved file the current one.
    page.Btn_SaveAccessFileClick();
    QVERIFY(!page.AccessFileChanged());
    QCOMPARE(page.CurrentAccessFile(), saved);

    ui.Files << path;
    page.Btn_ImportfromFileClick();
    // The four cards already in the table are not added again: 4 + 6 = 10 rows.
    QCOMPARE(ui.Infos(), QStringList{Texts::WithNumber(Texts::APP_ImportAccessSucc, 6)});
    QCOMPARE(page.Query_Access().RecordCount(), 10);
    QVERIFY(page.AccessFileChanged());

    // The appended cards are not lost without a question.
    ui.Answers << TConfirmAnswer::Cancel;
    // New asks whether to save; Cancel leaves the ten rows in place.
    page.Btn_NewAccessFileClick();
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNoCancel),
             QStringList{Texts::APP_QuerySaveAccessFile});
    QCOMPARE(page.Query_Access().RecordCount(), 10);

    // Nor by going over to the device sub-page: Cancel keeps this one.
    auto *pager = Find<QTabWidget>(frame.get(), "AccessPager");
    pager->setCurrentWidget(&page);
    ui.Answers << TConfirmAnswer::Cancel;
    // Leaving the sub-page asks the same question, and Cancel keeps the file page current.
    pager->setCurrentIndex(0);
    QCOMPARE(pager->currentWidget(), &page);
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::YesNoCancel).size(), 2);
}

void TAccessPagesTest::GridKeepsLastEightAndRefusesDuplicate()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    TAccessFilePage &page = frame->AccessFilePage();
    QAbstractItemModel *model = Find<QTableView>(frame.get(), "Grid_Access")->model();
    page.Btn_AccessFileAddClick();
    // Nine digits keep the last eight, and the user code column starts at "00".
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("112345678")));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("12345678"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("00"));
    // This Add posts the first row without error before opening another.
    page.Btn_AccessFileAddClick();
    QVERIFY(ui.Errors().isEmpty());
    QCOMPARE(page.Query_Access().RecordCount(), 1);
    // The same number as row 0, entered in the new row.
    QVERIFY(model->setData(model->index(1, 0), QStringLiteral("12345678")));
    page.Btn_AccessFileAddClick(); // posts the pending row first: refused
    QCOMPARE(ui.Errors(), QStringList{Texts::APP_AlreadyExistsCardNo});
    QCOMPARE(page.Query_Access().RecordCount(), 1);
    QCOMPARE(page.Query_Access().State(), TDataSetState::dsInsert); // kept for correction
}

void TAccessPagesTest::OpenRefusedCsvKeepsList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("CardNo,UserCode\r\n00000001,01\r\n-1234567,02\r\n00000003,99\r\n");
    file.close();
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    TAccessFilePage &page = frame->AccessFilePage();
    Find<QLineEdit>(frame.get(), "Edit_QuickCardNo")->setText(QStringLiteral("00000042"));
    page.Edit_QuickCardNoKeyDown();
    // "No" answers the question about the unsaved 00000042, and the file dialog then takes the
    // path.
    ui.Answers << TConfirmAnswer::No;
    ui.Files << path;
    page.Btn_OpenAccessFileClick();
    QCOMPARE(ui.Errors().size(), 1);
    QVERIFY2(ui.Errors().constFirst().contains(QStringLiteral("3")) &&
                 ui.Errors().constFirst().contains(QStringLiteral("4")),
             qPrintable(ui.Errors().constFirst()));
    // The refused file leaves the earlier list and its empty file name unchanged.
    QCOMPARE(TableCards(page.Query_Access()), QStringList{"00000042:00"});
    QCOMPARE(page.CurrentAccessFile(), QString());
}

void TAccessPagesTest::ScanningAddsSwipedCard()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    Find<QTabWidget>(frame.get(), "WorkPage")->setCurrentWidget(Find<QWidget>(frame.get(), "Page_Access"));
    Find<QTabWidget>(frame.get(), "AccessPager")->setCurrentWidget(&frame->AccessFilePage());
    // Index 7 gives the user code 07 that the swiped card is expected with.
    Find<QComboBox>(frame.get(), "CB_QuickUserCode")->setCurrentIndex(7);
    auto *scan = Find<QCheckBox>(frame.get(), "Chk_ScanFromDevice");
    scan->click();
    QVERIFY(scan->isChecked());
    QVERIFY(frame->AccessFilePage().Scanner().Active());
    // Checking the box starts the scanner, which has already sent the station a frame with code
    // 0xC9.
    QVERIFY(!rig.Received(0xC9).isEmpty());

    rig.Sim().SwipeCard(7654321);
    const TMySimpleADODataset &table = frame->AccessFilePage().Query_Access();
    // Scanning runs over the live link, so the wait allows up to 10 s. The recorded errors are
    // shown if the card never arrives.
    QVERIFY2(QTest::qWaitFor([&] { return table.RecordCount() == 1; }, 10000),
             qPrintable(ui.Errors().join('|')));
    // The swiped number is padded to eight digits and takes the chosen user code.
    QCOMPARE(TableCards(table), QStringList{"07654321:07"});
    QVERIFY(frame->AccessFilePage().AccessFileChanged());
    QVERIFY(ui.Errors().isEmpty());

    // No tick starts an exchange while another action of the frame runs.
    int polledMeanwhile = -1;
    // During a frame action, 500 ms of scan timer ticks pass, and the station must receive no 0xC8
    // frame. After the action, polling resumes within 5 s.
    frame->RunAction([&] {
        rig.Sim().ClearReceivedFrames();
        QTest::qWait(500);
        polledMeanwhile = int(rig.Received(0xC8).size());
    });
    QCOMPARE(polledMeanwhile, 0);
    QVERIFY(QTest::qWaitFor([&] { return !rig.Received(0xC8).isEmpty(); }, 5000));

    // A second click stops the scanner.
    scan->click();
    QVERIFY(!frame->AccessFilePage().Scanner().Active());
}

// With ZAN64_SCREENSHOT_DIR set: pictures of both sub-pages and the three card
// dialogs against the demonstration station, for a look at their layout; in the
// language of ZAN64_SCREENSHOT_LANGUAGE when set.
void TAccessPagesTest::Screenshots()
{
    const QString folder = qEnvironmentVariable("ZAN64_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZAN64_SCREENSHOT_DIR not set");
    QVERIFY2(LoadScreenshotLanguage(), "no file for ZAN64_SCREENSHOT_LANGUAGE");
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    frame->resize(ScreenshotFrameSize);
    frame->show();
    // Reads the demonstration station first, so the pictures show its data.
    frame->CheckNewDevice();
    Find<QTabWidget>(frame.get(), "WorkPage")->setCurrentWidget(Find<QWidget>(frame.get(), "Page_Access"));
    auto *pager = Find<QTabWidget>(frame.get(), "AccessPager");
    QVERIFY(frame->grab().save(folder + QStringLiteral("/access-device.png")));
    pager->setCurrentWidget(&frame->AccessFilePage());
    // Three cards typed in, so the file page is not pictured empty.
    for (const char *cardNo : {"00001234", "12345670", "00870022"}) {
        Find<QLineEdit>(frame.get(), "Edit_QuickCardNo")->setText(QString::fromLatin1(cardNo));
        frame->AccessFilePage().Edit_QuickCardNoKeyDown();
    }
    QVERIFY(frame->grab().save(folder + QStringLiteral("/access-file.png")));

    // Each dialog is pictured once it is up, then closed.
    QString picture;
    QTimer grabber;
    // Each button below opens a modal dialog and blocks until it closes. The timer grabs the
    // active dialog while a name is pending, clears the name and rejects the dialog, letting the
    // click return.
    connect(&grabber, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || picture.isEmpty())
            return;
        dialog->grab().save(folder + picture);
        picture.clear();
        dialog->reject();
    });
    grabber.start(200);
    pager->setCurrentIndex(0);
    picture = QStringLiteral("/card-view.png");
    frame->AccessDevicePage().Btn_ViewCardClick();
    picture = QStringLiteral("/card-view-delete.png");
    frame->AccessDevicePage().Btn_DeleteAccessClick();
    picture = QStringLiteral("/card-input.png");
    frame->AccessDevicePage().Btn_AddAccessClick();
    picture = QStringLiteral("/manager-card.png");
    frame->AccessDevicePage().Btn_SettingManangerCardClick();
    // An empty name shows that the last dialog was pictured and closed.
    QVERIFY(picture.isEmpty());
}

QTEST_MAIN(TAccessPagesTest)
#include "AccessPagesTest.moc"
