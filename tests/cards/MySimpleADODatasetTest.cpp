// The in-memory table: open state, navigation, editing states and their events,
// required columns, searching, and the notifications of bound grids.

#include "MyFieldUnit.h"
#include "MySimpleADODatasetUnit.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
// Same helper as in the field tests; a std::runtime_error from an event handler passes through,
// which eventsAndRefusals checks with QVERIFY_THROWS_EXCEPTION instead.
template <typename Call> QString ErrorOf(Call call)
{
    try {
        call();
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    return QString();
}

// A card table like the access card list: user code and a required card number.
struct CardTable {
    // Declared before the field references, because members are initialised in declaration order
    // and the references are taken from this table.
    TMySimpleADODataset table;
    TStringField &userCode = table.AddField<TStringField>(QStringLiteral("UserCode"), 10);
    TStringField &cardNo = table.AddField<TStringField>(QStringLiteral("CardNo"));

    CardTable()
    {
        // The required check reports the display label, 'Card No.', in its message.
        cardNo.SetRequired(true);
        cardNo.SetDisplayLabel(QStringLiteral("Card No."));
        // Opened last, since an open table refuses AddField.
        table.CreateDataSet();
    }
    // Each call leaves the freshly posted record current.
    void Add(const QString &card, const QString &code)
    {
        table.Append();
        cardNo.SetAsString(card);
        userCode.SetAsString(code);
        table.Post();
    }
    // Reads each stored row by index through RowValue, so the cursor does not move and a record
    // being inserted, which RecordCount leaves out, never appears.
    QStringList Cards()
    {
        QStringList cards;
        for (int row = 0; row < table.RecordCount(); ++row)
            cards << TField::PlainText(table.RowValue(row, cardNo.Index()));
        return cards;
    }
};
} // namespace

class MySimpleADODatasetTest : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the code page for the 8-bit text checks, as in the field tests.
    void initTestCase() { qputenv("ZAN64_CODEPAGE", "1252"); }

    void openAndClose();
    void columnKinds();
    void navigation();
    void insertAppendAndCancel();
    void editAndDelete();
    void eventsAndRefusals();
    void requiredColumn();
    void unmodifiedPendingRecordIsDropped();
    void locate();
    void underFindRecord_data();
    void underFindRecord();
    void gotoRowLeavesPendingRecord();
    void controlsNestAndRefreshOnce();
};

void MySimpleADODatasetTest::openAndClose()
{
    TMySimpleADODataset table;
    auto &name = table.AddField<TWideStringField>(QStringLiteral("Name"), 10);
    // Reading a field before CreateDataSet raises the closed-dataset error.
    QCOMPARE(ErrorOf([&] { name.AsString(); }),
             QStringLiteral("Cannot perform this operation on a closed dataset"));
    int opened = 0;
    // Runs once per CreateDataSet and receives the table itself.
    table.AfterOpen = [&](TMySimpleADODataset &dataSet) {
        QCOMPARE(&dataSet, &table);
        ++opened;
    };
    table.CreateDataSet();
    QVERIFY(table.Active());
    QCOMPARE(opened, 1);
    // An open, empty table is at both Bof and Eof.
    QVERIFY(table.Bof() && table.Eof() && table.IsEmpty());
    QCOMPARE(ErrorOf([&] { table.CreateDataSet(); }),
             QStringLiteral("Cannot perform this operation on an open dataset"));
    QCOMPARE(ErrorOf([&] { table.AddField<TIntegerField>(QStringLiteral("No")); }),
             QStringLiteral("Cannot perform this operation on an open dataset"));
    // Assignment in browse state is refused; Append, Insert or Edit must come first.
    QCOMPARE(ErrorOf([&] { name.SetAsString(QStringLiteral("x")); }),
             QStringLiteral("Dataset not in edit or insert mode"));

    table.Append();
    name.SetAsString(QStringLiteral("x"));
    table.Post();
    // Close and CreateDataSet discard the rows but keep the field objects, and AfterOpen fires
    // again.
    table.Close();
    QVERIFY(!table.Active());
    table.CreateDataSet();
    QCOMPARE(table.RecordCount(), 0);
    QCOMPARE(opened, 2);
    // FieldByName ignores case and returns the same field object.
    QCOMPARE(&table.FieldByName(QStringLiteral("NAME")), &name);
    QCOMPARE(ErrorOf([&] { table.FieldByName(QStringLiteral("Other")); }),
             QStringLiteral("Field 'Other' not found"));
}

// Every kind of column stores and reads its own type; an empty text stores null.
void MySimpleADODatasetTest::columnKinds()
{
    TMySimpleADODataset table;
    auto &wide = table.AddField<TWideStringField>(QStringLiteral("Wide"), 4);
    auto &ansi = table.AddField<TStringField>(QStringLiteral("Ansi"), 4);
    auto &number = table.AddField<TIntegerField>(QStringLiteral("Number"));
    auto &real = table.AddField<TFloatField>(QStringLiteral("Real"));
    auto &flag = table.AddField<TBooleanField>(QStringLiteral("Flag"));
    auto &time = table.AddField<TTimeField>(QStringLiteral("Time"));
    auto &blob = table.AddField<TBlobField>(QStringLiteral("Blob"));
    table.CreateDataSet();
    table.Append();

    // A wide column counts characters: five Cyrillic letters are cut to the size of 4.
    wide.SetAsString(QStringLiteral("\u0416\u0416\u0416\u0416\u0416"));
    QCOMPARE(wide.AsString(), QStringLiteral("\u0416\u0416\u0416\u0416"));
    // An ansi column of size 4 keeps four 8-bit bytes: "cafés" becomes "caf" plus byte E9.
    ansi.SetAsString(QStringLiteral("caf\u00E9s"));
    QCOMPARE(ansi.AsAnsiString(), QByteArray("caf\xE9"));
    ansi.SetAsString(QString());
    QVERIFY(ansi.IsNull());
    // A string column takes integer and boolean assignments as text; true reads back as "True".
    ansi.SetAsInteger(12);
    QCOMPARE(ansi.AsInteger(), 12);
    ansi.SetAsBoolean(true);
    QCOMPARE(ansi.AsString(), QStringLiteral("True"));
    QVERIFY(ansi.AsBoolean());
    // Reading non-numeric text as an integer raises an error that quotes the text.
    QCOMPARE(ErrorOf([&] { wide.AsInteger(); }),
             QStringLiteral("'\u0416\u0416\u0416\u0416' is not a valid integer value"));
    number.SetAsString(QStringLiteral("-42"));
    QCOMPARE(number.AsInteger(), -42);
    // A plain integer column raises this message for bad text, not the one TMyIntegerField uses.
    QCOMPARE(ErrorOf([&] { number.SetAsString(QStringLiteral("4x")); }),
             QStringLiteral("'4x' is not a valid integer value"));
    real.SetAsFloat(12.5);
    QCOMPARE(real.AsString(), QStringLiteral("12.5"));
    // A boolean column cannot be read as a time; the message names the field and the type.
    QCOMPARE(ErrorOf([&] { flag.AsTime(); }), QStringLiteral("Cannot access field 'Flag' as type Time"));
    flag.SetAsString(QStringLiteral("true"));
    QVERIFY(flag.AsBoolean());
    time.SetAsTime(QTime(13, 5, 7));
    QCOMPARE(time.AsTime(), QTime(13, 5, 7));
    // The text from AsString parses back to the same time, seconds included.
    time.SetAsString(time.AsString()); // the long time format reads back
    QCOMPARE(time.AsTime(), QTime(13, 5, 7));
    // 300 copies of a byte above 127, to check the blob keeps bytes unchanged and unconverted.
    const QByteArray bytes(300, '\xA1');
    blob.SetAsBytes(bytes);
    QCOMPARE(blob.AsBytes(), bytes);
    table.Post();
    QCOMPARE(number.AsInteger(), -42);
    QCOMPARE(blob.AsBytes().size(), 300);
}

void MySimpleADODatasetTest::navigation()
{
    CardTable cards;
    auto &table = cards.table;
    QVERIFY(table.Bof() && table.Eof());
    table.First();
    QVERIFY(table.Bof() && table.Eof());
    QCOMPARE(table.RecNo(), 0);

    for (const char *card : {"00000001", "00000002", "00000003"})
        cards.Add(QString::fromLatin1(card), QStringLiteral("00"));
    QStringList walked;
    // Next past the last record sets Eof but leaves the last record current, so RecNo ends at 3;
    // numbering starts at 1.
    for (table.First(); !table.Eof(); table.Next())
        walked << cards.cardNo.AsString();
    QCOMPARE(walked, QStringList({"00000001", "00000002", "00000003"}));
    QCOMPARE(table.RecNo(), 3);

    walked.clear();
    // Prior before the first sets Bof and stays on record 1.
    for (table.Last(); !table.Bof(); table.Prior())
        walked << cards.cardNo.AsString();
    QCOMPARE(walked, QStringList({"00000003", "00000002", "00000001"}));
    QCOMPARE(table.RecNo(), 1);

    // SetRecNo takes a 1-based number and clears Bof and Eof.
    table.SetRecNo(2);
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("00000002"));
    QVERIFY(!table.Bof() && !table.Eof());
    // A number past the end moves to the last record: 99 gives 3.
    table.SetRecNo(99);
    QCOMPARE(table.RecNo(), 3);
}

void MySimpleADODatasetTest::insertAppendAndCancel()
{
    CardTable cards;
    auto &table = cards.table;
    cards.Add(QStringLiteral("A"), QStringLiteral("01"));
    cards.Add(QStringLiteral("C"), QStringLiteral("03"));

    // Insert places the new record before the current one and makes it current.
    table.Last();
    // With C current at RecNo 2, the new record takes RecNo 2 and C moves to 3.
    table.Insert();
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    QCOMPARE(table.RecNo(), 2);
    QVERIFY(cards.cardNo.IsNull());
    cards.cardNo.SetAsString(QStringLiteral("B"));
    // The record being inserted is not counted until it is posted.
    QCOMPARE(table.RecordCount(), 2);
    table.Post();
    QCOMPARE(cards.Cards(), QStringList({"A", "B", "C"}));
    // The posted record stays current.
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("B"));

    // Cancel drops the new record and returns to the record current before.
    table.First();
    table.Append();
    cards.cardNo.SetAsString(QStringLiteral("D"));
    table.Cancel();
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(cards.Cards(), QStringList({"A", "B", "C"}));
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("A"));

    // Insert on an empty table, and a second Insert posts the first.
    CardTable empty;
    // Insert works on an empty table as well.
    empty.table.Insert();
    empty.cardNo.SetAsString(QStringLiteral("X"));
    // The second Insert first posts X, so one record is stored and a new one is pending.
    empty.table.Insert();
    QCOMPARE(empty.table.RecordCount(), 1);
    // Cancelling the untouched second record returns to X.
    empty.table.Cancel();
    QCOMPARE(empty.cardNo.AsString(), QStringLiteral("X"));
}

void MySimpleADODatasetTest::editAndDelete()
{
    CardTable cards;
    auto &table = cards.table;
    for (const char *card : {"A", "B", "C"})
        cards.Add(QString::fromLatin1(card), QStringLiteral("00"));

    table.SetRecNo(2);
    table.Edit();
    cards.cardNo.SetAsString(QStringLiteral("B2"));
    // OldValue gives the posted bytes while the edit is pending.
    QCOMPARE(cards.cardNo.OldValue().toByteArray(), QByteArray("B"));
    table.Cancel();
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("B"));
    table.Edit();
    cards.cardNo.SetAsString(QStringLiteral("B2"));
    table.Post();
    QCOMPARE(cards.Cards(), QStringList({"A", "B2", "C"}));

    // Delete makes the following record current, or the new last one.
    table.Delete();
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("C"));
    // C was last, so after it goes, A, now the last record, becomes current.
    table.Delete();
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("A"));
    // Delete while inserting only drops the new record.
    table.Append();
    table.Delete();
    QCOMPARE(cards.Cards(), QStringList({"A"}));
    table.Delete();
    QVERIFY(table.IsEmpty() && table.Bof() && table.Eof());
    // Delete on an empty table raises the empty-dataset error.
    QCOMPARE(ErrorOf([&] { table.Delete(); }),
             QStringLiteral("Cannot perform this operation on an empty dataset"));

    // Edit on an empty table starts a new record.
    table.Edit();
    QCOMPARE(table.State(), TDataSetState::dsInsert);
}

void MySimpleADODatasetTest::eventsAndRefusals()
{
    CardTable cards;
    auto &table = cards.table;
    QStringList events;
    bool refuseInsert = false;
    bool refusePost = false;
    // Throws std::runtime_error rather than EDatabaseError, so the refusal is checked with
    // QVERIFY_THROWS_EXCEPTION, not ErrorOf.
    table.BeforeInsert = [&](TMySimpleADODataset &) {
        events << "BeforeInsert";
        if (refuseInsert)
            throw std::runtime_error("The card count must be less than 1000!");
    };
    // Runs in insert state after BeforeInsert, so it can assign defaults to the new record.
    table.OnNewRecord = [&](TMySimpleADODataset &) {
        events << "OnNewRecord";
        cards.userCode.SetAsString(QStringLiteral("00"));
    };
    table.AfterEdit = [&](TMySimpleADODataset &) { events << "AfterEdit"; };
    table.BeforePost = [&](TMySimpleADODataset &) {
        events << "BeforePost";
        if (refusePost)
            throw std::runtime_error("This card No. already exist!");
    };
    table.AfterPost = [&](TMySimpleADODataset &) { events << "AfterPost"; };
    table.AfterDelete = [&](TMySimpleADODataset &) { events << "AfterDelete"; };
    cards.cardNo.OnChange = [&](TField &field) { events << "CardNoChange:" + field.AsString(); };

    table.Append();
    QCOMPARE(cards.userCode.AsString(), QStringLiteral("00"));
    cards.cardNo.SetAsString(QStringLiteral("11111111"));
    table.Post();
    table.Edit();
    table.Post();
    table.Delete();
    // The default set in OnNewRecord leaves no entry because only cardNo has OnChange; an Edit
    // followed by a Post without changes still runs BeforePost and AfterPost.
    QCOMPARE(events, QStringList({"BeforeInsert", "OnNewRecord", "CardNoChange:11111111", "BeforePost",
                                  "AfterPost", "AfterEdit", "BeforePost", "AfterPost", "AfterDelete"}));

    // A refused insert changes nothing; a refused post keeps the pending record.
    refuseInsert = true;
    // The refused Insert leaves browse state and adds no row.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.Insert());
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(table.RowCount(), 0);
    refuseInsert = false;
    table.Append();
    cards.cardNo.SetAsString(QStringLiteral("22222222"));
    refusePost = true;
    // A refused Post keeps insert state and the typed value, and the record is still not counted.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.Post());
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("22222222"));
    QCOMPARE(table.RecordCount(), 0);
    refusePost = false;
    table.Post();
    QCOMPARE(table.RecordCount(), 1);

    // A failing OnNewRecord leaves no half-made record behind.
    table.OnNewRecord = [](TMySimpleADODataset &) { throw EDatabaseError(QStringLiteral("no defaults")); };
    // The EDatabaseError from OnNewRecord ends the Append: state returns to browse and the row
    // count stays 1.
    QCOMPARE(ErrorOf([&] { table.Append(); }), QStringLiteral("no defaults"));
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(table.RowCount(), 1);
}

void MySimpleADODatasetTest::requiredColumn()
{
    CardTable cards;
    cards.table.Append();
    cards.userCode.SetAsString(QStringLiteral("05"));
    // Post is refused while the required card number is null, and the pending record keeps its
    // other values.
    QCOMPARE(ErrorOf([&] { cards.table.Post(); }), QStringLiteral("Field 'Card No.' must have a value"));
    QCOMPARE(cards.table.State(), TDataSetState::dsInsert);
    QCOMPARE(cards.userCode.AsString(), QStringLiteral("05"));
    // Unlike the validated text column, this plain TStringField does not turn a blank-only text
    // into null.
    cards.cardNo.SetAsString(QStringLiteral("  "));
    cards.table.Post(); // blanks are a value of a plain text column
    QCOMPARE(cards.table.RecordCount(), 1);
}

// Leaving an untouched new record drops it; a changed one is posted.
void MySimpleADODatasetTest::unmodifiedPendingRecordIsDropped()
{
    CardTable cards;
    auto &table = cards.table;
    table.OnNewRecord = [&](TMySimpleADODataset &) { cards.userCode.SetAsString(QStringLiteral("00")); };
    cards.Add(QStringLiteral("A"), QStringLiteral("00"));
    table.Append();
    // The default set in OnNewRecord does not count as a modification.
    QVERIFY(!table.Modified());
    // Moving away drops the untouched new record, so only A remains.
    table.First();
    QCOMPARE(table.RecordCount(), 1);

    table.Append();
    cards.cardNo.SetAsString(QStringLiteral("B"));
    // The changed record is posted by the move, before First runs.
    table.First();
    QCOMPARE(cards.Cards(), QStringList({"A", "B"}));

    table.Append(); // a changed record that cannot be posted stops the move
    cards.userCode.SetAsString(QStringLiteral("01"));
    // The move tries to post, the required check refuses, the error reaches the caller and the
    // record stays pending.
    QCOMPARE(ErrorOf([&] { table.First(); }), QStringLiteral("Field 'Card No.' must have a value"));
    QCOMPARE(table.State(), TDataSetState::dsInsert);
}

void MySimpleADODatasetTest::locate()
{
    CardTable cards;
    auto &table = cards.table;
    // fromUtf8 reads the é in the source literal; the column stores it as 8-bit text.
    for (const char *card : {"abc", "ABC", "abcd", "caf\u00E9"})
        cards.Add(QString::fromUtf8(card), QStringLiteral("00"));
    table.First();
    // Matching is exact and case-sensitive: "ABC" finds record 2, not "abc" at 1.
    QVERIFY(table.Locate(QStringLiteral("CardNo"), QStringLiteral("ABC")));
    QCOMPARE(table.RecNo(), 2);
    QVERIFY(table.Locate(QStringLiteral("CardNo"), QStringLiteral("caf\u00E9")));
    QCOMPARE(table.RecNo(), 4);
    // Neither a prefix nor a '?' matches, and a failed Locate leaves the cursor where it was.
    QVERIFY(!table.Locate(QStringLiteral("CardNo"), QStringLiteral("ab")));
    QVERIFY(!table.Locate(QStringLiteral("CardNo"), QStringLiteral("caf?")));
    QCOMPARE(table.RecNo(), 4);
    // The search starts at the first record, not at the cursor: "00" finds record 1 while record 4
    // is current.
    QVERIFY(table.Locate(QStringLiteral("UserCode"), QStringLiteral("00")));
    QCOMPARE(table.RecNo(), 1);
}

void MySimpleADODatasetTest::underFindRecord_data()
{
    QTest::addColumn<QString>("pending"); // "insert", "edit" or none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("keyValue");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("foundByNumber"); // the key compared as an integer

    QTest::newRow("absent") << ""
                            << "99999999"
                            << ""
                            << "" << false << false;
    // Without a key field, only the value is matched.
    QTest::newRow("present without key") << ""
                                         << "22222222"
                                         << ""
                                         << "" << true << true;
    // With a key, the first record whose card number matches must also hold the key: the first
    // 22222222 has 02.
    QTest::newRow("first match has the key") << ""
                                             << "22222222"
                                             << "UserCode"
                                             << "02" << true << true;
    // The second 22222222, holding 03, is never considered.
    QTest::newRow("only the first match counts") << ""
                                                 << "22222222"
                                                 << "UserCode"
                                                 << "03" << false << false;
    // "2" differs from "02" as text, but as integers 2 equals 02, so only the numeric search
    // succeeds.
    QTest::newRow("key compared as whole text") << ""
                                                << "22222222"
                                                << "UserCode"
                                                << "2" << false << true;
    QTest::newRow("record being inserted is not searched") << "insert"
                                                           << "55555555"
                                                           << ""
                                                           << "" << false << false;
    QTest::newRow("edited copy is not searched") << "edit"
                                                 << "55555555"
                                                 << ""
                                                 << "" << false << false;
    // The posted 11111111 with 01 is still found while its edit to 55555555 is pending.
    QTest::newRow("stored version of edited record is") << "edit"
                                                        << "11111111"
                                                        << "UserCode"
                                                        << "01" << true << true;
}

void MySimpleADODatasetTest::underFindRecord()
{
    QFETCH(QString, pending);
    QFETCH(QString, value);
    QFETCH(QString, keyField);
    QFETCH(QString, keyValue);
    QFETCH(bool, found);
    QFETCH(bool, foundByNumber);

    CardTable cards;
    cards.Add(QStringLiteral("11111111"), QStringLiteral("01"));
    cards.Add(QStringLiteral("22222222"), QStringLiteral("02"));
    cards.Add(QStringLiteral("22222222"), QStringLiteral("03"));
    // First puts record 11111111 under the cursor, which the edit rows rely on.
    cards.table.First();
    if (pending == u"insert")
        cards.table.Append();
    else if (pending == u"edit")
        cards.table.Edit();
    if (!pending.isEmpty())
        cards.cardNo.SetAsString(QStringLiteral("55555555"));
    // Both searches must leave the cursor and the pending state as they were, as checked below.
    const int row = cards.table.CurrentRow();

    QCOMPARE(cards.table.UnderFindRecord(QStringLiteral("CardNo"), value, keyField, keyValue), found);
    // Rows without a key skip the numeric search, whose key is an integer.
    if (!keyField.isEmpty())
        QCOMPARE(cards.table.UnderFindRecord2(QStringLiteral("CardNo"), value, keyField, keyValue.toInt()),
                 foundByNumber);
    QCOMPARE(cards.table.CurrentRow(), row);
    QCOMPARE(cards.table.State(), pending.isEmpty()      ? TDataSetState::dsBrowse
                                  : pending == u"insert" ? TDataSetState::dsInsert
                                                         : TDataSetState::dsEdit);
}

// A grid moving to another row leaves the pending record first; rows after a
// dropped new record move up.
void MySimpleADODatasetTest::gotoRowLeavesPendingRecord()
{
    CardTable cards;
    auto &table = cards.table;
    for (const char *card : {"A", "B", "C"})
        cards.Add(QString::fromLatin1(card), QStringLiteral("00"));

    table.SetRecNo(2);
    table.Insert();   // shown as row 1, before B
    // Row 3 is counted with the new record at row 1; dropping it moves the target up to row 2,
    // which still holds C, and three records remain.
    table.GotoRow(3); // row 3 shows C
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("C"));
    QCOMPARE(table.RecordCount(), 3);

    table.SetRecNo(2);
    table.Insert();
    cards.cardNo.SetAsString(QStringLiteral("X"));
    // X was posted, so rows keep their numbers: A, X, B, C, and row 3 holds C.
    table.GotoRow(3); // row 3 shows C, still after the posted X
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("C"));
    QCOMPARE(cards.Cards(), QStringList({"A", "X", "B", "C"}));

    table.GotoRow(0);
    table.Edit();
    cards.cardNo.SetAsString(QStringLiteral("A2"));
    // Moving to row 2 posts the edit, and row 2 then holds B.
    table.GotoRow(2);
    QCOMPARE(cards.Cards(), QStringList({"A2", "X", "B", "C"}));
    QCOMPARE(cards.cardNo.AsString(), QStringLiteral("B"));
}

void MySimpleADODatasetTest::controlsNestAndRefreshOnce()
{
    CardTable cards;
    auto &table = cards.table;
    // The spies count the grid notifications while controls are disabled and after.
    QSignalSpy inserted(&table, &TMySimpleADODataset::RowInserted);
    QSignalSpy changed(&table, &TMySimpleADODataset::RowChanged);
    QSignalSpy reset(&table, &TMySimpleADODataset::DataSetChanged);
    QSignalSpy current(&table, &TMySimpleADODataset::CurrentRowChanged);

    // Two DisableControls calls need two EnableControls calls before grids are notified again.
    table.DisableControls();
    table.DisableControls();
    for (int i = 0; i < 50; ++i)
        cards.Add(QString::number(i), QStringLiteral("00"));
    table.First();
    table.EnableControls();
    QVERIFY(table.ControlsDisabled());
    QCOMPARE(reset.count(), 0);
    // The last EnableControls sends one DataSetChanged for all 50 additions and one
    // CurrentRowChanged for row 0, instead of a signal per row.
    table.EnableControls();
    QVERIFY(!table.ControlsDisabled());
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.last().at(0).toInt(), 0);

    // Nothing happened: no refresh; unbalanced EnableControls is harmless.
    table.DisableControls();
    table.EnableControls();
    table.EnableControls();
    QCOMPARE(reset.count(), 1);

    // With controls enabled each Add sends RowInserted, here for 0-based row 50, after the 50
    // earlier rows.
    cards.Add(QStringLiteral("x"), QStringLiteral("00"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.last().at(0).toInt(), 50);
}

// Runs all slots with a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(MySimpleADODatasetTest)
#include "MySimpleADODatasetTest.moc"
