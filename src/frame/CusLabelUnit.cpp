#include "CusLabelUnit.h"

#include "CodePageUnit.h"
#include "ProgramFolderUnit.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace
{

QString DecodeText(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding); // skips the byte-order mark
        return decoder.decode(bytes);
    }
    return AnsiToUnicode(bytes);
}

} // namespace

QString CusLabelFilePath()
{
    return FindProgramFile(QStringLiteral("CusLabel.ini"));
}

std::optional<QStringList> LoadCusLabelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = DecodeText(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString LookUpCusLabel(const QStringList &lines, const QString &deviceText)
{
    for (const QString &line : lines) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator >= 0 && QStringView(line).left(separator).compare(deviceText, Qt::CaseInsensitive) == 0)
            return line.mid(separator + 1);
    }
    return deviceText;
}
