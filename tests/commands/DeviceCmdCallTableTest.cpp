// Call-table commands, codes 0x82 to 0x85, and their 11-byte rows.

#include "CommandTestSupport.h"

#include <QtTest>

class TDeviceCmdCallTableTest : public QObject
{
    Q_OBJECT

private slots:
    void rowWireForm_data();
    void rowWireForm();
    void rowRejectsNonHexRoomAddress();
    void rowClone();
    void writeRows_data();
    void writeRows();
    void readRowsRequest_data();
    void readRowsRequest();
    void readRowsReply();
    void readRowsReplyWithoutRows_data();
    void readRowsReplyWithoutRows();
    void readRowsReplyRejectsMissingRows();
    void tableSize();
};

void TDeviceCmdCallTableTest::rowWireForm_data()
{
    QTest::addColumn<QByteArray>("userCode");
    QTest::addColumn<QByteArray>("roomAddr");
    QTest::addColumn<QByteArray>("pack");

    // A row is the user code right-aligned in 8 characters, then '0', then 0x30 plus the hex room
    // address, then 0xFF. That makes 11 bytes, so room "0A" becomes 0x3A.
    QTest::newRow("123 in room 0A") << QByteArray("123") << QByteArray("0A")
                                    << QByteArray("     1230") + Hex("3A FF");
    QTest::newRow("8 characters") << QByteArray("12345678") << QByteArray("1F")
                                  << QByteArray("123456780") + Hex("4F FF");
    // An empty user code packs as eight spaces and reads back as empty, so SetPack strips the
    // padding.
    QTest::newRow("empty code") << QByteArray() << QByteArray("00") << QByteArray("        0") + Hex("30 FF");
}

void TDeviceCmdCallTableTest::rowWireForm()
{
    QFETCH(QByteArray, userCode);
    QFETCH(QByteArray, roomAddr);
    QFETCH(QByteArray, pack);
    QCOMPARE(TCallTableItem(userCode, roomAddr).GetPack(), pack);

    TCallTableItem item;
    item.SetPack(pack);
    QCOMPARE(item.UserCode(), userCode);
    QCOMPARE(item.RoomAddr(), roomAddr);
}

void TDeviceCmdCallTableTest::rowRejectsNonHexRoomAddress()
{
    // "G1" is not hex, so GetPack fails. A 9-byte pack with no room byte and no end byte is
    // rejected by SetPack.
    QVERIFY_THROWS_EXCEPTION(EConvertError, TCallTableItem("1", "G1").GetPack());
    TCallTableItem item;
    QVERIFY_THROWS_EXCEPTION(EConvertError, item.SetPack("     1230"));
}

void TDeviceCmdCallTableTest::rowClone()
{
    const TCallTableItem item("77", "2B");
    // Clone returns a new owned item that carries the same user code and room address.
    const std::unique_ptr<TCallTableItem> copy = item.Clone();
    QCOMPARE(copy->UserCode(), QByteArray("77"));
    QCOMPARE(copy->RoomAddr(), QByteArray("2B"));
}

void TDeviceCmdCallTableTest::writeRows_data()
{
    QTest::addColumn<int>("startPos");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray row = QByteArray("     1230") + Hex("3A FF");
    // The header is 4 bytes: '0', the start position as two bytes of 0x30 plus packed decimal
    // digits, then 0x30 plus the row count.
    QTest::newRow("empty list") << 0 << 0 << Hex("30 30 30 30");
    QTest::newRow("start 12, one row") << 12 << 1 << Hex("30 30 42 31") + row;
    // Start 9999 packs its digit pairs 99 and 99 as 0xC9 0xC9. The count byte 0x32 announces the
    // two 11-byte rows that follow.
    QTest::newRow("start 9999, two rows") << 9999 << 2 << Hex("30 C9 C9 32") + row + row;
}

void TDeviceCmdCallTableTest::writeRows()
{
    QFETCH(int, startPos);
    QFETCH(int, rowCount);
    QFETCH(QByteArray, expected);
    TDeviceCmd_82_S command;
    command.SetStartPos(startPos);
    for (int i = 0; i < rowCount; ++i)
        command.AddItem("123", "0A");
    QCOMPARE(int(command.List().size()), rowCount);
    QCOMPARE(Packed(command), expected);
}

void TDeviceCmdCallTableTest::readRowsRequest_data()
{
    QTest::addColumn<int>("startPos");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("12") << 12 << Hex("30 30 42");
    QTest::newRow("0") << 0 << Hex("30 30 30");
    // A read request has the same first three bytes as the write header, with no count and no
    // rows.
    QTest::newRow("9999") << 9999 << Hex("30 C9 C9");
}

void TDeviceCmdCallTableTest::readRowsRequest()
{
    QFETCH(int, startPos);
    QFETCH(QByteArray, expected);
    TDeviceCmd_83_S command;
    command.SetStartPos(startPos);
    QCOMPARE(Packed(command), expected);
}

void TDeviceCmdCallTableTest::readRowsReply()
{
    // '1' is the parameter version. "30 42" is start position 12 and 0x32 is two rows. The second
    // row's room byte 0x51 reads as "21".
    const QByteArray payload =
        QByteArray("1") + Hex("30 42 32") + "     1230" + Hex("3A FF") + "    45670" + Hex("51 FF");
    const auto reply = Parsed<TDeviceCmd_83_R>(payload);
    QCOMPARE(reply->ParamVer(), '1');
    QCOMPARE(reply->StartPos(), 12);
    QCOMPARE(reply->Count(), 2);
    QCOMPARE(reply->List()[0]->UserCode(), QByteArray("123"));
    QCOMPARE(reply->List()[0]->RoomAddr(), QByteArray("0A"));
    QCOMPARE(reply->List()[1]->UserCode(), QByteArray("4567"));
    QCOMPARE(reply->List()[1]->RoomAddr(), QByteArray("21"));
}

void TDeviceCmdCallTableTest::readRowsReplyWithoutRows_data()
{
    QTest::addColumn<QByteArray>("countByte");
    QTest::newRow("0x30") << Hex("30");
    QTest::newRow("below 0x30") << Hex("2A");
}

void TDeviceCmdCallTableTest::readRowsReplyWithoutRows()
{
    QFETCH(QByteArray, countByte);
    // A count byte of 0x30 or below means no rows, so the row that follows in the payload is
    // ignored.
    const auto reply = Parsed<TDeviceCmd_83_R>(Hex("30 30 30") + countByte + "     1230" + Hex("3A FF"));
    QCOMPARE(reply->Count(), 0);
}

// A count that announces more rows than the payload holds rejects the reply.
void TDeviceCmdCallTableTest::readRowsReplyRejectsMissingRows()
{
    // The count announces 2 rows, but the second row is cut to 8 bytes.
    const QByteArray payload = Hex("30 30 30 32") + "     1230" + Hex("3A FF") + "    4567";
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_83_R>(payload));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_83_R>(Hex("30 30 3A 30")));
}

void TDeviceCmdCallTableTest::tableSize()
{
    TDeviceCmd_84_S request;
    QCOMPARE(Packed(request), QByteArray("0"));
    TDeviceCmd_85_S other;
    QCOMPARE(Packed(other), QByteArray("0"));
    // The three bytes hold the digit pairs 00, 01 and 00, which read as 100. A two-byte reply is
    // rejected.
    QCOMPARE(Parsed<TDeviceCmd_84_R>(Hex("30 31 30"))->TableCount(), 100);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_84_R>(Hex("30 31")));
}

QTEST_GUILESS_MAIN(TDeviceCmdCallTableTest)
#include "DeviceCmdCallTableTest.moc"
