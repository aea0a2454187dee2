// Start-up: program folder, the settings file "Config.xml", the splash window
// and the start of the program itself.

#include "ConfigFileUnit.h"
#include "LanguageStringsUnit.h"
#include "LanguageUnit.h"
#include "ProgramFolderUnit.h"
#include "SplashFormUnit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

// The language code the German system locale (set in main) is expected to select.
const QString Deu = QStringLiteral("DEU");

QString Fixture(const QString &name)
{
    // Fixtures live in the "app" subfolder of the folder named by ZAN64_FIXTURES.
    return qEnvironmentVariable("ZAN64_FIXTURES") + QStringLiteral("/app/") + name;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate removes any longer earlier content. Any failure aborts the whole test run through
    // qFatal.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The elements and attributes of a UTF-16 LE file with byte-order mark as
// "Element" and "Element.Attribute=value" lines, in file order.
QStringList ConfigAttributes(const QString &path)
{
    const QByteArray bytes = ReadBytes(path);
    // This single line never equals the expected list, so a file without the mark fails the
    // comparison with a readable message.
    if (!bytes.startsWith("\xFF\xFE"))
        return {QStringLiteral("no UTF-16 LE byte-order mark")};
    // The two byte-order mark bytes are skipped and the rest is decoded as UTF-16 LE before
    // parsing. Because the reader is given text, any encoding named in the XML declaration is not
    // used.
    QXmlStreamReader reader(QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2)));
    QStringList lines;
    while (!reader.atEnd()) {
        // Only start elements produce lines; text, comments and end elements are skipped.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = reader.name().toString();
        lines << element;
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            lines << element + u'.' + attribute.name().toString() + u'=' + attribute.value().toString();
    }
    // A parse error is added as a last line, so a damaged file cannot match the expected list.
    if (reader.hasError())
        lines << reader.errorString();
    return lines;
}

// The complete saved format, in order: PortNum comes before the fixed BaudRate 9615, and the
// Language element follows ComPort.
QStringList ExpectedAttributes(int portNum, const QString &code)
{
    return {QStringLiteral("Root"),
            QStringLiteral("ComPort"),
            QStringLiteral("ComPort.PortNum=%1").arg(portNum),
            QStringLiteral("ComPort.BaudRate=9615"),
            QStringLiteral("Language"),
            QStringLiteral("Language.Language=") + code};
}

} // namespace

class TStartUpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FFolder;
    // A copy of the built-in English texts, in the same order as Texts::KeyedTexts. It is taken
    // once, before any case loads a language file, so init can restore every text by index.
    QStringList FEnglishTexts;

    QString InFolder(const QString &name) const { return FFolder->filePath(name); }

    void CopyFixture(const QString &name, const QString &target)
    {
        // A QVERIFY in a helper only returns from the helper. QFile::copy also fails if the target
        // already exists.
        QVERIFY(QFile::copy(Fixture(name), InFolder(target)));
    }

private slots:
    void initTestCase()
    {
        for (const Texts::TKeyedText &text : Texts::KeyedTexts)
            FEnglishTexts << *text.Text;
    }

    // Each case starts with the settings and texts of a program that has just started.
    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        SetProgramFolder(FFolder->path());
        ComPortSetting = 1;
        // Resets the language choice to the system one, which is German here, before the texts are
        // restored.
        InitLanguageIndex();
        for (size_t i = 0; i < Texts::KeyedTexts.size(); ++i)
            *Texts::KeyedTexts[i].Text = FEnglishTexts[qsizetype(i)];
    }

    void cleanup()
    {
        SetProgramFolder(QString());
        FFolder.reset();
    }

    // The test runs with a German system locale.
    void firstRun_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("errorTitle");
        // The lower-case row shows that the language file is found whatever the case of its name.
        QTest::newRow("language file present") << "Language.DEU" << Deu << "Fehler";
        QTest::newRow("language file named in lower case") << "language.deu" << Deu << "Fehler";
        QTest::newRow("no language file") << ""
                                          << "ENU"
                                          << "Error";
        // A French file alone does not help a German system, so the result falls back to ENU.
        QTest::newRow("other language file only") << "Language.FRA"
                                                  << "ENU"
                                                  << "Error";
    }

    void firstRun()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, code);
        QFETCH(QString, errorTitle);
        if (!languageFile.isEmpty())
            CopyFixture(QStringLiteral("Language.DEU"), languageFile);
        // Before any "Config.xml" exists, the code follows the system locale, whether or not the
        // German file is present.
        QCOMPARE(GetLanguageCode(), Deu);

        // InitConfigFile creates the file and LoadConfigFile applies it. Without Language.DEU the
        // language written is ENU. The error title shows whether German texts were actually
        // loaded.
        QVERIFY(InitConfigFile());
        LoadConfigFile();

        QCOMPARE(ConfigFilePath(), InFolder(QStringLiteral("Config.xml")));
        QCOMPARE(ConfigAttributes(ConfigFilePath()), ExpectedAttributes(1, code));
        QCOMPARE(ComPortSetting, 1);
        QCOMPARE(GetLanguageCode(), code);
        QCOMPARE(Texts::APP_ErrorTitle, errorTitle);
    }

    // An existing file is not rewritten on start.
    void existingFileKept()
    {
        // This file lacks Language and BaudRate, yet must come back byte for byte, so start-up
        // does not complete an existing file.
        const QByteArray bytes("<Root><ComPort PortNum=\"7\"/></Root>");
        WriteBytes(InFolder(QStringLiteral("Config.xml")), bytes);
        QVERIFY(InitConfigFile());
        QCOMPARE(ReadBytes(InFolder(QStringLiteral("Config.xml"))), bytes);
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("portNum");
        QTest::addColumn<QString>("code");
        // The declaration names "Unicode" although the bytes that follow are 8-bit. The first row
        // still expects port 5 and ITA to be read.
        const QByteArray declaration("<?xml version=\"1.0\" encoding=\"Unicode\"?>\n");
        QTest::newRow("COM5, Italian")
            << declaration +
                   "<Root><ComPort PortNum=\"5\" BaudRate=\"9615\"/><Language Language=\"ITA\"/></Root>"
            << 5 << "ITA";
        // 19200 is accepted on reading; saving writes the fixed 9615 again, as checked below.
        QTest::newRow("bit rate 19200")
            << QByteArray("<Root><ComPort PortNum=\"2\" BaudRate=\"19200\"/></Root>") << 2 << Deu;
        QTest::newRow("any order, other content, code in lower case")
            << QByteArray("<Root><Note>x</Note><Language Language=\"fra\"/><ComPort PortNum=\"3\"/></Root>")
            << 3 << "FRA";
        QTest::newRow("no ComPort") << QByteArray("<Root><Language Language=\"RUS\"/></Root>") << 1 << "RUS";
        QTest::newRow("PortNum not a number")
            << QByteArray("<Root><ComPort PortNum=\"COM5\"/><Language Language=\"ESP\"/></Root>") << 1
            << "ESP";
        // Port numbers from 1 to 255 are kept. A value of -7 or 257 falls back to 1, while 255 is
        // kept.
        QTest::newRow("PortNum below 1") << QByteArray("<Root><ComPort PortNum=\"-7\"/></Root>") << 1 << Deu;
        QTest::newRow("PortNum above 255")
            << QByteArray("<Root><ComPort PortNum=\"257\"/></Root>") << 1 << Deu;
        QTest::newRow("PortNum 255") << QByteArray("<Root><ComPort PortNum=\"255\"/></Root>") << 255 << Deu;
        QTest::newRow("PortNum missing")
            << QByteArray("<Root><ComPort BaudRate=\"9615\"/></Root>") << 1 << Deu;
        // An unknown code such as ENG, like a missing Language element, leaves the system language
        // DEU.
        QTest::newRow("code not in the list")
            << QByteArray("<Root><ComPort PortNum=\"4\"/><Language Language=\"ENG\"/></Root>") << 4 << Deu;
        QTest::newRow("no Root") << QByteArray("<Config><ComPort PortNum=\"5\"/></Config>") << 1 << Deu;
        QTest::newRow("not well-formed") << QByteArray("<Root><ComPort PortNum=\"5\">") << 1 << Deu;
        QTest::newRow("empty file") << QByteArray() << 1 << Deu;
        // These bytes are expected to be treated like an empty file, giving port 1 and DEU.
        QTest::newRow("binary garbage") << QByteArray("\xFF\xFE\x00\xD8\x01\x02\x03", 7) << 1 << Deu;
    }

    void readFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, portNum);
        QFETCH(QString, code);
        WriteBytes(InFolder(QStringLiteral("Config.xml")), bytes);
        QVERIFY(InitConfigFile());
        LoadConfigFile();
        QCOMPARE(ComPortSetting, portNum);
        QCOMPARE(GetLanguageCode(), code);

        // Saving writes the whole format again, with the fixed bit rate.
        QString error;
        // Every row, including damaged and empty files, must save as the complete format with the
        // values that were read.
        QVERIFY2(SaveConfigFile(&error), qPrintable(error));
        QCOMPARE(ConfigAttributes(ConfigFilePath()), ExpectedAttributes(portNum, code));
    }

    // The language named in the file is loaded; a missing file keeps the texts.
    void languageOfTheFile()
    {
        // The German file is present but the settings name ITA. Since there is no Italian file,
        // the code becomes ITA while the English texts stay.
        CopyFixture(QStringLiteral("Language.DEU"), QStringLiteral("Language.DEU"));
        WriteBytes(InFolder(QStringLiteral("Config.xml")), "<Root><Language Language=\"ITA\"/></Root>");
        LoadConfigFile();
        QCOMPARE(GetLanguageCode(), QStringLiteral("ITA"));
        QCOMPARE(Texts::APP_ErrorTitle, QStringLiteral("Error"));

        WriteBytes(InFolder(QStringLiteral("Config.xml")), "<Root><Language Language=\"DEU\"/></Root>");
        LoadConfigFile();
        QCOMPARE(Texts::APP_ErrorTitle, QStringLiteral("Fehler"));
        QCOMPARE(Texts::Label_Language5, QStringLiteral("Deutsch"));
        QCOMPARE(Texts::Label_Language1, QString());
        // The window title is built from the loaded texts, so it is German here.
        QCOMPARE(ApplicationTitleText(), QStringLiteral("ZAN64-Konfiguration - Unbenannt"));
    }

    // init restored the English texts, so the title is English again even after a case that loaded
    // German.
    void applicationTitle() { QCOMPARE(ApplicationTitleText(), QStringLiteral("ZAN64-Config - UnNamed")); }

    void writeReplacesTheWholeFile()
    {
        const QString path = InFolder(QStringLiteral("Config.xml"));
        // The old content is longer than what is written. A leftover tail would break the parse
        // below.
        WriteBytes(path, QByteArray(4096, ' ') + "<Root/>");
        QString error;
        QVERIFY2(WriteConfigFile(path, 12, QStringLiteral("CHT"), &error), qPrintable(error));
        QCOMPARE(ConfigAttributes(path), ExpectedAttributes(12, QStringLiteral("CHT")));
        // Hidden files are listed too, so no temporary or backup file may remain beside
        // "Config.xml".
        QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.xml"});
        const TConfigFileContent content = ReadConfigFile(path);
        QCOMPARE(content.PortNum, std::optional<int>(12));
        // CHT is read back as language index 2.
        QCOMPARE(content.LanguageIndex, std::optional<int>(2));
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnlyFolder"); // else the write breaks off after 64 bytes
        QTest::newRow("read-only folder") << true;
        QTest::newRow("write breaks off") << false;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, readOnlyFolder);
        // The superuser ignores folder permissions, so this row could not fail the write.
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        const QString path = InFolder(QStringLiteral("Config.xml"));
        const QByteArray old("<Root><ComPort PortNum=\"3\"/></Root>");
        WriteBytes(path, old);

        QString error;
        bool written = false;
        if (readOnlyFolder) {
            // With only read and execute permission on the folder, no file can be created in it.
            // Write permission is restored straight after the call and before any check can
            // return, so the temporary folder can still be removed.
            QVERIFY(QFile::setPermissions(FFolder->path(), QFile::ReadOwner | QFile::ExeOwner));
            written = WriteConfigFile(path, 9, QStringLiteral("DEU"), &error);
            QFile::setPermissions(FFolder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // A file size limit stands in for a full disk or a crash during the write.
            rlimit limit{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
            // Only 64 bytes may be written; the hard limit is kept so the old limit can be set
            // back.
            const rlimit small{64, limit.rlim_max};
            // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the
            // process. Both the limit and the handler are restored right after the call, before
            // any check.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            written = WriteConfigFile(path, 9, QStringLiteral("DEU"), &error);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, previousHandler);
        }
        // The failure is reported with the path in the message, the old bytes are intact, and no
        // extra file is left behind.
        QVERIFY(!written);
        QVERIFY(error.contains(path));
        QCOMPARE(ReadBytes(path), old);
        QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.xml"});
    }

    void writeIntoMissingFolderFails()
    {
        QString error;
        QVERIFY(!WriteConfigFile(InFolder(QStringLiteral("missing/Config.xml")), 1, QStringLiteral("ENU"),
                                 &error));
        QVERIFY(error.contains(QStringLiteral("missing/Config.xml")));
        // The missing folder must not be created by the failed write.
        QVERIFY(!QFileInfo::exists(InFolder(QStringLiteral("missing"))));
    }

    // A program folder that cannot take the file: the settings go to the
    // user's configuration folder (XDG_CONFIG_HOME is a temporary folder here).
    void settingsFolderFallback()
    {
        // "gone" does not exist, so the settings folder falls back to the user's configuration
        // folder.
        SetProgramFolder(InFolder(QStringLiteral("gone")));
        const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/ZAN64-Config");
        QCOMPARE(SettingsFolder(), expected);
        // Removed first so a file left by an earlier case or run cannot stand in for the one
        // created here.
        QDir(expected).removeRecursively();
        QVERIFY(InitConfigFile());
        // This folder has no German language file, so the new file gets ENU as well as port 1.
        QCOMPARE(ConfigAttributes(expected + QStringLiteral("/Config.xml")), ExpectedAttributes(1, "ENU"));
        QVERIFY(QDir(expected).removeRecursively());
    }

    // An installed program folder that cannot be written: its "Config.xml" is
    // read until the first save, which goes to the user's folder and is read
    // from then on.
    void configFileChoice_data()
    {
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<bool>("programFile");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("only the program folder's") << false << true << "program";
        QTest::newRow("both, after a save") << true << true << "user";
        QTest::newRow("only the user's") << true << false << "user";
        // With neither file present, the user's path is chosen, because that is where a save goes.
        QTest::newRow("none: the one to write") << false << false << "user";
    }

    void configFileChoice()
    {
        QFETCH(bool, userFile);
        QFETCH(bool, programFile);
        QFETCH(QString, chosen);
        const QString user = InFolder(QStringLiteral("user/Config.xml"));
        const QString program = InFolder(QStringLiteral("program/Config.xml"));
        // Both folders exist in every row, so only the presence of each file differs between rows.
        QDir(FFolder->path()).mkpath(QStringLiteral("user"));
        QDir(FFolder->path()).mkpath(QStringLiteral("program"));
        if (userFile)
            WriteBytes(user, "<Root/>");
        if (programFile)
            WriteBytes(program, "<Root/>");
        QCOMPARE(ChooseConfigFile(user, program), chosen == "user" ? user : program);
    }

    // Program files are found whatever the case of their names, in the program
    // folder first and then beside the installed data (XDG_DATA_HOME here).
    void findProgramFile()
    {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZAN64-Config");
        QVERIFY(QDir().mkpath(data));
        WriteBytes(data + QStringLiteral("/Language.FRA"), "Btn_OK=D'accord");
        WriteBytes(data + QStringLiteral("/Splash.bmp"), "x");
        WriteBytes(InFolder(QStringLiteral("SPLASH.BMP")), "y");

        // Both folders have a splash file. The program folder's copy, named in capitals, wins
        // because that folder is searched first.
        QCOMPARE(FindProgramFile(QStringLiteral("Splash.bmp")), InFolder(QStringLiteral("SPLASH.BMP")));
        QCOMPARE(FindProgramFile(QStringLiteral("language.fra")), data + QStringLiteral("/Language.FRA"));
        QCOMPARE(LanguageFilePath(QStringLiteral("FRA")), data + QStringLiteral("/Language.FRA"));
        // A file found in neither place gives an empty string.
        QCOMPARE(FindProgramFile(QStringLiteral("Language.ITA")), QString());
        QVERIFY(QDir(data).removeRecursively());
    }

    // An installed program (share/ZAN64-Config beside its folder) keeps its
    // settings in the user's folder even where it may write its own folder,
    // as root may write /usr/bin, and finds its files in its data folder
    // also when that is none of the data folders.
    void installedProgram()
    {
        // The layout is "bin" with "share/ZAN64-Config" beside it, both inside the temporary
        // folder. Setting "bin" as the program folder makes the code treat this as an installed
        // program.
        const QString data = InFolder(QStringLiteral("share/ZAN64-Config"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(InFolder(QStringLiteral("bin"))));
        WriteBytes(data + QStringLiteral("/language.ita"), "Btn_OK=OK");
        SetProgramFolder(InFolder(QStringLiteral("bin")));

        QCOMPARE(InstalledDataFolder(), data);
        QCOMPARE(SettingsFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/ZAN64-Config"));
        QCOMPARE(LanguageFilePath(QStringLiteral("ITA")), data + QStringLiteral("/language.ita"));
    }

    void splashPicture_data()
    {
        // A picture smaller or larger than the 300 x 180 window is placed at ((300 - w) / 2, (180
        // - h) / 2), with integer division rounding towards zero. For example, 403 x 203 gives
        // -103 / 2 = -51 and -23 / 2 = -11, and 301 x 181 gives 0 and 0.
        QTest::addColumn<QSize>("size"); // of Splash.bmp; empty: no file
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("built-in picture") << QSize() << QRect(30, 35, 100, 100);
        QTest::newRow("smaller picture centred") << QSize(200, 101) << QRect(50, 39, 200, 101);
        QTest::newRow("full size") << QSize(300, 180) << QRect(0, 0, 300, 180);
        QTest::newRow("one pixel larger") << QSize(301, 181) << QRect(0, 0, 301, 181);
        QTest::newRow("larger picture") << QSize(403, 203) << QRect(-51, -11, 403, 203);
    }

    void splashPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, geometry);
        QString picture;
        if (size.isValid()) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            picture = InFolder(QStringLiteral("Splash.bmp"));
            QVERIFY(image.save(picture, "BMP"));
        }
        TSplashForm splash(picture);
        // The window keeps its size whatever the picture, and the picture is shown unscaled.
        QCOMPARE(splash.size(), QSize(300, 180));
        QCOMPARE(splash.Picture()->geometry(), geometry);
        QCOMPARE(splash.Picture()->pixmap().size(), geometry.size());
    }

    void unreadableSplashKeepsBuiltInPicture()
    {
        const QString picture = InFolder(QStringLiteral("Splash.bmp"));
        // The file starts like a BMP but cannot be read, so the built-in picture and its geometry
        // are kept.
        WriteBytes(picture, "BM not a picture");
        TSplashForm splash(picture);
        QCOMPARE(splash.Picture()->geometry(), QRect(30, 35, 100, 100));
        QVERIFY(!splash.Picture()->pixmap().isNull());
    }

    void splashShowsAndHides()
    {
        TSplashForm splash{QString()};
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("SplashAppName"))->text(),
                 QStringLiteral("QP-CONFIG For ZAN64"));
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("SplashLoading"))->text(),
                 QStringLiteral("Loading..."));

        splash.ShowSplash();
        QVERIFY(splash.isVisible());
        // The splash owns a single-shot 5-second timer that ShowSplash starts and HideSplash
        // stops.
        const QTimer *timer = splash.findChild<QTimer *>();
        QVERIFY(timer && timer->isActive() && timer->isSingleShot());
        QCOMPARE(timer->interval(), 5000);
        splash.HideSplash();
        QVERIFY(!splash.isVisible());
        QVERIFY(!timer->isActive());
    }

    // The program itself, started headless in a fresh program folder.
    void programCreatesConfigFile_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("withGerman");
        QTest::addColumn<QString>("code");
        QTest::newRow("English system") << QByteArray("en_US.UTF-8") << true << "ENU";
        QTest::newRow("German system with its file") << QByteArray("de_DE.UTF-8") << true << Deu;
        QTest::newRow("German system without its file") << QByteArray("de_DE.UTF-8") << false << "ENU";
    }

    void programCreatesConfigFile()
    {
        QFETCH(QByteArray, locale);
        QFETCH(bool, withGerman);
        QFETCH(QString, code);
        const QString program = InFolder(QStringLiteral("zan64config"));
        // The built program is copied into the temporary folder, which then becomes its program
        // folder and the place where "Config.xml" is created.
        QVERIFY(QFile::copy(QStringLiteral(ZAN64CONFIG_PATH), program));
        if (withGerman)
            CopyFixture(QStringLiteral("Language.DEU"), QStringLiteral("Language.DEU"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These variables are removed so that only LC_ALL decides the child's system language.
        for (const char *name : {"LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // With this set, the program is expected to finish on its own with exit code 0, which the
        // wait below relies on.
        environment.insert(QStringLiteral("ZAN64_QUIT_AFTER_START"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(environment);
        // The working directory is not the program folder, so the file must be placed beside the
        // program, not in the current folder.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(ConfigAttributes(InFolder(QStringLiteral("Config.xml"))), ExpectedAttributes(1, code));
    }
};

int main(int argc, char *argv[])
{
    // The system language is read from the environment once: German here.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // The LANGUAGE variable is removed so that only LC_ALL names the system language.
    qunsetenv("LANGUAGE");
    // Keep the user's own configuration and data folders out of the tests.
    QTemporaryDir home;
    // The temporary home lives until main returns. These folders also pass to the started program
    // through the system environment.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // The system data folders point to a folder that is never created, so nothing installed on the
    // machine is found.
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system")).toLocal8Bit());
    // Reads the system language from the LC_ALL set above, before QApplication is created and any
    // case runs.
    InitLanguageIndex();
    QApplication app(argc, argv);
    TStartUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartUpTest.moc"
