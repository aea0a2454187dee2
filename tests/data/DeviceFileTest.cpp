// The device configuration file: layout as written, round trip, the forms other
// XML writers produce, and every way a load or a save can fail.

#include "CodePageUnit.h"
#include "DataTestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// The fields the device file carries; a load sets them (and DeviceFile) and no other.
const QStringList CarriedFields{"MonTime",    "ProjectName",   "DeviceName", "UnLockTime", "WaitTime",
                                "TalkTime",   "MonSpeak",      "MonUnLock",  "Model",      "UnLockRelay",
                                "QP_DCC",     "DoorplateMode", "DateMode",   "ToneVoluem", "WorkingMode",
                                "ToneSelect", "TimeMode"};

// The snapshot of `before` with the carried fields and the rooms taken from `source`.
QStringList AfterLoad(const QStringList &before, const QStringList &source, const QString &fileName)
{
    // Walks `before` in its own order, so the result keeps the snapshot's field order, and picks
    // one of three cases from each line's field name.
    QStringList out;
    for (const QString &line : before) {
        const QString name = line.section('=', 0, 0);
        // Rooms are dropped from `before` because a load replaces the whole room list instead of
        // merging it.
        if (name == "Room")
            continue;
        // DeviceFile must become the name of the file that was loaded.
        if (name == "DeviceFile")
            out << "DeviceFile=" + fileName;
        else if (CarriedFields.contains(name))
            out << source.filter(QRegularExpression("^" + name + "=")).first();
        else
            out << line;
    }
    // The room lines from `source` follow all the fields, in its order, as the comparison expects
    // of RecordSnapshot.
    return out + source.filter(QRegularExpression("^Room="));
}

// A record whose fields all differ from those of FillRecord.
void FillOtherRecord(TDevice_ZAN64S &d)
{
    d.SetModel("other");
    d.SetLanguage(2);
    d.SetRoomTableMode(1);
    d.SetUnlockcode1("4321");
    d.SetUnlockcode2("8765");
    d.SetInputMode("21212121");
    d.SetMRAddr("31");
    d.SetTotalCallCount(7);
    d.SetSuccCallCount(6);
    d.SetUnLockCount(5);
    d.SetHDVersion("H9");
    d.SetSoftVersion("S9");
    d.SetSerial("X");
    d.SetStandbyVoltage(14.1);
    d.SetWorkVoltage(13.2);
    d.SetCardCount(3);
    d.SetMCard_Add("11111111");
    d.SetMCard_Del("22222222");
    d.SetProjectName("old project");
    // A path is set so that the load has to overwrite DeviceFile with the loaded name.
    d.SetDeviceFile("/somewhere/before.ddx");
    TNameList rooms;
    for (int i = 0; i < 3; ++i)
        rooms.AddObject(QString(), std::make_unique<TNameListItem>("old" + QString::number(i), i, "", 0, 0));
    d.SetNameList(rooms);
}

// A valid device file (UTF-8 text) for the failure rows to spoil.
const QString ValidFile = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"Unicode\"?>\n"
    "<Root>\n"
    "  <FileInfo PCName=\"PC\" ExportTime=\"2024-01-01 00:00:00\" XMLFileVer=\"V1.0\"/>\n"
    "  <Device DeviceType=\"ZAN64\" DevProjectName=\"P\" DeviceName=\"D\" MonTime=\"31\" "
    "CamSwitchTime=\"41\" "
    "UnLockTime=\"6\" WaitTime=\"32\" TalkTime=\"91\" MonSpeak=\"0\" MonUnLock=\"2\" UnLockRelay=\"1\" "
    "WorkVoltage=\"-1\" StandbyVoltage=\"-1\" Model=\"M\" QP_DCC=\"1\" DoorplateMode=\"1\" DateMode=\"1\" "
    "ToneVoluem=\"9\" WorkingMode=\"2\" ToneSelect=\"4\" TimeMode=\"1\">\n"
    "    <NameLists>\n"
    "      <NameList RoomAddr=\"5\" RoomNo=\"\" UserCode=\"05\" OwnerName=\"Bo\" RouterID=\"1\" "
    "GatewayID=\"2\"/>\n"
    "    </NameLists>\n"
    "  </Device>\n"
    "</Root>\n");

QString Spoiled(const QString &from, const QString &to)
{
    // Makes sure each spoiled row really changes the file; a `from` that does not occur would
    // otherwise quietly return the valid file. Q_ASSERT is active only in debug builds.
    Q_ASSERT(ValidFile.contains(from));
    // The copy is needed because replace() changes the string in place and ValidFile is const.
    return QString(ValidFile).replace(from, to);
}

QStringList AttributeNames(const QString &line)
{
    QStringList names;
    // Captures each word just before `="`, in order of appearance. For the FileInfo line of
    // ValidFile this gives PCName, ExportTime, XMLFileVer.
    for (const QRegularExpressionMatch &m : QRegularExpression("(\\w+)=\"").globalMatch(line))
        names << m.captured(1);
    return names;
}

} // namespace

class DeviceFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    // FDir lives as long as the test object, so each test uses its own file name within it.
    QString Path(const QString &name) const { return FDir.filePath(name); }

private slots:
    void roundTripKeepsEveryCarriedFieldAndNoOther()
    {
        TDevice_ZAN64S source;
        FillRecord(source);
        const QString fileName = Path("round.ddx");
        // A successful save records the path it wrote as DeviceFile.
        source.SaveToFile(fileName);
        QCOMPARE(source.DeviceFile(), fileName);

        TDevice_ZAN64S loaded;
        // The loading record starts with values that differ from `source`. Any field the load must
        // not touch keeps its other value, and any field it sets shows the value from `source`.
        FillOtherRecord(loaded);
        const QStringList before = RecordSnapshot(loaded);
        loaded.LoadFromFile(fileName);
        QCOMPARE(RecordSnapshot(loaded), AfterLoad(before, RecordSnapshot(source), fileName));
    }

    void writtenLayout()
    {
        TDevice_ZAN64S device; // voltages not measured: -1
        TNameList rooms;
        rooms.AddObject(QString(), std::make_unique<TNameListItem>("Ann", 7, "0007", 1, 3));
        device.SetNameList(rooms);
        const QString fileName = Path("layout.ddx");
        device.SaveToFile(fileName);

        const QByteArray bytes = ReadBytes(fileName);
        // The file starts with the FF FE byte-order mark and then the declaration in UTF-16
        // little-endian.
        QVERIFY(bytes.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
        // Splitting on '\n' alone also checks that lines end with LF: a CR would stay on each line
        // and break the exact comparisons below.
        const QStringList lines = Utf16Text(bytes).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>"));
        QCOMPARE(lines.value(1), QStringLiteral("<Root>"));
        QVERIFY(lines.value(2).startsWith("  <FileInfo "));
        // AttributeNames checks both the names and their order.
        QCOMPARE(AttributeNames(lines.value(2)), QStringList({"PCName", "ExportTime", "XMLFileVer"}));
        QVERIFY(lines.value(2).contains("PCName=\"" + QSysInfo::machineHostName() + "\""));
        QVERIFY(lines.value(2).contains("XMLFileVer=\"V1.0\""));
        // Takes the text after `ExportTime="` up to the next quote.
        const QString exportTime = lines.value(2).section("ExportTime=\"", 1).section('"', 0, 0);
        // Only the format is checked, since the time differs on each save.
        QVERIFY(QDateTime::fromString(exportTime, "yyyy-MM-dd hh:mm:ss").isValid());

        QVERIFY(lines.value(3).startsWith("  <Device "));
        QCOMPARE(
            AttributeNames(lines.value(3)),
            QStringList({"DeviceType",    "DevProjectName", "DeviceName",     "MonTime",     "CamSwitchTime",
                         "UnLockTime",    "WaitTime",       "TalkTime",       "MonSpeak",    "MonUnLock",
                         "UnLockRelay",   "WorkVoltage",    "StandbyVoltage", "Model",       "QP_DCC",
                         "DoorplateMode", "DateMode",       "ToneVoluem",     "WorkingMode", "ToneSelect",
                         "TimeMode"}));
        // These are the values written for a new record: CamSwitchTime is 40, the voltages are -1,
        // and the timing and tone fields keep their Init values.
        for (const char *value : {"DeviceType=\"ZAN64\"", "CamSwitchTime=\"40\"", "WorkVoltage=\"-1\"",
                                  "StandbyVoltage=\"-1\"", "TalkTime=\"90\"", "ToneSelect=\"3\""})
            QVERIFY2(lines.value(3).contains(value), value);
        QCOMPARE(lines.value(4), QStringLiteral("    <NameLists>"));
        QVERIFY(lines.value(5).startsWith("      <NameList "));
        QCOMPARE(AttributeNames(lines.value(5)),
                 QStringList({"RoomAddr", "RoomNo", "UserCode", "OwnerName", "RouterID", "GatewayID"}));
        // After the single room come the closing tags and an empty last piece, so the file ends
        // with exactly one LF.
        QCOMPARE(lines.mid(6), QStringList({"    </NameLists>", "  </Device>", "</Root>", ""}));
    }

    void acceptedForms_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("UTF-8 without BOM, LF, tabs") << "device_utf8_lf_tabs.ddx";
        QTest::newRow("UTF-8 with BOM, CR LF, no declaration, other attribute order")
            << "device_utf8_bom_crlf.ddx";
        QTest::newRow("UTF-16 LE with BOM, CR LF, tabs") << "device_utf16le_crlf.ddx";
    }

    void acceptedForms()
    {
        QFETCH(QString, fixture);
        TDevice_ZAN64S device;
        device.LoadFromFile(FixturePath(fixture));
        // DeviceFile takes the path exactly as it was passed in.
        QCOMPARE(device.DeviceFile(), FixturePath(fixture));
        QCOMPARE(device.ProjectName(), QStringLiteral("Parkstraße 7"));
        QCOMPARE(device.DeviceName(), QStringLiteral("Block A"));
        QCOMPARE(device.Model(), QStringLiteral("ZAN64S-V2"));
        const QList<int> numbers{device.MonTime(),     device.UnLockTime(), device.WaitTime(),
                                 device.TalkTime(),    device.MonSpeak(),   device.MonUnLock(),
                                 device.UnLockRelay(), device.QP_DCC(),     device.DoorplateMode(),
                                 device.DateMode(),    device.ToneVoluem(), device.WorkingMode(),
                                 device.ToneSelect(),  device.TimeMode()};
        // The order follows the getters above; for example, MonTime is 45 and TalkTime is 120.
        QCOMPARE(numbers, QList<int>({45, 3, 40, 120, 0, 2, 1, 1, 1, 1, 12, 3, 5, 1}));
        QCOMPARE(device.StandbyVoltage(), -1.0); // never read from a file
        // The non-ASCII owner names must come through unchanged from each encoding.
        QCOMPARE(RecordSnapshot(device).filter("Room="),
                 QStringList({"Room=101||0101|Jürgen Müller|1|7", "Room=102|A2|0102|王小明|0|255"}));

        // The camera switch time has no property: it shows in the next save.
        device.SaveToFile(Path("again.ddx"));
        QVERIFY(Utf16Text(ReadBytes(Path("again.ddx"))).contains("CamSwitchTime=\"20\""));
    }

    void eightBitFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("projectName");
        const QString name = QStringLiteral("Zoë € 5");
        // Builds ValidFile with `name` as project name. An empty `encoding` removes the
        // declaration; otherwise the declared encoding is swapped.
        const auto file = [&](const QString &encoding) {
            QString text = Spoiled("DevProjectName=\"P\"", "DevProjectName=\"" + name + "\"");
            if (encoding.isEmpty())
                return text.remove(QRegularExpression("<\\?xml[^>]*>\\n"));
            return text.replace("encoding=\"Unicode\"", "encoding=\"" + encoding + "\"");
        };
        // UnicodeToAnsi turns the text into bytes of the given Windows code page.
        const auto cp1252 = [](const QString &text) { return UnicodeToAnsi(text, 1252); };
        QTest::newRow("windows-1252 declared") << cp1252(file("windows-1252")) << name;
        // Latin-1 has no euro sign, so toLatin1 writes '?' for it, and '?' is what the load must
        // give back.
        QTest::newRow("ISO-8859-1 declared") << file("ISO-8859-1").toLatin1() << QStringLiteral("Zoë ? 5");
        // Code page 1251 is used so that only the declared encoding, not the PC's code page 1252,
        // can give back the Cyrillic name.
        QTest::newRow("windows-1251 declared, another code page than the PC's")
            << UnicodeToAnsi(Spoiled("DevProjectName=\"P\"", "DevProjectName=\"Дом\"")
                                 .replace("encoding=\"Unicode\"", "encoding=\"windows-1251\""),
                             1251)
            << QStringLiteral("Дом");
        // The PC's code page is 1252 here (ZAN64_CODEPAGE).
        QTest::newRow("Unicode declared, not valid UTF-8") << cp1252(file("Unicode")) << name;
        // The bytes are not valid UTF-8 despite the declaration, so the load falls back to the
        // PC's code page 1252 and still recovers the name.
        QTest::newRow("UTF-8 declared, not valid UTF-8") << cp1252(file("UTF-8")) << name;
        // Without a declaration, bytes that are not valid UTF-8 are also read with the PC's code
        // page.
        QTest::newRow("no declaration, not valid UTF-8") << cp1252(file(QString())) << name;
        // Without a declaration, valid UTF-8 is read as UTF-8.
        QTest::newRow("no declaration, valid UTF-8") << file(QString()).toUtf8() << name;
    }

    void eightBitFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, projectName);
        // The variable is set only around the load and removed before the comparisons, so later
        // tests read the real code page.
        qputenv("ZAN64_CODEPAGE", "1252");
        const QString fileName = Path("eight-bit.ddx");
        WriteBytes(fileName, content);
        TDevice_ZAN64S device;
        device.LoadFromFile(fileName);
        qunsetenv("ZAN64_CODEPAGE");
        QCOMPARE(device.ProjectName(), projectName);
        // TalkTime 91 comes from ValidFile and shows that the rest of the file was read as well.
        QCOMPARE(device.TalkTime(), 91);
    }

    void unknownEncodingIsNamed()
    {
        const QString fileName = Path("unknown-encoding.ddx");
        WriteBytes(fileName, Spoiled("encoding=\"Unicode\"", "encoding=\"x-no-such-code\"").toUtf8());
        TDevice_ZAN64S device;
        // The macro checks only the exception type, so the load is repeated inside try to read the
        // message.
        QVERIFY_THROWS_EXCEPTION(EFileError, device.LoadFromFile(fileName));
        try {
            device.LoadFromFile(fileName);
        } catch (const EFileError &error) {
            // The message must name both the unknown encoding and the file.
            QVERIFY2(error.Message().contains("x-no-such-code") && error.Message().contains(fileName),
                     qPrintable(error.Message()));
        }
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("invalidFile"); // else: not readable as XML

        // DeviceType must match exactly, case included; one extra letter or lower case is refused.
        QTest::newRow("DeviceType one letter more")
            << Spoiled("DeviceType=\"ZAN64\"", "DeviceType=\"ZAN64S\"").toUtf8() << true;
        QTest::newRow("DeviceType in lower case")
            << Spoiled("DeviceType=\"ZAN64\"", "DeviceType=\"zan64\"").toUtf8() << true;
        // The trailing space goes with the attribute, so the element stays well-formed.
        QTest::newRow("no DeviceType") << Spoiled("DeviceType=\"ZAN64\" ", "").toUtf8() << true;
        QTest::newRow("no FileInfo")
            << Spoiled("  <FileInfo PCName=\"PC\" ExportTime=\"2024-01-01 00:00:00\" XMLFileVer=\"V1.0\"/>\n",
                       "")
                   .toUtf8()
            << true;
        // Well-formed XML that has a FileInfo but no Device.
        QTest::newRow("no Device") << QByteArray("<Root><FileInfo/></Root>") << true;
        // Replacing "Root>" changes both the opening and the closing tag, so the file stays
        // well-formed with a different top element.
        QTest::newRow("top element is not Root")
            << QString(ValidFile).replace("Root>", "Config>").toUtf8() << true;

        // The rows from here on cannot be parsed as XML and must raise EFileError naming the file.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("not XML") << QByteArray("MonTime=30\nTalkTime=90\n") << false;
        // The explicit length of 12 is needed because the literal starts with a zero byte, which
        // would otherwise end the data at once.
        QTest::newRow("binary bytes") << QByteArray("\x00\x01\xFF\xFE\x80garbage", 12) << false;
        // Half of the text ends in the middle of an element.
        QTest::newRow("truncated") << ValidFile.left(ValidFile.size() / 2).toUtf8() << false;
        // A second top element after </Root> makes the document invalid.
        QTest::newRow("two top elements") << (ValidFile + "<Root/>").toUtf8() << false;
        QByteArray utf16("\xFF\xFE", 2);
        // Appends the string's UTF-16 code units in host byte order, which matches the FF FE mark
        // on little-endian hosts.
        utf16 += QByteArray(reinterpret_cast<const char *>(ValidFile.utf16()), ValidFile.size() * 2);
        QTest::newRow("UTF-16 cut in the middle") << utf16.left(utf16.size() / 2 + 1) << false;
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, invalidFile);
        const QString fileName = Path("refused.ddx");
        WriteBytes(fileName, content);

        TDevice_ZAN64S device;
        FillOtherRecord(device);
        const QStringList before = RecordSnapshot(device);
        // EInvalidFile is caught first, so an invalid file is never counted as a read error,
        // whatever the two types' relation.
        try {
            device.LoadFromFile(fileName);
            QFAIL("the file was accepted");
        } catch (const EInvalidFile &error) {
            QVERIFY(invalidFile);
            // The invalid-file message is exact and does not name the file.
            QCOMPARE(error.Message(), QStringLiteral("Invalid file"));
        } catch (const EFileError &error) {
            QVERIFY(!invalidFile);
            QVERIFY2(error.Message().contains(fileName), qPrintable(error.Message()));
        }
        // A refused file leaves the whole record as it was.
        QCOMPARE(RecordSnapshot(device), before);
    }

    void conversionErrors_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("named"); // what the message must name

        // The trailing space goes with the attribute, so the rest of the element stays
        // well-formed.
        QTest::newRow("no TalkTime") << Spoiled("TalkTime=\"91\" ", "") << "\"TalkTime\"";
        QTest::newRow("MonTime not a number")
            << Spoiled("MonTime=\"31\"", "MonTime=\"abc\"") << "\"MonTime\"";
        QTest::newRow("MonTime empty") << Spoiled("MonTime=\"31\"", "MonTime=\"\"") << "\"MonTime\"";
        QTest::newRow("MonTime with a fraction")
            << Spoiled("MonTime=\"31\"", "MonTime=\"1.5\"") << "\"MonTime\"";
        // 99999999999 does not fit in 32 bits, so it must fail rather than wrap.
        QTest::newRow("TimeMode beyond 32 bits")
            << Spoiled("TimeMode=\"1\"", "TimeMode=\"99999999999\"") << "\"TimeMode\"";
        // 1 << 20 gives 1048576 sevens, far beyond any int.
        QTest::newRow("huge ToneVoluem")
            << Spoiled("ToneVoluem=\"9\"", "ToneVoluem=\"" + QString(1 << 20, '7') + "\"")
            << "\"ToneVoluem\"";
        // Cuts from the start of the NameLists line up to "  </Device>", which removes the whole
        // room block with its closing line.
        QTest::newRow("no NameLists")
            << Spoiled(ValidFile.mid(ValidFile.indexOf("    <NameLists>"),
                                     ValidFile.indexOf("  </Device>") - ValidFile.indexOf("    <NameLists>")),
                       "")
            << "\"NameLists\"";
        QTest::newRow("RoomAddr not a number")
            << Spoiled("RoomAddr=\"5\"", "RoomAddr=\"5a\"") << "\"RoomAddr\"";
        // The leading space goes with the attribute, so the element stays well-formed.
        QTest::newRow("room without GatewayID") << Spoiled(" GatewayID=\"2\"", "") << "\"GatewayID\"";
    }

    void conversionErrors()
    {
        QFETCH(QString, content);
        QFETCH(QString, named);
        const QString fileName = Path("unconvertible.ddx");
        WriteBytes(fileName, content.toUtf8());

        TDevice_ZAN64S device;
        FillOtherRecord(device);
        const QStringList before = RecordSnapshot(device);
        try {
            device.LoadFromFile(fileName);
            QFAIL("the file was accepted");
        } catch (const EConvertError &error) {
            QVERIFY2(error.Message().contains(named), qPrintable(error.Message()));
            // Even for the million-digit value, the message stays under 200 characters, so the
            // value is not quoted whole.
            QVERIFY(error.Message().size() < 200);
        }
        // Nothing of a file that fails half-way reaches the record.
        QCOMPARE(RecordSnapshot(device), before);
    }

    void missingTextAttributesGiveEmptyTexts()
    {
        const QString fileName = Path("texts.ddx");
        WriteBytes(
            fileName,
            Spoiled("DevProjectName=\"P\" DeviceName=\"D\" ", "").replace("Model=\"M\" ", "").toUtf8());
        TDevice_ZAN64S device;
        FillOtherRecord(device);
        device.LoadFromFile(fileName);
        QCOMPARE(device.ProjectName(), QString());
        QCOMPARE(device.DeviceName(), QString());
        QCOMPARE(device.Model(), QString());
        QCOMPARE(device.TalkTime(), 91);
    }

    void secondFileShowsOnlyItsRooms()
    {
        TDevice_ZAN64S device;
        FillRecord(device);
        device.SaveToFile(Path("three-rooms.ddx"));
        // The fixture holds two rooms, and loading it replaces the three saved ones.
        device.LoadFromFile(FixturePath("device_utf8_lf_tabs.ddx"));
        QCOMPARE(device.NameList().Count(), 2);
        device.LoadFromFile(Path("three-rooms.ddx"));
        // Loading the saved file brings its three rooms back.
        QCOMPARE(device.NameList().Count(), 3);
    }

    void missingFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such file") << "absent.ddx";
        QTest::newRow("a folder") << "folder.ddx";
    }

    void missingFileChangesNothing()
    {
        QFETCH(QString, name);
        // The folder is made on every row; later calls fail only because it already exists.
        QDir(FDir.path()).mkdir("folder.ddx");
        TDevice_ZAN64S device;
        FillOtherRecord(device);
        const QStringList before = RecordSnapshot(device);
        // The test passes only if this load returns without throwing and changes no field.
        device.LoadFromFile(Path(name));
        QCOMPARE(RecordSnapshot(device), before);
    }

    void textsXmlCannotCarryStillReadBack()
    {
        TDevice_ZAN64S device;
        // The literal is split so that "B" does not join the hex escape; the NUL is appended as a
        // QChar because a literal would end there.
        device.SetProjectName(QString("A\x01"
                                      "B") +
                              QChar(0) + "C\tD\r\nE");
        device.SetDeviceName(QString(1 << 20, QChar(u'名'))); // a huge text is kept whole
        device.SaveToFile(Path("controls.ddx"));
        TDevice_ZAN64S loaded;
        loaded.LoadFromFile(Path("controls.ddx"));
        // The control characters \x01 and NUL come back as '?', while the tab, CR and LF are kept.
        QCOMPARE(loaded.ProjectName(), QStringLiteral("A?B?C\tD\r\nE"));
        QCOMPARE(loaded.DeviceName(), device.DeviceName());
    }

    void failedSaveKeepsOldFileAndDeviceFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("sizeLimit"); // bytes this process may write; 0: no limit
        // "plain-file" is a file, so a folder cannot be made at that place.
        QTest::newRow("folder is a file") << "plain-file/device.ddx" << 0;
        QTest::newRow("target is a folder") << "folder.ddx" << 0;
        QTest::newRow("write fails half-way") << "kept.ddx" << 4096;
    }

    void failedSaveKeepsOldFileAndDeviceFile()
    {
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        QTemporaryDir dir;
        // Creates the plain file that the first row needs in place of a folder.
        WriteBytes(dir.filePath("plain-file"), "x");
        QDir(dir.path()).mkdir("folder.ddx");
        const QString fileName = dir.filePath(target);

        TDevice_ZAN64S device; // a small file first
        device.SaveToFile(dir.filePath("kept.ddx"));
        const QByteArray oldBytes = ReadBytes(dir.filePath("kept.ddx"));
        // The first save must fit under the limit so that there is an intact old file to check
        // afterwards.
        QVERIFY(oldBytes.size() < sizeLimit || sizeLimit == 0);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        FillRecord(device);
        TNameList rooms; // well beyond the size limit
        // A thousand rooms make the new file far larger than the 4096-byte row.
        for (int i = 0; i < 1000; ++i)
            rooms.AddObject(QString(),
                            std::make_unique<TNameListItem>("Resident " + QString::number(i), i, "", 0, 0));
        device.SetNameList(rooms);
        device.SetDeviceFile("/previous/device.ddx");
        try {
            // The limit object lives only inside the try block, so whatever it sets lasts for this
            // save alone.
            std::optional<TFileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(sizeLimit);
            device.SaveToFile(fileName);
            QFAIL("the save reported success");
        } catch (const EFileError &error) {
            QVERIFY2(error.Message().contains(fileName), qPrintable(error.Message()));
            QVERIFY2(!error.Message().contains("Unknown error"),
                     qPrintable(error.Message())); // the reason is kept
        }
        // A failed save keeps the DeviceFile set before it.
        QCOMPARE(device.DeviceFile(), QStringLiteral("/previous/device.ddx"));
        // The old file must be left byte for byte as it was.
        QCOMPARE(ReadBytes(dir.filePath("kept.ddx")), oldBytes);
        // No temporary or partial file may be left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    }
};

QTEST_GUILESS_MAIN(DeviceFileTest)
#include "DeviceFileTest.moc"
