#pragma once
// Replacing a file's content in one step, the way every save of the program
// writes: the new content is written and synced under no visible name where
// the file system allows it (O_TMPFILE), then given a temporary name beside
// the file and renamed over it. A save that fails or is killed leaves the old
// file whole; a temporary copy that a killed save left behind under our own
// name pattern is removed by the next save of that file.

#include <QByteArray>
#include <QString>

// Writes bytes as the file's new content; on failure returns false and sets
// *error to the file name and the reason.
bool ReplaceFileContent(const QByteArray &bytes, const QString &fileName, QString *error);

// True for the name of a temporary copy of fileName made by ReplaceFileContent.
bool IsTemporaryCopyName(const QString &name, const QString &fileName);

// Makes a write beyond the file-size limit fail with its error (EFBIG), which
// the save reports, instead of ending the program with SIGXFSZ. Called at
// start-up by every program that saves files.
void IgnoreFileSizeSignal();
