// Checks, display rules and bookkeeping of the validated text and integer columns.

#include "MyFieldUnit.h"
#include "MySimpleADODatasetUnit.h"

#include <QTest>

namespace
{
// The message of the error a call raises, or an empty text when it succeeds.
template <typename Call> QString ErrorOf(Call call)
{
    // Only EDatabaseError is caught here, so any other exception leaves the helper and fails the
    // test instead of being read as a message.
    try {
        call();
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    // Success is the empty text, so data rows that expect no error carry an empty error column.
    return QString();
}
} // namespace

// Qt runs each private slot as a test; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name.
class MyFieldUnitTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets the code page variable before any test runs, so the 8-bit byte expectations below, such
    // as René stored with byte E9, are checked under one fixed setting.
    void initTestCase() { qputenv("ZAN64_CODEPAGE", "1252"); }

    void stringAssignment_data();
    void stringAssignment();
    void stringBeforeAssignValue();
    void stringDisplayText_data();
    void stringDisplayText();
    void stringLastValueAndOldStr();

    void integerAssignment_data();
    void integerAssignment();
    void integerBeforeAssignValue();
    void integerText_data();
    void integerText();
    void displayFormat_data();
    void displayFormat();

    void canModify();
};

void MyFieldUnitTest::stringAssignment_data()
{
    // Each row configures the column, assigns input as text and expects the exact error message
    // and the stored bytes; a null QVariant means the column must still be null afterwards.
    QTest::addColumn<bool>("fullInput");
    QTest::addColumn<int>("size");
    QTest::addColumn<TFieldCharType>("charType");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("stored");

    const auto none = TFieldCharType::ctNone;
    const auto digital = TFieldCharType::ctDigital;
    const auto alpha = TFieldCharType::ctAlpha;
    const auto both = TFieldCharType::ctDigitalAndAlpha;
    // Messages name the display label in brackets, not the field name CardNo.
    const QString shortValue = QStringLiteral("Field [Card No.] Insufficient digits or chars");
    const QString illegal = QStringLiteral("Field [Card No.] Illegal char included");
    const QVariant null;

    QTest::newRow("full input too short") << true << 8 << none << "1234" << shortValue << null;
    // Empty and blank-only input pass the full-input check and store null, so the required length
    // applies only to text that has something in it.
    QTest::newRow("full input empty stores null") << true << 8 << none << ""
                                                  << "" << null;
    QTest::newRow("full input blanks only") << true << 8 << none << "   "
                                            << "" << null;
    // Trailing blanks are dropped before the length is measured: "12345678  " becomes eight
    // characters and fills size 8 exactly.
    QTest::newRow("full input trailing blanks dropped") << true << 8 << none << "12345678  "
                                                        << "" << QVariant(QByteArray("12345678"));
    // " 1234567" has eight characters, but the check counts seven once the leading blank is left
    // out, so it is refused.
    QTest::newRow("full input counts without leading blanks")
        << true << 8 << none << " 1234567" << shortValue << null;
    // Full input wants exactly size characters; nine are refused with the same message rather than
    // being cut as in the last row.
    QTest::newRow("full input too long") << true << 8 << none << "123456789" << shortValue << null;
    QTest::newRow("digital refuses letter") << false << 8 << digital << "12a4" << illegal << null;
    QTest::newRow("digital accepts digits") << false << 8 << digital << "1234"
                                            << "" << QVariant(QByteArray("1234"));
    // The superscript two is refused even though it is a numeric character.
    QTest::newRow("digital refuses superscript") << false << 8 << digital << "12\u00B2" << illegal << null;
    // The alpha class takes the dash and the underscore besides letters.
    QTest::newRow("alpha accepts dash and underscore") << false << 8 << alpha << "Ab-_z"
                                                       << "" << QVariant(QByteArray("Ab-_z"));
    QTest::newRow("alpha refuses digit") << false << 8 << alpha << "ab1" << illegal << null;
    // A blank inside the text is illegal under any restriction, although trailing blanks are
    // simply dropped.
    QTest::newRow("digital and alpha refuses inner blank") << false << 8 << both << "ab c" << illegal << null;
    // A character outside the 8-bit range is refused under a restriction.
    QTest::newRow("restriction refuses wide character")
        << false << 8 << both << "ab\u0416" << illegal << null;
    // Without a restriction the é survives as one 8-bit byte in the stored text.
    QTest::newRow("no restriction keeps 8-bit text") << false << 8 << none << "Ren\u00E9"
                                                     << "" << QVariant(QByteArray("Ren\xE9"));
    // Leading blanks stay while trailing ones go: "  ab  " is stored as "  ab".
    QTest::newRow("leading blanks kept") << false << 8 << none << "  ab  "
                                         << "" << QVariant(QByteArray("  ab"));
    // Without full input an over-long value is cut silently: "123456" in a size 4 column keeps
    // "1234".
    QTest::newRow("longer than size is cut") << false << 4 << none << "123456"
                                             << "" << QVariant(QByteArray("1234"));
}

// A refused value leaves the pending record as it was, so the user can correct it.
void MyFieldUnitTest::stringAssignment()
{
    QFETCH(bool, fullInput);
    QFETCH(int, size);
    QFETCH(TFieldCharType, charType);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(QVariant, stored);

    // Columns are added and configured before CreateDataSet, since an open table refuses AddField;
    // Append then gives the insert state that assignment needs.
    TMySimpleADODataset table;
    auto &field = table.AddField<TMyStringField>(QStringLiteral("CardNo"), size);
    field.SetDisplayLabel(QStringLiteral("Card No."));
    field.SetFullInput(fullInput);
    field.SetCharType(charType);
    table.CreateDataSet();
    table.Append();

    QCOMPARE(ErrorOf([&] { field.SetAsString(input); }), error);
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // Each refused row expects null because the column was still null from Append before the
    // assignment.
    QCOMPARE(field.IsNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(field.AsAnsiString(), stored.toByteArray());
}

void MyFieldUnitTest::stringBeforeAssignValue()
{
    TMySimpleADODataset table;
    auto &field = table.AddField<TMyStringField>(QStringLiteral("Name"), 20);
    field.SetCharType(TFieldCharType::ctAlpha);
    QStringList seen;
    // The handler gets the field and a writable value; it records each value it sees, throws to
    // refuse, or replaces the value, and the two trailing blanks it adds show whether the
    // replacement is trimmed again.
    field.BeforeAssignValue = [&](TField &sender, QVariant &value) {
        QCOMPARE(&sender, &field);
        seen << value.toString();
        if (value.toString() == u"no")
            throw EDatabaseError(QStringLiteral("refused"));
        value = value.toString().toUpper() + QStringLiteral("  ");
    };
    int changes = 0;
    // Counts change notifications and checks that each one sees the handler's replacement already
    // stored.
    field.OnChange = [&](TField &sender) {
        ++changes;
        QCOMPARE(sender.AsString(), QStringLiteral("ABC  "));
    };
    table.CreateDataSet();
    table.Append();

    // The handler sees the value without its trailing blanks, after the other
    // checks passed; what it hands back is stored as it stands.
    QCOMPARE(ErrorOf([&] { field.SetAsString(QStringLiteral("a1")); }),
             QStringLiteral("Field [Name] Illegal char included"));
    // The handler sees "abc" without the trailing blanks and returns "ABC  ", which is stored with
    // its blanks.
    field.SetAsString(QStringLiteral("abc  "));
    QCOMPARE(field.AsString(), QStringLiteral("ABC  "));
    // The handler's exception reaches the caller with its own message, and the earlier value stays
    // in place.
    QCOMPARE(ErrorOf([&] { field.SetAsString(QStringLiteral("no")); }), QStringLiteral("refused"));
    QCOMPARE(field.AsString(), QStringLiteral("ABC  "));
    // "a1" is missing because the character check refused it before the handler could run.
    QCOMPARE(seen, QStringList({"abc", "no"}));
    // Neither refusal fired OnChange; only the one stored assignment did.
    QCOMPARE(changes, 1);

    // A value the handler turns blank clears the column.
    field.BeforeAssignValue = [](TField &, QVariant &value) { value = QStringLiteral("  "); };
    // Removed so the old check for "ABC  " does not run against the next assignment.
    field.OnChange = nullptr;
    field.SetAsString(QStringLiteral("abc"));
    QVERIFY(field.IsNull());
}

void MyFieldUnitTest::stringDisplayText_data()
{
    // Each display value is a "stored=shown" pair used to translate the stored text for display.
    QTest::addColumn<QStringList>("displayValues");
    QTest::addColumn<bool>("multiValue");
    QTest::addColumn<bool>("canVisible");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("display");

    const QStringList yesNo{"1=Yes", "0=No"};
    QTest::newRow("plain text") << QStringList() << false << true << "abc"
                                << "abc";
    QTest::newRow("mapped") << yesNo << false << true << "1"
                            << "Yes";
    // Once a map is set, a stored value without an entry shows nothing rather than its own text.
    QTest::newRow("unmapped shows nothing") << yesNo << false << true << "2"
                                            << "";
    QTest::newRow("mapping is case-sensitive") << QStringList{"a=Alpha"} << false << true << "A"
                                               << "";
    // The pair is split at its first '=' only, so "k=a=b" shows "a=b" for k.
    QTest::newRow("value may hold '='") << QStringList{"k=a=b"} << false << true << "k"
                                        << "a=b";
    // Multi value splits the stored text at commas, maps each item and joins the results with
    // commas.
    QTest::newRow("multi value") << yesNo << true << true << "1,0"
                                 << "Yes,No";
    // "1  " loses its trailing blanks before lookup, so it still maps to Yes.
    QTest::newRow("multi value items lose trailing blanks") << yesNo << true << true << "1  ,0"
                                                            << "Yes,No";
    // "2,1": the first item maps to nothing, and no comma is written before the first shown item,
    // giving "Yes".
    QTest::newRow("empty first item adds no separator") << yesNo << true << true << "2,1"
                                                        << "Yes";
    // "1,2,0": an empty item after a shown one keeps its comma, giving "Yes,,No".
    QTest::newRow("empty inner item keeps its separator") << yesNo << true << true << "1,2,0"
                                                          << "Yes,,No";
    // A hidden column shows one asterisk per unit of size, eight here, whatever the mapping.
    QTest::newRow("hidden shows size asterisks") << yesNo << false << false << "1"
                                                 << "********";
}

void MyFieldUnitTest::stringDisplayText()
{
    QFETCH(QStringList, displayValues);
    QFETCH(bool, multiValue);
    QFETCH(bool, canVisible);
    QFETCH(QString, stored);
    QFETCH(QString, display);

    TMySimpleADODataset table;
    auto &field = table.AddField<TMyStringField>(QStringLiteral("Kind"), 8);
    field.SetDisplayValues(displayValues);
    field.SetMultiValue(multiValue);
    field.SetCanVisible(canVisible);
    table.CreateDataSet();
    table.Append();
    field.SetAsString(stored);
    // The display is read from the posted record in browse state.
    table.Post();
    QCOMPARE(field.DisplayText(), display);
    // Mapping leaves the stored text alone: "1  ,0" reads back with its inner blanks, since only
    // the blanks at the end are dropped on assignment.
    QCOMPARE(field.AsString(), stored.trimmed());
}

void MyFieldUnitTest::stringLastValueAndOldStr()
{
    TMySimpleADODataset table;
    auto &field = table.AddField<TMyStringField>(QStringLiteral("Name"), 20);
    table.CreateDataSet();
    table.Append();
    // A new record has no old text.
    QCOMPARE(field.OldStr(), QByteArray());
    field.SetAsString(QStringLiteral("A"));
    // LastValue holds the text from before the latest assignment, empty on a fresh record.
    QCOMPARE(field.LastValue(), QByteArray());
    table.Post();

    table.Edit();
    field.SetAsString(QStringLiteral("B"));
    // After Edit the first assignment remembers the posted "A".
    QCOMPARE(field.LastValue(), QByteArray("A"));
    field.SetAsString(QStringLiteral("C"));
    // LastValue follows each assignment, while OldStr keeps the text the record had when Edit
    // began.
    QCOMPARE(field.LastValue(), QByteArray("B"));
    QCOMPARE(field.OldStr(), QByteArray("A"));
    table.Post();
    // Post makes the posted text the new OldStr.
    QCOMPARE(field.OldStr(), QByteArray("C"));
}

void MyFieldUnitTest::integerAssignment_data()
{
    // rule is the sign rule; min and max give an inclusive range, and both zero mean no range at
    // all.
    QTest::addColumn<TZeroType>("rule");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("stored");

    const QVariant null;
    const auto none = TZeroType::gtNone;
    QTest::newRow("GT refuses 0") << TZeroType::gtGT << 0 << 0 << "0"
                                  << "Field [Room] must large than zero" << null;
    QTest::newRow("GT accepts 1") << TZeroType::gtGT << 0 << 0 << "1"
                                  << "" << QVariant(1);
    QTest::newRow("GE refuses -1") << TZeroType::gtGE << 0 << 0 << "-1"
                                   << "Field [Room] can't less than zero" << null;
    QTest::newRow("GE accepts 0") << TZeroType::gtGE << 0 << 0 << "0"
                                  << "" << QVariant(0);
    QTest::newRow("LE refuses 1") << TZeroType::gtLE << 0 << 0 << "1"
                                  << "Field [Room] can't large than zero" << null;
    QTest::newRow("LT refuses 0") << TZeroType::gtLT << 0 << 0 << "0"
                                  << "Field [Room] must less than zero" << null;
    QTest::newRow("LT accepts -1") << TZeroType::gtLT << 0 << 0 << "-1"
                                   << "" << QVariant(-1);
    QTest::newRow("NE refuses 0") << TZeroType::gtNE << 0 << 0 << "0"
                                  << "Field [Room] can't equal to zero" << null;
    QTest::newRow("EQ refuses 5") << TZeroType::gtEQ << 0 << 0 << "5"
                                  << "Field [Room] must be zero" << null;
    QTest::newRow("EQ accepts 0") << TZeroType::gtEQ << 0 << 0 << "0"
                                  << "" << QVariant(0);
    // The maximum is inclusive: 9 is refused and 8 accepted with range 0..8.
    QTest::newRow("above max") << none << 0 << 8 << "9"
                               << "Field [Room] illegal range of input" << null;
    QTest::newRow("at max") << none << 0 << 8 << "8"
                            << "" << QVariant(8);
    // A minimum of zero still counts as a bound once a maximum is set, so -1 is refused.
    QTest::newRow("below zero min") << none << 0 << 8 << "-1"
                                    << "Field [Room] illegal range of input" << null;
    QTest::newRow("negative range only") << none << -5 << 0 << "1"
                                         << "Field [Room] illegal range of input" << null;
    QTest::newRow("negative range bottom") << none << -5 << 0 << "-5"
                                           << "" << QVariant(-5);
    // With both bounds zero, the largest 32-bit value passes.
    QTest::newRow("no range allows 32 bits") << none << 0 << 0 << "2147483647"
                                             << "" << QVariant(2147483647);
    // The sign rule is checked before the range: 0 with GT and 1..8 gets the sign message.
    QTest::newRow("sign rule before range") << TZeroType::gtGT << 1 << 8 << "0"
                                            << "Field [Room] must large than zero" << null;
    // Malformed, overflowing and hexadecimal text all get the same message, which carries no
    // label.
    QTest::newRow("not a number") << none << 0 << 0 << "1x"
                                  << "Wrong format digits!" << null;
    QTest::newRow("beyond 32 bits") << none << 0 << 0 << "99999999999"
                                    << "Wrong format digits!" << null;
    QTest::newRow("hexadecimal is no decimal") << none << 0 << 0 << "0x10"
                                               << "Wrong format digits!" << null;
    // Empty text clears to null without running the sign rule or the range, both of which would
    // refuse 0.
    QTest::newRow("empty clears without rules") << TZeroType::gtGT << 1 << 8 << ""
                                                << "" << null;
    // Blanks around the digits are ignored: " 7 " stores 7.
    QTest::newRow("surrounding blanks") << none << 0 << 0 << " 7 "
                                        << "" << QVariant(7);
}

void MyFieldUnitTest::integerAssignment()
{
    QFETCH(TZeroType, rule);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(QVariant, stored);

    TMySimpleADODataset table;
    auto &field = table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
    field.SetDisplayLabel(QStringLiteral("Room"));
    field.SetGEZero(rule);
    field.SetMinValue(minValue);
    field.SetMaxValue(maxValue);
    table.CreateDataSet();
    table.Append();

    QCOMPARE(ErrorOf([&] { field.SetAsString(input); }), error);
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // A refused row expects null because nothing was stored since Append.
    QCOMPARE(field.Value(), stored);
    if (error.isEmpty() && !stored.isNull()) { // the same checks run for an integer assignment
        // Clearing first makes sure the value compared next comes from SetAsInteger and not from
        // the text assignment.
        field.Clear();
        field.SetAsInteger(stored.toInt());
        QCOMPARE(field.Value(), stored);
    }
}

void MyFieldUnitTest::integerBeforeAssignValue()
{
    TMySimpleADODataset table;
    auto &field = table.AddField<TMyIntegerField>(QStringLiteral("GatewayID"));
    field.SetMaxValue(255);
    QList<QVariant> seen;
    // Records every value it is given and multiplies non-null ones by 100.
    field.BeforeAssignValue = [&](TField &, QVariant &value) {
        seen << value;
        if (!value.isNull())
            value = value.toInt() * 100; // replaced after the range check
    };
    table.CreateDataSet();
    table.Append();

    field.SetAsInteger(2);
    // 2 passes the check against 255, and the handler's 200 still fits, so 200 is stored.
    QCOMPARE(field.AsInteger(), 200);
    // The base range still guards the stored value.
    QVERIFY(!ErrorOf([&] { field.SetAsInteger(3); }).isEmpty());
    // 3 passes the field's own check, the handler makes it 300, above 255, so the assignment fails
    // and 200 remains.
    QCOMPARE(field.AsInteger(), 200);
    // A null value reaches the handler too.
    QVariant null;
    // CheckField passes a null value straight through the checks and the handler without assigning
    // it.
    field.CheckField(null);
    // 3 is listed because the handler ran before the refusal.
    QCOMPARE(seen, QList<QVariant>({2, 3, QVariant()}));
}

void MyFieldUnitTest::integerText_data()
{
    // zeroHide hides a zero in both AsString and DisplayText, while canVisible masks DisplayText
    // only.
    QTest::addColumn<bool>("zeroHide");
    QTest::addColumn<bool>("canVisible");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");

    QTest::newRow("zero hidden") << true << true << QVariant(0) << ""
                                 << "";
    QTest::newRow("zero shown") << false << true << QVariant(0) << "0"
                                << "0";
    QTest::newRow("null") << false << true << QVariant() << ""
                          << "";
    QTest::newRow("number") << true << true << QVariant(-12) << "-12"
                            << "-12";
    // The mask hides DisplayText behind eight asterisks, while AsString still gives "5".
    QTest::newRow("invisible") << true << false << QVariant(5) << "5"
                               << "********";
}

void MyFieldUnitTest::integerText()
{
    QFETCH(bool, zeroHide);
    QFETCH(bool, canVisible);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QString, display);

    TMySimpleADODataset table;
    auto &field = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
    field.SetZeroHide(zeroHide);
    field.SetCanVisible(canVisible);
    table.CreateDataSet();
    table.Append();
    if (value.isNull())
        field.Clear();
    else
        field.SetAsInteger(value.toInt());
    QCOMPARE(field.AsString(), text);
    QCOMPARE(field.DisplayText(), display);
    // A null column reads as 0 through AsInteger, matching toInt() of the null QVariant.
    QCOMPARE(field.AsInteger(), value.toInt());
}

void MyFieldUnitTest::displayFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("display");

    QTest::newRow("plain") << "%d" << 5 << "5";
    // Precision pads the digits with zeros after the sign, so -5 with "%.3d" shows "-005".
    QTest::newRow("precision pads with zeros") << "%.3d" << 5 << "005";
    QTest::newRow("negative with precision") << "%.3d" << -5 << "-005";
    // A width pads with blanks on the left; a '-' flag pads on the right.
    QTest::newRow("width") << "[%4d]" << 5 << "[   5]";
    QTest::newRow("left aligned") << "[%-4d]" << 5 << "[5   ]";
    // Hexadecimal output is upper case: 255 shows "FF".
    QTest::newRow("hexadecimal") << "%x" << 255 << "FF";
    // "%u" shows the 32-bit pattern as unsigned, so -1 gives 4294967295.
    QTest::newRow("unsigned") << "%u" << -1 << "4294967295";
    QTest::newRow("percent sign") << "%d%%" << 50 << "50%";
    // "%s" and "%n" are copied as text and never read.
    QTest::newRow("other placeholders stay text") << "%s %d %n" << 7 << "%s 7 %n";
    // Only the first placeholder is filled; the second "%d" stays literal.
    QTest::newRow("one placeholder only") << "%d-%d" << 7 << "7-%d";
    QTest::newRow("no placeholder") << "Room" << 7 << "Room";
}

// The format comes from configuration and never reaches printf.
void MyFieldUnitTest::displayFormat()
{
    QFETCH(QString, format);
    QFETCH(int, value);
    QFETCH(QString, display);

    TMySimpleADODataset table;
    auto &field = table.AddField<TMyIntegerField>(QStringLiteral("No"));
    field.SetDisplayFormat(format);
    table.CreateDataSet();
    table.Append();
    field.SetAsInteger(value);
    QCOMPARE(field.DisplayText(), display);
    // AsString ignores the display format and gives the plain decimal number.
    QCOMPARE(field.AsString(), QString::number(value));
}

void MyFieldUnitTest::canModify()
{
    TMySimpleADODataset table;
    auto &text = table.AddField<TMyStringField>(QStringLiteral("CardNo"), 8);
    auto &number = table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
    auto &plain = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
    text.SetEditReadOnly(true);
    number.SetEditReadOnly(true);
    // A closed table allows no changes.
    QVERIFY(!text.CanModify()); // closed
    table.CreateDataSet();

    table.Append();
    // Edit-read-only columns can still be filled on a record being inserted.
    QVERIFY(text.CanModify() && number.CanModify());
    text.SetAsString(QStringLiteral("12345678"));
    table.Post();
    // Once posted, edit-read-only columns are locked, while plain stays modifiable in the same
    // state.
    QVERIFY(!text.CanModify() && !number.CanModify());
    QVERIFY(plain.CanModify());
    plain.SetReadOnly(true);
    QVERIFY(!plain.CanModify());
    table.Edit();
    // ReadOnly refuses assignment even in edit state, and its message quotes the field name, not a
    // display label.
    QCOMPARE(ErrorOf([&] { plain.SetAsInteger(1); }), QStringLiteral("Field 'RouterID' cannot be modified"));
}

// Runs all slots with a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(MyFieldUnitTest)
#include "MyFieldUnitTest.moc"
