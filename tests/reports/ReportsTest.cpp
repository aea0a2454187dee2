// The printed reports as PDF files, read back with pdftotext: titles,
// headings, one line per row, headings and page numbers on every page, and
// an export that cannot be written.

#include "../support/PdfText.h"

#include "BusReportsUnit.h"
#include "CommissioningReportUnit.h"
#include "DeviceDataUnit.h"
#include "LanguageStringsUnit.h"
#include "UserInterfaceUnit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The lines of the text that begin with a two-digit address.
QStringList AddressLines(const QString &text)
{
    static const QRegularExpression addressLine(QStringLiteral("^\\s*\\d\\d\\s"));
    return text.split(u'\n').filter(addressLine);
}

TBusScanRow Row(int address, int online, std::optional<double> work = {}, std::optional<double> standby = {})
{
    return TBusScanRow{address, online, work, standby};
}

} // namespace

class TReportsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    // Exports into the shared folder and returns the path. An EAbort thrown by ExportReportPdf is
    // not caught here, so it leaves the calling test.
    QString Export(const TReportDocument &document, const QString &name)
    {
        const QString fileName = FDir.filePath(name);
        ExportReportPdf(document, fileName);
        // On request a copy is kept, to look at the pages.
        const QString keep = qEnvironmentVariable("ZAN64_REPORT_SHOTS");
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        if (!keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(fileName, QDir(keep).filePath(name));
        }
        return fileName;
    }

private slots:
    void onlineCheckPrintsOneLinePerAddress()
    {
        // One row for each of the three bus states, so each state's word is checked on its own
        // line.
        const QString text = PdfText(Export(
            OnlineCheckReport({Row(1, BusOnline), Row(2, BusOffline), Row(32, BusError)}), "online.pdf"));
        QVERIFY(text.contains(QStringLiteral("Online Check")));
        for (const char *heading : {"User Code", "Room No.", "Name", "Online", "Monitor Dip"})
            QVERIFY2(text.contains(QLatin1String(heading)), heading);
        const QStringList lines = AddressLines(text);
        // Exactly three, one per row: the title, the headings and the page footer do not begin
        // with two digits and a space, so they are not counted.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains(QStringLiteral("01")) && lines[0].contains(QStringLiteral("Online")));
        QVERIFY(lines[1].contains(QStringLiteral("02")) && lines[1].contains(QStringLiteral("Offline")));
        QVERIFY(lines[2].contains(QStringLiteral("32")) && lines[2].contains(QStringLiteral("Error")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }

    void diagnoseLeavesVoltagesOfOfflineDevicesEmpty()
    {
        // Only the online row carries voltages; the other two rows are built with empty optionals.
        const QString text = PdfText(
            Export(DiagnoseReport({Row(1, BusOnline, 12.5, 13.25), Row(2, BusOffline), Row(3, BusError)}),
                   "diagnose.pdf"));
        QVERIFY(text.contains(QStringLiteral("Diagnose")));
        for (const char *heading : {"Working Voltage", "Standby Voltage", "Dip"})
            QVERIFY2(text.contains(QLatin1String(heading)), heading);
        const QStringList lines = AddressLines(text);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains(QStringLiteral("12.5")) && lines[0].contains(QStringLiteral("13.25")));
        // Any decimal number counts as a voltage, so the offline and error lines must print no
        // reading at all.
        static const QRegularExpression voltage(QStringLiteral("\\d+\\.\\d+"));
        QVERIFY2(!lines[1].contains(voltage), qPrintable(lines[1]));
        QVERIFY2(!lines[2].contains(voltage), qPrintable(lines[2]));
    }

    // The report takes its headings from the keyed texts of the language,
    // except those that stay English.
    void headingsFollowTheLanguage()
    {
        // The label is a shared global, so it is put back before any check runs; a failing QVERIFY
        // returns at once and would otherwise leave the changed text for the later tests.
        const QString saved = Texts::Label_DiagnoseReport_Online;
        Texts::Label_DiagnoseReport_Online = QStringLiteral("Erreichbar");
        const QString text = PdfText(Export(DiagnoseReport({Row(1, BusOnline, 12, 13)}), "language.pdf"));
        Texts::Label_DiagnoseReport_Online = saved;
        QVERIFY(text.contains(QStringLiteral("Erreichbar")));
        // This heading must stay English even though the keyed label was replaced.
        QVERIFY(text.contains(QStringLiteral("Working Voltage")));
    }

    void longTraceRunsOntoPagesWithHeadingsAndNumbers()
    {
        TTraceTable trace;
        // Enough rows to need more than one page, which the check on the page count demands.
        const int rowCount = 150;
        // Every row carries the same command data, so counting that string on each page counts the
        // rows printed there.
        for (int i = 0; i < rowCount; ++i)
            trace.Append(TTraceRow{0, QTime(10, 0).addMSecs(i * 250), Texts::APP_Succ, true,
                                   QStringLiteral("01"), QStringLiteral("1F"), QStringLiteral("95"),
                                   QStringLiteral("A1B2C3D4E5F60718")});
        const QString fileName = Export(TraceReport(trace), "trace.pdf");
        const QString whole = PdfText(fileName);
        static const QRegularExpression pageOf(QStringLiteral("Page 1 of (\\d+)"));
        // The total is read from the first page's footer; if it is missing the capture is empty,
        // toInt gives 0 and the check below fails, printing the start of the text.
        const int pages = pageOf.match(whole).captured(1).toInt();
        QVERIFY2(pages > 1, qPrintable(whole.left(400)));
        int rowsSeen = 0;
        for (int page = 1; page <= pages; ++page) {
            // With a page number PdfText reads only that page, so headings and the footer are
            // checked on every page separately.
            const QString text = PdfText(fileName, page);
            QVERIFY(text.contains(QStringLiteral("Trace")));
            for (const char *heading :
                 {"Number", "Time", "Statu", "Source", "Destination", "Code", "Command Data"})
                QVERIFY2(text.contains(QLatin1String(heading)), heading);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
            rowsSeen += int(text.count(QStringLiteral("A1B2C3D4E5F60718")));
        }
        // The sum over all pages must equal the rows appended, so no row is lost or printed twice
        // at a page break.
        QCOMPARE(rowsSeen, rowCount);
    }

    void commissioningReportHoldsTheRecord()
    {
        TDevice_ZAN64S device;
        device.SetMonTime(45);
        device.SetMonSpeak(1);
        device.SetToneSelect(1);
        device.SetProjectName(QStringLiteral("Harbour View"));
        device.SetDeviceName(QStringLiteral("Block C"));
        device.SetMCard_Add(QStringLiteral("00012345"));
        // More decimals than the report prints; the last check makes sure only two appear.
        device.SetWorkVoltage(8.353125);
        device.NameList().AddObject(QStringLiteral("1"),
                                    std::make_unique<TNameListItem>(QStringLiteral("Miller"), 3, "07", 0, 0));
        TCommissioningFacts facts;
        facts.Device = &device;
        facts.Model = QStringLiteral("ZAN64S-Pro");
        facts.Lists.Tones = {QStringLiteral("Ding Dong"), QStringLiteral("Westminster")};
        facts.CardCount = 12;
        facts.Scan = TBusScanResult{{Row(5, BusOnline, 12.5, 13.5), Row(6, BusOffline)}, false};
        facts.ScanWasDiagnose = true;
        facts.Date = QDateTime(QDate(2026, 12, 13), QTime(9, 5));
        facts.UserName = QStringLiteral("installer");

        const QString text = PdfText(Export(CommissioningReport(facts), "commissioning.pdf"));
        for (const char *expected :
             {"DOOR STATION CONFIGURATION", "2026-12-13 09:05", "installer", "ZAN64S-Pro", "Monitor Timing",
              "45", "Enabled", "Westminster", "Harbour View", "Block C", "USER CODE PROGRAMMING TABLE",
              "Miller", "Card Count", "00012345", "Diagnose", "12.5", "8.35"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // At least two, for the two scan rows; other tables of the record may add more lines that
        // begin with two digits.
        QVERIFY(AddressLines(text).size() >= 2);
        QVERIFY2(!text.contains(QLatin1String("8.353")), "the station's voltage has two decimals");
    }

    void failedExportLeavesNoFile_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("target is a folder") << "folder";
    }

    void failedExportLeavesNoFile()
    {
        QFETCH(QString, situation);
        QTemporaryDir dir;
        QString fileName = dir.filePath(QStringLiteral("report.pdf"));
        if (situation == QLatin1String("readonly")) {
            // Owner may read and enter but not write. If the folder still reads as writable, the
            // permissions are put back so the temporary folder can be removed, and the row is
            // skipped.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (QFileInfo(dir.path()).isWritable()) {
                QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
                QSKIP("the user may write into any folder");
            }
        } else if (situation == QLatin1String("missing")) {
            // The parent folder is never created, so the export must fail on the path.
            fileName = dir.filePath(QStringLiteral("missing/report.pdf"));
        } else {
            // A folder already stands at the target path, so no file can be written there.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report.pdf")));
        }
        try {
            ExportReportPdf(OnlineCheckReport({Row(1, BusOnline)}), fileName);
            // Reached only when the export returned without throwing.
            QFAIL("the export did not fail");
        } catch (const EAbort &error) {
            // The error message must name the file that could not be written.
            QVERIFY2(error.Message().contains(fileName), qPrintable(error.Message()));
        }
        // Write permission is given back so the folder can be listed fully and deleted with the
        // QTemporaryDir.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Hidden entries are listed too, so a partly written file with a dot name would also be
        // found.
        const QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Only the folder made by the test may remain; in the other cases the folder must be
        // empty.
        QCOMPARE(left, situation == QLatin1String("folder") ? QStringList{QStringLiteral("report.pdf")}
                                                            : QStringList());
    }
};

QTEST_MAIN(TReportsTest)
#include "ReportsTest.moc"
