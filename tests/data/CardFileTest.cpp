// The access card list file: layout as written, round trips, the forms other XML
// writers produce, refused files and a failed save.

#include "DataTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
using TCard = QStringList; // card number, user code, owner

// Each card is keyed by its number. The item constructor takes the user code before the number,
// hence the order card[1], card[0], card[2]. AddObject is called for every card, so a repeated
// card stays a separate entry.
std::unique_ptr<TCardList> MakeCards(const QList<TCard> &cards)
{
    auto list = std::make_unique<TCardList>();
    for (const TCard &card : cards)
        list->AddObject(card[0], std::make_unique<TCardItem>(card[1], card[0], card[2]));
    return list;
}

// Each entry as its key followed by the card's number, user code and owner.
QList<QStringList> Entries(const TCardList &list)
{
    QList<QStringList> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TCardItem &card = *list.Objects(i);
        out << QStringList{list.Strings(i), card.CardNo(), card.UserCode(), card.CardOwner()};
    }
    return out;
}

// Builds the expected form of a list made by MakeCards: the key equals the card number, so the
// number appears twice. Comparing against Entries of a loaded list checks that the file keeps the
// card order.
QList<QStringList> Entries(const QList<TCard> &cards)
{
    QList<QStringList> out;
    for (const TCard &card : cards)
        out << QStringList{card[0], card[0], card[1], card[2]};
    return out;
}
} // namespace

// All slots share FDir, which is removed when the test object is destroyed. Each slot uses its own
// file name; data rows of one slot overwrite the same file.
class CardFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    QString Path(const QString &name) const { return FDir.filePath(name); }

private slots:
    // Even with no cards, the manager card numbers must be written and read back. AccessControl
    // then becomes a self-closed element.
    void emptyListKeepsManagerCards()
    {
        const QString fileName = Path("empty.acd");
        TDevice_ZAN64S::SaveCardList(TCardList(), "00000000", "12345678", fileName);
        const QByteArray bytes = ReadBytes(fileName);
        // FF FE is the UTF-16 little-endian byte-order mark, which Utf16Text skips.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QCOMPARE(Utf16Text(bytes),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>\n"
                                "<Root>\n"
                                "  <AccessControl MCard_Add=\"00000000\" MCard_Del=\"12345678\"/>\n"
                                "</Root>\n"));
        QString add, del;
        const auto cards = TDevice_ZAN64S::LoadCardList(fileName, add, del);
        QCOMPARE(cards->Count(), 0);
        QCOMPARE(add, QStringLiteral("00000000"));
        QCOMPARE(del, QStringLiteral("12345678"));
    }

    void writtenLayout()
    {
        const QString fileName = Path("layout.acd");
        TDevice_ZAN64S::SaveCardList(*MakeCards({{"00000042", "07", ""}}), "", "", fileName);
        // mid(2, 3) skips the XML declaration and the <Root> line. It keeps the three
        // AccessControl lines, with the empty owner written as an empty attribute.
        QCOMPARE(Utf16Text(ReadBytes(fileName)).split('\n').mid(2, 3),
                 QStringList({"  <AccessControl MCard_Add=\"\" MCard_Del=\"\">",
                              "    <Access CardNo=\"00000042\" UserCode=\"07\" CardOwner=\"\"/>",
                              "  </AccessControl>"}));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QList<TCard>>("cards");
        QTest::newRow("two cards without owners")
            << QList<TCard>{{"00000001", "01", ""}, {"16777214", "32", ""}};
        QList<TCard> many;
        // i * 16777 % 16777215 stays within 0 to 16777214. For example, i = 999 gives 16760223,
        // written as eight digits with leading zeros. i % 33 gives user codes 00 to 32. Every
        // third card, where i % 3 == 0, gets an owner with <, &, quotes and non-ASCII letters.
        for (int i = 0; i < 1000; ++i)
            many << TCard{QStringLiteral("%1").arg(i * 16777 % 16777215, 8, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(i % 33, 2, 10, QLatin1Char('0')),
                          i % 3 ? QString() : QStringLiteral("Ŝofi <%1> & \"Ко\" 李").arg(i)};
        // The copy makes 1001 entries. Saving and loading must neither refuse more than 1000 cards
        // nor merge the two equal cards.
        many << many.first(); // a duplicate is kept
        QTest::newRow("1000 cards, non-ASCII owners, a duplicate") << many;
        // U+FEFF inside a value is a character like any other, not a byte-order mark.
        QTest::newRow("U+FEFF in values")
            << QList<TCard>{{"1\uFEFF2", "01", "\uFEFFAnna"}, {"\uFEFF", "\uFEFF02", "Zoë\uFEFF"}};
    }

    void roundTrip()
    {
        QFETCH(QList<TCard>, cards);
        const QString fileName = Path("round.acd");
        TDevice_ZAN64S::SaveCardList(*MakeCards(cards), "00000099", "", fileName);
        // Presetting "untouched" shows that loading assigns both outputs, with the empty MCard_Del
        // coming back as an empty string.
        QString add = "untouched", del = "untouched";
        const auto loaded = TDevice_ZAN64S::LoadCardList(fileName, add, del);
        QCOMPARE(Entries(*loaded), Entries(cards));
        QCOMPARE(add, QStringLiteral("00000099"));
        QCOMPARE(del, QString());
    }

    void acceptedForms_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("UTF-8 without BOM, LF, tabs") << "cards_utf8_lf_tabs.acd";
        QTest::newRow("UTF-16 BE with BOM, CR LF") << "cards_utf16be_crlf.acd";
    }

    void acceptedForms()
    {
        QFETCH(QString, fixture);
        QString add, del;
        // Both fixtures must give the same cards and manager numbers, whatever their encoding,
        // line ends or indentation.
        const auto cards = TDevice_ZAN64S::LoadCardList(FixturePath(fixture), add, del);
        // The comment is skipped; a card without UserCode or CardOwner gets empty
        // texts; a child of another name is a card all the same; nothing is checked.
        QCOMPARE(Entries(*cards),
                 Entries(QList<TCard>{
                     {"00000001", "01", "Anna"}, {"16777214", "", ""}, {"00000001", "32", "Émile Zoë"}}));
        QCOMPARE(add, QStringLiteral("00000000"));
        QCOMPARE(del, QStringLiteral("12345678"));
    }

    // The file has no byte-order mark, no declaration and no manager attributes. Loading still
    // succeeds and sets both outputs to empty rather than keeping "x" and "y".
    void missingManagerCardsGiveEmptyTexts()
    {
        const QString fileName = Path("no-managers.acd");
        WriteBytes(
            fileName,
            "<Root><AccessControl><Access CardNo=\"00000005\" UserCode=\"05\"/></AccessControl></Root>");
        QString add = "x", del = "y";
        const auto cards = TDevice_ZAN64S::LoadCardList(fileName, add, del);
        QCOMPARE(cards->Count(), 1);
        QCOMPARE(add, QString());
        QCOMPARE(del, QString());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // true means well-formed XML with the wrong structure, which must raise EInvalidFile.
        // false means the parser fails, which must raise an EFileError naming the file.
        QTest::addColumn<bool>("invalidFile"); // else: not readable as XML
        QTest::newRow("top element is not Root")
            << QByteArray("<Cards><AccessControl MCard_Add=\"1\" MCard_Del=\"2\"/></Cards>") << true;
        QTest::newRow("no AccessControl") << QByteArray("<Root><Access CardNo=\"1\"/></Root>") << true;
        QTest::newRow("AccessControl below another element")
            << QByteArray("<Root><Device><AccessControl/></Device></Root>") << true;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("not XML") << QByteArray("00000001;01\n00000002;02\n") << false;
        QTest::newRow("truncated") << QByteArray(
                                          "<Root><AccessControl MCard_Add=\"00000000\"><Access CardNo=\"000")
                                   << false;
        // 4 << 20 is 4194304 bytes of '1' inside an unclosed attribute. The message is cut to 300
        // characters before it is printed.
        QTest::newRow("huge unterminated attribute")
            << "<Root><AccessControl MCard_Add=\"" + QByteArray(4 << 20, '1') << false;
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, invalidFile);
        const QString fileName = Path("refused.acd");
        WriteBytes(fileName, content);
        QString add = "untouched", del = "untouched";
        // The EInvalidFile handler comes first, so an EInvalidFile never reaches the EFileError
        // branch below. Any other exception escapes and fails the test.
        try {
            TDevice_ZAN64S::LoadCardList(fileName, add, del);
            QFAIL("the file was accepted");
        } catch (const EInvalidFile &error) {
            QVERIFY(invalidFile);
            QCOMPARE(error.Message(), QStringLiteral("Invalid file"));
        } catch (const EFileError &error) {
            QVERIFY(!invalidFile);
            QVERIFY2(error.Message().contains(fileName), qPrintable(error.Message().left(300)));
        }
        // A refused file must leave both outputs as they were, so they may only be assigned once
        // the whole file has been read.
        QCOMPARE(add, QStringLiteral("untouched"));
        QCOMPARE(del, QStringLiteral("untouched"));
    }

    void missingFileGivesEmptyList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such file") << "absent.acd";
        QTest::newRow("a folder") << "folder.acd";
    }

    void missingFileGivesEmptyList()
    {
        QFETCH(QString, name);
        // The directory is made on every row; for the second row it is the path itself. A
        // directory is treated like a missing file: an empty list, no exception and untouched
        // outputs.
        QDir(FDir.path()).mkdir("folder.acd");
        QString add = "untouched", del = "untouched";
        const auto cards = TDevice_ZAN64S::LoadCardList(Path(name), add, del);
        QCOMPARE(cards->Count(), 0);
        QCOMPARE(add, QStringLiteral("untouched"));
        QCOMPARE(del, QStringLiteral("untouched"));
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("target");
        // 0 means that no TFileSizeLimit is created.
        QTest::addColumn<int>("sizeLimit"); // bytes this process may write; 0: no limit
        QTest::newRow("folder is a file") << "plain-file/cards.acd" << 0;
        // A small file goes out in one buffered write when the file is flushed.
        QTest::newRow("write of a small file fails") << "kept.acd" << 1024;
    }

    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        // The test uses its own directory, so the listing before and after holds only its own
        // files. plain-file is a regular file, so plain-file/cards.acd cannot be created.
        QTemporaryDir dir;
        WriteBytes(dir.filePath("plain-file"), "x");
        // The old kept.acd is written before any limit is set. One card keeps it small.
        TDevice_ZAN64S::SaveCardList(*MakeCards({{"00000001", "01", ""}}), "", "", dir.filePath("kept.acd"));
        const QByteArray oldBytes = ReadBytes(dir.filePath("kept.acd"));
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QList<TCard> many;
        // Each Access line has 59 characters with its line end, or 118 bytes in UTF-16. Thirty of
        // them, about 3540 bytes, pass the 1024-byte limit.
        for (int i = 0; i < 30; ++i)
            many << TCard{QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), "01", ""};
        const QString fileName = dir.filePath(target);
        try {
            // The limit lives only inside the try block. It is undone during unwinding, before the
            // handler runs and before the checks that read the files.
            std::optional<TFileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(sizeLimit);
            TDevice_ZAN64S::SaveCardList(*MakeCards(many), "", "", fileName);
            QFAIL("the save reported success");
        } catch (const EFileError &error) {
            QVERIFY2(error.Message().contains(fileName), qPrintable(error.Message()));
            QVERIFY2(!error.Message().contains("Unknown error"),
                     qPrintable(error.Message())); // the reason is kept
        }
        // The failed save must leave the old file byte for byte, and no partial or temporary file
        // may remain beside it.
        QCOMPARE(ReadBytes(dir.filePath("kept.acd")), oldBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    }
};

QTEST_GUILESS_MAIN(CardFileTest)
#include "CardFileTest.moc"
