// Every registered reply parser against cut-off and random payloads: a parse
// either succeeds or throws EConvertError, and never reads past the payload
// (checked by AddressSanitizer in the sanitizer build).

#include "CommandTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace
{
struct TReplyVector {
    QString key;
    QByteArray payload;
};

QList<TReplyVector> LoadValidReplies()
{
    QFile file(qEnvironmentVariable("ZAN64_FIXTURES") + "/commands/ValidReplies.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<TReplyVector> vectors;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype space = line.indexOf(' ');
        vectors.append({QString::fromLatin1(line.left(space)), QByteArray::fromHex(line.mid(space + 1))});
    }
    return vectors;
}

std::unique_ptr<TBaseDeviceCmd> CreateReply(const QString &key)
{
    const quint8 code = quint8(key.mid(1).toUInt(nullptr, 16));
    return DeviceCmdManager.GetCmdClass(QStringLiteral("R"), code)->Create();
}

// Parses the payload with a fresh object of the reply class; false when the
// parse rejected it. Any exception but EConvertError fails the test.
bool ParseAccepted(const QString &key, const QByteArray &payload)
{
    const std::unique_ptr<TBaseDeviceCmd> reply = CreateReply(key);
    reply->SetCmdData(payload);
    try {
        reply->DoParse();
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

QStringList RegisteredReplyKeys()
{
    QStringList keys;
    for (int code = 0; code < 256; ++code)
        if (DeviceCmdManager.GetCmdClass(QStringLiteral("R"), quint8(code)))
            keys.append(QStringLiteral("R%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
    return keys;
}
} // namespace

class TDeviceCmdRobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyReplyClassHasAValidVector();
    void validVectorsParse();
    void everyPrefixIsSafe();
    void randomPayloadsAreSafe();

private:
    QList<TReplyVector> FVectors;
};

void TDeviceCmdRobustnessTest::initTestCase()
{
    FVectors = LoadValidReplies();
    QVERIFY(!FVectors.isEmpty());
}

void TDeviceCmdRobustnessTest::everyReplyClassHasAValidVector()
{
    QStringList covered;
    for (const TReplyVector &vector : FVectors)
        covered.append(vector.key);
    for (const QString &key : RegisteredReplyKeys())
        QVERIFY2(covered.contains(key), qPrintable(key));
}

void TDeviceCmdRobustnessTest::validVectorsParse()
{
    for (const TReplyVector &vector : FVectors)
        QVERIFY2(ParseAccepted(vector.key, vector.payload), qPrintable(vector.key));
}

void TDeviceCmdRobustnessTest::everyPrefixIsSafe()
{
    for (const TReplyVector &vector : FVectors)
        for (qsizetype length = 0; length < vector.payload.size(); ++length)
            ParseAccepted(vector.key, vector.payload.left(length));
}

void TDeviceCmdRobustnessTest::randomPayloadsAreSafe()
{
    QRandomGenerator random(20210307);
    const QStringList keys = RegisteredReplyKeys();
    for (const QString &key : keys) {
        for (int round = 0; round < 2000; ++round) {
            QByteArray payload(random.bounded(160), '\0');
            for (char &byte : payload)
                byte = char(random.bounded(256));
            // Half of the payloads keep a plausible head so the parsers get
            // past their first checks.
            if (round % 2 && payload.size() >= 3) {
                payload[0] = '0';
                payload[1] = char(0x30 + random.bounded(6));
                payload[2] = char(0x30 + random.bounded(10));
            }
            ParseAccepted(key, payload);
        }
    }
}

QTEST_GUILESS_MAIN(TDeviceCmdRobustnessTest)
#include "DeviceCmdRobustnessTest.moc"
