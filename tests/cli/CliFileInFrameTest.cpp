// The device file that "zan64ctl upload -o" writes, opened in the desktop
// program's work frame: every value the file carries shows in its control.

#include "ChangedStation.h"
#include "RecordingUserInterface.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// Runs the whole chain in one test: a simulated door station on a pseudo-terminal, the zan64ctl
// upload into a file, and the desktop work frame loading that file. It then checks one control per
// value.
class TCliFileInFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void UploadedFileShowsInFrame();
};

void TCliFileInFrameTest::UploadedFileShowsInFrame()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The state starts from ChangedStation, and the two name fields are overwritten. This lets the
    // frame check free text that the upload must carry, beside the preset numeric settings.
    TSimDeviceState state = ChangedStation();
    state.ProjectName = "Harbour View";
    state.BlockName = "Tower 2";
    TDoorStationSim sim(state);
    QString error;
    // The pseudo-terminal is created inside the temporary directory, so it is removed with the
    // directory. If opening fails, the error text becomes the failure message.
    QVERIFY2(sim.OpenPty(&error, dir.filePath(QStringLiteral("line"))), qPrintable(error));
    sim.Start();

    const QString fileName = dir.filePath(QStringLiteral("x.ddx"));
    QProcess ctl;
    // ZAN64CTL_PATH is a build-time define naming the control program. The program talks to the
    // simulator through its pty path and writes the device file with -o.
    ctl.start(QStringLiteral(ZAN64CTL_PATH), {"--device", sim.PtyPath(), "upload", "-o", fileName});
    // The wait allows up to 60 seconds. A hang or a non-zero exit fails here, before the frame is
    // built.
    QVERIFY(ctl.waitForFinished(60000));
    QCOMPARE(ctl.exitCode(), 0);

    TRecordingUserInterface ui;
    // The link state is given lambdas that return false and '0', plus two empty members. Loading
    // from a file is all this test needs from the frame.
    auto frame =
        CreateForm<TDefDeviceWorkFrame>(ui, TDeviceLinkState{[] { return false; }, [] { return '0'; }, {}, {}});
    // The uploaded file name is queued on the recording interface before the load starts, so
    // LoadFromFile opens this file.
    ui.Files << fileName;
    QVERIFY(RunUserAction(ui, [&] { frame->LoadFromFile(); }));
    // A load that reports any error through the interface counts as a failure, even if the action
    // itself succeeded.
    QVERIFY(ui.Errors().isEmpty());

    const auto spin = [&](const char *name) { return frame->findChild<QSpinBox *>(name)->value(); };
    const auto combo = [&](const char *name) { return frame->findChild<QComboBox *>(name)->currentIndex(); };
    const auto edit = [&](const char *name) { return frame->findChild<QLineEdit *>(name)->text(); };
    QCOMPARE(edit("Edit_ProjectName"), QStringLiteral("Harbour View"));
    QCOMPARE(edit("Edit_DeviceName"), QStringLiteral("Tower 2"));
    // The expected numbers are the ChangedStation settings, carried through the device, the upload
    // and the file. Combo boxes are compared by index, not by text.
    QCOMPARE(spin("Edit_MonTime"), 45);
    QCOMPARE(spin("Edit_WaitTime"), 20);
    QCOMPARE(spin("Edit_TalkTime"), 120);
    QCOMPARE(spin("Edit_UnlockTime"), 7);
    QCOMPARE(combo("CB_MonSpeak"), 0);
    QCOMPARE(combo("CB_MonUnlock"), 3);
    QCOMPARE(combo("CB_UnlockRelay"), 1);
    QCOMPARE(combo("CB_DoorplateMode"), 1);
    QCOMPARE(spin("Edit_ToneVolume"), 11);
    QCOMPARE(combo("CB_DateMode"), 1);
    QCOMPARE(combo("CB_TimeMode"), 1);
    QCOMPARE(combo("CB_QP_DCC"), 1);
    QCOMPARE(combo("CB_WorkingMode"), 2);
    // Loading a file must leave the frame unmodified. Otherwise, filling the controls would look
    // like a user edit.
    QVERIFY(!frame->DataChanged());
}

QTEST_MAIN(TCliFileInFrameTest)
#include "CliFileInFrameTest.moc"
