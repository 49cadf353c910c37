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
    return writeWholeFile(path, documentFileBytes(text), error);
}

} // namespace glyphsmith
