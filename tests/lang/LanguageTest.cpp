// Language list, language files and the keyed texts.

#include "../support/ShippedLanguageFiles.h"

#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QString FixturePath(const QString &name)
{
    // With ZAN64_FIXTURES unset the result starts at the root, for example "/lang/keys.txt", and
    // the open in the calling test fails.
    return qEnvironmentVariable("ZAN64_FIXTURES") + QStringLiteral("/lang/") + name;
}

// Linear search of the keyed-text table that compares keys exactly, trailing blanks included, so
// "APP_Uploading " matches and "APP_Uploading" does not. It returns the address of the text
// variable so callers can compare identity or read the value, and nullptr when no key matches.
QString *TextOfKey(const QString &key)
{
    for (const Texts::TKeyedText &text : Texts::KeyedTexts)
        if (QLatin1String(text.Key) == key)
            return text.Text;
    return nullptr;
}

QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // WriteBom puts the byte-order mark in front so the loader can tell UTF-16 LE from BE; without
    // it these rows would be read as 8-bit text.
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

QStringList Placeholders(const QString &text)
{
    // Matches %0 to %9, %d and %s, so "Import completed, %d cards added" gives {"%d"}; the list
    // keeps the order of appearance, which the shipped-file check relies on.
    static const QRegularExpression placeholder(QStringLiteral("%(?:\\d|d|s)"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    return found;
}

// The number of blanks before and after the text.
QPair<qsizetype, qsizetype> Blanks(const QString &text)
{
    qsizetype leading = 0;
    while (leading < text.size() && text[leading] == u' ')
        ++leading;
    // Only spaces are counted, not tabs. The trailing scan stops at size minus leading, so an
    // all-blank text is counted once: "   " gives {3, 0} and " a  " gives {1, 2}.
    qsizetype trailing = 0;
    while (trailing < text.size() - leading && text[text.size() - 1 - trailing] == u' ')
        ++trailing;
    return {leading, trailing};
}

// The accelerator key of a menu caption ("&File", "文件(&F)"), case-folded, or
// an empty text.
QString Accelerator(const QString &caption)
{
    // Takes the first '&' followed by a character other than '&': "&File" and "文件(&F)" both give
    // "f". With no such pair the failed match captures nothing and the result is empty.
    static const QRegularExpression marked(QStringLiteral("&([^&])"));
    return marked.match(caption).captured(1).toCaseFolded();
}

// The captions of each menu: the bar, File, Setting, Language, Help.
const QList<QStringList> MenuCaptionKeys{
    {"Label_MM_File", "Label_MM_Setting", "Label_MM_Help"},
    {"Label_MM_File_New", "Label_MM_File_Open", "Label_MM_File_Save", "Label_MM_File_SaveAs",
     "Label_MM_File_PrintReport", "Label_MM_File_Exit"},
    {"Label_MM_Setting_Com", "Label_MM_Setting_Language"},
    {"Language_English", "Language_French", "Language_German", "Language_Italian", "Language_Portuguese",
     "Language_Spanish", "Language_Turkish", "Language_Slovak", "Language_Russian", "Language_Czech",
     "Language_ChineseSimplified", "Language_ChineseTraditional"},
    {"Label_MM_Help_Content", "Label_MM_Help_ViewLog"},
};

} // namespace

// QTest runs the private slots in declaration order, and they share global state: the Texts
// variables, LanguageIndex, the loaded table and ZAN64_CODEPAGE. Tests that change LanguageIndex
// or the environment reset them so the rows that follow start from English and the program's own
// choice of code page.
class TLanguageTest : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    QString WriteFile(const QByteArray &bytes)
    {
        // Every call writes the same file name and truncates it, so each test replaces the
        // previous file. The directory is removed when the test object is destroyed.
        const QString path = FDir.filePath(QStringLiteral("Language.TST"));
        QFile file(path);
        // Writing the fixture is not what is under test, so a failed open or short write aborts
        // the whole run instead of failing a comparison.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Runs first: the texts as the program starts, before any file is loaded.
    void englishDefaults()
    {
        // These compare the built-in texts before any file is loaded. That only holds while this
        // slot is declared first, because every later LoadLanguageStrings overwrites the
        // variables.
        QCOMPARE(Texts::ApplicationTitle, QStringLiteral("ZAN64-Config"));
        QCOMPARE(Texts::APP_Uploading, QStringLiteral("Uploading"));
        QCOMPARE(Texts::Label_DoorplateMode_1, QStringLiteral("Call on two keys press and \"#\" key press"));
        QCOMPARE(Texts::Label_GBInstallInfo, QStringLiteral("Installer\u2019s Information Tags"));
        QCOMPARE(Texts::APP_ImportAccessSucc, QStringLiteral("Import completed, %d cards added"));
        QCOMPARE(Texts::Tip_InputUserName, QStringLiteral("Please input user name"));
        QCOMPARE(Texts::Fixed_UserCode, QStringLiteral("User Code"));
        QCOMPARE(Texts::Fixed_Router, QStringLiteral("Router"));
        QCOMPARE(Texts::Fixed_Gateway, QStringLiteral("Gateway"));
        // The device's display-language names have no built-in value and stay empty until a file
        // supplies them.
        for (const Texts::TDeviceLanguageName &name : Texts::DeviceLanguageNames)
            QVERIFY(name.Text->isEmpty());
        int english = 0;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            english += text.Text->isEmpty() ? 0 : 1;
        // 466 of the 479 keyed texts have a built-in English value; the rest, Label_Language1 and
        // Label_Language2 among them, start empty.
        QCOMPARE(english, 466);
        // No file has been loaded yet, so the line table is empty.
        QVERIFY(LanguageTable().isEmpty());
    }

    void keyListMatchesFixture()
    {
        QFile file(FixturePath(QStringLiteral("keys.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The fixture holds one key per line. A final newline leaves an empty last element, which
        // is dropped so the count matches the table.
        QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
        if (expected.last().isEmpty())
            expected.removeLast();
        QStringList keys;
        // Collecting the variable addresses in a set shows whether two keys share one variable:
        // 479 distinct addresses for 479 keys means each key has its own.
        QSet<QString *> variables;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts) {
            keys << QString::fromLatin1(text.Key);
            variables.insert(text.Text);
        }
        QCOMPARE(keys.size(), 479);
        // The comparison is by order as well as content, so inserting or reordering a key breaks
        // it until keys.txt is updated.
        QCOMPARE(keys, expected);
        QCOMPARE(variables.size(), 479);
        // Two keys end in a blank. The lookup must keep that blank to reach the right variable.
        QCOMPARE(TextOfKey(QStringLiteral("APP_Uploading ")), &Texts::APP_Uploading);
        QCOMPARE(TextOfKey(QStringLiteral("Tip_InputUserName ")), &Texts::Tip_InputUserName);
        // The 13 device language names run from Label_Language1 to Label_Language13 in order; the
        // first and last addresses pin both ends.
        QCOMPARE(Texts::DeviceLanguageNames.size(), size_t(13));
        QCOMPARE(Texts::DeviceLanguageNames.front().Text, &Texts::Label_Language1);
        QCOMPARE(Texts::DeviceLanguageNames.back().Text, &Texts::Label_Language13);
    }

    // The English file shipped with the program gives every text its English
    // default, except where the built-in text is misspelt, ungrammatical or
    // describes another control, which it corrects; the device's display
    // languages get their English names.
    void shippedEnglishFile()
    {
        // Keys whose English-file value deliberately differs from the built-in default. Every key
        // not listed here must come out equal to its default, unless that default is empty.
        const QHash<QString, QString> corrected{
            {"Label_PWorkVoltage", "Work Voltage"},
            {"Label_PAccessCardNumber", "Access Card Number"},
            {"Label_FDoorplateMode", "To set Doorplate Mode"},
            {"Label_FToneSelect", "To set Tone"},
            {"Label_FToneVolume", "To set Tone volume"},
            {"Label_FDateMode", "To set date mode"},
            {"Label_FTimeMode", "To set time mode"},
            {"Label_FWorkingMode", "To set working mode"},
            {"Label_MM_File_SaveAs", "Save &As..."},
            {"App_SplashAppName", "QP-CONFIG for ZAN64"},
            {"APP_Warnning", "Warning"},
            {"APP_UnNamed", "Unnamed"},
            {"APP_Com", "COM"},
            {"APP_ComConnected", "COM port connected"},
            {"APP_ComDisConnected", "COM port disconnected"},
            {"APP_DeviceConnected", "Device connected"},
            {"APP_DeviceDisConnected", "Device disconnected"},
            {"APP_DeviceOnlineError", "The device is not connected."},
            {"APP_DownloadSucc", "Download successful!"},
            {"APP_UploadSucc", "Upload successful!"},
            {"APP_DownloadFail", "Download failed. Please try again!"},
            {"APP_UploadFail", "Upload failed. Please try again!"},
            {"APP_ConfirmFileSave", "The device data has changed. Do you want to save it?"},
            {"APP_ConfirmDeleteCard", "This card will be deleted. Continue?"},
            {"APP_ConfirmDeleteCards", "The selected cards will be deleted. Continue?"},
            {"APP_ConfirmClearCards", "All cards will be removed from the list. Continue?"},
            {"APP_DeleteComplete", "The selected cards were deleted from the device."},
            {"APP_NoSelectedCard", "No card is selected."},
            {"APP_CardAddToDevice", "The card was added to the device."},
            {"APP_BackupComplete", "The access data has been backed up."},
            {"APP_RestoreSucc", "The access data has been restored."},
            {"APP_ManageCardAddSucc", "The master cards have been set."},
            {"APP_CommunicationFailure", "Communication failure. Please try again!"},
            {"APP_AlreadyExistsCardType", "This card type already exists!"},
            {"APP_AlreadyExistsCardNo", "This card No. already exists!"},
            {"APP_ManagementCardCanNotBeDeleted", "A master card cannot be deleted!"},
            {"APP_CanNotChangeTheCardType", "The card type cannot be changed!"},
            {"APP_CardNoLengthError", "The card No. must have 8 digits!"},
            {"APP_CardNoMustBeNumber", "The card No. must consist of digits only!"},
            {"APP_CardNoRangeError", "The card No. is outside the valid range!"},
            {"APP_ConfirmClearAccessData", "The access control data will be cleared. Continue?"},
            {"APP_ClearAccessDataSucc", "The access data has been cleared!"},
            {"APP_ClearAccessDataFail", "Clearing the access data failed. Please try again!"},
            {"APP_ClearAccessData", "Do you want to clear the current access card data?"},
            {"APP_InputCardNoPreFix", "Please enter the card No. prefix"},
            {"APP_CardCountError", "The card count cannot exceed 1000."},
            {"APP_NotSupportAccess", "This device does not support access control."},
            {"APP_QuerySaveAccessFile", "The access data has changed. Do you want to save it?"},
            {"APP_Support", "Supported"},
            {"APP_NotSupport", "Not supported"},
            {"APP_InputCardNo", "Please enter the card No."},
            {"APP_InputMCard_Add", "Please enter the master card (for Add)"},
            {"APP_MCard_AddLengthError", "The master card (for Add) must have 8 digits!"},
            {"APP_MCard_AddMustBeNumber", "The master card (for Add) must consist of digits only!"},
            {"APP_MCard_AddRangeError", "The master card (for Add) is outside the valid range!"},
            {"APP_InputMCard_Del", "Please enter the master card (for Delete)"},
            {"APP_MCard_DelLengthError", "The master card (for Delete) must have 8 digits!"},
            {"APP_MCard_DelMustBeNumber", "The master card (for Delete) must consist of digits only!"},
            {"APP_MCard_DelRangeError", "The master card (for Delete) is outside the valid range!"},
            {"APP_MCardSameError", "The two master cards cannot be the same!"},
            {"APP_MaxCardError", "The card count cannot exceed 1000!"},
            {"APP_UserManageCardSameError", "A user card cannot be the same as a master card!"},
            {"APP_UploadingDevProperty", "Uploading device properties..."},
            {"APP_BtnCountExceed", "Invalid: outside the system range (32 flats max.)"},
            {"APP_NoneButton", "Invalid! A panel must be set first."},
            {"APP_BtnPosDuplicate", "This button position is used twice!"},
            {"APP_NameRoomNoLengthExceed", "Warning: room No. and name together cannot exceed 18 letters"},
            {"APP_ReadNewDevice", "A new device was found. Read all of its information?"},
            {"APP_StopTraceAgain", "Stopping the trace failed. Please try again!"},
            {"APP_InvalidDeviceLink", "Invalid device model. Please connect a valid device."},
            {"APP_ConfirmUpdateNameListToFD", "Do you want to update all devices now?"},
            {"Field_TraceCountFailed", "Failed"},
            {"Title_ComSetting", "COM Settings"},
            {"Title_MCardSetting", "Set Master Cards"},
            {"Btn_UploadHint", "Upload all information from the device and show it"},
            {"Btn_ClearNameList", "Clear Call Buttons"},
            {"Btn_SortByRoomNo", "Sort By Room No."},
            {"Btn_DownloadMap", "Download Button Positions"},
            {"Btn_DownloadNameList", "Download Name List"},
            {"Btn_SettingManangerCard", "Set Master Cards"},
            {"Label_PageNameList", "Name List"},
            {"Label_MM_Setting_Com", "&COM Port..."},
            {"Label_MM_Help_Content", "&Contents"},
            {"Label_PageAdvParam", "Advanced"},
            {"Label_MCardAdd", "Card for Add:"},
            {"Label_MCardDelete", "Card for Delete:"},
            {"Label_PDevUnLink", "Please connect the device"},
            {"Label_PMonSpeak", "Monitor Speak"},
            {"Label_PMonUnlock", "Monitor Unlock"},
            {"Label_FMonitorTiming", "To set the time limit of monitoring."},
            {"Label_FWaitTiming", "To set how long a called monitor rings and waits."},
            {"Label_FTalkTiming", "To set the time limit of a talk with a monitor."},
            {"Label_FMonSpeak", "To let the monitor speak to the door station while monitoring."},
            {"Label_FMonUnlock", "To let the monitor open the door while monitoring."},
            {"Label_PRestoreToDefault", "Restore the default values of the listed parameters"},
            {"Label_PDownLoadParam", "Download all listed parameters to the connected device"},
            {"Label_PExtendPanel1", "Extension Panel 1"},
            {"Label_PExtendPanel2", "Extension Panel 2"},
            {"Label_FBackupToFile", "To read the cards from the device and save them to a backup file."},
            {"Label_FRestoreFromFile",
             "To download a card backup file to the device; the cards on the device are replaced!"},
            {"Label_FAddCard", "To add user cards to the device directly."},
            {"Label_FDeleteCard", "To delete user cards from the device directly."},
            {"Label_FViewCard", "To view the user cards of the device."},
            {"Label_ClearCard", "To clear all user cards of the device; please be careful."},
            {"Label_FSetMasterCard", "To show and change the master cards of the device."},
            {"Label_FAccessOperationNote", "Note: the device must be connected first!"},
            {"Label_PSuccCallCount", "Successful Calls"},
            {"Label_FRoomTableMode", "To set the room table mode"},
            {"Label_FCallCount", "The total number of calls"},
            {"Label_FSuccCallCount", "The total number of successful calls"},
            {"Label_FUnlockCount", "The total number of unlocks"},
            {"Label_FAddress", "The address of the door station"},
            {"Label_FLanguage", "The display language of the door station"},
            {"Label_PAdvRestoreToDefault", "Restore the default values of the listed parameters"},
            {"Label_PDownLoadAdvParam", "Download all listed parameters to the connected device"},
            {"Label_RoomTableMode1", "Room table and default rule"},
            {"Label_RoomTableMode2", "Room table only"},
            {"Label_DoorplateMode_0", "Call after two digits"},
            {"Label_DoorplateMode_1", "Call after two digits and the \"#\" key"},
            {"Label_Language2", "French"},
            {"Label_Language9", "Traditional Chinese"},
            {"Label_TraceReport_Statu", "Status"},
            {"Label_DiagnoseReport_Title", "Diagnosis"},
            {"Label_Report_Paramter", "Parameter"},
            {"Label_Report_UnLockTiming", "Unlock Timing"},
            {"Label_Report_MonSpeak", "Monitor Speak"},
            {"Label_Report_MonUnLock", "Monitor Unlock"},
            {"Label_Report_MCardAdd", "Master Card (for Add)"},
            {"Label_Report_MCardDel", "Master Card (for Delete)"},
            {"Field_Query_DebugName", "Name Label"},
            {"Field_Query_TraceTransSucc", "Transfer Status"},
            {"Tip_InputUserName ", "Please enter the user name"},
        };
        // The defaults are copied before loading because loading overwrites the same variables the
        // table points to.
        QStringList defaults;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            defaults << *text.Text;
        // Loading is two steps: LoadLanguageFile reads the file into the line table, and
        // LoadLanguageStrings then assigns the variables from it. Checking the variables before
        // the second call would still show the old texts.
        QVERIFY(LoadLanguageFile(ShippedLanguageFolder() + QStringLiteral("/Language.ENU")));
        LoadLanguageStrings();
        for (size_t i = 0; i < Texts::DeviceLanguageNames.size(); ++i) {
            const Texts::TDeviceLanguageName &name = Texts::DeviceLanguageNames[i];
            // Index i maps to key Label_Language{i+1}, so i = 1 checks Label_Language2 against
            // "French" from the corrected list; names not listed must equal their EnglishName.
            QCOMPARE(*name.Text, corrected.value(QStringLiteral("Label_Language%1").arg(i + 1),
                                                 QString::fromLatin1(name.EnglishName)));
        }
        for (size_t i = 0; i < Texts::KeyedTexts.size(); ++i) {
            const QString key = QString::fromLatin1(Texts::KeyedTexts[i].Key);
            if (corrected.contains(key))
                QCOMPARE(*Texts::KeyedTexts[i].Text, corrected[key]);
            else if (!defaults[qsizetype(i)].isEmpty())
                QCOMPARE(*Texts::KeyedTexts[i].Text, defaults[qsizetype(i)]);
        }
    }

    // 8-bit texts use the code page of the interface language in use, unless
    // ZAN64_CODEPAGE names one.
    void codePageFollowsLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("forced");
        QTest::addColumn<int>("codePage");
        // Expected code page per interface-language code. Languages that share a script share a
        // page: the six Western European ones give 1252, and Czech and Slovak give 1250.
        const std::pair<const char *, int> pages[] = {
            {"ENU", 1252}, {"DEU", 1252}, {"FRA", 1252}, {"ITA", 1252}, {"ESP", 1252}, {"PTG", 1252},
            {"CSY", 1250}, {"SKY", 1250}, {"RUS", 1251}, {"TRK", 1254}, {"CHS", 936},  {"CHT", 950}};
        for (const auto &[code, page] : pages)
            QTest::newRow(code) << code << QByteArray() << page;
        // A non-empty second column sets ZAN64_CODEPAGE, which must win over the language's own
        // page: Russian would give 1251 but comes out as 1250.
        QTest::newRow("ZAN64_CODEPAGE over Russian") << "RUS" << QByteArray("1250") << 1250;
        QTest::newRow("ZAN64_CODEPAGE over Chinese") << "CHT" << QByteArray("936") << 936;
    }

    void codePageFollowsLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, forced);
        QFETCH(int, codePage);
        // With no forced value the variable is left unset so that the language alone decides.
        if (!forced.isEmpty())
            qputenv("ZAN64_CODEPAGE", forced);
        // The guard runs even when a QCOMPARE fails and returns early, so ZAN64_CODEPAGE and an
        // index other than English never leak into the following rows or tests.
        const auto restore = qScopeGuard([] {
            qunsetenv("ZAN64_CODEPAGE");
            LanguageIndex = 0;
        });
        LanguageIndex = FindLanguageCode(code);
        QCOMPARE(AnsiCodePage(), codePage);
        // The lookup ignores case: "rus" and "RUS" must give the same page.
        QCOMPARE(LanguageAnsiCodePage(code.toLower()), LanguageAnsiCodePage(code));
        // The default conversions take it.
        const QString text = QStringLiteral("Ä Ж ş 中");
        // The text mixes Latin, Cyrillic, Turkish and Chinese characters. The one-argument
        // conversion must match the explicit one for whatever page AnsiCodePage reports, forced or
        // not.
        QCOMPARE(UnicodeToAnsi(text), UnicodeToAnsi(text, codePage));
    }

    // Every language file shipped, one row each: UTF-8 with a byte-order mark,
    // every key of the table, and what the texts carry kept as the English
    // file has it: a text where English has one, the placeholders in their
    // order, the blanks around the text, the menus' accelerators (one each
    // where English marks one, none used twice within a menu).
    void shippedLanguageFiles_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList files = ShippedLanguageFiles();
        // Guards the English reference itself: without Language.ENU every row would compare
        // against an empty file.
        QVERIFY(files.contains(QStringLiteral("Language.ENU")));
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << name;
    }

    void shippedLanguageFiles()
    {
        QFETCH(QString, name);
        // The English file is reread for each row because each data row runs this function anew.
        const TShippedLanguageFile english = ReadShippedLanguageFile(QStringLiteral("Language.ENU"));
        const TShippedLanguageFile shipped = ReadShippedLanguageFile(name);
        QVERIFY(shipped.Utf8WithMark);
        for (const Texts::TKeyedText &text : Texts::KeyedTexts) {
            const QString key = QString::fromLatin1(text.Key);
            // Values is keyed by the case-folded key, so presence is tested that way, while Text
            // takes the key as the table spells it.
            QVERIFY2(shipped.Values.contains(key.toCaseFolded()),
                     qPrintable(QStringLiteral("missing: ") + key));
            const QString value = shipped.Text(key);
            const QString englishValue = english.Text(key);
            // A text may be blank only where English is blank too, compared after trimming.
            if (!englishValue.trimmed().isEmpty())
                QVERIFY2(!value.trimmed().isEmpty(), qPrintable(QStringLiteral("empty: ") + key));
            // Placeholders must match in count and order: a translation with "%s … %d" where
            // English has "%d … %s" fails even though the set is the same.
            QVERIFY2(Placeholders(value) == Placeholders(englishValue),
                     qPrintable(QStringLiteral("placeholders: ") + key));
            // Only leading and trailing spaces are compared, so a translation must pad exactly as
            // English does, for example when texts are joined together.
            QVERIFY2(Blanks(value) == Blanks(englishValue), qPrintable(QStringLiteral("blanks: ") + key));
        }
        for (const QStringList &menu : MenuCaptionKeys) {
            // A fresh set per menu, so the same letter may appear in different menus but not twice
            // in one.
            QSet<QString> used;
            for (const QString &key : menu) {
                const QString accelerator = Accelerator(shipped.Text(key));
                // Only the presence of an accelerator must follow English; the letter itself may
                // differ per language.
                QVERIFY2(accelerator.isEmpty() == Accelerator(english.Text(key)).isEmpty(),
                         qPrintable(QStringLiteral("accelerator: ") + key));
                // An empty accelerator is inserted into the set too, but it is never checked, so
                // several unmarked captions in one menu pass.
                QVERIFY2(accelerator.isEmpty() || !used.contains(accelerator),
                         qPrintable(QStringLiteral("accelerator used twice: ") + key));
                used.insert(accelerator);
            }
        }
    }

    // A file naming every key assigns each key's own variable.
    void everyKeyReachesItsText()
    {
        QByteArray bytes;
        // Each line reads "Key=<Key>", for example "Btn_OK=<Btn_OK>\r\n". Keys with a trailing
        // blank keep it before the '='.
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            bytes += QByteArray(text.Key) + "=<" + text.Key + ">\r\n";
        QVERIFY(LoadLanguageFile(WriteFile(bytes)));
        LoadLanguageStrings();
        // Each variable must hold the value named after its own key. Two keys mapped to one
        // variable, or a key left unassigned, would show another key's name or the old text.
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            QCOMPARE(*text.Text, QStringLiteral("<%1>").arg(QLatin1String(text.Key)));
    }

    void languageList()
    {
        QStringList codes;
        for (const char *code : LanguageList)
            codes << QString::fromLatin1(code);
        // The list order defines the indexes used by LanguageIndex and FindLanguageCode: ENU is 0,
        // DEU 3, RUS 8 and SKY 11.
        QCOMPARE(codes, QStringList({"ENU", "CHS", "CHT", "DEU", "ESP", "FRA", "ITA", "PTG", "RUS", "TRK",
                                     "CSY", "SKY"}));
        // The search ignores case: "deu" and "Sky" are found.
        QCOMPARE(FindLanguageCode(QStringLiteral("deu")), 3);
        QCOMPARE(FindLanguageCode(QStringLiteral("Sky")), 11);
        // A code not in the list, including the system's "ENG", gives -1, as does an empty text.
        QCOMPARE(FindLanguageCode(QStringLiteral("ENG")), -1);
        QCOMPARE(FindLanguageCode(QString()), -1);
        // LanguageIndex is a plain global, so setting it directly changes what GetLanguageCode
        // reports. The next test sets it again.
        LanguageIndex = 8;
        QCOMPARE(GetLanguageCode(), QStringLiteral("RUS"));
    }

    // The test runs with a British English system locale ("ENG"), which is not
    // in the list: the index falls back to English.
    void languageIndexFromSystem()
    {
        // This comes from the environment set up in main, before the application object exists.
        QCOMPARE(SystemLanguageCode(), QStringLiteral("ENG"));
        // Starting from a non-zero index shows that InitLanguageIndex writes 0 itself rather than
        // leaving the value untouched.
        LanguageIndex = 5;
        InitLanguageIndex();
        QCOMPARE(LanguageIndex, 0);
        QCOMPARE(GetLanguageCode(), QStringLiteral("ENU"));
    }

    void loadFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Most rows leave the code-page column empty, so ZAN64_CODEPAGE is set to an empty value
        // for them.
        const QString title = QStringLiteral("APP_ErrorTitle");
        QTest::newRow("value") << QByteArray("[Main]\r\nAPP_ErrorTitle=Fehler\r\n") << "" << title
                               << "Fehler";
        QTest::newRow("key in lower case") << QByteArray("app_errortitle=Fehler") << "" << title << "Fehler";
        // Blanks stay part of the key, so "APP_ErrorTitle " does not match and the text ends up
        // empty.
        QTest::newRow("spaces around =") << QByteArray("APP_ErrorTitle = Fehler") << "" << title << "";
        // Everything after the first '=' is kept as it is, leading blank and trailing tab
        // included.
        QTest::newRow("value kept untrimmed")
            << QByteArray("APP_ErrorTitle= Fehler \t") << "" << title << " Fehler \t";
        QTest::newRow("= in value") << QByteArray("Btn_OK=J=a") << ""
                                    << "Btn_OK"
                                    << "J=a";
        // The empty first assignment counts as an occurrence and wins over the later "Ja".
        QTest::newRow("empty value") << QByteArray("Btn_OK=\nBtn_OK=Ja") << ""
                                     << "Btn_OK"
                                     << "";
        // Only the first occurrence of a key is used; later duplicates are ignored.
        QTest::newRow("first line wins") << QByteArray("Btn_OK=Ja\nBtn_OK=Nein") << ""
                                         << "Btn_OK"
                                         << "Ja";
        // Keys match without regard to case, and a duplicate in another case is still a duplicate.
        QTest::newRow("first wins across case") << QByteArray("BTN_OK=Ja\nbtn_ok=Nein") << ""
                                                << "Btn_OK"
                                                << "Ja";
        // A key the file lacks becomes empty. It does not keep "Ja" from the row before, so each
        // load replaces every text.
        QTest::newRow("key missing") << QByteArray("Btn_Cancel=Abbrechen") << ""
                                     << "Btn_OK"
                                     << "";
        // The table key ends in a blank, so the file must carry that blank before '='.
        QTest::newRow("key with space") << QByteArray("APP_Uploading =Lade") << ""
                                        << "APP_Uploading "
                                        << "Lade";
        // Without the blank the key does not match, and the text becomes empty even though the
        // previous row set it.
        QTest::newRow("key without its space") << QByteArray("APP_Uploading=Lade") << ""
                                               << "APP_Uploading "
                                               << "";
        // A lone CR ends a line as well as LF and CR LF do.
        QTest::newRow("CR lines") << QByteArray("Btn_OK=Ja\rBtn_Cancel=Nein\r") << ""
                                  << "Btn_Cancel"
                                  << "Nein";
        QTest::newRow("LF lines") << QByteArray("Btn_OK=Ja\nBtn_Cancel=Nein") << ""
                                  << "Btn_OK"
                                  << "Ja";
        QTest::newRow("CR LF lines") << QByteArray("Btn_OK=Ja\r\nBtn_Cancel=Nein\r\n") << ""
                                     << "Btn_OK"
                                     << "Ja";
        // The byte is decoded through code page 1252 and must come out as "Français".
        QTest::newRow("device language name") << QByteArray("Label_Language2=Fran\xE7"
                                                            "ais")
                                              << "1252"
                                              << "Label_Language2"
                                              << "Français";
        QTest::newRow("device language name missing") << QByteArray("Btn_OK=Ja") << ""
                                                      << "Label_Language1"
                                                      << "";

        // Each of the three Unicode forms below carries the same two Chinese characters and must
        // decode to them whatever the code page, because the mark selects the decoder.
        const QString chinese = QStringLiteral("Btn_OK=\u786E\u5B9A\r\n");
        QTest::newRow("UTF-16 LE") << Utf16(chinese, QStringConverter::Utf16LE) << "1252"
                                   << "Btn_OK"
                                   << "\u786E\u5B9A";
        QTest::newRow("UTF-16 BE") << Utf16(chinese, QStringConverter::Utf16BE) << "1252"
                                   << "Btn_OK"
                                   << "\u786E\u5B9A";
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + chinese.toUtf8() << "1252"
                                         << "Btn_OK"
                                         << "\u786E\u5B9A";
        // Without a mark the file is taken as 8-bit text in page 1252. The six UTF-8 bytes of the
        // two characters each become one separate character.
        QTest::newRow("UTF-8 without mark read as ANSI") << chinese.toUtf8() << "1252"
                                                         << "Btn_OK"
                                                         << "\u00E7\u00A1\u00AE\u00E5\u00AE\u0161";
        // These rows check that a forced page drives the 8-bit decoding: the same bytes under
        // another page would give other characters.
        QTest::newRow("ANSI Cyrillic") << QByteArray("Btn_OK=\xC4\xE0") << "1251"
                                       << "Btn_OK"
                                       << "\u0414\u0430";
        QTest::newRow("ANSI Simplified Chinese") << QByteArray("Btn_OK=\xC8\xB7\xB6\xA8") << "936"
                                                 << "Btn_OK"
                                                 << "\u786E\u5B9A";
    }

    void loadFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The page is set before loading because decoding happens in LoadLanguageFile.
        qputenv("ZAN64_CODEPAGE", codePage.toLatin1());
        QVERIFY(LoadLanguageFile(WriteFile(bytes)));
        LoadLanguageStrings();
        // QVERIFY stops the row when the key is not in the table, before the pointer is read.
        QString *text = TextOfKey(key);
        QVERIFY(text);
        QCOMPARE(*text, expected);
        // Clearing the variable here keeps a forced page from reaching the tests that follow.
        qunsetenv("ZAN64_CODEPAGE");
    }

    void tableHoldsTheLinesInOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // An empty file still loads successfully and yields no lines.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // Blank lines and section headers are kept as lines, but the final line break adds no
        // empty line at the end.
        QTest::newRow("final line break")
            << QByteArray("a=1\r\n\r\n[x]\r\nb=2\r\n") << QStringList({"a=1", "", "[x]", "b=2"});
        // "\n\r" counts as two line ends, LF then CR, with an empty line between them. It is not
        // taken as one pair.
        QTest::newRow("no final line break") << QByteArray("a=1\n\rb=2") << QStringList({"a=1", "", "b=2"});
        // The UTF-8 mark is dropped and is not kept as a line.
        QTest::newRow("only a mark") << QByteArray("\xEF\xBB\xBF") << QStringList();
    }

    void tableHoldsTheLinesInOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QVERIFY(LoadLanguageFile(WriteFile(bytes)));
        QCOMPARE(LanguageTable(), lines);
    }

    // A missing file changes nothing: the texts of the last language stay.
    void missingFileKeepsTexts()
    {
        // Btn_OK is absent from this file, so after loading it is empty.
        QVERIFY(LoadLanguageFile(WriteFile("APP_ErrorTitle=Fehler\nLabel_Language5=Deutsch")));
        LoadLanguageStrings();
        const QStringList table = LanguageTable();
        // Both a missing file and a directory make the load return false.
        QVERIFY(!LoadLanguageFile(FDir.filePath(QStringLiteral("Language.FRA"))));
        QVERIFY(!LoadLanguageFile(FDir.path()));
        // The failed loads leave the previously loaded table and the assigned texts exactly as
        // they were.
        QCOMPARE(LanguageTable(), table);
        QCOMPARE(Texts::APP_ErrorTitle, QStringLiteral("Fehler"));
        QCOMPARE(Texts::Label_Language5, QStringLiteral("Deutsch"));
        QCOMPARE(Texts::Btn_OK, QString());
    }
};

int main(int argc, char *argv[])
{
    // The system language is read from the environment once, before any use.
    qputenv("LC_ALL", "en_GB.UTF-8");
    // LANGUAGE is cleared so that only LC_ALL sets the system language, giving the "ENG" that
    // languageIndexFromSystem expects.
    qunsetenv("LANGUAGE");
    QCoreApplication app(argc, argv);
    TLanguageTest test;
    // The slots run in the order they are declared, each with its data rows, and the return value
    // is the number of failed tests.
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageTest.moc"
