#pragma once

// Fonts packed in a zip archive, as .tlf fonts often come: the archive's first file, unpacked
// with zlib and checked against its CRC.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace glyphsmith {

/// True when `bytes` start as a zip archive does ("PK\3\4").
bool isZipArchive(QByteArrayView bytes);

/// The first file of a zip archive, stored or deflated, of at most `limit` bytes unpacked.
/// On failure returns false and sets `error` to the problem, as a message names it after the
/// file ("is a damaged zip archive: ...").
bool unpackFirstFile(QByteArrayView archive, qsizetype limit, QByteArray *file, QString *error);

} // namespace glyphsmith
