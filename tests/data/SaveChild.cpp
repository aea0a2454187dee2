// A program for the save tests to interrupt or to limit: it starts as the
// programs do (a write beyond the file-size limit fails instead of ending it),
// then, as many times as asked, prints "writing" and saves the same content
// as a file of the given kind. A failed save prints its message and ends with
// status 1.
//
//   data_save_child device|cards|export|config <file> <count>

#include "ConfigFileUnit.h"
#include "DeviceDataUnit.h"
#include "FileReplaceUnit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <memory>

namespace
{

// Large enough that a save takes a while to write; the export most of all, so
// that kills land in the middle of its write.
constexpr int CardCount = 20000;
constexpr qsizetype ExportBytes = 16 * 1024 * 1024;

// The save of one kind of file, its content made once.
std::function<void(const QString &)> Saver(const QString &kind)
{
    if (kind == "device") {
        auto device = std::make_shared<TDevice_ZAN64S>();
        TNameList rooms;
        for (int i = 1; i <= 255; ++i)
            rooms.AddObject(QString(), std::make_unique<TNameListItem>(QString(200, QChar(u'a' + i % 26)), i,
                                                                       QString::number(i), 0, 0));
        device->SetNameList(rooms);
        return [device](const QString &fileName) { device->SaveToFile(fileName); };
    }
    if (kind == "cards") {
        auto cards = std::make_shared<TCardList>();
        for (int i = 0; i < CardCount; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            cards->AddObject(
                number, std::make_unique<TCardItem>(QStringLiteral("01"), number, QStringLiteral("Owner")));
        }
        return [cards](const QString &fileName) {
            TDevice_ZAN64S::SaveCardList(*cards, QStringLiteral("00000001"), QString(), fileName);
        };
    }
    if (kind == "config") {
        return [](const QString &fileName) {
            QString error;
            if (!WriteConfigFile(fileName, 5, QStringLiteral("DEU"), &error))
                throw EFileError(error);
        };
    }
    QByteArray bytes(ExportBytes, 'x');
    for (qsizetype i = 0; i < bytes.size(); i += 64)
        bytes[i] = '\n';
    return [bytes](const QString &fileName) { WriteDataBytes(bytes, fileName); };
}

} // namespace

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: data_save_child device|cards|export|config <file> <count>\n";
        return 2;
    }
    const auto save = Saver(args[1]);
    for (int i = 0; i < args[3].toInt(); ++i) {
        out << "writing\n";
        out.flush();
        try {
            save(args[2]);
        } catch (const EFileError &error) {
            err << error.Message() << '\n';
            return 1;
        }
    }
    return 0;
}
