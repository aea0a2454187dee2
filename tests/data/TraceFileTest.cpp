// Trace exports and capture files: the bytes of an export, a capture saved
// and read back, plain exports read as captures, lines that are not a trace
// export's, and text lines written in the PC's code page.

#include "BaseDataUnit.h"
#include "DataFileUnit.h"
#include "LanguageStringsUnit.h"
#include "TraceFileUnit.h"
#include "TraceTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QStringList Captions{
    "No.", "Time", "Transfer Statu", "Source Address", "Destination Address", "Command Code", "Command Data"};

// Two rows that cover the export's cases. The first is a full successful transfer. The second is a
// failed one with a whole-second time, so milliseconds must print as ".000". It also has a
// non-ASCII status and empty addresses, code and data, which must still leave their tab
// separators.
TTraceTable SampleTable()
{
    TTraceTable table;
    table.Append(TraceRow(QTime(12, 34, 56, 789), "Success", true, "1A", "05", "40", "12AB"));
    table.Append(TraceRow(QTime(12, 34, 57), QString::fromUtf8("Prüfung"), false, "", "", "", ""));
    return table;
}

// Each row becomes its export line plus "|ok" or "|failed". The export line carries the status
// text but not the Success flag, so comparing these lists after a read checks both.
QStringList RowTexts(const TTraceTable &table)
{
    QStringList texts;
    for (qsizetype i = 0; i < table.Count(); ++i)
        texts << TraceExportLine(table.Row(i)) + (table.Row(i).Success ? "|ok" : "|failed");
    return texts;
}

// Gives an empty array when the file cannot be opened, so an unreadable file compares like an
// empty one.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate drops what an earlier test or data row left at the same path. A failed QVERIFY here
// returns only from this helper.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TTraceFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void ExportBytes();
    void EmptyTableExportsHeader();
    void CaptureRoundTrip();
    void PlainExportReads();
    void TranslatedSuccessReads();
    void MalformedCapture_data();
    void MalformedCapture();
    void MissingFileFails();
    void AnsiTextLines();

private:
    // One temporary directory for the whole test case. It is created with the test object, so
    // initTestCase only checks that it is valid; files such as "bad.txt" are rewritten in it per
    // data row.
    QTemporaryDir FDir;
};

void TTraceFileTest::initTestCase()
{
    // Fixes the PC's code page before any test runs. Expected bytes such as "\xFC" for the "ü" of
    // "Prüfung" hold only for code page 1252.
    qputenv("ZAN64_CODEPAGE", "1252");
    QVERIFY(FDir.isValid());
}

void TTraceFileTest::cleanupTestCase()
{
    // Removed so that tests run later in the same process see the normal code page again.
    qunsetenv("ZAN64_CODEPAGE");
}

void TTraceFileTest::ExportBytes()
{
    // Lines end in CR LF and fields are split by tabs. The time keeps three-digit milliseconds.
    // The literal is broken after "\xFC" because the following "f" would otherwise be read as part
    // of a longer hex escape.
    const QByteArray expected =
        "No.\tTime\tTransfer Statu\tSource Address\tDestination Address\tCommand Code\t"
        "Command Data\r\n"
        "1\t12:34:56.789\tSuccess\t1A\t05\t40\t12AB\r\n"
        "2\t12:34:57.000\tPr\xFC"
        "fung\t\t\t\t\r\n";
    QCOMPARE(TraceExportText(SampleTable(), Captions), expected);
}

void TTraceFileTest::EmptyTableExportsHeader()
{
    // Even with no rows the header line is written, and the caption count is free.
    QCOMPARE(TraceExportText(TTraceTable(), {"A", "B"}), QByteArray("A\tB\r\n"));
}

void TTraceFileTest::CaptureRoundTrip()
{
    const QString path = FDir.filePath(QStringLiteral("round.txt"));
    // Old content is written first, so the check below shows that saving replaces the file rather
    // than appending to it.
    WriteBytes(path, "an older capture, replaced whole");
    SaveTraceCapture(path, QStringLiteral("ZAN64S\tH1.0\nS2.3"), SampleTable(), Captions);

    const QByteArray bytes = FileBytes(path);
    QVERIFY(bytes.startsWith("Station:\tZAN64S H1.0 S2.3\r\n"));
    // After the station line, the file is exactly the plain export of the same table and captions.
    QCOMPARE(bytes.mid(bytes.indexOf('\n') + 1), TraceExportText(SampleTable(), Captions));

    const TTraceCapture capture = LoadTraceCapture(path);
    QCOMPARE(capture.Station, QStringLiteral("ZAN64S H1.0 S2.3"));
    QCOMPARE(RowTexts(capture.Table), RowTexts(SampleTable()));
    // No other file starting with "round" is left beside the capture after saving.
    QCOMPARE(QDir(FDir.path()).entryList({"round*"}, QDir::Files), QStringList{"round.txt"});
}

void TTraceFileTest::PlainExportReads()
{
    const QString path = FDir.filePath(QStringLiteral("plain.txt"));
    // A plain export: no station line, LF endings, any seven captions and a blank line that is
    // skipped. Both rows number from 1 regardless of the 17 and 9 in the file. Lower-case hex
    // comes back upper-cased. An empty time is accepted, and the status "Test" reads as failed.
    WriteBytes(path, "a\tb\tc\td\te\tf\tg\n"
                     "17\t01:02:03.004\tSuccess\t0a\t1b\tc0\tab01\n"
                     "\n"
                     "9\t\tTest\t\t\t\t\n");
    const TTraceCapture capture = LoadTraceCapture(path);
    QVERIFY(capture.Station.isEmpty());
    QCOMPARE(RowTexts(capture.Table),
             (QStringList{"1\t01:02:03.004\tSuccess\t0A\t1B\tC0\tAB01|ok", "2\t\tTest\t\t\t\t|failed"}));
}

void TTraceFileTest::TranslatedSuccessReads()
{
    const QString path = FDir.filePath(QStringLiteral("translated.txt"));
    WriteBytes(path, "a\tb\tc\td\te\tf\tg\r\n1\t01:02:03.004\tErfolg\t01\t02\t03\t\r\n"
                     "2\t01:02:03.005\tSuccess\t01\t02\t03\t\r\n");
    // The success text is swapped for a translation only around the load, then restored. Row 0
    // ("Erfolg") and row 1 ("Success") must both read as successful.
    const QString english = Texts::APP_Succ;
    Texts::APP_Succ = QStringLiteral("Erfolg");
    const TTraceCapture capture = LoadTraceCapture(path);
    Texts::APP_Succ = english;
    QVERIFY(capture.Table.Row(0).Success);
    QVERIFY(capture.Table.Row(1).Success);
}

void TTraceFileTest::MalformedCapture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray header = "Station:\tX\r\na\tb\tc\td\te\tf\tg\r\n";
    // Only the start of the message is compared, after the file path and ": ", as MalformedCapture
    // does.
    QTest::newRow("empty file") << QByteArray() << "Line 1: the header line";
    QTest::newRow("station line alone") << QByteArray("Station:\tX\r\n") << "Line 2: the header line";
    QTest::newRow("not an export") << QByteArray("<?xml version=\"1.0\"?>\n<a/>\n")
                                   << "Line 1: not a trace export";
    // The length is given because the bytes hold a zero; without it QByteArray would stop at that
    // byte.
    QTest::newRow("binary garbage") << QByteArray("\x00\xFF\x01\t\x80\n\x02", 7)
                                    << "Line 1: not a trace export";
    QTest::newRow("too few fields") << header + "1\t01:02:03.004\tSuccess\r\n"
                                    << "Line 3: 3 fields";
    // Seven tabs give eight fields, one more than the seven columns.
    QTest::newRow("too many fields") << header + "1\t\t\t\t\t\t\t\r\n"
                                     << "Line 3: 8 fields";
    QTest::newRow("bad time") << header + "1\t25:02:03.004\tSuccess\t01\t02\t03\t\r\n"
                              << "Line 3: the time \"25:02:03.004\"";
    // Addresses need two hex digits, so "1" is refused though it is hex.
    QTest::newRow("bad source") << header + "1\t\tSuccess\t1\t02\t03\t\r\n"
                                << "Line 3: the source address \"1\"";
    QTest::newRow("bad code") << header + "1\t\tSuccess\t01\t02\tXY\t\r\n"
                              << "Line 3: the command code \"XY\"";
    // Three hex digits cannot form whole bytes.
    QTest::newRow("odd data") << header + "1\t\tSuccess\t01\t02\t03\tABC\r\n"
                              << "Line 3: the command data";
    // The first row is good, so the error is reported with the later row's own line number, 4.
    QTest::newRow("later line") << header + "1\t\tSuccess\t01\t02\t03\t\r\n2\t\t\t01\t02\t03\tZZ\r\n"
                                << "Line 4: the command data";
}

void TTraceFileTest::MalformedCapture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = FDir.filePath(QStringLiteral("bad.txt"));
    WriteBytes(path, bytes);
    // Only an EConvertError counts; any other exception leaves the test as an error. QVERIFY2
    // prints the real message on a mismatch.
    try {
        LoadTraceCapture(path);
        QFAIL("read without error");
    } catch (const EConvertError &error) {
        QVERIFY2(error.Message().startsWith(path + QStringLiteral(": ") + message),
                 qPrintable(error.Message()));
    }
}

void TTraceFileTest::MissingFileFails()
{
    // A missing file and an unwritable path both raise EFileError, not the EConvertError of bad
    // content.
    QVERIFY_THROWS_EXCEPTION(EFileError, LoadTraceCapture(FDir.filePath(QStringLiteral("missing.txt"))));
    QVERIFY_THROWS_EXCEPTION(EFileError, SaveTraceCapture(FDir.filePath(QStringLiteral("no/such/dir.txt")),
                                                          QString(), SampleTable(), Captions));
}

void TTraceFileTest::AnsiTextLines()
{
    const QString path = FDir.filePath(QStringLiteral("lines.txt"));
    // Every line, the empty last one included, ends in CR LF, and "ü" is written as the single
    // 1252 byte.
    WriteAnsiTextLines(path, {QString::fromUtf8("User Code\tOnline"), QString::fromUtf8("01\tGeprüft"), ""});
    QCOMPARE(FileBytes(path), QByteArray("User Code\tOnline\r\n01\tGepr\xFC"
                                         "ft\r\n\r\n"));
    // An empty list leaves a zero-length file, replacing the lines written above.
    WriteAnsiTextLines(path, {});
    QCOMPARE(FileBytes(path), QByteArray());
}

QTEST_GUILESS_MAIN(TTraceFileTest)
#include "TraceFileTest.moc"
