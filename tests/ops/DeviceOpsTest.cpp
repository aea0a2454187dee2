// The user-action boundary, and the device operation sequences against the
// simulated door station: upload, its failure, both parameter downloads and
// the tag download.

#include "ChangedStation.h"
#include "DeviceDataUnit.h"
#include "DeviceReadUnit.h"
#include "DeviceWriteUnit.h"
#include "LanguageStringsUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "UploadUnit.h"

#include <QTest>

#include <stdexcept>

using TKind = TRecordingUserInterface::TKind;

// Each private slot is one test, and each _data slot supplies the rows of the slot that follows
// it.
class TDeviceOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void RunUserActionEndsEveryException_data();
    void RunUserActionEndsEveryException();

    void UploadReadsEverything();
    void UploadStopsAtFailedAdvancedRead();
    void ParamDownloadReachesStation();
    void AdvParamDownloadReachesStation_data();
    void AdvParamDownloadReachesStation();
    void AdvParamDownloadNeedsFullCodes_data();
    void AdvParamDownloadNeedsFullCodes();
    void ReadForRewriteTakesOnlyCompleteReply_data();
    void ReadForRewriteTakesOnlyCompleteReply();
    void TagDownloadSendsProjectThenBlock();
    void TagsTheCodePageCannotCarryAreNotSent_data();
    void TagsTheCodePageCannotCarryAreNotSent();
    void TagOfTwoByteCharacters();
    void EmptyToneListReadsNoNames();
    void WriteWithoutAcknowledgementFails();
};

void TDeviceOpsTest::RunUserActionEndsEveryException_data()
{
    // The thrown value picks which exception the action raises, and 0 raises none.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("nothing") << 0 << true << QStringList();
    QTest::newRow("abort with message") << 1 << false << QStringList{"Upload failed,Please try again!"};
    QTest::newRow("silent abort") << 2 << false << QStringList();
    QTest::newRow("conversion error") << 3 << false << QStringList{"'x1' is not a valid integer value"};
    QTest::newRow("other exception") << 4 << false << QStringList{"disk full"};
}

void TDeviceOpsTest::RunUserActionEndsEveryException()
{
    QFETCH(int, thrown);
    QFETCH(bool, completed);
    QFETCH(QStringList, errors);

    TRecordingUserInterface ui;
    // Each case leaves the lambda through an exception, as the false results of these rows
    // require.
    const bool result = RunUserAction(ui, [thrown] {
        switch (thrown) {
        case 1:
            ShowErrorAndAbort(QStringLiteral("Upload failed,Please try again!"));
        case 2:
            Abort();
        case 3:
            throw EConvertError(QStringLiteral("'x1' is not a valid integer value"));
        case 4:
            throw std::runtime_error("disk full");
        }
    });
    QCOMPARE(result, completed);
    QCOMPARE(ui.Errors(), errors);
    // Every entry recorded is an error, and a silent abort records none, so each exception
    // produces at most one message.
    QCOMPARE(ui.Entries.size(), errors.size());
}

void TDeviceOpsTest::UploadReadsEverything()
{
    // ChangedStation supplies the values checked below.
    TSimLinkRig rig(ChangedStation());
    QVERIFY(rig.WaitLinked());

    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    QStringList tones, languages;
    QStringList shown;
    TUploadView view;
    // Each view hook appends a tag, so the order in which the upload shows its parts can be
    // compared.
    view.ShowDeviceProperty = [&] { shown << "property"; };
    view.ShowToneList = [&](const QStringList &names) { tones = names; };
    view.ShowLanguageList = [&](const QStringList &names) { languages = names; };
    view.ShowAdvParams = [&] { shown << "advanced"; };
    view.ShowAccessInfo = [&] { shown << "access"; };
    view.ShowProjectName = [&] { shown << "project"; };
    view.ShowDeviceName = [&] { shown << "block"; };
    // The room count is taken when the room table is shown, so it reflects the rooms stored by
    // then.
    view.ShowRoomTable = [&] { shown << QStringLiteral("rooms %1").arg(device.NameList().Count()); };

    const TDeviceOps ops(ui, rig.LinkState());
    QVERIFY(RunUserAction(ui, [&] { UploadAll(ops, device, view); }));

    QCOMPARE(ui.Infos(), QStringList{Texts::APP_UploadSucc});
    QVERIFY(ui.Errors().isEmpty());
    QCOMPARE(shown, (QStringList{"property", "advanced", "access", "project", "block", "rooms 3"}));
    // Seven steps, one per room, storing and showing the rooms: the bar ends full.
    QCOMPARE(ui.ProgressMax, 7 + 3 + 2);
    // A start at 0 followed by one step entry, recorded as -1, for each unit of the maximum.
    QCOMPARE(ui.ProgressSteps, QList<int>{0} + QList<int>(ui.ProgressMax, -1));
    QVERIFY(!ui.ProgressVisible);

    QCOMPARE(device.Model(), QStringLiteral("ZAN64S"));
    QCOMPARE(device.HDVersion(), QStringLiteral("ZAN64S-HW-V2.1"));
    QCOMPARE(device.SoftVersion(), QStringLiteral("V3.08"));
    QCOMPARE(device.StandbyVoltage(), 8.853125);
    QCOMPARE(device.WorkVoltage(), 8.353125); // above standby, so standby - 0.5
    QCOMPARE(device.MonTime(), 45);
    QCOMPARE(device.WaitTime(), 20);
    QCOMPARE(device.TalkTime(), 120);
    QCOMPARE(device.UnLockTime(), 7);
    QCOMPARE(device.MonSpeak(), 0);
    QCOMPARE(device.MonUnLock(), 3);
    QCOMPARE(device.UnLockRelay(), 1);
    QCOMPARE(tones, (QStringList{"Ding Dong", "Westminster", "Melody", "Bird Song"}));
    QCOMPARE(languages, (QStringList{"English", "Deutsch", "Francais", "Italiano", "Espanol"}));
    QCOMPARE(device.ToneSelect(), 2);
    QCOMPARE(device.ToneVoluem(), 11);
    QCOMPARE(device.Language(), 4);
    // The codes are compared as raw bytes, not as text.
    QCOMPARE(device.MRAddr(), QByteArray("07"));
    QCOMPARE(device.Unlockcode1(), QByteArray("1234"));
    QCOMPARE(device.Unlockcode2(), QByteArray("5678"));
    QCOMPARE(device.InputMode(), QByteArray("22232222"));
    QCOMPARE(device.TotalCallCount(), 321);
    QCOMPARE(device.SuccCallCount(), 300);
    QCOMPARE(device.UnLockCount(), 42);
    QVERIFY(device.HaveAccess());
    QCOMPARE(device.CardCount(), 3);
    QCOMPARE(device.MCard_Add(), QStringLiteral("11110000"));
    QCOMPARE(device.ProjectName(), QStringLiteral("Riverside Court"));
    QCOMPARE(device.DeviceName(), QStringLiteral("Block A"));
    // An upload marks the record as changed.
    QVERIFY(device.DataChanged());
}

void TDeviceOpsTest::UploadStopsAtFailedAdvancedRead()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());

    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    QStringList languages;
    bool advancedShown = false;
    TUploadView view;
    // The station stops answering once the lists are read: the 0x39 query fails.
    view.ShowLanguageList = [&](const QStringList &names) {
        languages = names;
        TSimFaults faults;
        // A count of 100 outlasts every try the link makes, so the next query fails.
        faults.DropReply.Count = 100;
        rig.Sim().SetFaults(faults);
    };
    view.ShowAdvParams = [&] { advancedShown = true; };

    const TDeviceOps ops(ui, rig.LinkState());
    QVERIFY(!RunUserAction(ui, [&] { UploadAll(ops, device, view); }));

    QCOMPARE(ui.Errors(), QStringList{Texts::APP_UploadFail});
    QVERIFY(ui.Infos().isEmpty());
    QVERIFY(!advancedShown);
    QCOMPARE(device.Model(), QStringLiteral("ZAN64S"));
    QCOMPARE(languages.size(), 5);
    QCOMPARE(device.ToneVoluem(), 8); // still the record's initial value
    // No 0xC0 command reaches the station after the failure.
    QVERIFY(rig.Received(0xC0).isEmpty());
}

void TDeviceOpsTest::ParamDownloadReachesStation()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    // Seven basic parameters with values chosen apart from the demo station's, so each one's
    // arrival can be seen.
    device.SetMonTime(600);
    device.SetWaitTime(10);
    device.SetTalkTime(300);
    device.SetUnLockTime(99);
    device.SetMonSpeak(0);
    device.SetMonUnLock(2);
    device.SetUnLockRelay(1);

    QVERIFY(RunUserAction(ui, [&] { DownloadParams(TDeviceOps(ui, rig.LinkState()), device); }));

    const TSimBasicParams basic = rig.Sim().State().Basic;
    QCOMPARE(basic.MonTime, 600);
    QCOMPARE(basic.WaitTime, 10);
    QCOMPARE(basic.TalkTime, 300);
    QCOMPARE(basic.UnlockTime, 99);
    QCOMPARE(basic.MonSpeak, 0);
    QCOMPARE(basic.MonUnlock, 2);
    QCOMPARE(basic.UnlockRelay, 1);
    const QList<QByteArray> sent = rig.Received(0x30);
    QCOMPARE(sent.size(), 1);
    // The single 0x30 payload is compared byte for byte with the encoding of these seven values.
    QCOMPARE(sent.first(), QByteArray("0\x36\x30\xA1\xA1\x30\x40\x33\x30\xC9\x30\x32\x31\xA1"));
}

void TDeviceOpsTest::AdvParamDownloadReachesStation_data()
{
    QTest::addColumn<char>("paramVer");
    QTest::addColumn<int>("payloadSize");
    QTest::newRow("version 0 without language") << '0' << 35;
    QTest::newRow("version 1 ends with language") << '1' << 36;
}

void TDeviceOpsTest::AdvParamDownloadReachesStation()
{
    QFETCH(char, paramVer);
    QFETCH(int, payloadSize);
    // The demo station reports the given parameter version, which the link learns while linking.
    TSimLinkRig rig(TSimDeviceState::DemoStation(paramVer));
    QVERIFY(rig.WaitLinked());
    QCOMPARE(rig.LinkState().ParamVer(), paramVer);

    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetDoorplateMode(1);
    device.SetToneSelect(3);
    device.SetToneVoluem(15);
    device.SetDateMode(1);
    device.SetTimeMode(1);
    device.SetQP_DCC(1);
    device.SetWorkingMode(4);
    device.SetLanguage(2);
    device.SetRoomTableMode(1);
    device.SetUnlockcode1("4321");
    device.SetUnlockcode2("8765");
    device.SetInputMode("11112222");
    // The clock sent to the station comes from the current time, so its year and weekday are
    // checked against a time taken just before.
    const QDateTime before = QDateTime::currentDateTime();

    QVERIFY(RunUserAction(ui, [&] { DownloadAdvParams(TDeviceOps(ui, rig.LinkState()), device); }));

    const TSimAdvancedParams advanced = rig.Sim().State().Advanced;
    QCOMPARE(advanced.DoorplateMode, 1);
    QCOMPARE(advanced.ToneSelect, 3);
    QCOMPARE(advanced.ToneVolume, 15);
    QCOMPARE(advanced.DateMode, 1);
    QCOMPARE(advanced.TimeMode, 1);
    QCOMPARE(advanced.QP_DCC, 1);
    QCOMPARE(advanced.WorkingMode, 4);
    QCOMPARE(advanced.RoomTableMode, 1);
    QCOMPARE(advanced.UnlockCode1, QByteArray("4321"));
    QCOMPARE(advanced.UnlockCode2, QByteArray("8765"));
    QCOMPARE(advanced.InputMode, QByteArray("11112222"));
    // Only a version-1 payload carries the language, so a version-0 station keeps 0.
    QCOMPARE(advanced.Language, paramVer == '1' ? 2 : 0);
    QVERIFY(advanced.Clock.Set);
    QCOMPARE(advanced.Clock.Year, before.date().year());
    // Qt numbers Sunday 7, so % 7 maps it to 0 and leaves Monday to Saturday at 1 to 6.
    QCOMPARE(advanced.Clock.DayOfWeek, before.date().dayOfWeek() % 7);
    const QList<QByteArray> sent = rig.Received(0x40);
    QCOMPARE(sent.size(), 1);
    // Payload length: 35 bytes for version 0 and 36 for version 1, with the version character
    // first.
    QCOMPARE(sent.first().size(), payloadSize);
    QCOMPARE(sent.first().at(0), paramVer);
}

void TDeviceOpsTest::AdvParamDownloadNeedsFullCodes_data()
{
    QTest::addColumn<QByteArray>("code1");
    QTest::addColumn<QByteArray>("code2");
    QTest::addColumn<QByteArray>("inputMode");
    QTest::addColumn<QString>("message"); // empty: sent

    // An empty code is refused like a short one, so a record that was never uploaded cannot be
    // sent.
    QTest::newRow("codes empty, as before any upload")
        << QByteArray() << QByteArray() << QByteArray("22232222")
        << "Unlock Code 1 must be 4 characters long; the advanced parameters were not sent.";
    QTest::newRow("second code short")
        << QByteArray("4321") << QByteArray("876") << QByteArray("11112222")
        << "Unlock Code 2 must be 4 characters long; the advanced parameters were not sent.";
    QTest::newRow("input mode long")
        << QByteArray("4321") << QByteArray("8765") << QByteArray("111122223")
        << "Input Mode must be 8 characters long; the advanced parameters were not sent.";
    QTest::newRow("full lengths") << QByteArray("4321") << QByteArray("8765") << QByteArray("11112222")
                                  << QString();
}

// The codes travel without a length: one of another length would move every
// later field of the 0x40 payload, so nothing is sent.
void TDeviceOpsTest::AdvParamDownloadNeedsFullCodes()
{
    QFETCH(QByteArray, code1);
    QFETCH(QByteArray, code2);
    QFETCH(QByteArray, inputMode);
    QFETCH(QString, message);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetUnlockcode1(code1);
    device.SetUnlockcode2(code2);
    device.SetInputMode(inputMode);

    const bool sent = RunUserAction(ui, [&] { DownloadAdvParams(TDeviceOps(ui, rig.LinkState()), device); });

    QCOMPARE(sent, message.isEmpty());
    QCOMPARE(ui.Errors(), message.isEmpty() ? QStringList() : QStringList{message});
    const QList<QByteArray> payloads = rig.Received(0x40);
    QCOMPARE(payloads.size(), sent ? 1 : 0);
    // The default rig takes the 36-byte payload.
    if (sent)
        QCOMPARE(payloads.first().size(), 36);
}

void TDeviceOpsTest::ReadForRewriteTakesOnlyCompleteReply_data()
{
    // The number of parameter replies the simulator cuts short.
    QTest::addColumn<int>("shortReplies");
    QTest::newRow("complete reply") << 0;
    QTest::newRow("reply cut to half, checksum sound") << 1;
}

// A read-modify-write sends every basic parameter back, so it takes only a
// complete reply; the lenient upload read takes what the short one holds.
void TDeviceOpsTest::ReadForRewriteTakesOnlyCompleteReply()
{
    QFETCH(int, shortReplies);
    TSimLinkRig rig(ChangedStation());
    QVERIFY(rig.WaitLinked());
    TSimFaults faults;
    faults.ShortReply.Count = shortReplies;
    rig.Sim().SetFaults(faults);
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    // A value unlike the station's shows whether a reply was taken into the record.
    device.SetTalkTime(77);

    const bool read =
        RunUserAction(ui, [&] { ReadDevicePropertyComplete(TDeviceOps(ui, rig.LinkState()), device); });

    QCOMPARE(read, shortReplies == 0);
    if (read) {
        QVERIFY(ui.Errors().isEmpty());
        // 120 is the talk time ChangedStation holds.
        QCOMPARE(device.TalkTime(), 120);
        return;
    }
    QCOMPARE(ui.Errors(), QStringList{Texts::APP_IncompleteParamReply});
    // The refused reply left the record untouched.
    QCOMPARE(device.TalkTime(), 77);
    // The short reply used up the count, so the fault is installed again and the lenient read
    // takes the cut reply without error.
    rig.Sim().SetFaults(faults);
    QVERIFY(RunUserAction(ui, [&] { ReadDeviceProperty(TDeviceOps(ui, rig.LinkState()), device); }));
}

void TDeviceOpsTest::TagDownloadSendsProjectThenBlock()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetProjectName(QStringLiteral("A"));
    // An empty block name is still sent, as a payload with no name bytes after its two leading
    // characters.
    device.SetDeviceName(QString());

    QVERIFY(RunUserAction(ui, [&] {
        const TDeviceOps ops(ui, rig.LinkState());
        DownloadProjectName(ops, device);
        DownloadDeviceName(ops, device);
    }));

    // The project payload comes first, then the block's, and each carries its name after two
    // leading characters.
    QCOMPARE(rig.Received(0x33), (QList<QByteArray>{QByteArray("10A"), QByteArray("11")}));
    QCOMPARE(rig.Sim().State().ProjectName, QByteArray("A"));
    QCOMPARE(rig.Sim().State().BlockName, QByteArray());
}

void TDeviceOpsTest::TagsTheCodePageCannotCarryAreNotSent_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("message"); // empty: both sent

    const QString cyrillic = QString::fromUtf8("Блок 7");
    QTest::newRow("Cyrillic project name under 1252")
        << QByteArray("1252") << cyrillic << "Tower"
        << QString::fromUtf8("\"Блок 7\" holds characters that code page 1252 cannot carry: Б л о к");
    // A bad block name stops the whole download, so no 0x33 frame goes out at all.
    QTest::newRow("Cyrillic block name: the project name is not sent either")
        << QByteArray("1252") << "Harbour" << cyrillic
        << QString::fromUtf8("\"Блок 7\" holds characters that code page 1252 cannot carry: Б л о к");
    QTest::newRow("Chinese under 1252") << QByteArray("1252") << QString::fromUtf8("楼A") << ""
                                        << QString::fromUtf8("\"楼A\" holds characters that code page 1252 "
                                                             "cannot carry: 楼");
    // A character outside 16 bits is listed once, as the whole character.
    QTest::newRow("a character beyond 16 bits")
        << QByteArray("1252") << QString::fromUtf8("Tower \U0001F600") << ""
        << QString::fromUtf8("\"Tower \U0001F600\" holds characters that code page 1252 cannot carry: "
                             "\U0001F600");
    // The same Cyrillic text passes under code page 1251.
    QTest::newRow("Cyrillic under 1251") << QByteArray("1251") << cyrillic << "Tower" << QString();
    QTest::newRow("accents under 1252")
        << QByteArray("1252") << QString::fromUtf8("Café") << "Tower" << QString();
}

void TDeviceOpsTest::TagsTheCodePageCannotCarryAreNotSent()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, project);
    QFETCH(QString, block);
    QFETCH(QString, message);
    // The code page comes from the environment for this row. It is removed right after the action,
    // before any comparison can fail and leave it set for later rows.
    qputenv("ZAN64_CODEPAGE", codePage);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetProjectName(project);
    device.SetDeviceName(block);

    const bool sent = RunUserAction(ui, [&] { DownloadTags(TDeviceOps(ui, rig.LinkState()), device); });
    qunsetenv("ZAN64_CODEPAGE");

    QCOMPARE(sent, message.isEmpty());
    QCOMPARE(ui.Errors(), message.isEmpty() ? QStringList() : QStringList{message});
    // Either both tags are sent or neither is.
    QCOMPARE(rig.Received(0x33).size(), sent ? 2 : 0);
}

void TDeviceOpsTest::TagOfTwoByteCharacters()
{
    // Code page 936 encodes each of these characters in two bytes.
    qputenv("ZAN64_CODEPAGE", "936");
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetDeviceName(QString(20, QChar(0x697C))); // 20 times 楼

    QVERIFY(RunUserAction(ui, [&] { DownloadDeviceName(TDeviceOps(ui, rig.LinkState()), device); }));
    // Removed before the comparisons, so a failing one cannot leave the code page set.
    qunsetenv("ZAN64_CODEPAGE");

    const QList<QByteArray> sent = rig.Received(0x33);
    QCOMPARE(sent.size(), 1);
    // Two leading bytes plus 20 characters of two bytes each gives 2 + 40 bytes.
    QCOMPARE(sent.first().size(), 2 + 40);
    // The first character's two bytes follow the two leading bytes.
    QCOMPARE(sent.first().mid(2, 2), QByteArray("\xC2\xA5"));
}

void TDeviceOpsTest::EmptyToneListReadsNoNames()
{
    TSimDeviceState state = TSimDeviceState::DemoStation();
    state.ToneNames.clear();
    TSimLinkRig rig(state);
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    // Pre-filled, so an empty result shows that the read really replaced it.
    QStringList tones{"left over"};

    QVERIFY(RunUserAction(ui, [&] { tones = ReadToneList(TDeviceOps(ui, rig.LinkState())); }));

    QVERIFY(tones.isEmpty());
    // Only the one 0x34 query goes out. With no tones announced, no 0x36 name read follows.
    QCOMPARE(rig.Received(0x34), QList<QByteArray>{QByteArray("04")});
    QVERIFY(rig.Received(0x36).isEmpty());
}

void TDeviceOpsTest::WriteWithoutAcknowledgementFails()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TSimFaults faults;
    // No acknowledgement ever comes, so the first write fails on every try.
    faults.DropAck.Count = 100;
    rig.Sim().SetFaults(faults);
    TRecordingUserInterface ui;
    TDevice_ZAN64S device;
    device.SetProjectName(QStringLiteral("P"));

    QVERIFY(!RunUserAction(ui, [&] {
        const TDeviceOps ops(ui, rig.LinkState());
        DownloadProjectName(ops, device);
        DownloadDeviceName(ops, device);
    }));

    QCOMPARE(ui.Errors(), QStringList{Texts::APP_DownloadFail});
    // The station keeps the demo project name.
    QCOMPARE(rig.Sim().State().ProjectName, QByteArray("Riverside Court"));
    // The loop covers every resend of the project payload. A block payload would show another
    // second character.
    for (const QByteArray &payload : rig.Received(0x33))
        QCOMPARE(payload.at(1), '0'); // the block name was never sent
}

QTEST_GUILESS_MAIN(TDeviceOpsTest)
#include "DeviceOpsTest.moc"
