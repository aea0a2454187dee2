// Command framework: the registry, command object defaults, the plain reply
// and the shared payload encodings.

#include "CommandTestSupport.h"

#include <QtTest>

class TDeviceCmdFrameworkTest : public QObject
{
    Q_OBJECT

private slots:
    void registryLookup_data();
    void registryLookup();
    void registryHoldsTheWholeTable();
    void registeredClassesCreateTheirOwnObjects();
    void unregisteredClassHasCodeZero();
    void newCommandDefaults();
    void registrationRunsOnce();
    void firstEntryWinsForDuplicateKeys();
    void packedDecimal_data();
    void packedDecimal();
    void packedDecimalRejectsNonDigitNibble_data();
    void packedDecimalRejectsNonDigitNibble();
    void offsetByte_data();
    void offsetByte();
    void offsetByteWrapsAtTheExtremes();
    void plainReply();
    void plainReplyRejectsShortPayload_data();
    void plainReplyRejectsShortPayload();
};

void TDeviceCmdFrameworkTest::registryLookup_data()
{
    QTest::addColumn<QString>("transType");
    QTest::addColumn<int>("code");
    QTest::addColumn<const void *>("expected");

    // S30 is registered but R30 is not, so a lookup has to match both the direction string and the
    // code.
    QTest::newRow("R30 none") << "R" << 0x30 << static_cast<const void *>(nullptr);
    QTest::newRow("R91") << "R" << 0x91 << static_cast<const void *>(&DeviceCmdClassOf<TDeviceCmd_91_R>);
    QTest::newRow("S91 none") << "S" << 0x91 << static_cast<const void *>(nullptr);
    QTest::newRow("S30") << "S" << 0x30 << static_cast<const void *>(&DeviceCmdClassOf<TDeviceCmd_30_S>);
    QTest::newRow("SC0") << "S" << 0xC0 << static_cast<const void *>(&DeviceCmdClassOf<TDeviceCmd_C0_S>);
    QTest::newRow("RC7 plain") << "R" << 0xC7
                               << static_cast<const void *>(&DeviceCmdClassOf<TDeviceCmd_C7_R>);
    QTest::newRow("R82 none") << "R" << 0x82 << static_cast<const void *>(nullptr);
    QTest::newRow("R38 none") << "R" << 0x38 << static_cast<const void *>(nullptr);
    QTest::newRow("unknown code") << "S" << 0x41 << static_cast<const void *>(nullptr);
    // A lower-case "s" finds nothing even though "S" with 0x30 does, so the direction string is
    // matched case-sensitively.
    QTest::newRow("lower-case direction") << "s" << 0x30 << static_cast<const void *>(nullptr);
}

void TDeviceCmdFrameworkTest::registryLookup()
{
    QFETCH(QString, transType);
    QFETCH(int, code);
    QFETCH(const void *, expected);
    // Addresses are compared, so the registry must return the very DeviceCmdClassOf object it was
    // given, not merely one of the same type.
    QCOMPARE(static_cast<const void *>(DeviceCmdManager.GetCmdClass(transType, quint8(code))), expected);
}

void TDeviceCmdFrameworkTest::registryHoldsTheWholeTable()
{
    // 53 is the 32 send codes plus the 21 reply codes listed below, a sum the test checks again
    // after the lists.
    QCOMPARE(DeviceCmdManager.Count(), 53);
    const QList<int> sendCodes = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x40,
                                  0x82, 0x83, 0x84, 0x85, 0x90, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
                                  0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9};
    const QList<int> replyCodes = {0x31, 0x34, 0x36, 0x37, 0x39, 0x83, 0x84, 0x91, 0x95, 0x96, 0x97,
                                   0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9};
    QCOMPARE(sendCodes.size() + replyCodes.size(), 53);
    // Walking all 256 codes in both directions catches an extra registration as well as a missing
    // one.
    for (int code = 0; code < 256; ++code) {
        QCOMPARE(DeviceCmdManager.GetCmdClass("S", quint8(code)) != nullptr, sendCodes.contains(code));
        QCOMPARE(DeviceCmdManager.GetCmdClass("R", quint8(code)) != nullptr, replyCodes.contains(code));
    }
}

// Every class reference creates an object of its own class, which learns the
// code it is registered under.
void TDeviceCmdFrameworkTest::registeredClassesCreateTheirOwnObjects()
{
    for (const QString &transType : {QStringLiteral("S"), QStringLiteral("R")}) {
        for (int code = 0; code < 256; ++code) {
            const TDeviceCmdClass *cmdClass = DeviceCmdManager.GetCmdClass(transType, quint8(code));
            if (!cmdClass)
                continue;
            // The created object must report the code it was looked up under, and the reverse
            // lookup of its class must give that same code back.
            const std::unique_ptr<TBaseDeviceCmd> command = cmdClass->Create();
            QCOMPARE(command->CmdCode(), quint8(code));
            QCOMPARE(DeviceCmdManager.GetCmdClassCode(*cmdClass), quint8(code));
        }
    }
    // The trace reply for 0x91 is its own class, while the plain reply for 0xC2 derives from
    // TDeviceCmd_Ret, which is where plain replies get their shared parsing.
    const std::unique_ptr<TBaseDeviceCmd> trace = DeviceCmdManager.GetCmdClass("R", 0x91)->Create();
    QVERIFY(dynamic_cast<TDeviceCmd_91_R *>(trace.get()));
    const std::unique_ptr<TBaseDeviceCmd> plain = DeviceCmdManager.GetCmdClass("R", 0xC2)->Create();
    QVERIFY(dynamic_cast<TDeviceCmd_C2_R *>(plain.get()));
    QVERIFY(dynamic_cast<TDeviceCmd_Ret *>(plain.get()));
}

void TDeviceCmdFrameworkTest::unregisteredClassHasCodeZero()
{
    QCOMPARE(DeviceCmdManager.GetCmdClassCode(DeviceCmdClassOf<TDeviceCmd_C0_S>), quint8(0xC0));
    // TDeviceCmd_Ret has no entry of its own, so the reverse lookup falls back to 0, and a bare
    // object also reports 0.
    QCOMPARE(DeviceCmdManager.GetCmdClassCode(DeviceCmdClassOf<TDeviceCmd_Ret>), quint8(0));
    QCOMPARE(TDeviceCmd_Ret().CmdCode(), quint8(0));
}

void TDeviceCmdFrameworkTest::newCommandDefaults()
{
    const TDeviceCmd_39_S command;
    QCOMPARE(command.CmdCode(), quint8(0x39));
    QCOMPARE(command.TimeOutLen(), 2000);
    QCOMPARE(command.WantReturnData(), false);
    QCOMPARE(command.ParamVer(), '0');
    QVERIFY(command.CmdData().isEmpty());
}

void TDeviceCmdFrameworkTest::registrationRunsOnce()
{
    // A second call on the global manager must not add duplicates, so the count stays at 53.
    DeviceCmdManager.RegisterDeviceCmds();
    QCOMPARE(DeviceCmdManager.Count(), 53);

    // Registration belongs to each manager: a new one starts empty, and two calls on it still
    // yield 53 entries.
    TDeviceCmdManager manager;
    QCOMPARE(manager.Count(), 0);
    manager.RegisterDeviceCmds();
    manager.RegisterDeviceCmds();
    QCOMPARE(manager.Count(), 53);
    QCOMPARE(manager.GetCmdClassCode(DeviceCmdClassOf<TDeviceCmd_97_R>), quint8(0x97));
}

void TDeviceCmdFrameworkTest::firstEntryWinsForDuplicateKeys()
{
    TDeviceCmdManager manager;
    manager.AddCmdClass("S", 0x10, DeviceCmdClassOf<TDeviceCmd_30_S>);
    manager.AddCmdClass("S", 0x10, DeviceCmdClassOf<TDeviceCmd_31_S>);
    manager.AddCmdClass("S", 0x20, DeviceCmdClassOf<TDeviceCmd_30_S>);
    // The count is 3 although only two keys are distinct, so every AddCmdClass call is counted; a
    // lookup of S 0x10 still returns the class added first.
    QCOMPARE(manager.Count(), 3);
    QCOMPARE(manager.GetCmdClass("S", 0x10), &DeviceCmdClassOf<TDeviceCmd_30_S>);
    // TDeviceCmd_30_S sits under 0x10 and 0x20, and the reverse lookup gives its first entry.
    // TDeviceCmd_31_S reports 0x10 even though lookups never return it.
    QCOMPARE(manager.GetCmdClassCode(DeviceCmdClassOf<TDeviceCmd_30_S>), quint8(0x10));
    QCOMPARE(manager.GetCmdClassCode(DeviceCmdClassOf<TDeviceCmd_31_S>), quint8(0x10));
}

void TDeviceCmdFrameworkTest::packedDecimal_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<int>("readBack");

    // Each byte carries two decimal digits as nibbles plus 0x30. For 12 in two bytes the digits
    // are 0012, giving 0x30 and then 0x30+0x12 = 0x42; 99 in one byte is 0x30+0x99 = 0xC9.
    QTest::newRow("12 in two") << 12 << 2 << Hex("30 42") << 12;
    QTest::newRow("600 in two") << 600 << 2 << Hex("36 30") << 600;
    QTest::newRow("0 in two") << 0 << 2 << Hex("30 30") << 0;
    QTest::newRow("99 in one") << 99 << 1 << Hex("C9") << 99;
    QTest::newRow("9999 in two") << 9999 << 2 << Hex("C9 C9") << 9999;
    // When there are more digits than 2×byteCount, the leading ones are kept: 12345 in two bytes
    // becomes 1234 (0x42 0x64) and reads back as 1234.
    QTest::newRow("12345 keeps first four digits") << 12345 << 2 << Hex("42 64") << 1234;
    QTest::newRow("card 12345678") << 12345678 << 4 << Hex("42 64 86 A8") << 12345678;
    QTest::newRow("card 1") << 1 << 4 << Hex("30 30 30 31") << 1;
}

void TDeviceCmdFrameworkTest::packedDecimal()
{
    QFETCH(int, value);
    QFETCH(int, byteCount);
    QFETCH(QByteArray, packed);
    QFETCH(int, readBack);
    QCOMPARE(IntToPackedStr(value, byteCount), packed);
    QCOMPARE(PackedStrToInt(packed), readBack);
}

void TDeviceCmdFrameworkTest::packedDecimalRejectsNonDigitNibble_data()
{
    QTest::addColumn<QByteArray>("packed");
    // After 0x30 is taken off, 0x4A leaves a low nibble of A and 0xD0 a high nibble of A, and 0x2F
    // falls below the offset; each must throw EConvertError.
    QTest::newRow("low nibble A") << Hex("30 4A");
    QTest::newRow("high nibble A") << Hex("D0");
    QTest::newRow("byte below 0x30") << Hex("2F");
    // Five bytes hold ten digits, 9999999999, which does not fit a 32-bit int, so the reader
    // throws instead of wrapping.
    QTest::newRow("beyond 32 bits") << Hex("C9 C9 C9 C9 C9");
}

void TDeviceCmdFrameworkTest::packedDecimalRejectsNonDigitNibble()
{
    QFETCH(QByteArray, packed);
    QVERIFY_THROWS_EXCEPTION(EConvertError, PackedStrToInt(packed));
}

void TDeviceCmdFrameworkTest::offsetByte_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("byte");
    // The single byte is the value plus 0x30: 5 → 0x35, 15 → 0x3F, -1 → 0x2F, 66 → 0x72. Reading
    // the byte back gives the signed value again.
    QTest::newRow("5") << 5 << Hex("35");
    QTest::newRow("15") << 15 << Hex("3F");
    QTest::newRow("-1 nothing selected") << -1 << Hex("2F");
    QTest::newRow("66 frame r") << 66 << Hex("72");
}

void TDeviceCmdFrameworkTest::offsetByte()
{
    QFETCH(int, value);
    QFETCH(QByteArray, byte);
    QCOMPARE(QByteArray(1, IntToOffsetByte(value)), byte);
    QCOMPARE(OffsetByteToInt(byte[0]), value);
}

void TDeviceCmdFrameworkTest::offsetByteWrapsAtTheExtremes()
{
    // Only the low eight bits survive. INT_MAX plus 0x30 ends in 0x2F, INT_MIN has a low byte of 0
    // and gives 0x30, and 261 (0x105) gives 0x35, the same as 5.
    QCOMPARE(IntToOffsetByte(std::numeric_limits<int>::max()), char(0x2F));
    QCOMPARE(IntToOffsetByte(std::numeric_limits<int>::min()), char(0x30));
    QCOMPARE(IntToOffsetByte(256 + 5), char(0x35));
}

void TDeviceCmdFrameworkTest::plainReply()
{
    // A plain reply keeps its first byte as the PV and its second as the success code, both as raw
    // characters.
    const auto done = Parsed<TDeviceCmd_C5_R>("01");
    QCOMPARE(done->ParamVer(), '0');
    QCOMPARE(done->SuccCode(), '1');
    const auto refused = Parsed<TDeviceCmd_C9_R>("10");
    QCOMPARE(refused->ParamVer(), '1');
    QCOMPARE(refused->SuccCode(), '0');
}

void TDeviceCmdFrameworkTest::plainReplyRejectsShortPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    // Both payloads stop before the success code, and the parser must throw EConvertError instead
    // of reading past the end.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("PV only") << QByteArray("0");
}

void TDeviceCmdFrameworkTest::plainReplyRejectsShortPayload()
{
    QFETCH(QByteArray, payload);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_C2_R>(payload));
}

QTEST_GUILESS_MAIN(TDeviceCmdFrameworkTest)
#include "DeviceCmdFrameworkTest.moc"
