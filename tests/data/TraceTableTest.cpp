// The trace table: numbering and clearing, rows given back as appended,
// counts per address, the filter, the rooms at an address, the time text and
// the names of "TraceCodes.ini".

#include "ProgramFolderUnit.h"
#include "TraceCodesUnit.h"
#include "TraceTableUnit.h"
#include "TraceTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

TTraceRow MakeRow(const QString &src, const QString &dest, const QString &code, bool success = true,
                  const QString &data = QString())
{
    // Every row shares the time 13:05:07.089. The status follows the flag, "Success" or "Test",
    // and the filter cases depend on these two texts.
    return TraceRow(QTime(13, 5, 7, 89), success ? QStringLiteral("Success") : QStringLiteral("Test"),
                    success, src, dest, code, data);
}

// Rows 0 to 3 of the filter's table.
TTraceTable FilterTable()
{
    // Row 0 is 01 to 05 with code 40; row 1 is 05 to 1A with code 41, failed; row 2 is 1A to 02
    // with code 90; row 3 is failed with no addresses.
    TTraceTable table;
    table.Append(MakeRow("01", "05", "40"));
    table.Append(MakeRow("05", "1A", "41", false));
    table.Append(MakeRow("1A", "02", "90"));
    table.Append(MakeRow("", "", "", false)); // a record too short to carry addresses
    return table;
}

QString RowText(const TTraceRow &row)
{
    // The fields are joined by "|". An invalid time gives an empty part, since TraceTimeText
    // returns an empty string for it.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(row.No)
        .arg(TraceTimeText(row.Time), row.Status, row.Success ? "1" : "0", row.SrcAddr, row.DestAddr,
             row.TransCode, row.TransData);
}

void AddRoom(TNameList &rooms, int address, const QString &userCode, const QString &name)
{
    // Each room goes in under an empty key, with its name, numeric address and user code.
    rooms.AddObject(QString(), std::make_unique<TNameListItem>(name, address, userCode, 0, 0));
}

} // namespace

class TTraceTableTest : public QObject
{
    Q_OBJECT

private slots:
    void RowsNumberedAndKept();
    void ClearStartsAtOne();
    void CountsPerAddress();
    void Filter_data();
    void Filter();
    void RoomsAtAddress_data();
    void RoomsAtAddress();
    void TimeText();
    void CodeNames();
    void CodeNamesFile();
};

void TTraceTableTest::RowsNumberedAndKept()
{
    TTraceTable table;
    TTraceRow first = MakeRow("1a", "05", "40", true, "12ab00");
    // Append numbers rows itself, so this row still comes back as number 1.
    first.No = 77; // not taken
    table.Append(first);
    TTraceRow second = MakeRow("", "", "", false);
    // An invalid time, expected back as an empty time text in row 2.
    second.Time = QTime();
    second.Status = QString::fromUtf8("Prüfung");
    table.Append(second);
    table.Append(MakeRow("FF", "00", "91", false, "not hex")); // kept as it came

    QCOMPARE(table.Count(), 3);
    QCOMPARE(RowText(table.Row(0)), QStringLiteral("1|13:05:07.089|Success|1|1A|05|40|12AB00"));
    QCOMPARE(RowText(table.Row(1)), QString::fromUtf8("2||Prüfung|0||||"));
    QCOMPARE(RowText(table.Row(2)), QStringLiteral("3|13:05:07.089|Test|0|FF|00|91|not hex"));
}

void TTraceTableTest::ClearStartsAtOne()
{
    TTraceTable table = FilterTable();
    // Clear empties both the rows and the address counts. The next Append numbers from 1 again.
    table.Clear();
    QCOMPARE(table.Count(), 0);
    QVERIFY(table.AddressCounts().isEmpty());
    table.Append(MakeRow("03", "04", "40"));
    QCOMPARE(table.Count(), 1);
    QCOMPARE(RowText(table.Row(0)), QStringLiteral("1|13:05:07.089|Success|1|03|04|40|"));
}

void TTraceTableTest::CountsPerAddress()
{
    TTraceTable table = FilterTable();
    table.Append(MakeRow("02", "02", "40", false)); // to itself: once

    // A row counts once for each distinct address it names, as source or destination; Failed
    // counts only the failed rows. For "02": row 2 (success) plus the appended 02 to 02 row
    // (failed) gives 2/1. Row 3's empty addresses make no key, and QMap keeps the keys sorted.
    const QMap<QString, TTraceAddressCounts> counts = table.AddressCounts();
    QCOMPARE(counts.keys(), (QStringList{"01", "02", "05", "1A"}));
    const auto text = [&](const QString &address) {
        return QStringLiteral("%1/%2").arg(counts[address].Transfers).arg(counts[address].Failed);
    };
    QCOMPARE(text("01"), QStringLiteral("1/0"));
    QCOMPARE(text("02"), QStringLiteral("2/1"));
    QCOMPARE(text("05"), QStringLiteral("2/1"));
    QCOMPARE(text("1A"), QStringLiteral("2/1"));
}

void TTraceTableTest::Filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("rows");

    // With no terms, every row is given back.
    QTest::newRow("empty text") << QString() << QList<qsizetype>{0, 1, 2, 3};
    QTest::newRow("blanks only") << QStringLiteral("  ") << QList<qsizetype>{0, 1, 2, 3};
    QTest::newRow("address as source or destination") << QStringLiteral("05") << QList<qsizetype>{0, 1};
    // Matching ignores case: "1a" finds 1A as destination in row 1 and as source in row 2.
    QTest::newRow("one digit, lower case") << QStringLiteral("1a") << QList<qsizetype>{1, 2};
    // Gives the same rows as "05", although every row's time "13:05:07.089" contains a 5, so times
    // are not searched.
    QTest::newRow("single digit 5") << QStringLiteral("5") << QList<qsizetype>{0, 1};
    QTest::newRow("command code") << QStringLiteral("90") << QList<qsizetype>{2};
    // "tES" finds the status "Test" of the two failed rows, in any case.
    QTest::newRow("status text, any case") << QStringLiteral("tES") << QList<qsizetype>{1, 3};
    QTest::newRow("status text part") << QStringLiteral("cce") << QList<qsizetype>{0, 2};
    // Terms are split at blanks and all must match: "05" gives rows 0 and 1, "test" gives rows 1
    // and 3, leaving row 1.
    QTest::newRow("every term must match") << QStringLiteral("05 test") << QList<qsizetype>{1};
    // "trace" matches only through the name "Start trace" given to code 90 in Filter.
    QTest::newRow("code name") << QStringLiteral("trace") << QList<qsizetype>{2};
    // Matches "Write parameters" (40, row 0) and "Read parameters" (41, row 1).
    QTest::newRow("code name, any case") << QStringLiteral("PARAM") << QList<qsizetype>{0, 1};
    QTest::newRow("no match") << QStringLiteral("7F") << QList<qsizetype>{};
    QTest::newRow("not a byte") << QStringLiteral("105") << QList<qsizetype>{};
}

void TTraceTableTest::Filter()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, rows);
    const QMap<QString, QString> names{
        {"40", "Write parameters"}, {"41", "Read parameters"}, {"90", "Start trace"}};
    // Row indices come back in ascending order, as the expected lists are written.
    const std::vector<qsizetype> found = FilterTable().Filter(text, names);
    QCOMPARE(QList<qsizetype>(found.begin(), found.end()), rows);
}

void TTraceTableTest::RoomsAtAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("rooms");
    // Rooms at the address are joined by "; " in the order they were added, each as user code then
    // name, with padding trimmed. "1A" is read as hex, address 26. An empty or non-hex address
    // gives an empty string.
    QTest::newRow("two rooms") << QStringLiteral("05") << QStringLiteral("101 Smith; 102 Jones");
    QTest::newRow("hexadecimal") << QStringLiteral("1A") << QStringLiteral("201 Miller");
    QTest::newRow("none there") << QStringLiteral("07") << QString();
    QTest::newRow("empty address") << QString() << QString();
    QTest::newRow("not an address") << QStringLiteral("zz") << QString();
}

void TTraceTableTest::RoomsAtAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, rooms);
    TNameList list;
    AddRoom(list, 5, "101", "Smith");
    AddRoom(list, 26, "201", "Miller");
    AddRoom(list, 5, "102     ", "Jones               "); // padded as layout B reads them
    QCOMPARE(TraceRoomsAt(list, address), rooms);
}

void TTraceTableTest::TimeText()
{
    // Milliseconds always take three digits, and an invalid time gives an empty text.
    QCOMPARE(TraceTimeText(QTime(0, 0, 0, 5)), QStringLiteral("00:00:00.005"));
    QCOMPARE(TraceTimeText(QTime(23, 59, 58, 999)), QStringLiteral("23:59:58.999"));
    QCOMPARE(TraceTimeText(QTime()), QString());
    QCOMPARE(TraceTimeFromText(QStringLiteral("21:03:04.250")), QTime(21, 3, 4, 250));
    // Reading requires the milliseconds and a valid hour, otherwise an invalid time comes back.
    QVERIFY(!TraceTimeFromText(QStringLiteral("21:03:04")).isValid());
    QVERIFY(!TraceTimeFromText(QStringLiteral("25:00:00.000")).isValid());
}

void TTraceTableTest::CodeNames()
{
    const QStringList lines{"[Codes]",       "90=Start trace",   " 5 = Online check ", "c0=Cards",
                            "0x91=Prefixed", "100=Too big",      "G1=Not hex",         "no separator",
                            "; 92=Comment",  "90=Second naming", "=Nameless",          "fe="};
    // Kept: "90", " 5 " trimmed and padded to "05", "c0" upper-cased, and "fe=" with an empty
    // name. Skipped: the section line, "0x91", "100", "G1", the line with no "=", the ";" comment
    // and "=Nameless". The second "90" does not replace the first.
    const QMap<QString, QString> names = ParseTraceCodeNames(lines);
    const QMap<QString, QString> expected{
        {"90", "Start trace"}, {"05", "Online check"}, {"C0", "Cards"}, {"FE", ""}};
    QCOMPARE(names, expected);
}

void TTraceTableTest::CodeNamesFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // LoadTraceCodeNames looks in the program folder; an empty result with no file there is not an
    // error.
    SetProgramFolder(dir.path());
    QVERIFY(LoadTraceCodeNames().isEmpty()); // no file

    // The name differs in case from "TraceCodes.ini" and is still found.
    QFile file(dir.filePath(QStringLiteral("tracecodes.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A UTF-8 byte-order mark, then UTF-8 text, which is read as UTF-8.
    file.write("\xEF\xBB\xBF"
               "91=Trace record\r\n"
               "40=Param\xC3\xA8tres\r\n");
    file.close();
    QCOMPARE(LoadTraceCodeNames(),
             (QMap<QString, QString>{{"91", "Trace record"}, {"40", QString::fromUtf8("Paramètres")}}));

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("40=Param\xE8tres\r\n"); // no byte-order mark: the PC's code page
    file.close();
    // With code page 1252, the single byte read below gives the same "è" as the UTF-8 file.
    qputenv("ZAN64_CODEPAGE", "1252");
    QCOMPARE(LoadTraceCodeNames(), (QMap<QString, QString>{{"40", QString::fromUtf8("Paramètres")}}));
    qunsetenv("ZAN64_CODEPAGE");
    // Reset so that later tests do not look in the removed temporary folder.
    SetProgramFolder(QString());
}

QTEST_GUILESS_MAIN(TTraceTableTest)
#include "TraceTableTest.moc"
