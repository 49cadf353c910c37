/*
 * Reads and writes document files. A read returns the file's bytes unchanged. A write appends CR
 * LF to the text, and first refuses any text whose file would exceed kMaxFileBytes, so that every
 * saved file can be read back.
 */
#include "documentfile.h"

#include "text/fileio.h"

namespace glyphsmith {

bool readDocumentFile(const QString &path, QByteArray *text, QString *error)
{
    return readWholeFileWithinLimit(path, text, error);
}

QByteArray documentFileBytes(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() + 2);
    bytes.append(text).append("\r\n", 2);
    return bytes;
}

namespace {

// What is saved can always be opened again: a text whose file would be too large is refused.
bool fitsInAFile(const QString &path, qsizetype size, QString *error)
{
    // The +2 counts the CR LF that is appended. If kMaxFileBytes were 1000, a 998-byte text would
    // pass and a 999-byte one would be refused.
    if (size + 2 <= kMaxFileBytes)
        return true;
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": the file would be %2 bytes, and files of more than %3 "
                                "(%4 bytes) cannot be opened again. Nothing was written.")
                     .arg(displayPath(path))
                     .arg(size + 2)
                     .arg(maxFileSizeText())
                     .arg(kMaxFileBytes);
    return false;
}

} // namespace

bool writeDocumentFile(const QString &path, QByteArrayView text, QString *error)
{
    return fitsInAFile(path, text.size(), error) && writeWholeFile(path, documentFileBytes(text), error);
}

bool writeDocumentFileInPlace(const QString &path, QByteArray &&text, QString *error)
{
    if (!fitsInAFile(path, text.size(), error))
        return false;
    // The bytes are appended to the caller's array rather than copied through documentFileBytes,
    // so that array now ends in CR LF.
    text.append("\r\n", 2);
    return writeWholeFile(path, text, error);
}

} // namespace glyphsmith
