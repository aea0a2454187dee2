#include "FuzzInputFile.h"

#include <QFile>
#include <QTemporaryDir>

QString FuzzInputFile(const uint8_t *data, size_t size, const QString &fileName)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        qFatal("Cannot write the fuzz input to %s", qPrintable(path));
    }
    return path;
}
