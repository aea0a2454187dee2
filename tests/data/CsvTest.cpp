// The CSV reader and writer: quoting both ways, line ends, the byte-order
// mark, line numbers of records, and the errors of bad input.

#include "BaseDataUnit.h"
#include "CsvUnit.h"

#include <QRandomGenerator>
#include <QTest>

namespace
{

// Records as "line:field|field|...", for comparing.
QStringList Flat(const QList<TCsvRecord> &records)
{
    // Each record is flattened with the line on which it starts.
    QStringList flat;
    for (const TCsvRecord &record : records)
        flat << QStringLiteral("%1:%2").arg(record.LineNumber).arg(record.Fields.join(QLatin1Char('|')));
    return flat;
}

} // namespace

class TCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void Write_data();
    void Write();
    void Read_data();
    void Read();
    void ReadFails_data();
    void ReadFails();
    void RoundTrip();
    void AnyBytesEndCleanly();
    void Table();
};

void TCsvTest::Write_data()
{
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QByteArray>("csv");

    // Every record, the last included, ends with CR LF. An empty field is written bare.
    QTest::newRow("plain") << QList<QStringList>{{"a", "b"}, {"1", ""}} << QByteArray("a,b\r\n1,\r\n");
    // Fields with a comma, quote, LF or CR are quoted. Inner quotes are doubled, and line breaks
    // inside quotes are written as they are.
    QTest::newRow("comma, quote, line break")
        << QList<QStringList>{{"x,y", "say \"hi\"", "two\nlines", "cr\rhere"}}
        << QByteArray("\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\"\r\n");
    // A blank at either end forces quotes; an inner blank does not.
    QTest::newRow("blanks at either end")
        << QList<QStringList>{{" a", "b ", "c d"}} << QByteArray("\" a\",\"b \",c d\r\n");
    QTest::newRow("UTF-8, no byte-order mark")
        << QList<QStringList>{{QString::fromUtf8("Müller")}} << QByteArray("M\xC3\xBCller\r\n");
    // No records give no bytes.
    QTest::newRow("nothing") << QList<QStringList>() << QByteArray();
}

void TCsvTest::Write()
{
    QFETCH(QList<QStringList>, records);
    QFETCH(QByteArray, csv);
    QCOMPARE(WriteCsv(records), csv);
}

void TCsvTest::Read_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("LF") << QByteArray("a,b\n1,2\n") << QStringList{"1:a|b", "2:1|2"};
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("a,b\r\n1,2") << QStringList{"1:a|b", "2:1|2"};
    // A CR that is not followed by LF ends a line by itself.
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r") << QStringList{"1:a", "2:b"};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFname\nM\xC3\xBCller\n")
                                     << QStringList{"1:name", QString::fromUtf8("2:Müller")};
    // The lines are: 1 empty, 2 "a", 3 and 4 empty, 5 "b". Blank lines give no record but still
    // count.
    QTest::newRow("blank lines skipped, line numbers kept")
        << QByteArray("\na\r\n\r\n\nb\n") << QStringList{"2:a", "5:b"};
    // A lone comma gives two empty fields, shown as "|".
    QTest::newRow("empty fields") << QByteArray(",\n,,x\n") << QStringList{"1:|", "2:||x"};
    QTest::newRow("quoted comma and quotes")
        << QByteArray("\"x,y\",\"say \"\"hi\"\"\",\"\"\n") << QStringList{"1:x,y|say \"hi\"|"};
    QTest::newRow("quoted line breaks count as lines")
        << QByteArray("\"two\r\nlines\",b\n\"three\nli\nnes\"\nlast\n")
        << QStringList{"1:two\r\nlines|b", "3:three\nli\nnes", "6:last"};
    QTest::newRow("blanks kept") << QByteArray(" a , b \n") << QStringList{"1: a | b "};
    // A quoted empty field is one empty field, unlike a blank line, which is skipped.
    QTest::newRow("a quoted empty line is a record") << QByteArray("\"\"\n") << QStringList{"1:"};
    QTest::newRow("nothing") << QByteArray() << QStringList();
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QStringList();
}

void TCsvTest::Read()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, records);
    QCOMPARE(Flat(ReadCsv(csv)), records);
}

void TCsvTest::ReadFails_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");

    // The line is the one on which the unclosed quoted field began, not where the input ends.
    QTest::newRow("quote not closed")
        << QByteArray("a\nb,\"open\n\nstill open") << "Line 2: a quoted field is not closed";
    QTest::newRow("text after a closing quote")
        << QByteArray("a\n\"b\"c\n") << "Line 2: a closing quote must be followed by a comma or the line end";
    QTest::newRow("quote inside a plain field")
        << QByteArray("a\nb\n1\"2\n") << "Line 3: a quote inside a field that does not start with one";
    QTest::newRow("Latin-1 byte") << QByteArray("a\nb\nM\xFCller\n") << "Line 3: the text is not UTF-8";
    QTest::newRow("UTF-8 cut at the end") << QByteArray("a\n\xC3") << "Line 2: the text is not UTF-8";
    // FF FE is not the UTF-8 byte-order mark, so the first line already fails. The length is given
    // because the bytes contain a zero.
    QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFE\x61\x00", 4) << "Line 1: the text is not UTF-8";
}

void TCsvTest::ReadFails()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    try {
        ReadCsv(csv);
        QFAIL("no error");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), message);
    }
}

void TCsvTest::RoundTrip()
{
    // Includes an all-empty row, which must come back as two empty fields rather than be skipped
    // like a blank line.
    const QList<QStringList> records{{"RoomAddr", "UserName"},
                                     {"1", "O\"Brien, Jr."},
                                     {"2", "two\r\nlines"},
                                     {"3", QString::fromUtf8("Łukasz")},
                                     {"", ""}};
    QList<QStringList> read;
    for (const TCsvRecord &record : ReadCsv(WriteCsv(records)))
        read << record.Fields;
    QCOMPARE(read, records);
}

// Bytes made of what CSV and UTF-8 treat specially either read or fail with a
// line number; the records' lines never go back.
void TCsvTest::AnyBytesEndCleanly()
{
    // The length 12 is given because the text contains bytes that are not plain ASCII. The bytes
    // include the parts of a UTF-8 byte-order mark and a byte that is never valid UTF-8.
    const QByteArray alphabet("a ,\"\r\n\xC3\xBC\xEF\xBB\xBF\xFF", 12);
    // A fixed seed makes every run read the same 5000 inputs of 0 to 39 bytes.
    QRandomGenerator random(4711);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes(random.bounded(40), '\0');
        for (char &byte : bytes)
            byte = alphabet[random.bounded(int(alphabet.size()))];
        try {
            int line = 0;
            // Each record must have at least one field and start on a later line than the one
            // before. Any exception other than EConvertError escapes and fails the test.
            for (const TCsvRecord &record : ReadCsv(bytes)) {
                QVERIFY(record.LineNumber > line);
                QVERIFY(!record.Fields.isEmpty());
                line = record.LineNumber;
            }
        } catch (const EConvertError &error) {
            QVERIFY2(error.Message().startsWith(QStringLiteral("Line ")), qPrintable(error.Message()));
        }
    }
}

// The columns asked for, in their order, from a header in another order; the
// messages of bad rows come in line order.
void TCsvTest::Table()
{
    QList<TCsvRow> rows;
    // Records every row passed in. A row whose first asked-for value is "9" is refused with a
    // message.
    const auto readRow = [&rows](const TCsvRow &row) {
        rows << row;
        return row.Values[0] == QLatin1String("9") ? QStringLiteral("no nines") : QString();
    };
    QStringList errors{"earlier"};
    QVERIFY(!ReadCsvTable("Other, b ,A\n1,2,3\n , ,\n4,5\n6,7,9\n", {"a", "B"}, readRow, errors));
    // New messages are appended after the ones already there.
    QCOMPARE(errors, (QStringList{"earlier", "Line 4: 2 fields where the header has 3", "Line 5: no nines"}));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].LineNumber, 2);
    QCOMPARE(rows[0].Values, (QStringList{"3", "2"}));
    QCOMPARE(rows[1].LineNumber, 5);
    QCOMPARE(rows[1].Values, (QStringList{"9", "7"}));

    rows.clear();
    // A header alone succeeds with no rows and adds no message. The column b, which is not asked
    // for, is allowed.
    QVERIFY(ReadCsvTable("a,b\r\n", {"a"}, readRow, errors));
    QVERIFY(rows.isEmpty());
    QCOMPARE(errors.size(), 3);
}

QTEST_GUILESS_MAIN(TCsvTest)
#include "CsvTest.moc"
