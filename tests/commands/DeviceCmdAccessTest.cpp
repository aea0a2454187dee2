// Access card commands, codes 0xC0 to 0xC9, with the card number and user
// code wire forms.

#include "CommandTestSupport.h"

#include <QtTest>

namespace
{
// A card-list record: 4 card number bytes, 2 user code bytes.
QByteArray Record(const char *cardHex, const char *userCodeHex)
{
    // The record is 6 bytes: 4 bytes of card number, then 2 bytes of user code.
    return Hex(cardHex) + Hex(userCodeHex);
}

// A 0xC1 reply of frame frameNo holding count records of card 1, 2, 3, ...
// under user code "05".
QByteArray CardFrame(int frameNo, int count)
{
    // The header is '0', the byte 0xA1 and the frame number as one offset byte. The records follow
    // from card 1 upward, so the card at index i reads as i+1 zero-padded to 8 digits.
    QByteArray payload = QByteArray("0") + Hex("A1") + IntToOffsetByte(frameNo);
    for (int i = 1; i <= count; ++i)
        payload += IntToPackedStr(i, 4) + Hex("30 35");
    return payload;
}
} // namespace

class TDeviceCmdAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void cardNumber_data();
    void cardNumber();
    void cardNumberRejectsNonNumbers_data();
    void cardNumberRejectsNonNumbers();
    void userCode_data();
    void userCode();
    void addCards();
    void addSingleCard();
    void deleteCards();
    void addCardStopsAtCapacity();
    void managerCards();
    void framedRequests();
    void summaryReply_data();
    void summaryReply();
    void summaryReplyRejects_data();
    void summaryReplyRejects();
    void cardListReply();
    void cardListSkipsEmptyRecords_data();
    void cardListSkipsEmptyRecords();
    void cardListLastFrameKeepsTenRecords_data();
    void cardListLastFrameKeepsTenRecords();
    void cardListRejectsMoreThanItHolds();
    void swipedCard_data();
    void swipedCard();
};

void TDeviceCmdAccessTest::cardNumber_data()
{
    QTest::addColumn<QString>("cardNo");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("readBack");

    // Each card byte is 0x30 plus two packed decimal digits. For "12345678": 0x30+0x12=0x42,
    // 0x30+0x34=0x64, 0x30+0x56=0x86, 0x30+0x78=0xA8.
    QTest::newRow("12345678") << "12345678" << Hex("42 64 86 A8") << "12345678";
    QTest::newRow("1 with leading zeros") << "00000001" << Hex("30 30 30 31") << "00000001";
    // The 16777215 pattern converts in both directions here. The reply classes below treat the
    // same 4 bytes as no card.
    QTest::newRow("no card") << "16777215" << Hex("46 A7 A2 45") << "16777215";
    // A 9-digit number that still fits in 32 bits keeps only its first 8 digits on the wire, so it
    // reads back shortened.
    QTest::newRow("more than 8 digits keeps the first 8") << "123456789" << Hex("42 64 86 A8") << "12345678";
}

void TDeviceCmdAccessTest::cardNumber()
{
    QFETCH(QString, cardNo);
    QFETCH(QByteArray, wire);
    QFETCH(QString, readBack);
    QCOMPARE(CardNoToWire(cardNo), wire);
    QCOMPARE(WireToCardNo(wire), readBack);
}

void TDeviceCmdAccessTest::cardNumberRejectsNonNumbers_data()
{
    QTest::addColumn<QString>("cardNo");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "1234ABCD";
    // Eleven nines exceed 32 bits and are rejected, unlike the 9-digit row above, which is cut to
    // 8 digits.
    QTest::newRow("beyond 32 bits") << "99999999999";
}

void TDeviceCmdAccessTest::cardNumberRejectsNonNumbers()
{
    QFETCH(QString, cardNo);
    QVERIFY_THROWS_EXCEPTION(EConvertError, CardNoToWire(cardNo));
    TDeviceCmd_C4_S command;
    // AddCard accepts the bad number without complaint. The conversion error only appears when
    // DoPacking builds the payload.
    command.AddCard(cardNo, "05");
    QVERIFY_THROWS_EXCEPTION(EConvertError, command.DoPacking());
}

void TDeviceCmdAccessTest::userCode_data()
{
    QTest::addColumn<QString>("userCode");
    QTest::addColumn<QByteArray>("wire");

    // A user code is "0" then 0x30 plus a binary value, with two special cases. "10" becomes 0x3A
    // and "31" becomes 0x4F, while "32" travels as 0 and "00" as 0x99.
    QTest::newRow("32 travels as 0") << "32" << Hex("30 30");
    QTest::newRow("00 travels as 0x99") << "00" << Hex("30 C9");
    QTest::newRow("05") << "05" << Hex("30 35");
    QTest::newRow("31") << "31" << Hex("30 4F");
    QTest::newRow("10") << "10" << Hex("30 3A");
}

void TDeviceCmdAccessTest::userCode()
{
    QFETCH(QString, userCode);
    QFETCH(QByteArray, wire);
    QCOMPARE(UserCodeToWire(userCode), wire);
    // The reverse conversion must return the same text, so "30 30" reads as "32" and "30 C9" as
    // "00".
    QCOMPARE(WireToUserCode(wire), userCode);
}

void TDeviceCmdAccessTest::addCards()
{
    TDeviceCmd_C4_S command;
    command.AddCard("12345678", "05");
    command.AddCard("00000001", "00");
    QCOMPARE(command.CardCount(), 2);
    // The payload starts with "02", two header bytes ending in the card count. Then come 6 bytes
    // per card: card number, then user code.
    QCOMPARE(Packed(command), QByteArray("02") + Hex("42 64 86 A8 30 35 30 30 30 31 30 C9"));
    // The lambda is called at once, so the throw from DoPacking reaches the macro. An empty user
    // code passes AddCard and fails only when packing.
    QVERIFY_THROWS_EXCEPTION(EConvertError, [] {
        TDeviceCmd_C4_S badUserCode;
        badUserCode.AddCard("12345678", "");
        badUserCode.DoPacking();
    }());
}

void TDeviceCmdAccessTest::addSingleCard()
{
    TDeviceCmd_C7_S command;
    command.AddCard("00000042", "32");
    QCOMPARE(command.CmdCode(), quint8(0xC7));
    // 0xC7 adds a single card with the same 6-byte record as 0xC4. Card 42 packs as
    // 0x30+0x42=0x72, and user code "32" packs as zero.
    QCOMPARE(Packed(command), QByteArray("01") + Hex("30 30 30 72 30 30"));
}

void TDeviceCmdAccessTest::deleteCards()
{
    TDeviceCmd_C3_S command;
    QCOMPARE(command.CardCount(), 0);
    // With no cards, the header alone is sent, and its count byte reads '0'.
    QCOMPARE(Packed(command), QByteArray("00"));
    command.AddCard("12345678");
    command.AddCard("00000001");
    // Delete records carry only the 4 card bytes, with no user code.
    QCOMPARE(Packed(command), QByteArray("02") + Hex("42 64 86 A8 30 30 30 31"));
}

void TDeviceCmdAccessTest::addCardStopsAtCapacity()
{
    TDeviceCmd_C4_S add;
    TDeviceCmd_C3_S remove;
    // The loop fills both lists to exactly CardNoCapacity, so the next AddCard is the first one
    // over the limit.
    for (int i = 0; i < CardNoCapacity; ++i) {
        add.AddCard(IntToZeroStr(i, 8), "01");
        remove.AddCard(IntToZeroStr(i, 8));
    }
    // Going over capacity throws std::out_of_range, not EConvertError. The list is left at its
    // full size.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, add.AddCard("00000099", "01"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, remove.AddCard("00000099"));
    QCOMPARE(add.CardCount(), CardNoCapacity);
    // A full list packs to 2 header bytes plus 6 bytes per card.
    QCOMPARE(Packed(add).size(), 2 + 6 * CardNoCapacity);
}

void TDeviceCmdAccessTest::managerCards()
{
    TDeviceCmd_C5_S add;
    add.SetMCard_Add("12345678");
    // A manager card payload is '0' followed by the 4 card bytes.
    QCOMPARE(Packed(add), QByteArray("0") + Hex("42 64 86 A8"));
    TDeviceCmd_C6_S del;
    del.SetMCard_Del("00000001");
    QCOMPARE(Packed(del), QByteArray("0") + Hex("30 30 30 31"));
    // An empty manager card number is accepted by the setter and rejected when packing.
    del.SetMCard_Del("");
    QVERIFY_THROWS_EXCEPTION(EConvertError, del.DoPacking());
}

void TDeviceCmdAccessTest::framedRequests()
{
    TDeviceCmd_C1_S frame;
    frame.SetFrameNo(66);
    // The frame number is one byte, 0x30 plus the value, so 66 becomes 0x72 ('r') and 0 becomes
    // '0'.
    QCOMPARE(Packed(frame), QByteArray("0r"));
    frame.SetFrameNo(0);
    QCOMPARE(Packed(frame), QByteArray("00"));
    // Each of these request types is created through the DeviceCmdManager registry under "S" and
    // packs to the single byte '0'.
    for (int code : {0xC0, 0xC2, 0xC8, 0xC9})
        QCOMPARE(Packed(*DeviceCmdManager.GetCmdClass("S", quint8(code))->Create()), QByteArray("0"));
}

void TDeviceCmdAccessTest::summaryReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("havAccess");
    QTest::addColumn<int>("cardCount");
    QTest::addColumn<QString>("addCard");
    QTest::addColumn<QString>("delCard");

    // Layout: two leading characters, where the second sets HavAccess, then 2 bytes of card count.
    // Then come the add-manager card and the delete-manager card, 4 bytes each. The 16777215
    // pattern reads as "00000000".
    QTest::newRow("no add-manager card")
        << QByteArray("01") + Hex("30 35 46 A7 A2 45 42 64 86 A8") << true << 5 << "00000000"
        << "12345678";
    // A second character of '0' clears HavAccess. The count "30 30" and the card "30 30 30 31"
    // read as 0 and "00000001".
    QTest::newRow("no access support")
        << QByteArray("00") + Hex("30 30 30 30 30 31 46 A7 A2 45") << false << 0 << "00000001"
        << "00000000";
    // The count "39 C9" holds the digits 0x09 and 0x99, giving 999. The extra FF after the 12
    // expected bytes is ignored.
    QTest::newRow("longer payload") << QByteArray("01") + Hex("39 C9 42 64 86 A8 30 30 30 31 FF") << true
                                    << 999 << "12345678"
                                    << "00000001";
}

void TDeviceCmdAccessTest::summaryReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, havAccess);
    QFETCH(int, cardCount);
    QFETCH(QString, addCard);
    QFETCH(QString, delCard);
    const auto reply = Parsed<TDeviceCmd_C0_R>(payload);
    QCOMPARE(reply->HavAccess(), havAccess);
    QCOMPARE(reply->CardCount(), cardCount);
    QCOMPARE(reply->MCard_Add(), addCard);
    QCOMPARE(reply->MCard_Del(), delCard);
}

void TDeviceCmdAccessTest::summaryReplyRejects_data()
{
    QTest::addColumn<QByteArray>("payload");
    // The count nibble 0xF is not a decimal digit, so the count cannot be read.
    QTest::newRow("count nibble above 9") << QByteArray("01") + Hex("30 3F 46 A7 A2 45 42 64 86 A8");
    // This payload is one byte short of the 12 that the reply needs.
    QTest::newRow("11 bytes") << QByteArray("01") + Hex("30 35 46 A7 A2 45 42 64 86");
}

void TDeviceCmdAccessTest::summaryReplyRejects()
{
    QFETCH(QByteArray, payload);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_C0_R>(payload));
}

void TDeviceCmdAccessTest::cardListReply()
{
    const auto reply = Parsed<TDeviceCmd_C1_R>(CardFrame(3, 15));
    // The size is 3 header bytes plus 15 records of 6 bytes: 3 + 90 = 93.
    QCOMPARE(CardFrame(3, 15).size(), 93);
    QCOMPARE(reply->FrameNo(), 3);
    QCOMPARE(reply->CardCount(), 15);
    QCOMPARE(reply->CardNos(0), QString("00000001"));
    QCOMPARE(reply->RoomNos(0), QString("05"));
    QCOMPARE(reply->CardNos(14), QString("00000015"));

    // A trailing partial record is not read; card numbers are not checked.
    const QByteArray mixed = QByteArray("0") + Hex("A1 30") + Record("D0 30 30 31", "30 30") +
                             Record("42 64 86 A8", "30 C9") + Hex("42 64 86");
    // The first card byte 0xD0 yields "A0" with no digit check. The three trailing bytes do not
    // make a full record and are dropped.
    const auto read = Parsed<TDeviceCmd_C1_R>(mixed);
    QCOMPARE(read->CardCount(), 2);
    QCOMPARE(read->CardNos(0), QString("A0000001"));
    QCOMPARE(read->RoomNos(0), QString("32"));
    QCOMPARE(read->RoomNos(1), QString("00"));

    // A header with a frame number and no records is valid, with zero cards. Without the frame
    // byte the reply is rejected.
    QCOMPARE(Parsed<TDeviceCmd_C1_R>(QByteArray("0") + Hex("A1 30"))->CardCount(), 0);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_C1_R>(QByteArray("0") + Hex("A1")));
}

void TDeviceCmdAccessTest::cardListSkipsEmptyRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("user code FF FE, any card bytes") << Record("42 64 86 A8", "FF FE");
    QTest::newRow("user code FF FF") << Record("FF FF FF FF", "FF FF");
    QTest::newRow("no card") << Record("46 A7 A2 45", "30 35");
}

void TDeviceCmdAccessTest::cardListSkipsEmptyRecords()
{
    QFETCH(QByteArray, record);
    // The empty record sits both before and after the real one, so skipping is checked at the
    // start and the end of the list.
    const QByteArray payload =
        QByteArray("0") + Hex("A1 31") + record + Record("30 30 30 37", "30 3A") + record;
    const auto reply = Parsed<TDeviceCmd_C1_R>(payload);
    QCOMPARE(reply->CardCount(), 1);
    QCOMPARE(reply->CardNos(0), QString("00000007"));
    // The user code byte 0x3A is 0x30 plus 10, so it reads as "10".
    QCOMPARE(reply->RoomNos(0), QString("10"));
}

void TDeviceCmdAccessTest::cardListLastFrameKeepsTenRecords_data()
{
    QTest::addColumn<int>("frameNo");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("kept");
    // Frame 66 keeps at most its first 10 records. A shorter frame 66 and any other frame keep all
    // their records.
    QTest::newRow("frame 66 with 15") << 66 << 15 << 10;
    QTest::newRow("frame 66 with 7") << 66 << 7 << 7;
    QTest::newRow("frame 65 with 15") << 65 << 15 << 15;
}

void TDeviceCmdAccessTest::cardListLastFrameKeepsTenRecords()
{
    QFETCH(int, frameNo);
    QFETCH(int, records);
    QFETCH(int, kept);
    const auto reply = Parsed<TDeviceCmd_C1_R>(CardFrame(frameNo, records));
    QCOMPARE(reply->CardCount(), kept);
    // Records are numbered from 1, so the last kept card's number equals the count kept.
    QCOMPARE(reply->CardNos(kept - 1), IntToZeroStr(kept, 8));
}

// More cards to keep than the record arrays hold: the frame is rejected, not
// cut short, so no card is silently lost.
void TDeviceCmdAccessTest::cardListRejectsMoreThanItHolds()
{
    // Exactly CardNoCapacity cards fit. One more card throws, rather than being cut off.
    QCOMPARE(Parsed<TDeviceCmd_C1_R>(CardFrame(5, CardNoCapacity))->CardCount(), CardNoCapacity);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_C1_R>(CardFrame(5, CardNoCapacity + 1)));
    QByteArray withEmptySlots = CardFrame(5, CardNoCapacity);
    // Empty records after a full list are skipped before they count, so they do not trigger the
    // capacity error.
    withEmptySlots += Record("30 30 30 30", "FF FF");
    QCOMPARE(Parsed<TDeviceCmd_C1_R>(withEmptySlots)->CardCount(), CardNoCapacity);
}

void TDeviceCmdAccessTest::swipedCard_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("cardNo");
    QTest::newRow("card") << QByteArray("0") + Hex("42 64 86 A8") << "12345678";
    // Unlike the summary reply, the swipe reply gives the 16777215 pattern as an empty string.
    QTest::newRow("no card swiped") << QByteArray("0") + Hex("46 A7 A2 45") << "";
}

void TDeviceCmdAccessTest::swipedCard()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, cardNo);
    QCOMPARE(Parsed<TDeviceCmd_C8_R>(payload)->CardNo(), cardNo);
    // Losing the last card byte must reject the reply.
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_C8_R>(payload.chopped(1)));
}

QTEST_GUILESS_MAIN(TDeviceCmdAccessTest)
#include "DeviceCmdAccessTest.moc"
