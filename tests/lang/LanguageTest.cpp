// Language list, language files and the keyed texts.

#include "CodePageUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QString FixturePath(const QString &name)
{
    return qEnvironmentVariable("ZAN64_FIXTURES") + QStringLiteral("/lang/") + name;
}

QString *TextOfKey(const QString &key)
{
    for (const Texts::TKeyedText &text : Texts::KeyedTexts)
        if (QLatin1String(text.Key) == key)
            return text.Text;
    return nullptr;
}

QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

} // namespace

class TLanguageTest : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    QString WriteFile(const QByteArray &bytes)
    {
        const QString path = FDir.filePath(QStringLiteral("Language.TST"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Runs first: the texts as the program starts, before any file is loaded.
    void englishDefaults()
    {
        QCOMPARE(Texts::ApplicationTitle, QStringLiteral("ZAN64-Config"));
        QCOMPARE(Texts::APP_Uploading, QStringLiteral("Uploading"));
        QCOMPARE(Texts::Label_DoorplateMode_1, QStringLiteral("Call on two keys press and \"#\" key press"));
        QCOMPARE(Texts::Label_GBInstallInfo, QStringLiteral("Installer\u2019s Information Tags"));
        QCOMPARE(Texts::APP_ImportAccessSucc, QStringLiteral("Import completed, %d cards added"));
        QCOMPARE(Texts::Tip_InputUserName, QStringLiteral("Please input user name"));
        QCOMPARE(Texts::Fixed_UserCode, QStringLiteral("User Code"));
        QCOMPARE(Texts::Fixed_Router, QStringLiteral("Router"));
        QCOMPARE(Texts::Fixed_Gateway, QStringLiteral("Gateway"));
        for (const Texts::TDeviceLanguageName &name : Texts::DeviceLanguageNames)
            QVERIFY(name.Text->isEmpty());
        int english = 0;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            english += text.Text->isEmpty() ? 0 : 1;
        QCOMPARE(english, 433);
        QVERIFY(LanguageTable().isEmpty());
    }

    void keyListMatchesFixture()
    {
        QFile file(FixturePath(QStringLiteral("keys.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
        if (expected.last().isEmpty())
            expected.removeLast();
        QStringList keys;
        QSet<QString *> variables;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts) {
            keys << QString::fromLatin1(text.Key);
            variables.insert(text.Text);
        }
        QCOMPARE(keys.size(), 446);
        QCOMPARE(keys, expected);
        QCOMPARE(variables.size(), 446);
        QCOMPARE(TextOfKey(QStringLiteral("APP_Uploading ")), &Texts::APP_Uploading);
        QCOMPARE(TextOfKey(QStringLiteral("Tip_InputUserName ")), &Texts::Tip_InputUserName);
        QCOMPARE(Texts::DeviceLanguageNames.size(), size_t(13));
        QCOMPARE(Texts::DeviceLanguageNames.front().Text, &Texts::Label_Language1);
        QCOMPARE(Texts::DeviceLanguageNames.back().Text, &Texts::Label_Language13);
    }

    // The English file shipped with the program gives every text its English
    // default, except the captions whose built-in text describes another
    // control, which it corrects; the device's display languages get their
    // English names.
    void shippedEnglishFile()
    {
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
        };
        QStringList defaults;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            defaults << *text.Text;
        QVERIFY(LoadLanguageFile(qEnvironmentVariable("ZAN64_FIXTURES") +
                                 QStringLiteral("/../../resources/Language.ENU")));
        LoadLanguageStrings();
        for (const Texts::TDeviceLanguageName &name : Texts::DeviceLanguageNames)
            QCOMPARE(*name.Text, QString::fromLatin1(name.EnglishName));
        for (size_t i = 0; i < Texts::KeyedTexts.size(); ++i) {
            const QString key = QString::fromLatin1(Texts::KeyedTexts[i].Key);
            if (corrected.contains(key))
                QCOMPARE(*Texts::KeyedTexts[i].Text, corrected[key]);
            else if (!defaults[qsizetype(i)].isEmpty())
                QCOMPARE(*Texts::KeyedTexts[i].Text, defaults[qsizetype(i)]);
        }
    }

    // A file naming every key assigns each key's own variable.
    void everyKeyReachesItsText()
    {
        QByteArray bytes;
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            bytes += QByteArray(text.Key) + "=<" + text.Key + ">\r\n";
        QVERIFY(LoadLanguageFile(WriteFile(bytes)));
        LoadLanguageStrings();
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            QCOMPARE(*text.Text, QStringLiteral("<%1>").arg(QLatin1String(text.Key)));
    }

    void languageList()
    {
        QStringList codes;
        for (const char *code : LanguageList)
            codes << QString::fromLatin1(code);
        QCOMPARE(codes, QStringList({"ENU", "CHS", "CHT", "DEU", "ESP", "FRA", "ITA", "PTG", "RUS", "TRK",
                                     "CSY", "SKY"}));
        QCOMPARE(FindLanguageCode(QStringLiteral("deu")), 3);
        QCOMPARE(FindLanguageCode(QStringLiteral("Sky")), 11);
        QCOMPARE(FindLanguageCode(QStringLiteral("ENG")), -1);
        QCOMPARE(FindLanguageCode(QString()), -1);
        LanguageIndex = 8;
        QCOMPARE(GetLanguageCode(), QStringLiteral("RUS"));
    }

    // The test runs with a British English system locale ("ENG"), which is not
    // in the list: the index falls back to English.
    void languageIndexFromSystem()
    {
        QCOMPARE(SystemLanguageCode(), QStringLiteral("ENG"));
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

        const QString title = QStringLiteral("APP_ErrorTitle");
        QTest::newRow("value") << QByteArray("[Main]\r\nAPP_ErrorTitle=Fehler\r\n") << "" << title
                               << "Fehler";
        QTest::newRow("key in lower case") << QByteArray("app_errortitle=Fehler") << "" << title << "Fehler";
        QTest::newRow("spaces around =") << QByteArray("APP_ErrorTitle = Fehler") << "" << title << "";
        QTest::newRow("value kept untrimmed")
            << QByteArray("APP_ErrorTitle= Fehler \t") << "" << title << " Fehler \t";
        QTest::newRow("= in value") << QByteArray("Btn_OK=J=a") << ""
                                    << "Btn_OK"
                                    << "J=a";
        QTest::newRow("empty value") << QByteArray("Btn_OK=\nBtn_OK=Ja") << ""
                                     << "Btn_OK"
                                     << "";
        QTest::newRow("first line wins") << QByteArray("Btn_OK=Ja\nBtn_OK=Nein") << ""
                                         << "Btn_OK"
                                         << "Ja";
        QTest::newRow("first wins across case") << QByteArray("BTN_OK=Ja\nbtn_ok=Nein") << ""
                                                << "Btn_OK"
                                                << "Ja";
        QTest::newRow("key missing") << QByteArray("Btn_Cancel=Abbrechen") << ""
                                     << "Btn_OK"
                                     << "";
        QTest::newRow("key with space") << QByteArray("APP_Uploading =Lade") << ""
                                        << "APP_Uploading "
                                        << "Lade";
        QTest::newRow("key without its space") << QByteArray("APP_Uploading=Lade") << ""
                                               << "APP_Uploading "
                                               << "";
        QTest::newRow("CR lines") << QByteArray("Btn_OK=Ja\rBtn_Cancel=Nein\r") << ""
                                  << "Btn_Cancel"
                                  << "Nein";
        QTest::newRow("LF lines") << QByteArray("Btn_OK=Ja\nBtn_Cancel=Nein") << ""
                                  << "Btn_OK"
                                  << "Ja";
        QTest::newRow("CR LF lines") << QByteArray("Btn_OK=Ja\r\nBtn_Cancel=Nein\r\n") << ""
                                     << "Btn_OK"
                                     << "Ja";
        QTest::newRow("device language name") << QByteArray("Label_Language2=Fran\xE7"
                                                            "ais")
                                              << "1252"
                                              << "Label_Language2"
                                              << "Français";
        QTest::newRow("device language name missing") << QByteArray("Btn_OK=Ja") << ""
                                                      << "Label_Language1"
                                                      << "";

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
        QTest::newRow("UTF-8 without mark read as ANSI") << chinese.toUtf8() << "1252"
                                                         << "Btn_OK"
                                                         << "\u00E7\u00A1\u00AE\u00E5\u00AE\u0161";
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
        qputenv("ZAN64_CODEPAGE", codePage.toLatin1());
        QVERIFY(LoadLanguageFile(WriteFile(bytes)));
        LoadLanguageStrings();
        QString *text = TextOfKey(key);
        QVERIFY(text);
        QCOMPARE(*text, expected);
        qunsetenv("ZAN64_CODEPAGE");
    }

    void tableHoldsTheLinesInOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("final line break")
            << QByteArray("a=1\r\n\r\n[x]\r\nb=2\r\n") << QStringList({"a=1", "", "[x]", "b=2"});
        QTest::newRow("no final line break") << QByteArray("a=1\n\rb=2") << QStringList({"a=1", "", "b=2"});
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
        QVERIFY(LoadLanguageFile(WriteFile("APP_ErrorTitle=Fehler\nLabel_Language5=Deutsch")));
        LoadLanguageStrings();
        const QStringList table = LanguageTable();
        QVERIFY(!LoadLanguageFile(FDir.filePath(QStringLiteral("Language.FRA"))));
        QVERIFY(!LoadLanguageFile(FDir.path()));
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
    qunsetenv("LANGUAGE");
    QCoreApplication app(argc, argv);
    TLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageTest.moc"
