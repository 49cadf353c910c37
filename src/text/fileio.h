#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;
class QIODevice;

namespace glyphsmith {

/// Largest file that the program reads whole: a document, a macro, a project or a
/// compressed macro file. The windows hold a file several times over (its bytes, the
/// editor's UTF-8, a decoded copy), so a larger file is refused with a message rather
/// than left to fill the memory; the command-line tool's filters have no such limit.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 20;

/// The limit as it reads in messages.
QString maxFileSizeText();

/// Opens a regular file for reading. The file is opened without blocking and looked at
/// through the open descriptor, so what is checked is what is read: a folder, a device
/// or a pipe is refused with a message naming the file, even when it takes the place of
/// a file between a look at the name and the open.
bool openFileForReading(QFile *file, const QString &path, QString *error);

/// Opens a file for reading piece by piece: a regular file, a pipe or a device (which
/// may never end), but not a folder. A pipe without a writer reads as empty instead of
/// blocking the open.
bool openStreamForReading(QFile *file, const QString &path, QString *error);

/// Reads a whole regular file as bytes. On failure returns false and sets `error` to a
/// message naming the file and the reason.
bool readWholeFile(const QString &path, QByteArray *data, QString *error);

/// Reads a whole file as readWholeFile does, but only a regular file of at most
/// kMaxFileBytes: a device, a pipe or a larger file is refused with a message naming
/// the file and the reason, so that a name taken from a file can neither block the
/// program nor exhaust its memory.
bool readWholeFileWithinLimit(const QString &path, QByteArray *data, QString *error);

/// Reads everything that is left on an open device.
bool readWholeDevice(QIODevice &device, QByteArray *data, QString *error);

/// Reads everything that is left on an open device, but no more than kMaxFileBytes:
/// a longer input is refused (false, `error` says so) once that much has been read.
bool readWholeDeviceWithinLimit(QIODevice &device, QByteArray *data, QString *error);

/// Writes `data` as the whole content of `path`; every file the program writes goes
/// through here. What is there decides how:
/// - nothing, or a regular file: a temporary file in the same folder is written and
///   then renamed over the name, so a failed write leaves any old file whole; a
///   replaced file keeps its permission bits and, for the root user, its owner and group;
/// - a regular file with other hard links: written in place, so that the links stay one
///   file, after a copy of its contents is taken to put back if the write fails;
/// - a device or a pipe: written into, never replaced (so /dev/null and a pipe work);
///   a pipe that no one reads, a socket or a folder is refused;
/// - a symbolic link: followed, and the file it leads to is written by these rules.
/// On failure returns false and sets `error` to a message naming the file and the reason.
bool writeWholeFile(const QString &path, QByteArrayView data, QString *error);

/// The file name as it appears in messages, with the system's separators.
QString displayPath(const QString &path);

/// True when the two names lead to one file: through symbolic links, other hard links and
/// relative names; where nothing is, when they are the same absolute name.
bool isSameFile(const QString &a, const QString &b);

} // namespace glyphsmith
