// Parameter, information and tag commands, codes 0x30 to 0x40.

#include "CommandTestSupport.h"

#include <QtTest>

#include <cmath>

namespace
{
// An identity reply: PV, monitor 30, wait 30, talk 90, unlock 5, rights 1 1 0,
// hardware "HW-2.1", software "V1.05", model "ZAN64S-A", then the two voltage
// readings (bytes 54 to 57).
QByteArray IdentityPayload(char paramVer, const QByteArray &voltageBytes)
{
    // The fixed widths below (12 packed bytes, then text fields of 15, 8 and 10 bytes, then 8
    // bytes of 0xA1) set the offsets the parser uses. Changing one shifts the voltage bytes and
    // breaks the voltage and truncation tests.
    QByteArray payload(1, paramVer);
    // Monitor 30 packs as 30 60 (digits 0030), and wait 30 is the second 30 60, which comes after
    // two 0xA1 bytes. Talk 90 is 30 C0, and unlock 5 takes a single byte, 0x35.
    payload += Hex("30 60 A1 A1 30 60 30 C0 35 31 31 30");
    payload += "  HW-2.1       ";
    payload += "V1.05   ";
    payload += "ZAN64S-A  ";
    payload += QByteArray(8, char(0xA1));
    return payload + voltageBytes;
}

// An advanced-parameter reply with the given bus address byte.
QByteArray AdvancedPayload(char busAddress)
{
    // Offsets: PV 0, doorplate 2, tone select 5, volume 6, date 7, time 8, QP_DCC 9, working mode
    // 10, bus address 12, language 13, unlock code one 14–17, input mode 18–25, room table 26,
    // unlock code two 27–30, then the total, success and unlock counters at 31, 35 and 39, which
    // makes 43 bytes.
    QByteArray payload = "0\xA1"
                         "1\xA1\xA1"
                         "38010"
                         "2\xA1";
    payload += busAddress;
    payload += "2"
               "1234"
               "22232222"
               "1"
               "5678"
               "0123"
               "0045"
               "0067";
    return payload;
}

bool Near(long double actual, long double expected)
{
    // The voltages are computed long doubles checked against decimal literals, so the test allows
    // a tiny tolerance instead of exact equality.
    return std::fabs(actual - expected) < 1e-12L;
}
} // namespace

class TDeviceCmdParamTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void basicParameters();
    void pvOnlyCommands_data();
    void pvOnlyCommands();
    void identityReply();
    void identityVoltages_data();
    void identityVoltages();
    void identityKeepsFieldsReadBeforeAMalformedNumber();
    void serialNumber();
    void serialNumberRejectsNonDigits_data();
    void serialNumberRejectsNonDigits();
    void nameFrameWrite_data();
    void nameFrameWrite();
    void nameFrameCount();
    void nameFrameRead_data();
    void nameFrameRead();
    void nameFrameReplies();
    void nameFrameRepliesInCodePage936();
    void modelReply();
    void advancedReply();
    void advancedBusAddress_data();
    void advancedBusAddress();
    void advancedReplyRejectsBadCounter();
    void advancedWrite_data();
    void advancedWrite();
};

void TDeviceCmdParamTest::cleanup()
{
    // cleanup runs after every test function. It puts TDeviceCmd_40_S back on its default clock
    // and drops the code-page override, so one test's setup cannot leak into the next.
    TDeviceCmd_40_S::SetClock({});
    qunsetenv("ZAN64_CODEPAGE");
}

void TDeviceCmdParamTest::basicParameters()
{
    TDeviceCmd_30_S command;
    command.SetParamVer('0');
    command.SetMonTime(30);
    command.SetWaitTime(30);
    command.SetTalkTime(90);
    command.SetUnlockTime(5);
    command.SetMonSpeak(1);
    command.SetMonUnLock(1);
    command.SetUnlockRelay(0);
    command.SetReve1(7);
    command.SetReve2(8);
    // These are the same twelve parameter bytes the identity reply carries after its PV, so the
    // 0x30 send and the 0x31 reply share one layout for these fields.
    QCOMPARE(Packed(command), Hex("30 30 60 A1 A1 30 60 30 C0 35 31 31 30 A1"));
}

void TDeviceCmdParamTest::pvOnlyCommands_data()
{
    QTest::addColumn<int>("code");
    // Each of these send codes packs nothing but the PV byte; the row name is the code in hex.
    for (int code : {0x31, 0x35, 0x37, 0x38, 0x39})
        QTest::newRow(qPrintable(QString::number(code, 16))) << code;
}

void TDeviceCmdParamTest::pvOnlyCommands()
{
    QFETCH(int, code);
    // The command is built through the registry, so the test checks whatever class is registered
    // under each code.
    const std::unique_ptr<TBaseDeviceCmd> command = DeviceCmdManager.GetCmdClass("S", quint8(code))->Create();
    QCOMPARE(Packed(*command), QByteArray("0"));
    command->SetParamVer('2');
    QCOMPARE(Packed(*command), QByteArray("2"));
}

void TDeviceCmdParamTest::identityReply()
{
    const auto reply = Parsed<TDeviceCmd_31_R>(IdentityPayload('0', Hex("01 20 01 00")));
    QCOMPARE(reply->ParamVer(), '0');
    QCOMPARE(reply->MonTime(), 30);
    QCOMPARE(reply->WaitTime(), 30);
    QCOMPARE(reply->TalkTime(), 90);
    QCOMPARE(reply->UnlockTime(), 5);
    QCOMPARE(reply->MonSpeak(), 1);
    QCOMPARE(reply->MonUnLock(), 1);
    QCOMPARE(reply->UnlockRelay(), 0);
    QCOMPARE(reply->HDVersion(), QString("HW-2.1"));
    QCOMPARE(reply->SoftVersion(), QString("V1.05"));
    QCOMPARE(reply->Modal(), QString("ZAN64S-A"));
    // This payload carries no serial number, so Serial stays empty.
    QCOMPARE(reply->Serial(), QString());
}

void TDeviceCmdParamTest::identityVoltages_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<double>("standby");
    QTest::addColumn<double>("work");

    // -1 marks a reading that was not taken. That happens for PV 0, or when fewer than four
    // voltage bytes follow the fixed fields.
    QTest::newRow("PV 1, work above standby")
        << IdentityPayload('1', Hex("01 20 01 00")) << 8.853125 << 8.353125;
    QTest::newRow("PV 1, work below standby")
        << IdentityPayload('1', Hex("01 20 00 10")) << 8.853125 << 5.7453125;
    // F9 A0 gives the same standby reading as 01 20, so the parser must drop the upper bits of
    // these bytes.
    QTest::newRow("PV 1, high bits ignored") << IdentityPayload('1', Hex("F9 A0 F8 80")) << 8.853125 << 5.3;
    QTest::newRow("PV 0 carries no voltages") << IdentityPayload('0', Hex("01 20 01 00")) << -1.0 << -1.0;
    QTest::newRow("PV 1 cut before the voltages") << IdentityPayload('1', Hex("01 20 01")) << -1.0 << -1.0;
}

void TDeviceCmdParamTest::identityVoltages()
{
    QFETCH(QByteArray, payload);
    QFETCH(double, standby);
    QFETCH(double, work);
    const auto reply = Parsed<TDeviceCmd_31_R>(payload);
    // QVERIFY2 prints the actual value when the comparison fails, which a bare tolerance check
    // would not show.
    QVERIFY2(Near(reply->StandbyVoltage(), standby),
             qPrintable(QString::number(double(reply->StandbyVoltage()))));
    QVERIFY2(Near(reply->WorkVoltage(), work), qPrintable(QString::number(double(reply->WorkVoltage()))));
}

// A number that cannot be read ends the identity fields quietly; the reply
// still carries what came before it, the serial number and the voltages.
void TDeviceCmdParamTest::identityKeepsFieldsReadBeforeAMalformedNumber()
{
    QByteArray payload = IdentityPayload('1', Hex("01 20 01 00"));
    // Index 7 is the first talk-time byte: PV at 0, monitor at 1–2, two 0xA1 bytes at 3–4, wait at
    // 5–6, talk at 7–8.
    payload[7] = char(0x3A); // talk time 0x3A: nibble above 9
    const auto reply = Parsed<TDeviceCmd_31_R>(payload);
    QCOMPARE(reply->MonTime(), 30);
    QCOMPARE(reply->WaitTime(), 30);
    // Talk time and everything after it stay at their defaults, 0 and an empty model, yet the
    // voltages at their fixed offsets are still read.
    QCOMPARE(reply->TalkTime(), 0);
    QCOMPARE(reply->MonSpeak(), 0);
    QCOMPARE(reply->Modal(), QString());
    QVERIFY(Near(reply->StandbyVoltage(), 8.853125L));

    // left(30) keeps the PV, the 12 packed bytes, the 15-byte hardware field and 2 bytes of the
    // software field. The hardware string is therefore read, the cut software field stays empty,
    // and PV 0 leaves the voltage at -1.
    const auto cut = Parsed<TDeviceCmd_31_R>(IdentityPayload('0', {}).left(30));
    QCOMPARE(cut->UnlockRelay(), 0);
    QCOMPARE(cut->HDVersion(), QString("HW-2.1"));
    QCOMPARE(cut->SoftVersion(), QString());
    QCOMPARE(cut->StandbyVoltage(), -1.0L);
}

void TDeviceCmdParamTest::serialNumber()
{
    TDeviceCmd_32_S command;
    // The first four digits go out as two bytes, each a two-digit pair as a binary number plus
    // 0x30 (12 → 0x3C, 34 → 0x52); the remaining six characters are copied as they are.
    command.SetSerial("1234ABCDEF");
    QCOMPARE(Packed(command), QByteArray("0") + Hex("3C 52") + "ABCDEF");
}

void TDeviceCmdParamTest::serialNumberRejectsNonDigits_data()
{
    QTest::addColumn<QString>("serial");
    // SetSerial accepts these values, and the error comes only from DoPacking.
    QTest::newRow("letter") << "12A4ABCDEF";
    QTest::newRow("sign") << "-234ABCDEF";
    QTest::newRow("too short") << "123";
}

void TDeviceCmdParamTest::serialNumberRejectsNonDigits()
{
    QFETCH(QString, serial);
    TDeviceCmd_32_S command;
    command.SetSerial(serial);
    QVERIFY_THROWS_EXCEPTION(EConvertError, command.DoPacking());
}

void TDeviceCmdParamTest::nameFrameWrite_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<char>("frameType");
    QTest::addColumn<QByteArray>("expected");

    // Only the fields for the chosen frame type are written after PV and type. '0' sends the
    // project name; '1' sends the device name; '2' sends the map type padded with '#' to ten
    // characters, then the map text; '3' sends the packed record address, then the raw name bytes.
    QTest::newRow("project name") << '1' << '0' << QByteArray("10Plaza");
    QTest::newRow("block name") << '0' << '1' << QByteArray("01Block A");
    QTest::newRow("map, type padded with #") << '0' << '2' << QByteArray("02MT########map text");
    QTest::newRow("name-list record 12") << '0' << '3' << QByteArray("03") + Hex("30 42") + "\x01record";
}

void TDeviceCmdParamTest::nameFrameWrite()
{
    QFETCH(char, paramVer);
    QFETCH(char, frameType);
    QFETCH(QByteArray, expected);
    TDeviceCmd_33_S command;
    command.SetParamVer(paramVer);
    command.SetFrameType(frameType);
    command.SetProjectName("Plaza");
    command.SetDeviceName("Block A");
    command.SetMapType("MT");
    command.SetMapStr("map text");
    command.SetNameListAddr(12);
    command.SetNameStr("\x01record");
    QCOMPARE(Packed(command), expected);
}

void TDeviceCmdParamTest::nameFrameCount()
{
    TDeviceCmd_34_S command;
    // The read type goes out as a raw character right after the PV.
    command.SetReadType('5');
    QCOMPARE(Packed(command), Hex("30 35"));

    // The reply is PV, read type and a two-byte packed count. A bad nibble (0x4B) or a missing
    // second byte throws.
    QCOMPARE(Parsed<TDeviceCmd_34_R>(QByteArray("05") + Hex("30 42"))->RetCount(), 12);
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_34_R>(QByteArray("05") + Hex("30 4B")));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_34_R>(QByteArray("05") + Hex("30")));
}

void TDeviceCmdParamTest::nameFrameRead_data()
{
    QTest::addColumn<char>("frameType");
    QTest::addColumn<int>("readIndex");
    QTest::addColumn<QByteArray>("expected");

    // Types '1' and '2' send A1 A1 whatever the index. '3' and '4' pack the index into two bytes:
    // 2 → 30 32, 123 → 31 53.
    QTest::newRow("block name ignores the index") << '1' << 7 << Hex("30 31 A1 A1");
    QTest::newRow("map") << '2' << 7 << Hex("30 32 A1 A1");
    QTest::newRow("tone 2") << '4' << 2 << Hex("30 34 30 32");
    QTest::newRow("record 123") << '3' << 123 << Hex("30 33 31 53");
}

void TDeviceCmdParamTest::nameFrameRead()
{
    QFETCH(char, frameType);
    QFETCH(int, readIndex);
    QFETCH(QByteArray, expected);
    TDeviceCmd_36_S command;
    command.SetFrameType(frameType);
    command.SetReadIndex(readIndex);
    QCOMPARE(Packed(command), expected);
}

void TDeviceCmdParamTest::nameFrameReplies()
{
    const auto project = Parsed<TDeviceCmd_36_R>(QByteArray("00 Plaza "));
    QCOMPARE(project->FrameType(), '0');
    // The project name comes back with its spaces kept, while the tone and language text below is
    // trimmed.
    QCOMPARE(project->ProjectName(), QString(" Plaza "));

    // A reply that ends right after the frame type gives an empty name and does not throw.
    const auto block = Parsed<TDeviceCmd_36_R>(QByteArray("01"));
    QCOMPARE(block->DeviceName(), QString());

    const auto record = Parsed<TDeviceCmd_36_R>(QByteArray("13") + Hex("C9 C9 00 FF 20"));
    QCOMPARE(record->ParamVer(), '1');
    // C9 C9 reads as 9999, but NameListAddr is a quint8, so only the low byte, 15, remains.
    QCOMPARE(record->NameListAddr(), quint8(9999 & 0xFF));
    // The name-list bytes are returned raw, with 0x00 and 0xFF untouched.
    QCOMPARE(record->NameStr(), Hex("00 FF 20"));

    // Tone and language replies carry a two-byte packed number, then a 16-byte text field trimmed
    // of spaces.
    const auto tone = Parsed<TDeviceCmd_36_R>(QByteArray("04") + Hex("30 32") + "  Ding Dong     ");
    QCOMPARE(tone->Tone(), 2);
    QCOMPARE(tone->RetStr(), QString("Ding Dong"));

    const auto language = Parsed<TDeviceCmd_36_R>(QByteArray("05") + Hex("30 31") + "English         ");
    QCOMPARE(language->Language(), 1);
    QCOMPARE(language->RetStr(), QString("English"));

    // An unknown frame type parses without error; its type is kept and every other field stays at
    // its default.
    const auto other = Parsed<TDeviceCmd_36_R>(QByteArray("09") + Hex("30 32") + "whatever");
    QCOMPARE(other->FrameType(), '9');
    QCOMPARE(other->RetStr(), QString());
    QCOMPARE(other->Tone(), 0);

    // Three cases throw: a bad nibble in the number, a text field shorter than 16 bytes, and a
    // record with only one address byte.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             Parsed<TDeviceCmd_36_R>(QByteArray("04") + Hex("3A 32") + "Ding Dong"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_36_R>(QByteArray("05") + Hex("30 31") + "Eng"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_36_R>(QByteArray("03") + Hex("30")));
}

// Names travel in the PC's code page; 0xA1 0xA1 is the ideographic space of
// code page 936 and is not a blank to trim.
void TDeviceCmdParamTest::nameFrameRepliesInCodePage936()
{
    // The code page comes from this environment variable at parse time; cleanup unsets it again.
    qputenv("ZAN64_CODEPAGE", "936");
    const QByteArray chineseName = Hex("D6 D0 CE C4 A1 A1 20 20 20 20 20 20 20 20 20 20");
    const auto language = Parsed<TDeviceCmd_36_R>(QByteArray("05") + Hex("30 30") + chineseName);
    // The ten 0x20 bytes are trimmed, but the two-byte ideographic space survives as U+3000.
    QCOMPARE(language->RetStr(), QString::fromUtf8("中文\u3000"));
}

void TDeviceCmdParamTest::modelReply()
{
    // After the PV comes a 10-byte model field, trimmed on both sides. "1ZAN64S" has only six
    // bytes after the PV, so it throws.
    const auto reply = Parsed<TDeviceCmd_37_R>(QByteArray("1 ZAN64S   "));
    QCOMPARE(reply->ParamVer(), '1');
    QCOMPARE(reply->Modal(), QString("ZAN64S"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_37_R>(QByteArray("1ZAN64S")));
}

void TDeviceCmdParamTest::advancedReply()
{
    const auto reply = Parsed<TDeviceCmd_39_R>(AdvancedPayload('5'));
    // The single-digit fields are read as the character minus '0', and the counters as four-digit
    // decimals, so "0123" gives 123.
    QCOMPARE(reply->DoorplateMode(), 1);
    QCOMPARE(reply->ToneSelect(), 3);
    QCOMPARE(reply->ToneVoluem(), 8);
    QCOMPARE(reply->DateMode(), 0);
    QCOMPARE(reply->TimeMode(), 1);
    QCOMPARE(reply->QP_DCC(), 0);
    QCOMPARE(reply->WorkingMode(), 2);
    QCOMPARE(reply->MRAddr(), QByteArray("05"));
    QCOMPARE(reply->Language(), 2);
    QCOMPARE(reply->Unlockcode1(), QByteArray("1234"));
    QCOMPARE(reply->InputMode(), QByteArray("22232222"));
    QCOMPARE(reply->RoomTableMode(), 1);
    QCOMPARE(reply->Unlockcode2(), QByteArray("5678"));
    QCOMPARE(reply->TotalCallCount(), 123);
    QCOMPARE(reply->SuccCallCount(), 45);
    QCOMPARE(reply->UnLockCount(), 67);
}

void TDeviceCmdParamTest::advancedBusAddress_data()
{
    QTest::addColumn<char>("byte");
    QTest::addColumn<QByteArray>("address");
    // The bus byte gives its digit value as two characters, with 0x3F giving 15, except '4', which
    // gives "00".
    QTest::newRow("4 means 00") << '4' << QByteArray("00");
    QTest::newRow("5") << '5' << QByteArray("05");
    QTest::newRow("0") << '0' << QByteArray("00");
    QTest::newRow("3") << '3' << QByteArray("03");
    QTest::newRow("9") << '9' << QByteArray("09");
    QTest::newRow("0x3F is 15") << '?' << QByteArray("15");
}

void TDeviceCmdParamTest::advancedBusAddress()
{
    QFETCH(char, byte);
    QFETCH(QByteArray, address);
    QCOMPARE(Parsed<TDeviceCmd_39_R>(AdvancedPayload(byte))->MRAddr(), address);
}

void TDeviceCmdParamTest::advancedReplyRejectsBadCounter()
{
    QByteArray payload = AdvancedPayload('5');
    // Byte 36 falls inside the success counter "0045", and chopped(1) cuts the last unlock-counter
    // digit. Both must throw.
    payload[36] = 'x';
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_39_R>(payload));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Parsed<TDeviceCmd_39_R>(AdvancedPayload('5').chopped(1)));
}

void TDeviceCmdParamTest::advancedWrite_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<int>("toneSelect");
    QTest::addColumn<QByteArray>("unlockCode1");
    QTest::addColumn<QByteArray>("expected");

    // The fixed parts around the variable fields: head has doorplate 0 between 0xA1 bytes; modes
    // is volume 8, four zero mode bytes and an 0xA1 byte; clock is the six bytes built from the
    // injected time.
    const QByteArray head = Hex("A1 30 A1 A1");
    const QByteArray modes = Hex("38 30 30 30 30 A1");
    const QByteArray clock = Hex("51 33 37 44 35 30");
    QTest::newRow("PV 0") << '0' << 3 << QByteArray("1111")
                          << QByteArray("0") + head + "3" + modes + clock + "1111" + "22232222" + "0" +
                                 "2222";
    QTest::newRow("PV 1 adds the language")
        << '1' << 3 << QByteArray("1111")
        << QByteArray("1") + head + "3" + modes + clock + "1111" + "22232222" + "0" + "2222" + "2";
    // Unlock code one is written at its own length, so six digits push every later field two bytes
    // further.
    QTest::newRow("longer unlock code moves the rest")
        << '0' << 3 << QByteArray("123456")
        << QByteArray("0") + head + "3" + modes + clock + "123456" + "22232222" + "0" + "2222";
    // Tone -1 goes out as the offset byte 0x2F, the same rule IntToOffsetByte applies.
    QTest::newRow("no tone selected")
        << '0' << -1 << QByteArray("1111")
        << QByteArray("0") + head + "\x2F" + modes + clock + "1111" + "22232222" + "0" + "2222";
}

// Sunday, 7 March 2021, 14:05:59: the seconds are not sent.
void TDeviceCmdParamTest::advancedWrite()
{
    QFETCH(char, paramVer);
    QFETCH(int, toneSelect);
    QFETCH(QByteArray, unlockCode1);
    QFETCH(QByteArray, expected);
    // The injected clock makes the date bytes fixed; cleanup restores the default clock
    // afterwards.
    TDeviceCmd_40_S::SetClock([] { return QDateTime(QDate(2021, 3, 7), QTime(14, 5, 59)); });
    TDeviceCmd_40_S command;
    command.SetParamVer(paramVer);
    command.SetDoorplateMode(0);
    command.SetToneSelect(toneSelect);
    command.SetToneVoluem(8);
    command.SetLanguage(2);
    command.SetUnlockCode1(unlockCode1);
    command.SetInputMode("22232222");
    command.SetUnlockCode2("2222");
    QCOMPARE(Packed(command), expected);
    // For a four-digit code the sum is 1+4+1+6+6+4+8+1+4 = 35 bytes, and PV 1 appends the language
    // byte, giving 36.
    if (unlockCode1.size() == 4)
        QCOMPARE(command.CmdData().size(), paramVer == '0' ? 35 : 36);
}

QTEST_GUILESS_MAIN(TDeviceCmdParamTest)
#include "DeviceCmdParamTest.moc"
