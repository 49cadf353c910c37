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

/// Reads everything that is left on an open device.
bool readWholeDevice(QIODevice &device, QByteArray *data, QString *error);

/// Replaces (or creates) a file with `data` through QSaveFile: a failed write leaves
/// any old file whole. On failure returns false and sets `error`.
bool writeWholeFile(const QString &path, QByteArrayView data, QString *error);

/// The file name as it appears in messages, with the system's separators.
QString displayPath(const QString &path);

} // namespace glyphsmith
