#include "FuzzInputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Writing each input to disk costs more than reading it: a memory-backed
// folder, where there is one, keeps the targets fast.
QString InputFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/zan64-fuzz-XXXXXX");
}

} // namespace

QString FuzzInputFile(const uint8_t *data, size_t size, const QString &fileName)
{
    static const QTemporaryDir folder(InputFolderTemplate());
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        qFatal("Cannot write the fuzz input to %s", qPrintable(path));
    }
    return path;
}
