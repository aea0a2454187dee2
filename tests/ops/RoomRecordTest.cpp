// A room as a name-list record in both layouts (packing and reading), and the
// room table as CSV: its rows, its limits and the line numbers of bad rows.

#include "NameListRecordUnit.h"
#include "RoomTableCsvUnit.h"

#include <QTest>

// Lets TNameListLayout serve as a QTest data column and be fetched with QFETCH in the data-driven
// tests below.
Q_DECLARE_METATYPE(TNameListLayout)

namespace
{

// Writes each UTF-16 code unit as its low byte and then its high byte. This gives the
// little-endian form that layout B records hold, so rows can be written as plain text.
QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

QString Blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QByteArray ByteBlanks(int count)
{
    return QByteArray(count, ' ');
}

// Lists a room's five record fields as text, in the order the Parse rows give them. The room
// number is not among them, so Parse checks it on its own.
QStringList Fields(const TNameListItem &room)
{
    return {QString::number(room.RoomAddr()), room.UserCode(), room.OwnerName(),
            QString::number(room.RouterID()), QString::number(room.GatewayID())};
}

// Joins each room's fields with '|', so a whole table compares as one string per room.
QStringList Fields(const TNameList &rooms)
{
    QStringList rows;
    for (int i = 0; i < rooms.Count(); ++i)
        rows << Fields(*rooms.Objects(i)).join(QLatin1Char('|'));
    return rows;
}

constexpr auto A = TNameListLayout::A;
constexpr auto B = TNameListLayout::B;

} // namespace

class TRoomRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void Layouts();
    void Pack_data();
    void Pack();
    void Parse_data();
    void Parse();
    void ParseFails_data();
    void ParseFails();

    void CsvRoundTrip();
    void CsvImport_data();
    void CsvImport();
};

// Fixes the code page for layout A text to 1252 for the whole run, so names such as "Müller" pack
// as single bytes unless a row sets another page.
void TRoomRecordTest::initTestCase()
{
    qputenv("ZAN64_CODEPAGE", "1252");
}

void TRoomRecordTest::cleanupTestCase()
{
    qunsetenv("ZAN64_CODEPAGE");
}

// Parameter version '0' selects layout A, and the other tested versions, '1' and '2', select
// layout B. Layout A carries addresses up to 207 and B up to 999.
void TRoomRecordTest::Layouts()
{
    QCOMPARE(NameListLayoutOf('0'), A);
    QCOMPARE(NameListLayoutOf('1'), B);
    QCOMPARE(NameListLayoutOf('2'), B);
    QCOMPARE(MaxRoomAddress(A), 207);
    QCOMPARE(MaxRoomAddress(B), 999);
}

void TRoomRecordTest::Pack_data()
{
    QTest::addColumn<TNameListLayout>("layout");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<int>("roomAddr");
    QTest::addColumn<QString>("userCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("router");
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QByteArray>("record");

    // A layout A record is 32 bytes. It holds one address byte, 8 bytes of user code and 20 of
    // name (both padded with blanks), then one router byte and two gateway bytes. Address 5
    // becomes 0x35 and router 0 becomes 0x30, each as 0x30 plus the value. Gateway 12 becomes 0x30
    // 0x42.
    QTest::newRow("A: 5, 101, Smith, 0, 12")
        << A << QByteArray() << 5 << "101"
        << "Smith" << 0 << 12
        << "\x35" + QByteArray("101") + ByteBlanks(5) + "Smith" + ByteBlanks(15) + "\x30\x30\x42";
    // Layout B holds the same fields as 37 UTF-16LE characters, which is 74 bytes. They are a
    // zero-filled 3-digit address, 8 and 20 blank-padded text characters, then zero-filled 3-digit
    // router and gateway numbers.
    QTest::newRow("B: 5, 101, Smith, 0, 12")
        << B << QByteArray() << 5 << "101"
        << "Smith" << 0 << 12 << Utf16Le("005101" + Blanks(5) + "Smith" + Blanks(15) + "000012");
    // Longer texts are cut to their field width. The 9-character user code keeps 8 and the
    // 25-character name keeps 20, so the record stays 32 bytes.
    QTest::newRow("A: user code and name cut")
        << A << QByteArray() << 1 << "123456789"
        << "ABCDEFGHIJKLMNOPQRSTUVWXY" << 8 << 255
        << "\x31" + QByteArray("12345678ABCDEFGHIJKLMNOPQRST") + "\x38\x32\x85";
    QTest::newRow("B: user code and name cut")
        << B << QByteArray() << 1 << "123456789"
        << "ABCDEFGHIJKLMNOPQRSTUVWXY" << 8 << 255 << Utf16Le("00112345678ABCDEFGHIJKLMNOPQRST008255");
    // An empty user code becomes 8 blanks, and a name of exactly 20 characters gets no padding at
    // all.
    QTest::newRow("A: 20-character name fills its field")
        << A << QByteArray() << 0 << ""
        << "Abcdefghij Klmnopqrs" << 0 << 0
        << "\x30" + ByteBlanks(8) + "Abcdefghij Klmnopqrs" + "\x30\x30\x30";
    QTest::newRow("B: 20-character name fills its field")
        << B << QByteArray() << 0 << ""
        << "Abcdefghij Klmnopqrs" << 0 << 0 << Utf16Le("000" + Blanks(8) + "Abcdefghij Klmnopqrs" + "000000");
    // Address 207 packs as 0x30 + 207 = 0xFF, the largest value one byte holds. Gateway 7 packs as
    // 0x30 0x37, and "ü" is the single byte 0xFC in code page 1252.
    QTest::newRow("A: highest address, name in code page 1252")
        << A << QByteArray("1252") << 207 << "9" << QString::fromUtf8("Müller") << 3 << 7
        << "\xFF" + QByteArray("9") + ByteBlanks(7) + "M\xFCller" + ByteBlanks(14) + "\x33\x30\x37";
    // Under code page 936 each of the ten repeated characters takes two bytes. "A" and nine of
    // them fill 19 of the 20 name bytes, and the tenth would need 21. It is dropped whole and one
    // blank pads the field instead of half a character.
    QTest::newRow("A: a double-byte character that does not fit is left out")
        << A << QByteArray("936") << 1 << "1"
        << "A" + QString(10, QChar(0x697C)) << 0 << 0
        << "\x31" + QByteArray("1") + ByteBlanks(7) + "A" + QByteArray("\xC2\xA5").repeated(9) + " " +
               "\x30\x30\x30";
    // Layout B writes the name as UTF-16, so characters outside Latin-1 need no code page. "77" is
    // padded to 8 characters and the 11-character name to 20.
    QTest::newRow("B: name outside Latin-1")
        << B << QByteArray() << 999 << "77" << QString::fromUtf8("Łukasz Żółć") << 0 << 0
        << Utf16Le("99977" + Blanks(6) + QString::fromUtf8("Łukasz Żółć") + Blanks(9) + "000000");
    // 208 + 0x30 is 256, which does not fit the address byte and comes out as 0x00. The packer
    // itself does not refuse the address.
    QTest::newRow("A: an address above 207 wraps")
        << A << QByteArray() << 208 << ""
        << "X" << 0 << 0 << QByteArray(1, '\0') + ByteBlanks(8) + "X" + ByteBlanks(19) + "\x30\x30\x30";
    // In layout B the address is written with as many digits as it has. So 1000 takes four
    // characters and the record grows to 38 characters.
    QTest::newRow("B: an address above 999 is written whole")
        << B << QByteArray() << 1000 << ""
        << "X" << 0 << 0 << Utf16Le("1000" + Blanks(8) + "X" + Blanks(19) + "000000");
}

void TRoomRecordTest::Pack()
{
    QFETCH(TNameListLayout, layout);
    QFETCH(QByteArray, codePage);
    QFETCH(int, roomAddr);
    QFETCH(QString, userCode);
    QFETCH(QString, name);
    QFETCH(int, router);
    QFETCH(int, gateway);
    QFETCH(QByteArray, record);

    // An empty codePage cell keeps the 1252 that initTestCase set.
    if (!codePage.isEmpty())
        qputenv("ZAN64_CODEPAGE", codePage);
    const QByteArray packed =
        PackNameListRecord(TNameListItem(name, roomAddr, userCode, router, gateway), layout);
    // Restored before QCOMPARE, which returns from the function on a mismatch. This way a failing
    // row cannot leave code page 936 set for the rows after it.
    qputenv("ZAN64_CODEPAGE", "1252");
    // Comparing spaced hex dumps makes a failure show which byte differs.
    QCOMPARE(packed.toHex(' '), record.toHex(' '));
}

void TRoomRecordTest::Parse_data()
{
    QTest::addColumn<TNameListLayout>("layout");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("room"); // address, user code, name, router, gateway

    // Layout A trims the padding blanks on reading, so the fields come back as they were before
    // packing.
    QTest::newRow("A: blanks trimmed")
        << A << "\x35" + QByteArray("101") + ByteBlanks(5) + "Smith" + ByteBlanks(15) + "\x30\x30\x42"
        << QStringList{"5", "101", "Smith", "0", "12"};
    // Layout B returns the user code and name with their padding blanks as read.
    QTest::newRow("B: blanks kept") << B << Utf16Le("005101" + Blanks(5) + "Smith" + Blanks(15) + "000012")
                                    << QStringList{"5", "101" + Blanks(5), "Smith" + Blanks(15), "0", "12"};
    // Layout A trims leading blanks too. 0xFF reads back as address 207, and the name is decoded
    // through code page 1252.
    QTest::newRow("A: leading blanks, name in code page 1252")
        << A << "\xFF" + QByteArray("  9") + ByteBlanks(5) + " M\xFCller" + ByteBlanks(13) + "\x38\x32\x85"
        << QStringList{"207", "9", QString::fromUtf8("Müller"), "8", "255"};
    // Fields are cut at fixed byte offsets, so commas and quotes inside the texts are ordinary
    // characters. The user code ends with a comma because it is exactly the first 8 bytes.
    QTest::newRow("A: fields at their positions whatever the name holds")
        << A << "\x31" + QByteArray("1234567,ABC\"EFGHIJKLMNOPQRST") + "\x30\x30\x31"
        << QStringList{"1", "1234567,", "ABC\"EFGHIJKLMNOPQRST", "0", "1"};
    QTest::newRow("B: name outside Latin-1")
        << B << Utf16Le("999ab" + Blanks(6) + QString::fromUtf8("Żółć") + Blanks(16) + "008255")
        << QStringList{"999", "ab" + Blanks(6), QString::fromUtf8("Żółć") + Blanks(16), "8", "255"};
}

void TRoomRecordTest::Parse()
{
    QFETCH(TNameListLayout, layout);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, room);

    // A room number is set first to show that parsing fills only the five record fields and leaves
    // this one as it was.
    TNameListItem read;
    read.SetRoomNo(QStringLiteral("kept"));
    ParseNameListRecord(record, layout, read);
    QCOMPARE(Fields(read), room);
    QCOMPARE(read.RoomNo(), QStringLiteral("kept"));
}

void TRoomRecordTest::ParseFails_data()
{
    QTest::addColumn<TNameListLayout>("layout");
    QTest::addColumn<QByteArray>("record");

    const QByteArray goodA =
        "\x35" + QByteArray("101") + ByteBlanks(5) + "Smith" + ByteBlanks(15) + "\x30\x30\x42";
    const QString goodB = "005101" + Blanks(5) + "Smith" + Blanks(15) + "000012";
    // The final byte 0x4A replaces the gateway's decimal digits with a non-decimal nibble, which
    // the reader must reject.
    QTest::newRow("A: gateway nibble not decimal") << A << goodA.left(30) + "\x30\x4A";
    // 31 bytes is one short of the 32 a layout A record needs.
    QTest::newRow("A: too short") << A << goodA.left(31);
    QTest::newRow("A: empty") << A << QByteArray();
    // All three address characters must be digits, so hex notation and a leading blank both fail.
    QTest::newRow("B: address not decimal") << B << Utf16Le("0x5" + goodB.mid(3));
    QTest::newRow("B: address with a blank") << B << Utf16Le(" 05" + goodB.mid(3));
    // A minus sign in the router field is refused rather than read as a negative number.
    QTest::newRow("B: router negative") << B << Utf16Le(goodB.left(31) + "-01012");
    QTest::newRow("B: gateway not decimal") << B << Utf16Le(goodB.left(34) + "01Z");
    // 73 bytes cuts the last UTF-16 unit in half.
    QTest::newRow("B: too short") << B << Utf16Le(goodB).left(73);
    // A 32-byte layout A record is far shorter than the 74 bytes layout B needs.
    QTest::newRow("B: a layout A record") << B << goodA;
}

void TRoomRecordTest::ParseFails()
{
    QFETCH(TNameListLayout, layout);
    QFETCH(QByteArray, record);
    TNameListItem room;
    // Every bad record must throw EConvertError rather than yield a partly filled room.
    QVERIFY_THROWS_EXCEPTION(EConvertError, ParseNameListRecord(record, layout, room));
}

void TRoomRecordTest::CsvRoundTrip()
{
    TNameList rooms;
    // The rooms cover padded texts, a name with a quote and a comma, a user code with a leading
    // blank, and an all-empty room.
    rooms.AddObject(QString(),
                    std::make_unique<TNameListItem>("Smith" + Blanks(15), 5, "101" + Blanks(5), 0, 12));
    rooms.AddObject(QString(), std::make_unique<TNameListItem>("O\"Brien, Jr.", 999, " 7", 8, 255));
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(QString(), 0, QString(), 0, 0));

    // The export writes a header row and CRLF line ends and drops trailing padding blanks. It
    // quotes a cell that holds a quote, a comma or a leading blank, doubling the quotes inside.
    const QByteArray csv = RoomTableToCsv(rooms);
    QCOMPARE(csv, QByteArray("RoomAddr,UserCode,UserName,RouterID,GatewayID\r\n"
                             "5,101,Smith,0,12\r\n"
                             "999,\" 7\",\"O\"\"Brien, Jr.\",8,255\r\n"
                             "0,,,0,0\r\n"));
    TNameList read;
    QStringList errors;
    // Reading back as layout B keeps the leading blank of " 7"; only the quoting is removed.
    QVERIFY(RoomTableFromCsv(csv, B, read, errors));
    QCOMPARE(errors, QStringList());
    // The padding blanks are left out; the all-empty row stays a row.
    QCOMPARE(Fields(read), (QStringList{"5|101|Smith|0|12", "999| 7|O\"Brien, Jr.|8|255", "0|||0|0"}));
}

void TRoomRecordTest::CsvImport_data()
{
    QTest::addColumn<TNameListLayout>("layout");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rooms");
    QTest::addColumn<QStringList>("errors");

    const QByteArray header = "RoomAddr,UserCode,UserName,RouterID,GatewayID\n";
    // Columns are found by header name after trimming and ignoring case. So their order does not
    // matter and an unknown column such as Note is skipped. The empty router cell at the row end
    // reads as 0.
    QTest::newRow("columns in another order, blanks and case in the header, an extra column")
        << B << QByteArray(" username ,Note,GatewayID,RoomAddr,UserCode,RouterID\r\nSmith,x,12,5,101,\r\n")
        << QStringList{"5|101|Smith|0|12"} << QStringList();
    // Number cells are trimmed, so " 255 " reads as 255, while the user code keeps its two blanks.
    // An empty line and a row of only empty cells add no room, but a row with just a name does.
    QTest::newRow("empty number cells are 0, blank rows and empty rows skipped")
        << A << header + "\n,,Jones,,\r\n,,,,\n207,  ,,8, 255 \n"
        << QStringList{"0||Jones|0|0", "207|  ||8|255"} << QStringList();
    // A header without rows is a valid, empty table.
    QTest::newRow("header only") << A << header << QStringList() << QStringList();
    // A quoted cell may hold a line break, and the next row still starts after it.
    QTest::newRow("a quoted name over two lines")
        << B << header + "1,1,\"Two\nLines\",0,0\n2,2,Next,0,0\n"
        << QStringList{"1|1|Two\nLines|0|0", "2|2|Next|0|0"} << QStringList();
    QTest::newRow("every bad row, by line")
        << A
        << header + "1,1,Ok,0,0\n"
                    "208,1,A,0,0\n"
                    "1,123456789,B,0,0\n"
                    "1,1,ABCDEFGHIJKLMNOPQRSTU,0,0\n"
                    "1,1,C,9,0\n"
                    "1,1,D,0,256\n"
                    "x1,1,E,0,0\n"
                    "-1,1,F,0,0\n"
                    "1,1,G,0\n"
                    "1,1,\"H\nI\",0,0,0\n"
                    "99999999999999999999,1,J,0,0\n"
        << QStringList()
        << QStringList{"Line 3: RoomAddr 208 is out of range (0 to 207)",
                       "Line 4: UserCode '123456789' is longer than 8 characters",
                       "Line 5: UserName 'ABCDEFGHIJKLMNOPQRSTU' is longer than 20 characters",
                       "Line 6: RouterID 9 is out of range (0 to 8)",
                       "Line 7: GatewayID 256 is out of range (0 to 255)",
                       "Line 8: RoomAddr 'x1' is not a decimal number",
                       "Line 9: RoomAddr '-1' is not a decimal number",
                       "Line 10: 4 fields where the header has 5",
                       "Line 11: 6 fields where the header has 5",
                       "Line 13: RoomAddr '99999999999999999999' is not a decimal number"};
    // Only the address limit differs in layout B.
    QTest::newRow("layout B takes address 999")
        << B << header + "999,1,A,0,0\n1000,1,B,0,0\n"
        << QStringList() << QStringList{"Line 3: RoomAddr 1000 is out of range (0 to 999)"};
    // A missing required column stops the import at the header line.
    QTest::newRow("a column missing")
        << B << QByteArray("RoomAddr,UserCode,RouterID,GatewayID\n1,1,0,0\n") << QStringList()
        << QStringList{"Line 1: the header lacks the column UserName"};
    QTest::newRow("a column twice") << B
                                    << QByteArray(
                                           "\n\nRoomAddr,UserCode,UserName,RouterID,GatewayID,roomaddr\n")
                                    << QStringList()
                                    << QStringList{"Line 3: the header has the column RoomAddr twice"};
    QTest::newRow("empty file") << B << QByteArray() << QStringList()
                                << QStringList{"Line 1: the header row is missing"};
    QTest::newRow("bad quoting")
        << B << header + "1,1,\"Smith\"x,0,0\n"
        << QStringList()
        << QStringList{"Line 2: a closing quote must be followed by a comma or the line end"};
    // The byte 0xFC on its own is not valid UTF-8, and the error names the line that holds it.
    QTest::newRow("not UTF-8") << B << header + "1,1,Smith,0,0\n2,2,M\xFCller,0,0\n"
                               << QStringList() << QStringList{"Line 3: the text is not UTF-8"};
}

void TRoomRecordTest::CsvImport()
{
    QFETCH(TNameListLayout, layout);
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rooms);
    QFETCH(QStringList, errors);

    TNameList read;
    // The placeholder shows that a successful import replaces the list and a failed one leaves it
    // empty rather than unchanged.
    read.AddObject(QString(), std::make_unique<TNameListItem>()); // replaced, or emptied on failure
    QStringList reported;
    // The result must be true exactly when no error is reported.
    QCOMPARE(RoomTableFromCsv(csv, layout, read, reported), errors.isEmpty());
    QCOMPARE(reported, errors);
    QCOMPARE(Fields(read), rooms);
}

QTEST_GUILESS_MAIN(TRoomRecordTest)
#include "RoomRecordTest.moc"
