// The work frame offscreen: its pages and controls, the device information,
// the restores, files and titles, the captions, the input held back during a
// progress step or an exchange, and Upload, the downloads and the tags against
// the simulated door station. Controls are found by their component names;
// boxes are answered by the recording user interface.

#include "ChangedStation.h"
#include "CusLabelUnit.h"
#include "DeviceDataUnit.h"
#include "FindControl.h"
#include "InstalledWaiter.h"
#include "LanguageStringsUnit.h"
#include "ParamTableUnit.h"
#include "ProgramFolderUnit.h"
#include "RecordingUserInterface.h"
#include "SimLinkRig.h"
#include "ZAN64ConfigFrameUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

TDeviceLinkState NoDevice()
{
    // A link state whose first function always answers false and whose second always answers '0'.
    // The actions tested with it reach no station and show nothing.
    return {[] { return false; }, [] { return '0'; }, {}, {}};
}

} // namespace

class TWorkFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void PagesAndStartValues();
    void WorkVoltageText_data();
    void WorkVoltageText();
    void AccessLabels();
    void CusLabelLookUp_data();
    void CusLabelLookUp();
    void CusLabelFileEncodings_data();
    void CusLabelFileEncodings();
    void CusLabelFileInProgramFolder();
    void EveryListedControlMarksChanged_data();
    void EveryListedControlMarksChanged();
    void RoomTableModeTyped_data();
    void RoomTableModeTyped();
    void RoomTableModeOutsideList();
    void RestoreParamsMarksChanged();
    void RestoreAdvParamsKeepsLanguageAndCodes();
    void FillToneListKeepsValidIndex();
    void UploadHiddenOnDebugTracePages();
    void ActionsWithoutDeviceSayNothing();
    void NewDeviceResetsRecordAndTitle();
    void SaveAsLoadAndSave();
    void LoadInvalidFileChangesNothing();
    void OpenRefusesValuesPagesCannotShow_data();
    void OpenRefusesValuesPagesCannotShow();
    void DeviceListsUnknownKeepRecordValues();
    void TypedBeyondRangeGoesToLimit_data();
    void TypedBeyondRangeGoesToLimit();
    void ClearTagsEmptiesEditsAndRecord();
    void LanguageSwitchKeepsSelections();
    void StepProgressDiscardsInput();
    void BoxOpenedWhileInputIsHeldBackTakesInput_data();
    void BoxOpenedWhileInputIsHeldBackTakesInput();

    void UploadFillsEveryPage();
    void UploadStopsAtFailedAdvancedRead();
    void DownloadsReachStation();
    void LanguageChangeNeedsLanguageByte_data();
    void LanguageChangeNeedsLanguageByte();
    void DownloadTagsSendsProjectThenBlock();
    void DownloadRefusedBeforeAnythingIsSent_data();
    void DownloadRefusedBeforeAnythingIsSent();
    void NewDeviceLinkRefreshesIdentityOnly();
};

void TWorkFrameTest::PagesAndStartValues()
{
    TRecordingUserInterface ui;
    // The test fixes the layout and defaults a new frame shows before any device or file is
    // loaded.
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *pager = Find<QTabWidget>(frame.get(), "WorkPage");
    const QStringList names{"Page_Info",      "Page_Param", "Page_AdvParam", "Page_Access",
                            "Page_RoomTable", "Page_Debug", "Page_Trace"};
    const QStringList captions{"Information", "Parameter", "Advance", "Access Control",
                               "Room Table",  "Debug",     "Trace"};
    // Seven pages, whose object names and captions must match in this exact order.
    QCOMPARE(pager->count(), names.size());
    for (int i = 0; i < pager->count(); ++i) {
        QCOMPARE(pager->widget(i)->objectName(), names[i]);
        QCOMPARE(pager->tabText(i), captions[i]);
    }
    QCOMPARE(pager->currentIndex(), 0);
    // Before any upload, every device info label shows "Unknown".
    for (const char *value : {"Label_Model", "Label_HDVer", "Label_SoftVer", "Label_WorkVoltage",
                              "Label_AccessControl", "Label_AccessCardNumber"})
        QCOMPARE(Find<QLabel>(frame.get(), value)->text(), QStringLiteral("Unknown"));
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_MonTime")->value(), 30);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_TalkTime")->value(), 90);
    // Of the four monitor unlock items, the one at index 1 is selected by default.
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_MonUnlock")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_MonUnlock")->count(), 4);
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_WorkingMode")->itemText(4), QStringLiteral("BDU_IPG"));
    // The tone list stays empty until an upload fills it from the station.
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_ToneSelect")->count(), 0);
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_ProjectName")->maxLength(), 20);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_ToneVolume")->maximum(), 15);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_UnlockTime")->minimum(), 1);
    QVERIFY(Find<QLineEdit>(frame.get(), "Edit_Address")->isReadOnly());
    // A new frame shows no progress bar and reports no unsaved change.
    QVERIFY(Find<QProgressBar>(frame.get(), "ProgressBar")->isHidden());
    QVERIFY(!frame->DataChanged());
}

void TWorkFrameTest::WorkVoltageText_data()
{
    QTest::addColumn<double>("voltage");
    QTest::addColumn<QString>("text");
    // A negative voltage means no measurement and shows "Unknown". Other values get two decimals
    // in a field five wide: 12.3456 becomes "12.35", and 8.5 becomes " 8.50" with a leading space.
    QTest::newRow("not measured") << -1.0 << "Unknown";
    QTest::newRow("rounded") << 12.3456 << "12.35";
    QTest::newRow("padded to five") << 8.5 << " 8.50";
}

void TWorkFrameTest::WorkVoltageText()
{
    QFETCH(double, voltage);
    QFETCH(QString, text);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->Device().SetWorkVoltage(voltage);
    frame->ShowDeviceInfo();
    QCOMPARE(Find<QLabel>(frame.get(), "Label_WorkVoltage")->text(), text);
}

void TWorkFrameTest::AccessLabels()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->Device().SetModel(QStringLiteral("ZAN64S"));
    // The record holds 17 cards, but access is not yet supported.
    frame->Device().SetCardCount(17);
    frame->ShowDeviceInfo();
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessControl")->text(), Texts::APP_NotSupport);
    // While access is unsupported, the card number shows "0" even though the record holds 17.
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessCardNumber")->text(), QStringLiteral("0"));
    frame->Device().SetHaveAccess(true);
    frame->ShowDeviceInfo();
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessControl")->text(), Texts::APP_Support);
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessCardNumber")->text(), QStringLiteral("17"));
    // Clearing the device info puts "Unknown" back into every label, the card number included.
    frame->ClearDevInfo();
    QCOMPARE(Find<QLabel>(frame.get(), "Label_Model")->text(), Texts::APP_Unknown);
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessCardNumber")->text(), Texts::APP_Unknown);
}

void TWorkFrameTest::CusLabelLookUp_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("deviceText");
    QTest::addColumn<QString>("shown");
    // Lines have the form name=value. A line without '=' has no name and can never match. "V3.08="
    // has an empty value. "A=B=C" splits at its first '=' only.
    const QStringList lines{"no separator", "ZAN64S=Acme Door 64", "zan64s=second line", "V3.08=", "A=B=C"};
    QTest::newRow("matching name") << lines << "ZAN64S"
                                   << "Acme Door 64";
    // Names match without regard to letter case, and the first matching line wins. "Zan64s" finds
    // the "ZAN64S" line before the "zan64s" one.
    QTest::newRow("other letter case, first line wins") << QStringList(lines.mid(1)) << "Zan64s"
                                                        << "Acme Door 64";
    QTest::newRow("empty value") << lines << "V3.08"
                                 << "";
    QTest::newRow("value with =") << lines << "A"
                                  << "B=C";
    // When no line matches, the device text itself is shown unchanged.
    QTest::newRow("no such name") << lines << "ZAN64"
                                  << "ZAN64";
    QTest::newRow("line without = never matches") << lines << "no separator"
                                                  << "no separator";
}

void TWorkFrameTest::CusLabelLookUp()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, deviceText);
    QFETCH(QString, shown);
    QCOMPARE(LookUpCusLabel(lines, deviceText), shown);
}

void TWorkFrameTest::CusLabelFileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The text contains ü, so each encoding is checked on a character outside ASCII.
    const QString text = QStringLiteral("ZAN64S=Tür 64\r\nV1=x");
    QByteArray utf16("\xFF\xFE", 2);
    // Builds UTF-16 little-endian by hand: low byte, then high byte, for each character, after the
    // FF FE byte order mark. For example, ü (U+00FC) gives FC 00.
    for (QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16 LE with BOM") << utf16;
    // In the code page 1252 row, byte 0xFC must decode to ü. The trailing LF must not add an empty
    // line.
    QTest::newRow("ANSI, LF") << QByteArray("ZAN64S=T\xFCr 64\nV1=x\n");
}

void TWorkFrameTest::CusLabelFileEncodings()
{
    QFETCH(QByteArray, bytes);
    // Sets the code page used for files without a byte order mark. The setting stays in the
    // process environment for the later tests.
    qputenv("ZAN64_CODEPAGE", "1252");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CusLabel.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const std::optional<QStringList> lines = LoadCusLabelFile(path);
    QVERIFY(lines);
    // All three files give the same two lines. CR LF and LF both split lines, and the byte order
    // marks do not appear in the text.
    QCOMPARE(*lines, (QStringList{QStringLiteral("ZAN64S=Tür 64"), QStringLiteral("V1=x")}));
    // A missing file gives an empty optional rather than an empty list.
    QVERIFY(!LoadCusLabelFile(dir.filePath(QStringLiteral("missing.ini"))));
}

// The file is found in the program folder whatever the letter case of its name.
void TWorkFrameTest::CusLabelFileInProgramFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cuslabel.INI"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SetProgramFolder(dir.path());
    const QString found = CusLabelFilePath();
    // The program folder is reset before the comparison, so a failure does not leave it set for
    // other tests.
    SetProgramFolder(QString());
    QCOMPARE(found, path);
}

void TWorkFrameTest::EveryListedControlMarksChanged_data()
{
    QTest::addColumn<QString>("control");
    // The list covers every spin box, combo box and text edit whose change counts as unsaved data,
    // on both parameter pages and for the tags.
    for (const char *name : {"Edit_MonTime",     "Edit_WaitTime",   "Edit_TalkTime",      "Edit_UnlockTime",
                             "CB_MonSpeak",      "CB_MonUnlock",    "CB_UnlockRelay",     "CB_DoorplateMode",
                             "CB_ToneSelect",    "Edit_ToneVolume", "CB_DateMode",        "CB_TimeMode",
                             "CB_QP_DCC",        "CB_WorkingMode",  "CB_Language",        "Edit_UnlockCode1",
                             "Edit_UnlockCode2", "Edit_InputMode",  "Edit_RoomTableMode", "Edit_ProjectName",
                             "Edit_DeviceName"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TWorkFrameTest::EveryListedControlMarksChanged()
{
    QFETCH(QString, control);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    // Two items in each list, so that the tone and language boxes have another index to switch to.
    frame->FillToneList({"t0", "t1"});
    frame->FillLanguageList({"l0", "l1"});
    QVERIFY(!frame->DataChanged());

    QWidget *widget = Find<QWidget>(frame.get(), control.toLatin1().constData());
    // Each control is moved to a value that surely differs from its current one. A spin box goes
    // to the opposite end of its range, a combo box switches between index 0 and 1, and a line
    // edit gets "x".
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(spin->value() == spin->minimum() ? spin->maximum() : spin->minimum());
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        list->setCurrentIndex(list->currentIndex() == 1 ? 0 : 1);
    else
        qobject_cast<QLineEdit *>(widget)->setText(QStringLiteral("x"));
    QVERIFY(frame->DataChanged());
}

void TWorkFrameTest::RoomTableModeTyped_data()
{
    QTest::addColumn<QString>("typed");
    // A value of -1 means the typed text is refused when the page is taken into the record.
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::newRow("a number") << "1" << 1;
    // Spaces around a number are ignored, and a number without its own item is still stored.
    QTest::newRow("a number the list does not name") << " 5 " << 5;
    QTest::newRow("an item's text") << Texts::Label_RoomTableMode2 << 1;
    // Text that is not one of the current item texts is refused like any other text.
    QTest::newRow("an item's text, Chinese") << QString::fromUtf8("仅使用对照表") << -1;
    QTest::newRow("other text") << "room" << -1;
    QTest::newRow("beyond the offset byte") << "208" << -1;
    QTest::newRow("nothing") << "" << -1;
}

// The mode list takes free text: typing marks the data changed, and the text
// (an item's or a number) goes into the record.
void TWorkFrameTest::RoomTableModeTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *mode = Find<QComboBox>(frame.get(), "Edit_RoomTableMode");
    QCOMPARE(mode->currentIndex(), 0);
    // Select all and Delete empty the edit, so the text committed below replaces the item text
    // rather than adding to it.
    mode->lineEdit()->selectAll();
    QTest::keyClick(mode->lineEdit(), Qt::Key_Delete);
    // An input method event commits the whole string in one step, including characters that key
    // clicks cannot type.
    QInputMethodEvent typing; // as an input method commits text, whatever its characters
    typing.setCommitString(typed);
    QCoreApplication::sendEvent(mode->lineEdit(), &typing);
    QVERIFY(frame->DataChanged());

    // RunUserAction reports whether the update went through. On success the record holds the
    // number; on refusal one error box with the invalid-mode text is recorded.
    const bool updated = RunUserAction(ui, [&] { frame->UpdateAdvParams(); });
    QCOMPARE(updated, stored >= 0);
    if (updated)
        QCOMPARE(frame->Device().RoomTableMode(), stored);
    else
        QCOMPARE(ui.Errors(), QStringList{Texts::APP_RoomTableModeInvalid});
}

void TWorkFrameTest::RoomTableModeOutsideList()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *mode = Find<QComboBox>(frame.get(), "Edit_RoomTableMode");
    // 7 has no item in the list, so the page shows it as the text "7".
    frame->Device().SetRoomTableMode(7);
    frame->ShowAdvParams();
    QCOMPARE(mode->currentText(), QStringLiteral("7"));
    frame->Device().SetRoomTableMode(0);
    // Taking the page into the record writes 7 back over the 0 set directly in the record.
    frame->UpdateAdvParams();
    QCOMPARE(frame->Device().RoomTableMode(), 7);

    // New item texts (a language switch) are no change of the data.
    frame->Device().SetRoomTableMode(1);
    frame->ShowAdvParams();
    // NewDevice clears the unsaved-change flag, so the check below concerns only the language
    // switch.
    frame->NewDevice();
    const QString saved = Texts::Label_RoomTableMode1;
    Texts::Label_RoomTableMode1 = QStringLiteral("Raumtabelle und Regel");
    frame->ApplyLanguage();
    const QString shown = mode->currentText();
    // The text is put back before the comparisons, which could otherwise return early with the
    // changed global in place.
    Texts::Label_RoomTableMode1 = saved;
    QCOMPARE(shown, QStringLiteral("Raumtabelle und Regel"));
    QVERIFY(!frame->DataChanged());
}

void TWorkFrameTest::RestoreParamsMarksChanged()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    Find<QPushButton>(frame.get(), "Btn_ResetParams")->click();
    // Restoring values that already equal the defaults does not mark the data changed.
    QVERIFY(!frame->DataChanged()); // nothing differed

    Find<QSpinBox>(frame.get(), "Edit_WaitTime")->setValue(200);
    Find<QComboBox>(frame.get(), "CB_UnlockRelay")->setCurrentIndex(1);
    // WaitTime and UnlockRelay go back to the record's values, and the unsaved-change flag is
    // cleared.
    frame->NewDevice(); // the record's values again, and the flag cleared
    Find<QSpinBox>(frame.get(), "Edit_UnlockTime")->setValue(50);
    Find<QComboBox>(frame.get(), "CB_MonSpeak")->setCurrentIndex(0);
    QVERIFY(frame->DataChanged());
    QTemporaryDir dir;
    ui.Files << dir.filePath(QStringLiteral("saved.ddx"));
    // Saving takes the controls into the record, including UnLockTime 50, and clears the flag.
    QVERIFY(RunUserAction(ui, [&] { frame->SaveAs(); }));
    QVERIFY(!frame->DataChanged());

    Find<QPushButton>(frame.get(), "Btn_ResetParams")->click();
    // The restore sets the controls to defaults: MonTime 30, WaitTime 30, TalkTime 90, UnlockTime
    // 5 and the first-choice texts. This marks the data changed.
    QVERIFY(frame->DataChanged());
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_MonTime")->value(), 30);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_WaitTime")->value(), 30);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_TalkTime")->value(), 90);
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_UnlockTime")->value(), 5);
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_MonSpeak")->currentText(), QStringLiteral("Enabled"));
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_MonUnlock")->currentText(), QStringLiteral("Enable"));
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_UnlockRelay")->currentText(), QStringLiteral("Normally Open"));
    // The record keeps the 50 that was saved. Only a later download or save would take the
    // restored controls into the record.
    QCOMPARE(frame->Device().UnLockTime(), 50); // the restore changes the controls only
}

void TWorkFrameTest::RestoreAdvParamsKeepsLanguageAndCodes()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->FillLanguageList({"English", "Deutsch"});
    Find<QComboBox>(frame.get(), "CB_Language")->setCurrentIndex(1);
    Find<QLineEdit>(frame.get(), "Edit_UnlockCode1")->setText(QStringLiteral("9999"));
    Find<QSpinBox>(frame.get(), "Edit_ToneVolume")->setValue(2);
    Find<QComboBox>(frame.get(), "CB_WorkingMode")->setCurrentIndex(3);
    Find<QComboBox>(frame.get(), "Edit_RoomTableMode")->setCurrentIndex(1);
    frame->FillToneList({"t0", "t1", "t2"});
    // The tone is chosen from a list of three, so the default tone, index 3, does not exist in it.
    Find<QComboBox>(frame.get(), "CB_ToneSelect")->setCurrentIndex(1);

    // Resets the advanced page: tone volume to 8 and working mode to 0. The language, the unlock
    // codes and the room table mode keep their current values.
    Find<QPushButton>(frame.get(), "Btn_ResetAdvParams")->click();
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_ToneVolume")->value(), 8);
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_WorkingMode")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_ToneSelect")->currentIndex(), 1); // no fourth tone
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_Language")->currentIndex(), 1);
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_UnlockCode1")->text(), QStringLiteral("9999"));
    QCOMPARE(Find<QComboBox>(frame.get(), "Edit_RoomTableMode")->currentIndex(), 1);

    // With five tones, index 3 exists, so the restore now selects it.
    frame->FillToneList({"t0", "t1", "t2", "t3", "t4"});
    Find<QPushButton>(frame.get(), "Btn_ResetAdvParams")->click();
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_ToneSelect")->currentIndex(), 3);
}

void TWorkFrameTest::FillToneListKeepsValidIndex()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *tones = Find<QComboBox>(frame.get(), "CB_ToneSelect");
    frame->FillToneList({"a", "b", "c", "d"});
    tones->setCurrentIndex(3);
    // The selected index is kept while it still exists in the new list: index 3 now names "h".
    frame->FillToneList({"e", "f", "g", "h", "i"});
    QCOMPARE(tones->currentIndex(), 3);
    QCOMPARE(tones->currentText(), QStringLiteral("h"));
    frame->FillToneList({"x", "y"});
    // With only two items, index 3 no longer exists, and nothing is selected.
    QCOMPARE(tones->currentIndex(), -1);
    frame->FillToneList({});
    QCOMPARE(tones->count(), 0);
}

void TWorkFrameTest::UploadHiddenOnDebugTracePages()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *pager = Find<QTabWidget>(frame.get(), "WorkPage");
    auto *upload = Find<QPushButton>(frame.get(), "Btn_Upload");
    // The Upload button is hidden on the Debug, Trace and Access pages, and it comes back on the
    // Param page.
    for (const char *page : {"Page_Debug", "Page_Trace", "Page_Access"}) {
        pager->setCurrentWidget(Find<QWidget>(frame.get(), page));
        QVERIFY2(upload->isHidden(), page);
        pager->setCurrentWidget(Find<QWidget>(frame.get(), "Page_Param"));
        QVERIFY(!upload->isHidden());
    }
}

void TWorkFrameTest::ActionsWithoutDeviceSayNothing()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    Find<QLineEdit>(frame.get(), "Edit_ProjectName")->setText(QStringLiteral("Tower"));
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(77);
    Find<QSpinBox>(frame.get(), "Edit_ToneVolume")->setValue(3);
    // None of these actions needs confirmation or shows a message when no device is linked.
    Find<QPushButton>(frame.get(), "Btn_Upload")->click();
    Find<QPushButton>(frame.get(), "Btn_DownloadTags")->click();
    Find<QPushButton>(frame.get(), "Btn_ParameterDownload")->click();
    Find<QPushButton>(frame.get(), "Btn_AdvParameterDownload")->click();
    QVERIFY(ui.Entries.isEmpty());
    // Busy depth 0 means every busy state entered was left again.
    QCOMPARE(ui.BusyDepth, 0);
    // The downloads still took the pages into the record; the tags did not.
    QCOMPARE(frame->Device().MonTime(), 77);
    // ToneVoluem is the accessor's name as spelled in the record class.
    QCOMPARE(frame->Device().ToneVoluem(), 3);
    QCOMPARE(frame->Device().ProjectName(), QString());
}

void TWorkFrameTest::NewDeviceResetsRecordAndTitle()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->Device().SetModel(QStringLiteral("ZAN64S"));
    frame->Device().SetHaveAccess(true);
    frame->Device().SetProjectName(QStringLiteral("Old"));
    frame->ShowDeviceInfo();
    frame->ShowParams();
    // 400 differs from the record's 90, so the frame now holds an unsaved change.
    Find<QSpinBox>(frame.get(), "Edit_TalkTime")->setValue(400);
    QVERIFY(frame->DataChanged());

    frame->NewDevice();
    // The title names no file, since the new record has not been saved yet.
    QCOMPARE(frame->windowTitle(), Texts::ApplicationTitle + " - UnNamed");
    QVERIFY(!frame->DataChanged());
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_ProjectName")->text(), QString());
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_TalkTime")->value(), 90);
    // The record's default input mode is "22232222", and it is shown again.
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_InputMode")->text(), QStringLiteral("22232222"));
    // The device identity labels keep the linked model and its access support. Only the record and
    // the controls are reset.
    QCOMPARE(Find<QLabel>(frame.get(), "Label_Model")->text(), QStringLiteral("ZAN64S"));
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessControl")->text(), Texts::APP_Support);
}

void TWorkFrameTest::SaveAsLoadAndSave()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ddx"));
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());

    // Save on a device never saved asks for a name; cancelling abandons silently.
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(120);
    // No file name has been queued, so the save dialog is cancelled. The save returns false
    // without an error and leaves the data marked changed.
    QVERIFY(!RunUserAction(ui, [&] { frame->Save(); }));
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::SaveFile), QStringList{"Save"});
    QVERIFY(ui.Errors().isEmpty());
    QVERIFY(frame->DataChanged());
    QVERIFY(!QFile::exists(first));

    // A tag typed but not downloaded is saved with the file as well.
    ui.Clear();
    // From now on the save dialog receives this path.
    ui.Files << first;
    // Ä checks that text outside ASCII survives the save and the load.
    Find<QLineEdit>(frame.get(), "Edit_DeviceName")->setText(QStringLiteral("Block Ä"));
    QVERIFY(RunUserAction(ui, [&] { frame->Save(); }));
    QVERIFY(QFile::exists(first));
    // After the first save, the title shows the file path.
    QCOMPARE(frame->windowTitle(), Texts::ApplicationTitle + " - " + first);
    QVERIFY(!frame->DataChanged());

    // A second save writes to the same file without asking.
    ui.Clear();
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(130);
    QVERIFY(RunUserAction(ui, [&] { frame->Save(); }));
    // No dialog and no message are recorded for the second save.
    QVERIFY(ui.Entries.isEmpty());

    auto other = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    ui.Files << first;
    // The open dialog receives the same file, which was last saved with MonTime 130.
    QVERIFY(RunUserAction(ui, [&] { other->LoadFromFile(); }));
    QCOMPARE(ui.Texts(TRecordingUserInterface::TKind::OpenFile), QStringList{"Open"});
    QCOMPARE(Find<QSpinBox>(other.get(), "Edit_MonTime")->value(), 130);
    QCOMPARE(Find<QLineEdit>(other.get(), "Edit_DeviceName")->text(), QStringLiteral("Block Ä"));
    QCOMPARE(other->windowTitle(), Texts::ApplicationTitle + " - " + first);
    // A fresh load leaves no unsaved change, and the title shows the loaded path.
    QVERIFY(!other->DataChanged());

    // Cancelling the open prompt changes nothing.
    Find<QSpinBox>(other.get(), "Edit_MonTime")->setValue(140);
    // No file name is queued, so the open dialog is cancelled. The call still reports success, and
    // the edited 140 stays, marked changed.
    QVERIFY(RunUserAction(ui, [&] { other->LoadFromFile(); }));
    QCOMPARE(Find<QSpinBox>(other.get(), "Edit_MonTime")->value(), 140);
    QVERIFY(other->DataChanged());
}

void TWorkFrameTest::LoadInvalidFileChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wrong.ddx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A well-formed XML file without the record contents the frame expects.
    file.write("<?xml version=\"1.0\"?><Root><FileInfo/><Device DeviceType=\"ZAN64S\"/></Root>");
    file.close();

    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->NewDevice();
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(100);
    ui.Files << path;
    // The load fails with a single invalid-file error. The title, the edited value and the changed
    // flag stay as they were.
    QVERIFY(!RunUserAction(ui, [&] { frame->LoadFromFile(); }));
    QCOMPARE(ui.Errors(), QStringList{Texts::APP_InvalidFile});
    QCOMPARE(frame->windowTitle(), Texts::ApplicationTitle + " - UnNamed");
    QVERIFY(frame->DataChanged());
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_MonTime")->value(), 100);
}

void TWorkFrameTest::OpenRefusesValuesPagesCannotShow_data()
{
    // Each entry names a record parameter and the number written for it. An empty list of lines
    // means the file must open.
    QTest::addColumn<QStringList>("values"); // NAME=VALUE stored in the file
    QTest::addColumn<QStringList>("named");  // the lines of the refusal; none: the file opens

    QTest::newRow("talk time") << QStringList{"TalkTime=700"}
                               << QStringList{"TalkTime: 700 is out of range (10 to 600)"};
    // The lines follow page order, not the order written: TalkTime and UnLockRelay on the Param
    // page come before ToneVoluem and WorkingMode on the advanced page.
    QTest::newRow("four at once, named in page order")
        << QStringList{"WorkingMode=5", "TalkTime=700", "ToneVoluem=16", "UnLockRelay=2"}
        << QStringList{"TalkTime: 700 is out of range (10 to 600)", "UnLockRelay: 2 is out of range (0 to 1)",
                       "ToneVoluem: 16 is out of range (1 to 15)", "WorkingMode: 5 is out of range (0 to 4)"};
    QTest::newRow("no item") << QStringList{"MonSpeak=-1"}
                             << QStringList{"MonSpeak: -1 is out of range (0 to 1)"};
    QTest::newRow("below the range") << QStringList{"UnLockTime=0"}
                                     << QStringList{"UnLockTime: 0 is out of range (1 to 99)"};
    // Values exactly at the limits, such as 600, 15, 4 and 6, are accepted, and the file opens.
    QTest::newRow("every limit") << QStringList{"TalkTime=600", "ToneVoluem=15", "WorkingMode=4", "MonTime=6"}
                                 << QStringList();
}

// A file holding values the pages cannot show is refused whole, with every
// such field named in one message: nothing is clamped or left unselected.
void TWorkFrameTest::OpenRefusesValuesPagesCannotShow()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.ddx"));
    TDevice_ZAN64S written;
    for (const QString &value : values) {
        // Finds the parameter by the text before the first '=' and stores the number after it
        // through the parameter's setter. The record writes the file without checking ranges.
        const TParamDef *param = FindParam(value.section(u'=', 0, 0));
        (written.*param->SetNumber)(value.section(u'=', 1).toInt());
    }
    written.SaveToFile(path);

    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->NewDevice();
    auto *talkTime = Find<QSpinBox>(frame.get(), "Edit_TalkTime");
    // A value that differs from the record. After a refused open, the control must still show it.
    talkTime->setValue(100);
    ui.Files << path;
    const bool opened = RunUserAction(ui, [&] { frame->LoadFromFile(); });

    QCOMPARE(opened, named.isEmpty());
    if (opened) {
        QVERIFY(ui.Errors().isEmpty());
        QCOMPARE(talkTime->value(), written.TalkTime());
        QCOMPARE(Find<QComboBox>(frame.get(), "CB_WorkingMode")->currentIndex(), written.WorkingMode());
        return;
    }
    // One error box holds the general message followed by one line per field, joined with
    // newlines.
    QCOMPARE(ui.Errors(), QStringList{Texts::APP_FileValuesOutOfRange + u'\n' + named.join(u'\n')});
    QCOMPARE(talkTime->value(), 100);
    // The record keeps its defaults, TalkTime 90 and WorkingMode 0: a refused file changes neither
    // the record nor the controls.
    QCOMPARE(frame->Device().TalkTime(), 90);
    QCOMPARE(frame->Device().WorkingMode(), 0);
    QCOMPARE(frame->windowTitle(), Texts::ApplicationTitle + " - UnNamed");
}

// Before an upload the tone list is empty: a save keeps the tone the file
// holds rather than writing "no item" (-1).
void TWorkFrameTest::DeviceListsUnknownKeepRecordValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lists.ddx"));
    TDevice_ZAN64S written;
    written.SetToneSelect(2);
    written.SaveToFile(path);

    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    ui.Files << path;
    QVERIFY(RunUserAction(ui, [&] { frame->LoadFromFile(); }));
    // After the load the tone list is still empty: only an upload fills it.
    QCOMPARE(Find<QComboBox>(frame.get(), "CB_ToneSelect")->count(), 0);
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(120);
    QVERIFY(RunUserAction(ui, [&] { frame->Save(); }));

    TDevice_ZAN64S saved;
    saved.LoadFromFile(path);
    QCOMPARE(saved.MonTime(), 120);
    // The save changed MonTime but kept tone 2 from the file, since the empty list has no
    // selection to take.
    QCOMPARE(saved.ToneSelect(), 2);
}

void TWorkFrameTest::TypedBeyondRangeGoesToLimit_data()
{
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("taken");
    QTest::newRow("700 where the range ends at 600") << "Edit_TalkTime"
                                                     << "700" << 600;
    // 99999 is far beyond the WaitTime range and becomes its upper limit, 600.
    QTest::newRow("far above") << "Edit_WaitTime"
                               << "99999" << 600;
    // The lower limits are 6 for MonTime and 1 for UnlockTime.
    QTest::newRow("below the range") << "Edit_MonTime"
                                     << "3" << 6;
    QTest::newRow("zero") << "Edit_UnlockTime"
                          << "0" << 1;
    QTest::newRow("tone volume") << "Edit_ToneVolume"
                                 << "16" << 15;
    QTest::newRow("within the range") << "Edit_TalkTime"
                                      << "450" << 450;
}

// A number typed beyond the range stays whole while it is typed and becomes
// the nearest limit when the focus leaves the box; no digit is dropped.
void TWorkFrameTest::TypedBeyondRangeGoesToLimit()
{
    QFETCH(QString, spinName);
    QFETCH(QString, typed);
    QFETCH(int, taken);
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *spin = Find<QSpinBox>(frame.get(), spinName.toLatin1().constData());

    // Selecting everything first makes the typed digits replace the shown value.
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    // The full number stays in the box while it is typed, even when it lies beyond the range.
    QCOMPARE(spin->text(), typed);
    // The focus-out event is sent directly to the box, which then sets the value to the nearest
    // limit.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &leave);

    QCOMPARE(spin->value(), taken);
    // After focus leaves, the text shows the value taken, so the text and the value agree.
    QCOMPARE(spin->text(), QString::number(taken));
}

void TWorkFrameTest::ClearTagsEmptiesEditsAndRecord()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    Find<QPushButton>(frame.get(), "Btn_ClearTags")->click();
    // Clearing tags that are already empty does not mark the data changed.
    QVERIFY(!frame->DataChanged()); // both were empty

    frame->Device().SetProjectName(QStringLiteral("P"));
    frame->Device().SetDeviceName(QStringLiteral("B"));
    frame->ShowParams();
    QTemporaryDir dir;
    ui.Files << dir.filePath(QStringLiteral("t.ddx"));
    // The save puts the tags "P" and "B" in the saved state, so clearing them below is a real
    // change.
    QVERIFY(RunUserAction(ui, [&] { frame->SaveAs(); }));
    QVERIFY(!frame->DataChanged());

    Find<QPushButton>(frame.get(), "Btn_ClearTags")->click();
    QVERIFY(frame->DataChanged());
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_ProjectName")->text(), QString());
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_DeviceName")->text(), QString());
    // Clear Tags empties both the edits and the record at once; no download is needed.
    QCOMPARE(frame->Device().ProjectName(), QString());
    QCOMPARE(frame->Device().DeviceName(), QString());
    // No info box was shown, as clearing sends nothing to a station.
    QVERIFY(ui.Texts(TRecordingUserInterface::TKind::Info).isEmpty()); // nothing was sent
}

void TWorkFrameTest::LanguageSwitchKeepsSelections()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    auto *monUnlock = Find<QComboBox>(frame.get(), "CB_MonUnlock");
    monUnlock->setCurrentIndex(2);
    // The four global texts are saved, then restored before any comparison so a failure cannot
    // leak the changes.
    const QString saved[] = {Texts::Label_EnableAndClose, Texts::Label_PageAdvParam, Texts::Btn_Upload,
                             Texts::APP_Unknown};
    Texts::Label_EnableAndClose = QStringLiteral("Aktiv und schließen");
    Texts::Label_PageAdvParam = QStringLiteral("Erweitert");
    Texts::Btn_Upload = QStringLiteral("Hochladen");
    Texts::APP_Unknown = QStringLiteral("Unbekannt");
    // The captions of the combo items, the tabs, the buttons and the labels are all rebuilt from
    // the current texts.
    frame->ApplyLanguage();
    const QString shown[] = {monUnlock->currentText(), Find<QTabWidget>(frame.get(), "WorkPage")->tabText(2),
                             Find<QPushButton>(frame.get(), "Btn_Upload")->text(),
                             Find<QLabel>(frame.get(), "Label_Model")->text()};
    // The index is read before restoring the texts: the switch must keep item 2 selected.
    const int index = monUnlock->currentIndex();
    Texts::Label_EnableAndClose = saved[0];
    Texts::Label_PageAdvParam = saved[1];
    Texts::Btn_Upload = saved[2];
    Texts::APP_Unknown = saved[3];

    QCOMPARE(index, 2);
    QCOMPARE(shown[0], QStringLiteral("Aktiv und schließen"));
    QCOMPARE(shown[1], QStringLiteral("Erweitert"));
    QCOMPARE(shown[2], QStringLiteral("Hochladen"));
    QCOMPARE(shown[3], QStringLiteral("Unbekannt"));
}

void TWorkFrameTest::StepProgressDiscardsInput()
{
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, NoDevice());
    frame->show();
    auto *button = Find<QPushButton>(frame.get(), "Btn_ResetParams");
    Find<QTabWidget>(frame.get(), "WorkPage")->setCurrentWidget(Find<QWidget>(frame.get(), "Page_Param"));
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    // Posts a press and a release at the button's centre. They wait in the event queue until
    // events are next processed.
    const auto postClick = [button] {
        const QPointF centre = QRectF(button->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(button,
                                        new QMouseEvent(type, centre, button->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };

    auto *bar = Find<QProgressBar>(frame.get(), "ProgressBar");
    bar->setMaximum(10);
    postClick();
    // Progress steps run while the posted click is still queued, and they throw such user input
    // away. A step of -1 still moves the bar on: 4 then -1 leave it at 5.
    frame->StepProgress(4);
    frame->StepProgress(-1);
    QCOMPARE(bar->value(), 5);
    QVERIFY(bar->isVisible());
    QCoreApplication::processEvents();
    // The click was dropped, not delayed until later event processing.
    QCOMPARE(clicks, 0); // discarded, not deferred

    // A click posted after the progress steps is delivered normally.
    postClick();
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 1);
}

void TWorkFrameTest::BoxOpenedWhileInputIsHeldBackTakesInput_data()
{
    QTest::addColumn<bool>("duringExchange");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("progress step, Return pressed") << false << true;
    QTest::newRow("exchange, OK clicked") << true << false;
}

// A box that a queued call opens while input is held back (an error box in the
// middle of an Upload) takes its own input: the user closes it and the step or
// the exchange goes on.
void TWorkFrameTest::BoxOpenedWhileInputIsHeldBackTakesInput()
{
    QFETCH(bool, duringExchange);
    QFETCH(bool, byKey);
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    // The waiter is installed for this test's exchange only and is removed when the test ends.
    const TInstalledWaiter waiter;
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    int answer = -1;
    // Queued so that the box opens from the event loop run during the step or the exchange, not
    // right away.
    QMetaObject::invokeMethod(
        frame.get(),
        [&] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Invalid device"),
                            QMessageBox::Ok, frame.get());
            box.setDefaultButton(QMessageBox::Ok);
            answer = box.exec();
        },
        Qt::QueuedConnection);
    // The user answers the box once it is up. Should the box take no input,
    // it is hidden unanswered after a while, so the test fails, not hangs.
    QTimer user;
    user.setInterval(20);
    // Every 20 ms the timer looks for a visible message box and answers it, by Return or by
    // clicking OK, depending on the row.
    connect(&user, &QTimer::timeout, this, [byKey] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (byKey)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    user.start();
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // After 20 seconds any box still open is hidden, so a box that takes no input ends the test as
    // a failure rather than a hang.
    connect(&giveUp, &QTimer::timeout, this, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->hide();
    });
    giveUp.start(20000);

    if (duringExchange) {
        TSimFaults faults;
        // A 500 ms reply delay keeps the exchange waiting long enough for the queued box to open
        // and be answered inside it.
        faults.ReplyDelayMs = 500;
        rig.Sim().SetFaults(faults);
        TDeviceCmd_31_S query;
        query.SetWantReturnData(true);
        query.DoPacking();
        TCmdExecuteResult result;
        ExecuteCommand(query, result);
        // The exchange must still succeed after the box was answered during it.
        QVERIFY(result.ExecuteSucc);
    } else {
        // A single progress step runs the event loop in which the queued box opens.
        frame->StepProgress(1);
    }
    // exec returns the button pressed, so OK proves the user's answer reached the box.
    QCOMPARE(answer, int(QMessageBox::Ok));
}

void TWorkFrameTest::UploadFillsEveryPage()
{
    // ChangedStation holds values that differ from the defaults, so each filled control can be
    // told apart from its start value.
    TSimLinkRig rig(ChangedStation());
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QWidget *f = frame.get();

    Find<QPushButton>(f, "Btn_Upload")->click();

    QCOMPARE(ui.Infos(), QStringList{"Upload success!"});
    QVERIFY(ui.Errors().isEmpty());
    QCOMPARE(ui.BusyDepth, 0);
    QVERIFY(Find<QProgressBar>(f, "ProgressBar")->isHidden());
    QCOMPARE(Find<QLabel>(f, "Label_UploadTip")->text(), QString());
    // After an upload the pages differ from the saved record, so the data counts as changed.
    QVERIFY(frame->DataChanged());

    QCOMPARE(Find<QLabel>(f, "Label_Model")->text(), QStringLiteral("ZAN64S"));
    QCOMPARE(Find<QLabel>(f, "Label_HDVer")->text(), QStringLiteral("ZAN64S-HW-V2.1"));
    QCOMPARE(Find<QLabel>(f, "Label_SoftVer")->text(), QStringLiteral("V3.08"));
    // The voltage is shown in a field five wide, with a leading space.
    QCOMPARE(Find<QLabel>(f, "Label_WorkVoltage")->text(), QStringLiteral(" 8.35"));
    QCOMPARE(Find<QLabel>(f, "Label_AccessControl")->text(), QStringLiteral("Support"));
    QCOMPARE(Find<QLabel>(f, "Label_AccessCardNumber")->text(), QStringLiteral("3"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_ProjectName")->text(), QStringLiteral("Riverside Court"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_DeviceName")->text(), QStringLiteral("Block A"));

    QCOMPARE(Find<QSpinBox>(f, "Edit_MonTime")->value(), 45);
    QCOMPARE(Find<QSpinBox>(f, "Edit_WaitTime")->value(), 20);
    QCOMPARE(Find<QSpinBox>(f, "Edit_TalkTime")->value(), 120);
    QCOMPARE(Find<QSpinBox>(f, "Edit_UnlockTime")->value(), 7);
    QCOMPARE(Find<QComboBox>(f, "CB_MonSpeak")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(f, "CB_MonUnlock")->currentIndex(), 3);
    QCOMPARE(Find<QComboBox>(f, "CB_UnlockRelay")->currentIndex(), 1);

    QCOMPARE(Find<QComboBox>(f, "CB_DoorplateMode")->currentIndex(), 1);
    // The tone list now holds the station's four tones, and the selected one shows its name.
    QCOMPARE(Find<QComboBox>(f, "CB_ToneSelect")->count(), 4);
    QCOMPARE(Find<QComboBox>(f, "CB_ToneSelect")->currentText(), QStringLiteral("Melody"));
    QCOMPARE(Find<QSpinBox>(f, "Edit_ToneVolume")->value(), 11);
    QCOMPARE(Find<QComboBox>(f, "CB_DateMode")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>(f, "CB_TimeMode")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>(f, "CB_QP_DCC")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>(f, "CB_WorkingMode")->currentIndex(), 2);
    QCOMPARE(Find<QComboBox>(f, "CB_Language")->currentText(), QStringLiteral("Espanol"));
    QCOMPARE(Find<QComboBox>(f, "Edit_RoomTableMode")->currentIndex(), 1);
    // The address shows as two digits.
    QCOMPARE(Find<QLineEdit>(f, "Edit_Address")->text(), QStringLiteral("07"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_UnlockCode1")->text(), QStringLiteral("1234"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_UnlockCode2")->text(), QStringLiteral("5678"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_InputMode")->text(), QStringLiteral("22232222"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_CallCount")->text(), QStringLiteral("321"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_SuccCallCount")->text(), QStringLiteral("300"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_UnlockCount")->text(), QStringLiteral("42"));
}

void TWorkFrameTest::UploadStopsAtFailedAdvancedRead()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QWidget *f = frame.get();
    // Once the language list arrives, the station stops replying: the 0x39 read
    // fails. A new-device notice arriving meanwhile waits for no second run.
    auto *languages = Find<QComboBox>(f, "CB_Language");
    // Fires when the language list is filled during the upload. From then on replies are dropped,
    // so the next read fails. CheckNewDevice is called right then, while the upload is still
    // running.
    connect(languages->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        frame->CheckNewDevice();
        TSimFaults faults;
        faults.DropReply.Count = 100;
        rig.Sim().SetFaults(faults);
    });

    Find<QPushButton>(f, "Btn_Upload")->click();

    // A failed read ends the upload with one error and no success message, and the progress bar
    // and tip are cleared.
    QCOMPARE(ui.Errors(), QStringList{"Upload failed,Please try again!"});
    QVERIFY(ui.Infos().isEmpty());
    QCOMPARE(ui.BusyDepth, 0);
    QVERIFY(Find<QProgressBar>(f, "ProgressBar")->isHidden());
    QCOMPARE(Find<QLabel>(f, "Label_UploadTip")->text(), QString());
    // What was read before the failure stays.
    QCOMPARE(Find<QLabel>(f, "Label_Model")->text(), QStringLiteral("ZAN64S"));
    QCOMPARE(Find<QComboBox>(f, "CB_ToneSelect")->count(), 4);
    QCOMPARE(languages->count(), 5);
    // The advanced read never arrived, so tone volume keeps the default 8, access stays
    // unsupported and the project name stays empty.
    QCOMPARE(Find<QSpinBox>(f, "Edit_ToneVolume")->value(), 8);
    QCOMPARE(Find<QLabel>(f, "Label_AccessControl")->text(), QStringLiteral("Not Support"));
    QCOMPARE(Find<QLineEdit>(f, "Edit_ProjectName")->text(), QString());
    // A single 0x31 frame: the new-device notice raised during the upload did not lead to another
    // read.
    QCOMPARE(rig.Received(0x31).size(), 1);
}

void TWorkFrameTest::DownloadsReachStation()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QWidget *f = frame.get();
    // Limit values: 6 and 600 are range ends, and 1 is UnlockTime's minimum. They must reach the
    // station unchanged.
    Find<QSpinBox>(f, "Edit_MonTime")->setValue(6);
    Find<QSpinBox>(f, "Edit_WaitTime")->setValue(600);
    Find<QSpinBox>(f, "Edit_TalkTime")->setValue(11);
    Find<QSpinBox>(f, "Edit_UnlockTime")->setValue(1);
    Find<QComboBox>(f, "CB_MonSpeak")->setCurrentIndex(0);
    Find<QComboBox>(f, "CB_MonUnlock")->setCurrentIndex(2);
    Find<QComboBox>(f, "CB_UnlockRelay")->setCurrentIndex(1);
    Find<QPushButton>(f, "Btn_ParameterDownload")->click();
    QCOMPARE(ui.Infos(), QStringList{"Download success!"});
    const TSimBasicParams basic = rig.Sim().State().Basic;
    QCOMPARE(basic.MonTime, 6);
    QCOMPARE(basic.WaitTime, 600);
    QCOMPARE(basic.TalkTime, 11);
    QCOMPARE(basic.UnlockTime, 1);
    QCOMPARE(basic.MonSpeak, 0);
    QCOMPARE(basic.MonUnlock, 2);
    QCOMPARE(basic.UnlockRelay, 1);

    // Before any upload the tone and language lists are empty: the record's
    // values go (here the defaults), never "no item" (-1, byte 0x2F).
    ui.Clear();
    Find<QComboBox>(f, "CB_DoorplateMode")->setCurrentIndex(1);
    Find<QSpinBox>(f, "Edit_ToneVolume")->setValue(13);
    Find<QComboBox>(f, "CB_DateMode")->setCurrentIndex(1);
    Find<QComboBox>(f, "CB_WorkingMode")->setCurrentIndex(4);
    Find<QComboBox>(f, "Edit_RoomTableMode")->setCurrentIndex(1);
    Find<QLineEdit>(f, "Edit_UnlockCode1")->setText(QStringLiteral("0000"));
    Find<QLineEdit>(f, "Edit_UnlockCode2")->setText(QStringLiteral("1111"));
    Find<QLineEdit>(f, "Edit_InputMode")->setText(QStringLiteral("33334444"));
    Find<QPushButton>(f, "Btn_AdvParameterDownload")->click();
    QCOMPARE(ui.Infos(), QStringList{"Download success!"});
    const TSimAdvancedParams advanced = rig.Sim().State().Advanced;
    QCOMPARE(advanced.DoorplateMode, 1);
    QCOMPARE(advanced.ToneVolume, 13);
    QCOMPARE(advanced.DateMode, 1);
    QCOMPARE(advanced.WorkingMode, 4);
    QCOMPARE(advanced.RoomTableMode, 1);
    QCOMPARE(advanced.UnlockCode1, QByteArray("0000"));
    QCOMPARE(advanced.UnlockCode2, QByteArray("1111"));
    QCOMPARE(advanced.InputMode, QByteArray("33334444"));
    // value(0) gives an empty array when no 0x40 frame arrived, so the size check fails rather
    // than the test crashing.
    const QByteArray sent = rig.Received(0x40).value(0);
    QCOMPARE(sent.size(), 36);
    // The tone byte holds '3' and the language byte '0', the record's defaults, as neither list
    // has a selection yet.
    QCOMPARE(sent.at(5), '3');               // tone
    QCOMPARE(sent.at(sent.size() - 1), '0'); // language
}

void TWorkFrameTest::LanguageChangeNeedsLanguageByte_data()
{
    QTest::addColumn<char>("paramVer");
    // The list has "English" at 0 and "Deutsch" at 1, so index 1 is a change from the record.
    QTest::addColumn<int>("language"); // chosen on the page; the record holds 0
    QTest::addColumn<bool>("sent");
    QTest::newRow("version 0, language changed: refused") << '0' << 1 << false;
    QTest::newRow("version 0, language kept") << '0' << 0 << true;
    QTest::newRow("version 1, language changed") << '1' << 1 << true;
}

// A station of parameter version 0 has no language byte in its advanced
// write: a change of language is refused, again on a second try, and nothing
// is sent; any other advanced download goes out as usual.
void TWorkFrameTest::LanguageChangeNeedsLanguageByte()
{
    QFETCH(char, paramVer);
    QFETCH(int, language);
    QFETCH(bool, sent);
    TSimLinkRig rig(TSimDeviceState::DemoStation(paramVer));
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QWidget *f = frame.get();
    frame->FillLanguageList({"English", "Deutsch"});
    Find<QComboBox>(f, "CB_Language")->setCurrentIndex(language);
    Find<QLineEdit>(f, "Edit_UnlockCode1")->setText(QStringLiteral("0000"));
    Find<QLineEdit>(f, "Edit_UnlockCode2")->setText(QStringLiteral("1111"));
    Find<QLineEdit>(f, "Edit_InputMode")->setText(QStringLiteral("22232222"));
    // A refused change is tried twice, to show that a second click is refused too and still sends
    // nothing.
    for (int attempt = 0; attempt < (sent ? 1 : 2); ++attempt) {
        ui.Clear();
        Find<QPushButton>(f, "Btn_AdvParameterDownload")->click();
        QCOMPARE(ui.Errors(), sent ? QStringList() : QStringList{Texts::APP_LanguageNotCarried});
    }
    QCOMPARE(ui.Infos(), sent ? QStringList{"Download success!"} : QStringList());
    // An empty array when nothing was sent.
    const QByteArray frameSent = rig.Received(0x40).value(0);
    QCOMPARE(!frameSent.isEmpty(), sent);
    // Only version '1' carries the language, as the last byte: '0' + 1 gives '1'.
    if (sent && paramVer == '1')
        QCOMPARE(frameSent.at(frameSent.size() - 1), char('0' + language));
}

void TWorkFrameTest::DownloadTagsSendsProjectThenBlock()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    Find<QLineEdit>(frame.get(), "Edit_ProjectName")->setText(QStringLiteral("Harbour View"));
    Find<QLineEdit>(frame.get(), "Edit_DeviceName")->setText(QStringLiteral("Tower 2"));

    Find<QPushButton>(frame.get(), "Btn_DownloadTags")->click();

    QCOMPARE(ui.Infos(), QStringList{"Download success!"});
    // Two 0x33 frames in order: the project name after "10" first, then the block name after "11".
    QCOMPARE(rig.Received(0x33), (QList<QByteArray>{QByteArray("10Harbour View"), QByteArray("11Tower 2")}));
    QCOMPARE(rig.Sim().State().ProjectName, QByteArray("Harbour View"));
    QCOMPARE(rig.Sim().State().BlockName, QByteArray("Tower 2"));
    // The downloaded project name is also taken into the record.
    QCOMPARE(frame->Device().ProjectName(), QStringLiteral("Harbour View"));
}

void TWorkFrameTest::DownloadRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("message");

    // The message quotes the whole text and lists each character that code page 1252 cannot hold,
    // separated by spaces.
    QTest::newRow("project name in Cyrillic")
        << "Edit_ProjectName" << QString::fromUtf8("Дом 5") << "Btn_DownloadTags"
        << QString::fromUtf8("\"Дом 5\" holds characters that code page 1252 cannot carry: Д о м");
    // The project name is valid, yet nothing goes out: the block name is checked before the
    // project name is sent.
    QTest::newRow("block name, the project name not sent either")
        << "Edit_DeviceName" << QString::fromUtf8("Блок Б") << "Btn_DownloadTags"
        << QString::fromUtf8("\"Блок Б\" holds characters that code page 1252 cannot carry: Б л о к");
    QTest::newRow("unlock code") << "Edit_UnlockCode1" << QString::fromUtf8("12щ4")
                                 << "Btn_AdvParameterDownload"
                                 << QString::fromUtf8(
                                        "\"12щ4\" holds characters that code page 1252 cannot carry: щ");
    // An empty code fails the length rule, as it would after a new device with no upload.
    QTest::newRow("unlock code empty, as before any upload")
        << "Edit_UnlockCode2"
        << ""
        << "Btn_AdvParameterDownload"
        << "Unlock Code 2 must be 4 characters long; the advanced parameters were not sent.";
    QTest::newRow("input mode short")
        << "Edit_InputMode"
        << "2223"
        << "Btn_AdvParameterDownload"
        << "Input Mode must be 8 characters long; the advanced parameters were not sent.";
}

// A text the code page cannot carry, or a code that would shift the advanced
// payload, ends the download with its message before anything is sent.
void TWorkFrameTest::DownloadRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(QString, buttonName);
    QFETCH(QString, message);
    // Fixes the code page, so the characters refused and the wording of the message do not depend
    // on the machine.
    qputenv("ZAN64_CODEPAGE", "1252");
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    QWidget *f = frame.get();
    // Valid values for all the other checked fields, so that the edit under test is the only cause
    // of the refusal.
    Find<QLineEdit>(f, "Edit_ProjectName")->setText(QStringLiteral("Harbour View"));
    Find<QLineEdit>(f, "Edit_UnlockCode1")->setText(QStringLiteral("1234"));
    Find<QLineEdit>(f, "Edit_UnlockCode2")->setText(QStringLiteral("5678"));
    Find<QLineEdit>(f, editName.toLatin1().constData())->setText(text);

    Find<QPushButton>(f, buttonName.toLatin1().constData())->click();

    QCOMPARE(ui.Errors(), QStringList{message});
    QVERIFY(ui.Infos().isEmpty());
    // Neither 0x33 nor 0x40 frames arrived: the check runs before the first send.
    QVERIFY(rig.Received(0x33).isEmpty());
    QVERIFY(rig.Received(0x40).isEmpty());
}

void TWorkFrameTest::NewDeviceLinkRefreshesIdentityOnly()
{
    TSimLinkRig rig;
    QVERIFY(rig.WaitLinked());
    TRecordingUserInterface ui;
    auto frame = CreateForm<TDefDeviceWorkFrame>(ui, rig.LinkState());
    Find<QSpinBox>(frame.get(), "Edit_MonTime")->setValue(99);

    // A new link refreshes the identity: model, software version and card count.
    frame->CheckNewDevice();

    QVERIFY(ui.Entries.isEmpty());
    QCOMPARE(Find<QLabel>(frame.get(), "Label_Model")->text(), QStringLiteral("ZAN64S"));
    QCOMPARE(Find<QLabel>(frame.get(), "Label_SoftVer")->text(), QStringLiteral("V3.08"));
    QCOMPARE(Find<QLabel>(frame.get(), "Label_AccessCardNumber")->text(), QStringLiteral("3"));
    // The edited MonTime and the empty project name stay as they were: the parameters are not read
    // again.
    QCOMPARE(Find<QSpinBox>(frame.get(), "Edit_MonTime")->value(), 99);
    QCOMPARE(Find<QLineEdit>(frame.get(), "Edit_ProjectName")->text(), QString());
    // No 0x39 frame was sent, and no message box was shown.
    QVERIFY(rig.Received(0x39).isEmpty());
}

QTEST_MAIN(TWorkFrameTest)
#include "WorkFrameTest.moc"
