#pragma once

#include "archive.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace glyphsmith {

/// An archive of more records than this asks before the window unpacks it.
inline constexpr qsizetype kManyRecords = 1000;

/// What an unpacking run may do besides writing new files.
struct UnpackOptions
{
    QString archivePath;     ///< the archive being read: no record may replace it
    bool replaceAll = false; ///< every existing file of a record's name may be replaced
    QStringList replace;     ///< otherwise, the names of the existing files that may be replaced
};

/// Looks at what `folder` holds under each record's name, before anything is written.
/// Refuses (false, `error` set) an unsafe name, a name taken by a folder or by anything
/// but a file or a link, and the archive at `archivePath` itself; `existing` receives the
/// names of the files (and links) that unpacking would replace, each once, in record order.
bool checkUnpackFolder(const QString &folder, const QList<ArchiveRecord> &records, const QString &archivePath,
                       QStringList *existing, QString *error);

/// Writes every record into `folder` as its own file, the content followed by CR LF, in
/// two phases: all into new temporary files there, then each into its place. A failure
/// leaves every file as it was, with a message naming the file and the reason. Existing
/// files are replaced only as `options` allow; no link is ever followed. `written` is
/// called with the index of each record, in order, once all files are in place.
bool unpackRecords(const QString &folder, const QList<ArchiveRecord> &records, const UnpackOptions &options,
                   QString *error, const std::function<void(qsizetype)> &written = {});

/// Reads a compressed macro file and unpacks it into `folder`, never over itself; an
/// archive of no records is refused.
bool unpackArchive(const QString &archivePath, const QString &folder, const UnpackOptions &options,
                   QList<ArchiveRecord> *records, QString *error);

/// The message for a compressed macro file that holds no macros.
QString noMacrosMessage(const QString &archivePath);

/// Names for a message: the first `shown` quoted, then "and N more".
QString shortNameList(const QStringList &names, qsizetype shown = 5);

} // namespace glyphsmith
