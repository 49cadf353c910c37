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

bool writeDocumentFile(const QString &path, QByteArrayView text, QString *error)
{
    // What is saved can always be opened again.
    if (text.size() + 2 > kMaxFileBytes) {
        if (error)
            *error =
                QStringLiteral("Cannot write \"%1\": the file would be %2 bytes, and files of more than %3 "
                               "(%4 bytes) cannot be opened again. Nothing was written.")
                    .arg(displayPath(path))
                    .arg(text.size() + 2)
                    .arg(maxFileSizeText())
                    .arg(kMaxFileBytes);
        return false;
    }
    return writeWholeFile(path, documentFileBytes(text), error);
}

} // namespace glyphsmith
