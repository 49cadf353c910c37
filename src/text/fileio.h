#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;
class QIODevice;

namespace glyphsmith {

/// Opens a file for reading, with the same checks and messages as readWholeFile.
bool openFileForReading(QFile *file, const QString &path, QString *error);

/// Reads a whole file as bytes. On failure returns false and sets `error` to a
/// message naming the file and the reason.
bool readWholeFile(const QString &path, QByteArray *data, QString *error);

/// Largest file that the program reads whole: a document, a macro, a project or a
/// compressed macro file. The windows hold a file several times over (its bytes, the
/// editor's UTF-8, a decoded copy), so a larger file is refused with a message rather
/// than left to fill the memory; the command-line tool's filters have no such limit.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 20;

/// The limit as it reads in messages.
QString maxFileSizeText();

/// Reads a whole file as readWholeFile does, but only a regular file of at most
/// kMaxFileBytes: a device, a pipe or a larger file is refused with a message naming
/// the file and the reason, so that a name taken from a file can neither block the
/// program nor exhaust its memory.
bool readWholeFileWithinLimit(const QString &path, QByteArray *data, QString *error);

/// Reads everything that is left on an open device.
bool readWholeDevice(QIODevice &device, QByteArray *data, QString *error);

/// Replaces (or creates) a file with `data` through QSaveFile: a failed write leaves
/// any old file whole. On failure returns false and sets `error`.
bool writeWholeFile(const QString &path, QByteArrayView data, QString *error);

/// The file name as it appears in messages, with the system's separators.
QString displayPath(const QString &path);

} // namespace glyphsmith
