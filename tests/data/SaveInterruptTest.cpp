// Saves that are killed or run into the file-size limit, in a child process:
// the old file stays whole and no temporary copy is left beside it.

#include "DataTestSupport.h"
#include "FileReplaceUnit.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace
{

// Kills per kind of file; each lands somewhere in a save.
constexpr int Kills = 10;
constexpr int ProcessWaitMs = 60000;

// Starts the child; it saves the file `count` times.
void StartChild(QProcess &child, const QString &kind, const QString &fileName, int count)
{
    child.start(QStringLiteral(SAVE_CHILD_PATH), {kind, fileName, QString::number(count)});
}

// Runs the child to its end and returns its exit code (-1 when it crashed).
int RunChild(QProcess &child, const QString &kind, const QString &fileName)
{
    StartChild(child, kind, fileName, 1);
    if (!child.waitForFinished(ProcessWaitMs) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

// The file's content; the save time that a device file records is left out,
// as saves in different seconds differ in it.
QString Content(const QString &fileName)
{
    static const QRegularExpression saveTime(QStringLiteral("ExportTime=\"[^\"]*\""));
    const QByteArray bytes = ReadBytes(fileName);
    return bytes.startsWith("\xFF\xFE") ? Utf16Text(bytes).remove(saveTime) : QString::fromLatin1(bytes);
}

// The names in the folder other than the file itself.
QStringList OtherNames(const QString &fileName)
{
    const QFileInfo file(fileName);
    QStringList names = file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(file.fileName());
    return names;
}

// The kinds of file that are larger than the file-size limit below.
void AddLargeFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("device file") << "device"
                                 << "station.ddx";
    QTest::newRow("card file") << "cards"
                               << "cards.acd";
    QTest::newRow("export") << "export"
                            << "table.txt";
}

} // namespace

class SaveInterruptTest : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveKeepsOldFile_data()
    {
        AddLargeFileRows();
        QTest::newRow("settings file") << "config"
                                       << "Config.xml";
    }

    void killedSaveKeepsOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(name);
        QProcess child;
        QCOMPARE(RunChild(child, kind, fileName), 0);
        const QString whole = Content(fileName);
        QVERIFY(!whole.isEmpty());

        for (int kill = 0; kill < Kills; ++kill) {
            // The child saves again and again; it is killed as a save starts.
            StartChild(child, kind, fileName, 1000);
            QVERIFY(child.waitForReadyRead(ProcessWaitMs));
            QVERIFY(child.readLine().startsWith("writing"));
            child.kill();
            QVERIFY(child.waitForFinished(ProcessWaitMs));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            // Every save writes the same content, so the file is that content,
            // never a part of it.
            QCOMPARE(Content(fileName), whole);
            // A kill between naming the copy and the rename can leave a copy
            // of our own name pattern, which the next save removes.
            for (const QString &other : OtherNames(fileName))
                QVERIFY2(IsTemporaryCopyName(other, name), qPrintable(other));
        }
        QCOMPARE(RunChild(child, kind, fileName), 0);
        QCOMPARE(Content(fileName), whole);
        QCOMPARE(OtherNames(fileName), QStringList());
    }

    // The settings file is smaller than any limit that leaves the program running.
    void saveOverFileSizeLimitReportsIt_data() { AddLargeFileRows(); }

    void saveOverFileSizeLimitReportsIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(name);
        const QByteArray old("an older file");
        WriteBytes(fileName, old);

        QProcess child;
        child.setChildProcessModifier([] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        // A normal exit with the save's error, not the end by SIGXFSZ.
        QCOMPARE(RunChild(child, kind, fileName), 1);
        const QString message = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(message.contains(fileName) && message.contains("File too large"), qPrintable(message));
        QCOMPARE(ReadBytes(fileName), old);
        QCOMPARE(OtherNames(fileName), QStringList());
    }

    void leftoverCopiesAreRemovedByTheNextSave()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath("station.ddx");
        WriteBytes(dir.filePath("station.ddx.zan64-save-abc123"), "left by a killed save");
        WriteBytes(dir.filePath("other.ddx.zan64-save-abc123"), "another file's copy");
        WriteBytes(dir.filePath("station.ddx.backup"), "the user's");
        TDevice_ZAN64S device;
        device.SaveToFile(fileName);
        QCOMPARE(OtherNames(fileName), QStringList({"other.ddx.zan64-save-abc123", "station.ddx.backup"}));
    }
};

QTEST_GUILESS_MAIN(SaveInterruptTest)
#include "SaveInterruptTest.moc"
