// The simulated door station over a pseudo-terminal, driven by a raw peer with
// hand-built frames: bus requests, acknowledgements, the replies of every
// command family, what writes change, trace frames, faults, unplugging, pacing
// and the station's thread waking for what callers ask of it.

#include "DoorStationSimUnit.h"
#include "SimFrameUnit.h"
#include "SimTestPeer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <mutex>

namespace
{

// Ack traced through SplitFrames: 02 starts it, B0 is the code, 30 31 gives length 1, 30 is the
// payload "0", 43 the checksum and 03 the end. The checksum works as 02+B0+30+31+30 = 0x143, which
// keeps 0x43 in a byte; that is not below 0x30, so it stands.
const QByteArray Ack = QByteArray::fromHex("02B03031304303");
// Refusal differs from Ack only in its payload "1" (0x31). So the byte sum rises by one and the
// checksum becomes 0x44.
const QByteArray Refusal = QByteArray::fromHex("02B03031314403");
// A single 0x0A byte sent outside any frame. busRequestAnswered expects the station to answer it
// with the single byte of BusReady.
const QByteArray BusRequest("\x0A");
const QByteArray BusReady("\x0B");
// One byte on the bus: 10 bits at 9615 bit/s.
constexpr std::chrono::nanoseconds ByteTime(1000000000LL * 10 / 9615);

// QByteArray::fromHex skips characters that are not hex digits. The space inside the
// basic-parameter payloads therefore adds no byte.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A station with known contents, parameter version "1".
TSimDeviceState TestState()
{
    // Each test slot starts from this state through init. Later tests rely on its cards, names,
    // bus entries and trace settings. Trace generation is off, so trace frames go out only for
    // records a test queues itself.
    TSimDeviceState state;
    state.Identity.Model = "ZAN64S";
    state.Identity.ParamVer = '1';
    state.Identity.HardwareVersion = "HW1";
    state.Identity.SoftwareVersion = "SW2";
    state.ToneNames = {"Ding Dong", "Melody"};
    state.LanguageNames = {"English"};
    state.ProjectName = "Riverside";
    state.BlockName = "Block A";
    // Record 1 is read back in the "36 name-list record 1" row. nameFramesWritten later expects it
    // to be gone.
    state.NameRecords[1] = SimNameRecordB(5, "101", "Smith", 0, 12);
    // cardList reads these two cards back from slots 0 and 1. cardSwipes uses them as the first
    // two swipes.
    state.StoreCard(12345678, 5);
    state.StoreCard(1, 0);
    // managerCards expects the 0xC6 command to replace this with SimNoCard.
    state.DeleteManagerCard = 12345678;
    // generatedTrace accepts only 5 and 32 in bytes 2 and 3 of generated trace records, the values
    // that go with these two entries.
    state.Bus[4] = TSimBusDevice{true, 710, 650};
    state.Bus[31] = TSimBusDevice{true, 600, 700};
    state.TraceGenerate = false;
    state.TraceIntervalMs = 20;
    return state;
}

// The station's checksum rule: the sum over the bytes as sent, raised by 0x30 below 0x30.
char AsSentCheckSum(const QByteArray &frame)
{
    // The sum starts at the STX byte. It runs up to, but not including, the checksum and ETX that
    // close every frame. A stuffed 02 or 03 therefore counts twice, unlike in ProgramFrame, which
    // sums the unstuffed bytes.
    quint8 sum = 0;
    for (char byte : frame.left(frame.size() - 2))
        sum += quint8(byte);
    // The sum wraps in eight bits. Only results below 0x30 are raised, so the checksum byte is
    // never below 0x30.
    return char(sum < 0x30 ? sum + 0x30 : sum);
}

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it. Every test
// thus talks to a newly built station over its own pseudo-terminal.
class TSimStationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void busRequestAnswered();
    void replies_data();
    void replies();
    void identity_data();
    void identity();
    void checksumOverDoubledBytes();
    void advancedParams();
    void basicParamsWritten();
    void advancedParamsWritten_data();
    void advancedParamsWritten();
    void nameFramesWritten();
    void doubledBytesReceived();
    void cardList();
    void cardsAddedDeletedAndCleared();
    void cardMemoryFull();
    void managerCards();
    void cardSwipes();
    void malformedCommandRefused();
    void ignoredFrames();
    void brokenFramesDropped();
    void busFaults();
    void ackFaults();
    void frameFaults();
    void probabilityFaults();
    void traceStream();
    void generatedTrace();
    void unplugAndReplug();
    void farEndReopened();
    void actsWithoutTraffic_data();
    void actsWithoutTraffic();
    void pacedBytes();
    void pacedTiming_data();
    void pacedTiming();
    void stopsPromptly_data();
    void stopsPromptly();
    void frameObserver();

private:
    // Replaces any running station and opens its pseudo-terminal, optionally under linkPath. It
    // connects the peer to that path and starts the station's thread. The steps go in this order
    // because the peer can only open the path once OpenPty has made it.
    void StartStation(const TSimDeviceState &state, const QString &linkPath = QString());
    // Sends a command and returns the station's frames.
    QList<TSeenFrame> Command(quint8 code, const QByteArray &payload, int quietMs = 150);

    // Owned station. Resetting it in cleanup or StartStation destroys the previous one.
    std::unique_ptr<TDoorStationSim> FSim;
    // The program's side of the line. It is a plain file-descriptor wrapper, closed before each
    // new station is built.
    TSimTestPeer FPeer;
};

void TSimStationTest::init()
{
    StartStation(TestState());
}

void TSimStationTest::cleanup()
{
    // The peer's descriptor is closed before the station is destroyed.
    FPeer.Close();
    FSim.reset();
}

void TSimStationTest::StartStation(const TSimDeviceState &state, const QString &linkPath)
{
    // Closing first means the peer never holds the descriptor of the station that is about to be
    // replaced.
    FPeer.Close();
    FSim = std::make_unique<TDoorStationSim>(state);
    QString error;
    // If opening fails, the message from OpenPty becomes the failure text.
    QVERIFY2(FSim->OpenPty(&error, linkPath), qPrintable(error));
    QVERIFY(FPeer.Open(FSim->PtyPath()));
    FSim->Start();
    QVERIFY(FSim->IsRunning());
}

QList<TSeenFrame> TSimStationTest::Command(quint8 code, const QByteArray &payload, int quietMs)
{
    // Builds the frame with the program's checksum rule. It collects everything until the line has
    // been quiet for quietMs, then cuts the bytes into frames by their length fields.
    return SplitFrames(FPeer.Exchange(ProgramFrame(code, payload), quietMs));
}

void TSimStationTest::busRequestAnswered()
{
    // One request produces exactly one grant, and both counters see it.
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady);
    QCOMPARE(FSim->Statistics().BusRequests, 1);
    QCOMPARE(FSim->Statistics().BusGrants, 1);
}

void TSimStationTest::replies_data()
{
    // Each row gives a command code, its unstuffed payload and the payload expected in the
    // station's reply frame. In every row the reply follows an Ack.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("37 model") << 0x37 << QByteArray("0") << QByteArray("1ZAN64S    ");
    // Two tones in TestState become the count bytes 30 32, which follow the echoed "14".
    QTest::newRow("34 tone count") << 0x34 << QByteArray("04") << QByteArray("14") + Hex("3032");
    QTest::newRow("34 language count") << 0x34 << QByteArray("05") << QByteArray("15") + Hex("3031");
    QTest::newRow("34 name-list count") << 0x34 << QByteArray("03") << QByteArray("13") + Hex("3031");
    QTest::newRow("36 tone 1") << 0x36 << QByteArray("04") + Hex("3031")
                               << QByteArray("14") + Hex("3031") + "Melody          ";
    QTest::newRow("36 project name") << 0x36 << QByteArray("00") + Hex("A1A1") << QByteArray("10Riverside");
    QTest::newRow("36 block name") << 0x36 << QByteArray("01") + Hex("A1A1") << QByteArray("11Block A");
    QTest::newRow("36 name-list record 1")
        << 0x36 << QByteArray("13") + Hex("3031")
        << QByteArray("13") + Hex("3031") + SimNameRecordB(5, "101", "Smith", 0, 12);
    // For this payload the reply carries only the two echoed characters and no data.
    QTest::newRow("36 map type has no reading") << 0x36 << QByteArray("02") + Hex("A1A1") << QByteArray("12");
    QTest::newRow("95 address 5 online") << 0x95 << QByteArray("05") << QByteArray("150");
    QTest::newRow("95 address 32 sent as 0") << 0x95 << QByteArray("00") << QByteArray("100");
    QTest::newRow("95 address 4 offline") << 0x95 << QByteArray("04") << QByteArray("141");
    QTest::newRow("97 address 5") << 0x97 << QByteArray("05") << QByteArray("15") + Hex("85C6858A");
    QTest::newRow("97 address 4 offline") << 0x97 << QByteArray("04") << QByteArray("14") + Hex("80808080");
    QTest::newRow("96 online flags") << 0x96 << QByteArray("0")
                                     << QByteArray("1") + QByteArray("1111011111111111111111111111111"
                                                                     "0");
    QTest::newRow("C0 summary") << 0xC0 << QByteArray("0")
                                << QByteArray("11") + Hex("3032") + Hex("46A7A245") + Hex("426486A8");
    // Swipe nothing and the station reports these four bytes. managerCards sends the same four to
    // 0xC6 and expects SimNoCard.
    QTest::newRow("C8 nothing swiped") << 0xC8 << QByteArray("0") << QByteArray("1") + Hex("46A7A245");
    QTest::newRow("C9 scan reset") << 0xC9 << QByteArray("0") << QByteArray("11");
    QTest::newRow("84 call table size") << 0x84 << QByteArray("0") << QByteArray("1") + Hex("3030");
}

void TSimStationTest::replies()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, reply);
    // The default 150 ms quiet window is enough here, since none of these rows sets a reply delay.
    const QList<TSeenFrame> frames = Command(quint8(code), payload);
    QCOMPARE(frames.size(), 2);
    // Hex strings are compared so that a mismatch prints readable bytes.
    QCOMPARE(frames[0].Raw.toHex(' '), Ack.toHex(' '));
    QCOMPARE(frames[1].Code, quint8(code));
    QCOMPARE(frames[1].Payload.toHex(' '), reply.toHex(' '));
    // Checks that the reply's checksum byte follows the as-sent rule.
    QCOMPARE(frames[1].Raw.at(frames[1].Raw.size() - 2), AsSentCheckSum(frames[1].Raw));
}

void TSimStationTest::identity_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<int>("size");
    // Parameter version 1 adds four bytes, the two voltage readings, to the 54 of version 0.
    QTest::newRow("version 1 with voltages") << '1' << 58;
    QTest::newRow("version 0 without") << '0' << 54;
}

void TSimStationTest::identity()
{
    QFETCH(char, paramVer);
    QFETCH(int, size);
    // ModifyState gives the lambda the station's state to change in place. The change is made
    // before the command is sent.
    FSim->ModifyState([&](TSimDeviceState &s) {
        s.Identity.ParamVer = paramVer;
        s.Identity.StandbyVoltageRaw = 160;
        s.Identity.WorkVoltageRaw = 128;
    });
    const QList<TSeenFrame> frames = Command(0x31, "0");
    QCOMPARE(frames.size(), 2);
    const QByteArray reply = frames[1].Payload;
    QCOMPARE(reply.size(), size);
    // The first byte echoes the parameter version that was set.
    QCOMPARE(reply.left(13), QByteArray(1, paramVer) + Hex("3060A1A1306030C0353131") + char(0x30));
    QCOMPARE(reply.mid(13, 15), QByteArray("HW1            "));
    QCOMPARE(reply.mid(28, 8), QByteArray("SW2     "));
    QCOMPARE(reply.mid(36, 10), QByteArray("ZAN64S    "));
    if (paramVer == '1')
        QCOMPARE(reply.mid(54).toHex(), QByteArray("01200100"));
}

// Voltage readings whose bytes are 02 and 03 go out doubled, and the checksum
// counts them as sent.
void TSimStationTest::checksumOverDoubledBytes()
{
    FSim->ModifyState([](TSimDeviceState &s) {
        // 259 is 2*128+3, so this reading goes out as 02 03. The next, 386, goes out as 03 02.
        // Each of those bytes is doubled on the line.
        s.Identity.StandbyVoltageRaw = 2 * 128 + 3;
        s.Identity.WorkVoltageRaw = 3 * 128 + 2;
    });
    const QByteArray bytes = FPeer.Exchange(ProgramFrame(0x31, "0"));
    // The reply frame follows the seven Ack bytes in the same read.
    const QByteArray reply = bytes.mid(Ack.size());
    QVERIFY(reply.endsWith(Hex("0202030303030202") + QByteArray(1, AsSentCheckSum(reply)) + Hex("03")));
    // From ProgramFrame's length rule, 58 gives 0x30 + 0 then 0x30 + 16*5 + 8 = 0x88.
    QCOMPARE(reply.mid(2, 2), Hex("3088")); // the length counts 58 bytes, not the 62 sent
}

void TSimStationTest::advancedParams()
{
    FSim->ModifyState([](TSimDeviceState &s) {
        TSimAdvancedParams &adv = s.Advanced;
        adv.DoorplateMode = 1;
        adv.ToneSelect = 3;
        adv.ToneVolume = 8;
        adv.DateMode = 2;
        adv.TimeMode = 1;
        adv.QP_DCC = 0;
        adv.WorkingMode = 1;
        adv.BusAddressByte = '5';
        adv.Language = 2;
        adv.UnlockCode1 = "1111";
        adv.InputMode = "22232222";
        adv.RoomTableMode = 1;
        adv.UnlockCode2 = "2222";
        adv.TotalCallCount = 12;
        adv.SuccCallCount = 10;
        adv.UnlockCount = 3;
    });
    const QList<TSeenFrame> frames = Command(0x39, "0");
    QCOMPARE(frames.size(), 2);
    // The expected payload follows the field values set above. The three counters come out as
    // four-digit decimal text.
    QCOMPARE(frames[1].Payload, QByteArray("1") + Hex("A1") + "1" + Hex("A1A1") + "382101" + Hex("A1") +
                                    "52"
                                    "1111"
                                    "22232222"
                                    "1"
                                    "2222"
                                    "0012"
                                    "0010"
                                    "0003");
}

void TSimStationTest::basicParamsWritten()
{
    // A write gets only an Ack and no reply frame.
    const QList<TSeenFrame> frames = Command(0x30, Hex("303060A1A1306030C0353131 30A1"));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].Raw, Ack);
    const TSimBasicParams basic = FSim->State().Basic;
    QCOMPARE(basic.MonTime, 30);
    QCOMPARE(basic.WaitTime, 30);
    QCOMPARE(basic.TalkTime, 90);
    QCOMPARE(basic.UnlockTime, 5);
    QCOMPARE(basic.MonSpeak, 1);
    QCOMPARE(basic.MonUnlock, 1);
    QCOMPARE(basic.UnlockRelay, 0);
}

void TSimStationTest::advancedParamsWritten_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("language");
    // Sunday 7 March 2021, 14:05.
    const QByteArray common = Hex("A130A1A1333830303030A1513337443530") + "1111"
                                                                          "22232222"
                                                                          "0"
                                                                          "2222";
    // Version 0 carries no language byte. The Language value of 7, set beforehand, must survive,
    // which shows the field is left alone.
    QTest::newRow("version 0, no language byte") << QByteArray("0") + common << 7;
    QTest::newRow("version 1 ends with the language") << QByteArray("1") + common + "2" << 2;
}

void TSimStationTest::advancedParamsWritten()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, language);
    // Seven is a value neither row sends, so the test can tell whether the write touched Language.
    FSim->ModifyState([](TSimDeviceState &s) { s.Advanced.Language = 7; });
    QCOMPARE(Command(0x40, payload).size(), 1);
    const TSimAdvancedParams adv = FSim->State().Advanced;
    QCOMPARE(adv.ToneSelect, 3);
    QCOMPARE(adv.ToneVolume, 8);
    QCOMPARE(adv.UnlockCode1, QByteArray("1111"));
    QCOMPARE(adv.InputMode, QByteArray("22232222"));
    QCOMPARE(adv.UnlockCode2, QByteArray("2222"));
    QCOMPARE(adv.Language, language);
    QVERIFY(adv.Clock.Set);
    QCOMPARE(adv.Clock.Year, 2021);
    QCOMPARE(adv.Clock.Month, 3);
    QCOMPARE(adv.Clock.Day, 7);
    QCOMPARE(adv.Clock.Hour, 14);
    QCOMPARE(adv.Clock.Minute, 5);
    // 7 March 2021 was a Sunday, expected here as 0.
    QCOMPARE(adv.Clock.DayOfWeek, 0);
}

void TSimStationTest::nameFramesWritten()
{
    // Clearing first makes the indexes below count only this test's four frames.
    FSim->ClearReceivedFrames();
    QCOMPARE(Command(0x33, "10Hilltop").size(), 1);
    QCOMPARE(Command(0x33, "11Block B").size(), 1);
    QCOMPARE(Command(0x35, "0").size(), 1);
    const QByteArray record = SimNameRecordA(5, "101", "Smith", 0, 12);
    // The record index uses the packed form of the length field. 30 42 gives (0x42-0x30) = 0x12,
    // and that reads as 12. Likewise 30 31 reads as 1.
    QCOMPARE(Command(0x33, QByteArray("13") + Hex("3042") + record).size(), 1);

    const TSimDeviceState state = FSim->State();
    QCOMPARE(state.ProjectName, QByteArray("Hilltop"));
    QCOMPARE(state.BlockName, QByteArray("Block B"));
    // Only record 12 remains. Record 1 from TestState is gone after the 0x35 command that came
    // between.
    QCOMPARE(state.NameRecords.keys(), QList<int>{12});
    QCOMPARE(state.NameRecords.value(12), record);
    const QList<TSimReceivedFrame> received = FSim->ReceivedFrames();
    QCOMPARE(received.size(), 4);
    QCOMPARE(received[0].Payload, QByteArray("10Hilltop")); // project name first, then block name
    QCOMPARE(received[1].Payload, QByteArray("11Block B"));
    QCOMPARE(received[2].Code, quint8(0x35));

    // A record the station does not hold is acknowledged and not answered.
    const QList<TSeenFrame> frames = Command(0x36, QByteArray("13") + Hex("3031"));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].Raw, Ack);
}

void TSimStationTest::doubledBytesReceived()
{
    const QByteArray name("\x02\x03N\x03\x02", 5);
    // ProgramFrame doubles each 02 and 03 in the payload. The check below confirms the stuffing
    // before the station must undo it.
    const QByteArray frame = ProgramFrame(0x33, "10" + name);
    QVERIFY(frame.contains(Hex("020203034E03030202")));
    QCOMPARE(FPeer.Exchange(frame), Ack);
    // The stored name has the single bytes back.
    QCOMPARE(FSim->State().ProjectName, name);
}

void TSimStationTest::cardList()
{
    FSim->ModifyState([](TSimDeviceState &s) {
        // Marks slot 1 as deleted. Its six bytes then read back as FF FF FF FF FF FE, while a
        // never-used slot reads as all FF.
        s.DeleteCard(1);
        // Slot 999 is the last one this test sets. It lands at position 9 of frame 66.
        s.Cards[999] = TSimCardSlot{TSimCardSlot::Used, 870021, 32};
    });
    QList<TSeenFrame> frames = Command(0xC1, "00");
    QCOMPARE(frames.size(), 2);
    QByteArray reply = frames[1].Payload;
    // 93 bytes are three header bytes plus 15 slots of six bytes each.
    QCOMPARE(reply.size(), 93);
    QCOMPARE(reply.left(3), QByteArray("110"));
    QCOMPARE(reply.mid(3, 6), Hex("426486A83035"));
    QCOMPARE(reply.mid(9, 6), Hex("FFFFFFFFFFFE"));  // deleted
    QCOMPARE(reply.mid(15, 6), Hex("FFFFFFFFFFFF")); // never used

    // 'r' is 0x72, and 0x72 - 0x30 = 0x42 = 66. The frame therefore starts at slot 66*15 = 990.
    frames = Command(0xC1, "0r"); // frame 66: slots 990 to 1004, the last five beyond the memory
    QCOMPARE(frames.size(), 2);
    reply = frames[1].Payload;
    QCOMPARE(reply.size(), 93);
    // The third reply byte echoes the frame byte that was asked for.
    QCOMPARE(reply.mid(2, 1), QByteArray("r"));
    QCOMPARE(reply.mid(3 + 9 * 6, 6), Hex("30B730513030"));
    for (int i = 10; i < 15; ++i)
        QCOMPARE(reply.mid(3 + i * 6, 6), Hex("FFFFFFFFFFFF"));

    frames = Command(0xC1, "0s"); // there is no frame 67
    QCOMPARE(frames.size(), 1);
    // Past the last frame, the station refuses rather than answering empty slots.
    QCOMPARE(frames[0].Raw, Refusal);
}

void TSimStationTest::cardsAddedDeletedAndCleared()
{
    // Starting from empty slots shows that new cards take the lowest free slots in order.
    FSim->ModifyState([](TSimDeviceState &s) { s.Cards.fill(TSimCardSlot{}); });
    // "02" announces two cards of six bytes each. malformedCommandRefused sends the same
    // announcement with only one card.
    QList<TSeenFrame> frames = Command(0xC4, QByteArray("02") + Hex("426486A83035") + Hex("3030303130C9"));
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[1].Payload, QByteArray("11"));
    TSimDeviceState state = FSim->State();
    QCOMPARE(state.UsedCardCount(), 2);
    QCOMPARE(state.Cards[0].CardNo, 12345678u);
    QCOMPARE(state.Cards[0].UserCode, 5);
    QCOMPARE(state.Cards[1].CardNo, 1u);
    QCOMPARE(state.Cards[1].UserCode, 0);

    QCOMPARE(Command(0xC7, QByteArray("01") + Hex("30B730513030"))[1].Payload, QByteArray("11"));
    // The third card goes into slot 2, the first free one.
    QCOMPARE(FSim->State().Cards[2].UserCode, 32);

    QCOMPARE(Command(0xC3, QByteArray("01") + Hex("426486A8"))[1].Payload, QByteArray("11"));
    state = FSim->State();
    QCOMPARE(state.Cards[0].State, TSimCardSlot::Deleted);
    // Three cards were stored and one deleted. That leaves two, and the deleted slot stays marked
    // rather than being emptied.
    QCOMPARE(state.UsedCardCount(), 2);

    // Clearing leaves no used slots.
    QCOMPARE(Command(0xC2, "0")[1].Payload, QByteArray("11"));
    QCOMPARE(FSim->State().UsedCardCount(), 0);
}

void TSimStationTest::cardMemoryFull()
{
    FSim->ModifyState([](TSimDeviceState &s) {
        for (int i = 0; i < SimCardSlots; ++i)
            s.Cards[i] = TSimCardSlot{TSimCardSlot::Used, quint32(1000 + i), 1};
    });
    // With every slot in use, the add is answered "10" instead of "11" and nothing is stored.
    QCOMPARE(Command(0xC7, QByteArray("01") + Hex("30303031") + Hex("3031"))[1].Payload, QByteArray("10"));
    QCOMPARE(FSim->State().UsedCardCount(), SimCardSlots);
}

void TSimStationTest::managerCards()
{
    QCOMPARE(Command(0xC5, QByteArray("0") + Hex("426486A8"))[1].Payload, QByteArray("11"));
    QCOMPARE(Command(0xC6, QByteArray("0") + Hex("46A7A245"))[1].Payload, QByteArray("11"));
    const TSimDeviceState state = FSim->State();
    QCOMPARE(state.AddManagerCard, 12345678u);
    QCOMPARE(state.DeleteManagerCard, SimNoCard);
}

// A swiped card stays reported until the scan is reset; then the next one comes.
void TSimStationTest::cardSwipes()
{
    FSim->SwipeCard(12345678);
    FSim->SwipeCard(1);
    // Reset here does not discard the two queued swipes.
    QCOMPARE(Command(0xC9, "0")[1].Payload, QByteArray("11")); // reset before polling keeps queued swipes
    QCOMPARE(Command(0xC8, "0")[1].Payload, QByteArray("1") + Hex("426486A8"));
    // The same card is reported again because the scan has not been reset.
    QCOMPARE(Command(0xC8, "0")[1].Payload, QByteArray("1") + Hex("426486A8"));
    Command(0xC9, "0");
    QCOMPARE(Command(0xC8, "0")[1].Payload, QByteArray("1") + Hex("30303031"));
    Command(0xC9, "0");
    QCOMPARE(Command(0xC8, "0")[1].Payload, QByteArray("1") + Hex("46A7A245"));
}

void TSimStationTest::malformedCommandRefused()
{
    // A copy of the state is taken before the commands, so the comparisons at the end can show
    // that neither refused command changed it.
    const TSimDeviceState before = FSim->State();
    // Two cards announced, one present.
    QList<TSeenFrame> frames = Command(0xC4, QByteArray("02") + Hex("426486A83035"));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].Raw, Refusal);
    // A monitor time that is not packed decimal.
    frames = Command(0x30, Hex("30304AA1A1306030C0353131 30A1"));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].Raw, Refusal);
    QCOMPARE(FSim->State().UsedCardCount(), before.UsedCardCount());
    QCOMPARE(FSim->State().Basic.MonTime, before.Basic.MonTime);
}

// The program's acknowledgements and codes the station does not know get no answer.
void TSimStationTest::ignoredFrames()
{
    // A B1 frame with payload "0" counts as an acknowledgement from the program. No answer comes
    // back.
    QCOMPARE(FPeer.Exchange(Hex("02B13031304403")), QByteArray());
    // The station has no command 0x50. It still records the frame, which is why two received
    // frames are expected.
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x50, "0")), QByteArray());
    QCOMPARE(FSim->Statistics().AcksReceived, 1);
    QCOMPARE(FSim->ReceivedFrames().size(), 2);
}

void TSimStationTest::brokenFramesDropped()
{
    // The right checksum would be 02+37+30+31+30 = 0xCA.
    QCOMPARE(FPeer.Exchange(Hex("02373031305503")), QByteArray()); // wrong checksum
    QCOMPARE(FPeer.Exchange(Hex("02372F31304303")), QByteArray()); // length byte below 30
    // This partial frame is already counted as broken when Statistics is read, with no further
    // bytes sent, so the station gives it up on its own.
    QCOMPARE(FPeer.Exchange(Hex("0237")), QByteArray());           // stops half-way
    QCOMPARE(FSim->Statistics().BrokenFrames, 3);
    QCOMPARE(FSim->ReceivedFrames().size(), 0);
    // Stray bytes before a frame do not stop it.
    const QList<TSeenFrame> frames = SplitFrames(FPeer.Exchange(Hex("55AA") + ProgramFrame(0x37, "0")));
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[1].Code, quint8(0x37));
}

void TSimStationTest::busFaults()
{
    TSimFaults faults;
    // A Count of 1 makes the fault act on the next request only. The following request is granted
    // as usual.
    faults.RefuseBus.Count = 1;
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(BusRequest), QByteArray());
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady);

    faults.RefuseBus.Count = 1;
    // BusRefuseByte replaces the silence with that byte.
    faults.BusRefuseByte = 0x0C;
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(BusRequest), QByteArray("\x0C"));

    faults = TSimFaults();
    faults.Silent = true;
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(BusRequest), QByteArray());
    // Silent also suppresses Acks and replies to frames, not only bus grants.
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x37, "0")), QByteArray());
}

void TSimStationTest::ackFaults()
{
    TSimFaults faults;
    // Both faults are armed together. The first command loses its Ack, and the second is refused.
    faults.DropAck.Count = 1;
    faults.RefuseAck.Count = 1;
    FSim->SetFaults(faults);
    // A dropped acknowledgement: the command was not taken.
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x33, "10Lost")), QByteArray());
    // A refused one: acknowledged with "1", nothing changed.
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x33, "10Refused")), Refusal);
    QCOMPARE(FSim->State().ProjectName, QByteArray("Riverside"));
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x33, "10Taken")), Ack);
    QCOMPARE(FSim->State().ProjectName, QByteArray("Taken"));

    faults = TSimFaults();
    faults.DropReply.Count = 1;
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x37, "0")), Ack);
    // DropReply sends the Ack but withholds the reply frame, once. The next query gets both
    // frames.
    QCOMPARE(Command(0x37, "0").size(), 2);

    faults = TSimFaults();
    faults.ReplyDelayMs = 200;
    FSim->SetFaults(faults);
    // The quiet window of 400 ms must be longer than the 200 ms delay. Otherwise ReadAll would
    // stop after the Ack.
    const QList<TSeenFrame> frames = Command(0x37, "0", 400);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[1].Payload, QByteArray("1ZAN64S    "));
}

void TSimStationTest::frameFaults()
{
    TSimFaults faults;
    faults.CorruptFrame.Count = 1;
    FSim->SetFaults(faults);
    QByteArray bytes = FPeer.Exchange(ProgramFrame(0x38, "0"));
    QCOMPARE(bytes.size(), Ack.size());
    QVERIFY(bytes != Ack);
    // Bytes 0 to 4 hold STX, code, length and payload. Corruption therefore falls on the checksum
    // or the ETX.
    QCOMPARE(bytes.left(5), Ack.left(5));

    faults = TSimFaults();
    faults.GarbageBefore.Count = 1;
    faults.Garbage = Hex("55AA03");
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x38, "0")), Hex("55AA03") + Ack);
    // GarbageBefore had a Count of 1, so the second Ack comes clean.
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x38, "0")), Ack);
}

void TSimStationTest::probabilityFaults()
{
    TSimFaults faults;
    // Probability 1.0 acts on every command until it is set back. A Count is not needed for that.
    faults.RefuseAck.Probability = 1.0;
    FSim->SetFaults(faults);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(FPeer.Exchange(ProgramFrame(0x38, "0")), Refusal);
    faults.RefuseAck.Probability = 0.0;
    FSim->SetFaults(faults);
    QCOMPARE(FPeer.Exchange(ProgramFrame(0x38, "0")), Ack);
}

// Between 0x90 and 0x92 the queued trace records go out as 0x91 frames, in
// order, with their 02/03 bytes doubled.
void TSimStationTest::traceStream()
{
    const QByteArray first = Hex("30301A054012AB"), second = Hex("3031050A3102030B");
    FSim->ModifyState([&](TSimDeviceState &s) { s.TraceQueue = {first, second}; });
    // One write holds a bus request and a 0x92 frame. Both are answered in order, and 0x92 gets
    // its Ack even though tracing is not on.
    QCOMPARE(FPeer.Exchange(BusRequest + ProgramFrame(0x92, "0")), BusReady + Ack); // not yet tracing
    // A 300 ms window lets both queued trace frames arrive after the Ack.
    QList<TSeenFrame> frames = Command(0x90, "0", 300);
    QVERIFY(FSim->State().Tracing);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.takeFirst().Raw, Ack);
    QCOMPARE(frames[0].Code, quint8(0x91));
    QCOMPARE(frames[0].Payload, first);
    QCOMPARE(frames[1].Payload, second);
    // The second record holds 02 03, which goes out as 02 02 03 03.
    QVERIFY(frames[1].Raw.contains(Hex("02020303")));
    QCOMPARE(frames[1].Raw.at(frames[1].Raw.size() - 2), AsSentCheckSum(frames[1].Raw));
    QCOMPARE(FSim->Statistics().TraceFramesSent, 2);

    QCOMPARE(FPeer.Exchange(ProgramFrame(0x92, "0")), Ack);
    QVERIFY(!FSim->State().Tracing);
    FSim->ModifyState([&](TSimDeviceState &s) { s.TraceQueue = {first}; });
    // After 0x92, a newly queued record must not go out within 200 ms.
    QCOMPARE(FPeer.ReadAll(200), QByteArray());
}

void TSimStationTest::generatedTrace()
{
    FSim->ModifyState([](TSimDeviceState &s) { s.TraceGenerate = true; });
    // A 100 ms quiet window. The test needs at least the Ack and three generated frames.
    QList<TSeenFrame> frames = SplitFrames(FPeer.Exchange(ProgramFrame(0x90, "0"), 100));
    QVERIFY(frames.size() >= 4);
    QCOMPARE(frames.takeFirst().Raw, Ack);
    for (const TSeenFrame &frame : frames) {
        QCOMPARE(frame.Code, quint8(0x91));
        QVERIFY(frame.Payload.size() >= 5);
        const QList<int> present{5, 32};
        // Payload is a QByteArray, so each byte is a char that converts to int for the lookup.
        QVERIFY(present.contains(frame.Payload[2]));
        QVERIFY(present.contains(frame.Payload[3]));
    }
}

void TSimStationTest::unplugAndReplug()
{
    // The link goes in a temporary directory. The temporary directory is removed when the test
    // ends.
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZAN");
    StartStation(TestState(), link);
    QCOMPARE(FSim->PtyPath(), link);
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady);

    FSim->Unplug();
    QVERIFY(!FSim->IsPlugged());
    // Unplugging closes the pseudo-terminal, so the peer's read sees an error or end of file.
    QVERIFY(FPeer.FarEndClosed());
    QVERIFY(!QFileInfo::exists(link));

    QString error;
    QVERIFY2(FSim->Replug(&error), qPrintable(error));
    QVERIFY(FSim->IsPlugged());
    QCOMPARE(FSim->PtyPath(), link);
    // The peer must reopen the link, because its old descriptor belongs to the closed
    // pseudo-terminal.
    QVERIFY(FPeer.Open(link));
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady);
}

// A pseudo-terminal whose far end was closed is looked at again now and then:
// the tool opening the port once more is served.
void TSimStationTest::farEndReopened()
{
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady);
    FPeer.Close();
    // Gives the station time to notice the closed far end before the peer opens the path again.
    QTest::qSleep(300);
    QVERIFY(FPeer.Open(FSim->PtyPath()));
    // A quiet window of 1000 ms allows for the station noticing the reopened port only now and
    // then.
    QCOMPARE(FPeer.Exchange(BusRequest, 1000), BusReady);
}

// What a caller asks of an idle station goes out without any traffic to wake it.
void TSimStationTest::actsWithoutTraffic_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray record = Hex("30301A054012AB");
    // Injected bytes go out exactly as given, with no framing.
    QTest::newRow("injected bytes") << 0 << Hex("0B0203");
    QTest::newRow("tracing switched on") << 1 << SimBuildFrame(SimTraceCode, record);
    QTest::newRow("silence ended") << 2 << SimBuildFrame(SimTraceCode, record);
}

void TSimStationTest::actsWithoutTraffic()
{
    QFETCH(int, action);
    QFETCH(QByteArray, bytes);
    TSimFaults silent;
    silent.Silent = true;
    // After BusReady, the station's thread is waiting for input. Each case below must wake it with
    // no further bytes from the peer.
    QCOMPARE(FPeer.Exchange(BusRequest), BusReady); // the station waits for what comes next
    switch (action) {
    case 0:
        FSim->InjectBytes(bytes);
        break;
    case 1:
        FSim->ModifyState([](TSimDeviceState &s) {
            s.Tracing = true;
            s.TraceQueue = {Hex("30301A054012AB")};
        });
        break;
    case 2:
        // Faults are set silent before tracing is switched on, so nothing may go out until Silent
        // is cleared two steps later.
        FSim->SetFaults(silent);
        FSim->ModifyState([](TSimDeviceState &s) {
            s.Tracing = true;
            s.TraceQueue = {Hex("30301A054012AB")};
        });
        QCOMPARE(FPeer.ReadAll(), QByteArray());
        FSim->SetFaults(TSimFaults());
        break;
    }
    // For every case, the peer has sent nothing since the bus request. The bytes must arrive
    // anyway.
    QCOMPARE(FPeer.ReadAll().toHex(' '), bytes.toHex(' '));
}

void TSimStationTest::pacedBytes()
{
    TSimFaults faults;
    faults.PaceBytes = true;
    FSim->SetFaults(faults);
    const QList<TSeenFrame> frames = Command(0xC1, "00");
    QCOMPARE(frames.size(), 2);
    // A 93-byte card-list reply arrives complete when sent byte by byte.
    QCOMPARE(frames[1].Payload.size(), 93);
}

// A paced station takes each byte only once it has come in full and answers
// after the last one; its answer goes out a byte time per byte. Both are lower
// bounds: the station can be later, never sooner.
void TSimStationTest::pacedTiming_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("bus request") << BusRequest << BusReady;
    // The query is 7 bytes. Its answer is a 7-byte Ack plus a 17-byte reply, so the last byte
    // comes no sooner than (7 + 24 - 1) byte times, about 31 ms.
    QTest::newRow("query") << ProgramFrame(0x37, "0") << Ack + SimBuildFrame(0x37, "1ZAN64S    ");
    // Ten payload characters in "10" plus "Hilltop Road" would be 14. Adding six framing bytes
    // gives 20.
    QTest::newRow("20-byte write") << ProgramFrame(0x33, "10Hilltop Road") << Ack;
}

void TSimStationTest::pacedTiming()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    TSimFaults faults;
    faults.PaceBytes = true;
    FSim->SetFaults(faults);
    using TClock = std::chrono::steady_clock;
    // ReadAll stamps every byte of a read with the time that read returned. That time can only be
    // later than the byte's arrival, so the bounds below cannot fail because of the stamps.
    QList<TClock::time_point> seen;
    const TClock::time_point written = TClock::now();
    QVERIFY(FPeer.Write(request));
    QCOMPARE(FPeer.ReadAll(150, 3000, &seen).toHex(' '), answer.toHex(' '));
    // The station answers only after the last request byte has come in full. Its first byte cannot
    // be seen sooner than the request's whole length in byte times.
    QVERIFY(seen.first() - written >= request.size() * ByteTime);
    // After the first answer byte, each of the remaining ones adds a byte time. That gives the
    // total shown.
    QVERIFY(seen.last() - written >= (request.size() + answer.size() - 1) * ByteTime);
}

// Stop wakes a station that waits for nothing in particular, and one whose
// reply is due only much later.
void TSimStationTest::stopsPromptly_data()
{
    QTest::addColumn<int>("situation");
    QTest::newRow("idle") << 0;
    QTest::newRow("far end closed") << 1;
    QTest::newRow("unplugged") << 2;
    QTest::newRow("reply a minute away") << 3;
}

void TSimStationTest::stopsPromptly()
{
    QFETCH(int, situation);
    TSimFaults faults;
    switch (situation) {
    case 0:
        QCOMPARE(FPeer.Exchange(BusRequest), BusReady);
        break;
    case 1:
        QCOMPARE(FPeer.Exchange(BusRequest), BusReady);
        FPeer.Close();
        break;
    case 2:
        FSim->Unplug();
        break;
    case 3:
        // The Ack goes out at once, but the reply is held for a minute. Stop must not wait for it.
        faults.ReplyDelayMs = 60000;
        FSim->SetFaults(faults);
        QCOMPARE(FPeer.Exchange(ProgramFrame(0x37, "0")), Ack);
        break;
    }
    // A short pause lets the station settle into whatever wait each case leads to before Stop is
    // timed.
    QTest::qSleep(50);
    QElapsedTimer timer;
    timer.start();
    FSim->Stop();
    // The elapsed milliseconds become the failure text.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!FSim->IsRunning());
}

// The observer sees every frame in order, may ask the station about itself,
// and is not called once it has been taken away.
void TSimStationTest::frameObserver()
{
    // The observer runs on the station's thread, so the two lists are guarded by this mutex. They
    // are only read back after the same lock is taken.
    std::mutex lock;
    QList<quint8> codes;
    QList<int> framesHeld;
    FSim->SetFrameObserver([&](const TSimReceivedFrame &frame) {
        // ReceivedFrames is called before the lock is taken. Its count shows the frame is already
        // stored when the observer sees it: 1 for the first frame, 2 for the second.
        const int held = int(FSim->ReceivedFrames().size());
        std::lock_guard guard(lock);
        codes.append(frame.Code);
        framesHeld.append(held);
    });
    QCOMPARE(Command(0x37, "0").size(), 2);
    // The B1 acknowledgement gets no answer but still reaches the observer.
    QCOMPARE(FPeer.Exchange(Hex("02B13031304403")), QByteArray());
    // After the observer is removed, the 0x38 frame is stored, making the count 3. It adds nothing
    // to the lists.
    FSim->SetFrameObserver(nullptr);
    QCOMPARE(Command(0x38, "0").size(), 1);

    std::lock_guard guard(lock);
    QCOMPARE(codes, (QList<quint8>{0x37, 0xB1}));
    QCOMPARE(framesHeld, (QList<int>{1, 2}));
    QCOMPARE(FSim->ReceivedFrames().size(), 3);
}

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TSimStationTest)
#include "SimStationTest.moc"
