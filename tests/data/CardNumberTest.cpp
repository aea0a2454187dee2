// The card number and user code rules, the rules of a card list (bad cards,
// duplicates after the 8-digit cut, the 1000-card limit) and the comparison
// of a list with a device's cards.

#include "CardListUnit.h"
#include "CardNumberUnit.h"
#include "LanguageStringsUnit.h"

#include <QTest>

namespace
{

// The key is the raw input, not the normalised number. The item gets no owner, and the user code
// defaults to "00".
void AddCard(TCardList &cards, const QString &cardNo, const QString &userCode = QStringLiteral("00"))
{
    cards.AddObject(cardNo, std::make_unique<TCardItem>(userCode, cardNo));
}

// One "number:code" text per entry, in list order, read from the items rather than the keys.
QStringList CardTexts(const TCardList &cards)
{
    QStringList texts;
    for (int i = 0; i < cards.Count(); ++i)
        texts << cards.Objects(i)->CardNo() + QLatin1Char(':') + cards.Objects(i)->UserCode();
    return texts;
}

// The exact message for 00000000, which the card rules reserve for "no master card".
const QString ZeroRefused = QStringLiteral("00000000 cannot be a card number: it means \"no master card\"");

} // namespace

class TCardNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void CardNo_data();
    void CardNo();
    void ManagerCardNo();
    void UserCode_data();
    void UserCode();
    void ListRules_data();
    void ListRules();
    void ListOfMoreThan1000();
    void Compare();
};

// The digit check applies to the whole input before the cut. The range and 00000000 checks apply
// to the last eight digits. So "-12345678" is refused although its last eight are valid.
// "123456789" becomes 23456789, above 16777214. "100000000" becomes 00000000. Only ASCII 0 to 9
// count as digits.
void TCardNumberTest::CardNo_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("cardNo"); // empty: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("8 digits") << "12345678"
                              << "12345678" << QString();
    QTest::newRow("leading zeros") << "00000001"
                                   << "00000001" << QString();
    QTest::newRow("highest") << "16777214"
                             << "16777214" << QString();
    QTest::newRow("9 digits keep the last 8") << "012345678"
                                              << "12345678" << QString();
    QTest::newRow("10 digits keep the last 8") << "9916777214"
                                               << "16777214" << QString();
    QTest::newRow("cut into the range check") << "123456789" << QString() << Texts::APP_CardNoRangeError;
    QTest::newRow("no card") << "16777215" << QString() << Texts::APP_CardNoRangeError;
    QTest::newRow("above") << "20000000" << QString() << Texts::APP_CardNoRangeError;
    QTest::newRow("empty") << "" << QString() << Texts::APP_InputCardNo;
    QTest::newRow("7 digits") << "1234567" << QString() << Texts::APP_CardNoLengthError;
    QTest::newRow("letter") << "1234567a" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("minus") << "-1234567" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("plus") << "+12345678" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("leading blank") << " 12345678" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("inner blank") << "1234 5678" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("minus, 9 long") << "-12345678" << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("Arabic-Indic digits")
        << QString::fromUtf8("١٢٣٤٥٦٧٨") << QString() << Texts::APP_CardNoMustBeNumber;
    QTest::newRow("no master card marker") << "00000000" << QString() << ZeroRefused;
    QTest::newRow("marker after the cut") << "100000000" << QString() << ZeroRefused;
}

// The output must stay empty on refusal. The message is compared only for rows that give one.
void TCardNumberTest::CardNo()
{
    QFETCH(QString, input);
    QFETCH(QString, cardNo);
    QFETCH(QString, error);
    QString out, message;
    QCOMPARE(CheckCardNo(input, out, message), !cardNo.isEmpty());
    QCOMPARE(out, cardNo);
    if (!error.isEmpty())
        QCOMPARE(message, error);
}

// Unlike CheckCardNo, 00000000 is accepted here and yields NoManagerCard. Ten digits are cut to
// the last eight, as for cards.
void TCardNumberTest::ManagerCardNo()
{
    QString out, message;
    QVERIFY(CheckManagerCardNo(QStringLiteral("00000000"), out, message));
    QCOMPARE(out, NoManagerCard);
    QVERIFY(CheckManagerCardNo(QStringLiteral("0012345678"), out, message));
    QCOMPARE(out, QStringLiteral("12345678"));
    QVERIFY(!CheckManagerCardNo(QStringLiteral("-1"), out, message));
    QCOMPARE(message, Texts::APP_CardNoMustBeNumber);
}

// One digit is padded to two ("5" gives "05"). Three digits are refused even when the value is in
// range. No sign or blank is allowed.
void TCardNumberTest::UserCode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("userCode"); // empty: refused
    QTest::newRow("00") << "00"
                        << "00";
    QTest::newRow("32") << "32"
                        << "32";
    QTest::newRow("one digit") << "5"
                               << "05";
    QTest::newRow("33") << "33" << QString();
    QTest::newRow("three digits") << "005" << QString();
    QTest::newRow("minus one") << "-1" << QString();
    QTest::newRow("plus") << "+1" << QString();
    QTest::newRow("blank before") << " 7" << QString();
    QTest::newRow("blank after") << "7 " << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("letter") << "0a" << QString();
}

void TCardNumberTest::UserCode()
{
    QFETCH(QString, input);
    QFETCH(QString, userCode);
    QString out, message;
    QCOMPARE(CheckUserCode(input, out, message), !userCode.isEmpty());
    QCOMPARE(out, userCode);
    // The message is empty exactly when the code is accepted.
    QCOMPARE(message.isEmpty(), !userCode.isEmpty());
}

void TCardNumberTest::ListRules_data()
{
    QTest::addColumn<QStringList>("cards"); // "cardNo:userCode"
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("errors");
    // "012345679:7" is cut to 12345679 and its code padded to 07.
    QTest::newRow("good, normalised")
        << QStringList{"12345678:05", "012345679:7", "00000001:32"}
        << QStringList{"12345678:05", "12345679:07", "00000001:32"} << QStringList();
    QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
    QTest::newRow("duplicate") << QStringList{"12345678:05", "11111111:00", "12345678:06"} << QStringList()
                               << QStringList{"Card 3 (12345678): the same card number as card 1"};
    // Duplicates are found after the cut: 912345678 becomes 12345678. The message shows the input
    // as given and 1-based positions.
    QTest::newRow("duplicate after the 8-digit cut")
        << QStringList{"12345678:05", "912345678:05"} << QStringList()
        << QStringList{"Card 2 (912345678): the same card number as card 1"};
    // Every bad card is named, not only the first. Card 4 repeats card 2's number but is not
    // reported, so duplicates are sought only among cards that passed their own checks.
    QTest::newRow("every bad card named")
        << QStringList{"1234567a:00", "12345678:-1", "00000000:00", "12345678:05"} << QStringList()
        << QStringList{"Card 1 (1234567a): " + Texts::APP_CardNoMustBeNumber,
                       "Card 2 (12345678): User code '-1' is not one of 00 to 32",
                       "Card 3 (00000000): " + ZeroRefused};
}

void TCardNumberTest::ListRules()
{
    QFETCH(QStringList, cards);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, errors);
    TCardList list, out;
    for (const QString &card : cards)
        AddCard(list, card.section(QLatin1Char(':'), 0, 0), card.section(QLatin1Char(':'), 1));
    // Prefilling the output shows that CheckCardList replaces it on success and empties it on
    // failure.
    AddCard(out, QStringLiteral("99999999")); // replaced by the result
    QStringList messages;
    QCOMPARE(CheckCardList(list, out, messages), errors.isEmpty());
    QCOMPARE(messages, errors);
    QCOMPARE(CardTexts(out), checked);
    if (!checked.isEmpty())
        QCOMPARE(out.Strings(0), checked.first().left(8)); // keyed by the card number
}

void TCardNumberTest::ListOfMoreThan1000()
{
    TCardList list, out;
    // Numbers 10000001 up to 10000000 + MaxCardCount are all distinct and valid, so only the count
    // can refuse the list.
    for (int i = 1; i <= MaxCardCount; ++i)
        AddCard(list, QString::number(10000000 + i));
    QStringList messages;
    QVERIFY(CheckCardList(list, out, messages));
    QCOMPARE(out.Count(), MaxCardCount);
    // The 1001st card gives one message about the count. The output, which held 1000 cards from
    // the call before, is emptied.
    AddCard(list, QStringLiteral("11111111"));
    QVERIFY(!CheckCardList(list, out, messages));
    QCOMPARE(messages,
             QStringList{QStringLiteral("The list holds 1001 cards; a door station takes at most 1000")});
    QCOMPARE(out.Count(), 0);
}

// Missing holds wanted cards absent from the device, Different holds numbers whose user codes
// differ, and Extra holds device cards not wanted. The device order differs from the wanted order,
// yet 00000003 matches, so order is ignored.
void TCardNumberTest::Compare()
{
    TCardList wanted, device;
    AddCard(wanted, QStringLiteral("00000001"), QStringLiteral("01"));
    AddCard(wanted, QStringLiteral("00000002"), QStringLiteral("02"));
    AddCard(wanted, QStringLiteral("00000003"), QStringLiteral("03"));
    AddCard(device, QStringLiteral("00000004"), QStringLiteral("04"));
    AddCard(device, QStringLiteral("00000003"), QStringLiteral("03"));
    AddCard(device, QStringLiteral("00000002"), QStringLiteral("12"));
    const TCardListDiff diff = CompareCardLists(wanted, device);
    QCOMPARE(diff.Missing, QStringList{"00000001"});
    QCOMPARE(diff.Different, QStringList{"00000002"});
    QCOMPARE(diff.Extra, QStringList{"00000004"});
    QVERIFY(!diff.Equal());
    // The counts come first, then at most 2 numbers. The third, 00000004 (extra), is left out.
    QCOMPARE(
        DescribeCardListDiff(diff, 2),
        QStringLiteral("1 missing, 1 with another user code, 1 not in the list; first: 00000001 (missing), "
                       "00000002 (another user code)"));
    // A list compared with itself has no differences in any of the three lists.
    QVERIFY(CompareCardLists(wanted, wanted).Equal());
}

QTEST_GUILESS_MAIN(TCardNumberTest)
#include "CardNumberTest.moc"
