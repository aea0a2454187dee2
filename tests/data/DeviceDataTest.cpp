// The device record: Init values, the fields Init keeps, the room list hand-over,
// and the owning list behind it.

#include "DataTestSupport.h"

#include <QtTest>

namespace
{
// Records its text in a shared log when it is destroyed.
class TTracked
{
public:
    // TTracked keeps a reference to the log, not a copy. The log must therefore outlive every
    // TTracked, and each test declares the log before the list that owns the objects.
    TTracked(QStringList &log, const QString &name) : FLog(log), FName(name) {}
    // Appending in the destructor is how the tests see when an owning list deletes an object, and
    // in what order.
    ~TTracked() { FLog << FName; }

private:
    QStringList &FLog;
    QString FName;
};

// These are the lines RecordSnapshot gives for a fresh record, in RecordSnapshot's field order.
// QCOMPARE compares element by element, so the order must match too. Text fields start empty and
// both voltages start at -1.
const QStringList InitValues{
    "MonTime=30",      "ProjectName=",    "DeviceName=",       "UnLockTime=5",
    "WaitTime=30",     "TalkTime=90",     "MonSpeak=1",        "MonUnLock=1",
    "SoftVersion=",    "Model=",          "Serial=",           "HDVersion=",
    "DeviceFile=",     "UnLockRelay=0",   "CardCount=0",       "HaveAccess=0",
    "MCard_Del=",      "MCard_Add=",      "StandbyVoltage=-1", "WorkVoltage=-1",
    "QP_DCC=0",        "DoorplateMode=0", "DateMode=0",        "ToneVoluem=8",
    "WorkingMode=0",   "ToneSelect=3",    "TimeMode=0",        "Language=0",
    "RoomTableMode=0", "SuccCallCount=0", "Unlockcode2=",      "TotalCallCount=0",
    "Unlockcode1=",    "MRAddr=00",       "UnLockCount=0",     "InputMode=22232222",
    "DataChanged=0",
};
} // namespace

class DeviceDataTest : public QObject
{
    Q_OBJECT

private slots:
    void createGivesInitValues()
    {
        const TDevice_ZAN64S device;
        // A record must already hold the Init values after construction, without any call to Init.
        QCOMPARE(RecordSnapshot(device), InitValues);
    }

    void initResetsAllButModelAccessSummaryAndDataChanged()
    {
        TDevice_ZAN64S device;
        // FillRecord moves the fields away from their Init values, so any field Init resets shows
        // up as changed.
        FillRecord(device);
        device.Init();

        QStringList expected = InitValues;
        // These six lines are the values FillRecord sets. Init must leave them as they are and
        // return every other field to its InitValues entry.
        const QStringList kept{"Model=ZAN64S-Ω",     "CardCount=17",       "HaveAccess=1",
                               "MCard_Del=00001234", "MCard_Add=00005678", "DataChanged=1"};
        // For each kept line, the InitValues entry with the same field name is swapped in place,
        // so the expected list keeps the snapshot order. For example, "CardCount=0" becomes
        // "CardCount=17".
        for (const QString &line : kept) {
            // section('=', 0, 0) takes the text before the first '=', which is the field name.
            const QString name = line.section('=', 0, 0);
            for (QString &value : expected)
                if (value.section('=', 0, 0) == name)
                    value = line;
        }
        QCOMPARE(RecordSnapshot(device), expected);
    }

    void objectListClearReleasesLastFirst()
    {
        QStringList log;
        TMyObjectList<TTracked> list;
        for (const char *name : {"a", "b", "c"})
            list.AddObject(name, std::make_unique<TTracked>(log, name));
        // Clear must destroy the objects in reverse order of adding (c, b, a) and then leave the
        // list empty.
        list.Clear();
        QCOMPARE(log, QStringList({"c", "b", "a"}));
        QCOMPARE(list.Count(), 0);
    }

    void setNameList_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("three items") << 3;
        QTest::newRow("empty list") << 0;
    }

    void setNameList()
    {
        QFETCH(int, count);
        TDevice_ZAN64S device;
        // Because three rooms are there first, the zero-row case shows that SetNameList replaces
        // the rooms rather than adding to them.
        FillRecord(device); // three rooms already there

        TNameList list;
        // Raw pointers are kept so the test can check identity after ownership has moved out of
        // `list`.
        QList<TNameListItem *> items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<TNameListItem>(QString::number(i), i, QString(), 0, 0);
            items << item.get();
            list.AddObject(QString::number(i), std::move(item));
        }
        // SetNameList takes the items out of `list` rather than copying them. The source ends
        // empty, and the record holds the very same objects.
        device.SetNameList(list);

        QCOMPARE(list.Count(), 0);
        QCOMPARE(device.NameList().Count(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(device.NameList().Objects(i), items[i]); // the same objects, moved in order
            QCOMPARE(device.NameList().Strings(i), QString::number(i));
        }
    }

    void objectListReleasesOnlyHeldObjects()
    {
        QStringList log;
        {
            TMyObjectList<TTracked> list;
            list.AddObject("0", std::make_unique<TTracked>(log, "first"));
            // A null entry is allowed and counts as an entry. The list must skip it when it
            // deletes its objects.
            list.AddObject("1", nullptr);
            list.AddObject("2", std::make_unique<TTracked>(log, "third"));
            QCOMPARE(list.Objects(1), nullptr);
            // IndexOf searches by string. The null entry still takes index 1, so "2" is found at
            // 2.
            QCOMPARE(list.IndexOf("2"), 2);
        }
        // Leaving the scope destroyed the list, which deleted its objects last first and skipped
        // the null entry.
        QCOMPARE(log, QStringList({"third", "first"}));
    }

    void objectListAppendFromMovesEntries()
    {
        QStringList log;
        TMyObjectList<TTracked> target;
        TMyObjectList<TTracked> source;
        target.AddObject("t", std::make_unique<TTracked>(log, "t"));
        source.AddObject("s1", std::make_unique<TTracked>(log, "s1"));
        source.AddObject("s2", nullptr);
        // AppendFrom moves entries, the null one included, so no destructor runs and the source is
        // left empty.
        target.AppendFrom(source);
        target.AppendFrom(target); // a list moved onto itself stays as it is
        QVERIFY(log.isEmpty());
        QCOMPARE(source.Count(), 0);
        QCOMPARE(target.Count(), 3);
        QCOMPARE(target.Strings(1), QStringLiteral("s1"));
        QCOMPARE(target.Strings(2), QStringLiteral("s2"));
        // Deleting index 1 destroys "s1", which shows the target now owns the moved object.
        target.Delete(1);
        QCOMPARE(log, QStringList({"s1"}));
    }
};

QTEST_GUILESS_MAIN(DeviceDataTest)
#include "DeviceDataTest.moc"
