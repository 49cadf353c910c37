#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace glyphsmith {

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool readWholeDevice(QIODevice &device, QByteArray *data, QString *error)
{
    QByteArray bytes = device.readAll();
    const auto *file = qobject_cast<QFileDevice *>(&device);
    if (file && file->error() != QFileDevice::NoError) {
        if (error)
            *error = file->errorString();
        return false;
    }
    *data = std::move(bytes);
    return true;
}

namespace {

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(path), reason);
}

} // namespace

bool openFileForReading(QFile *file, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder, not a file"));
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(file->errorString());
    return true;
}

bool readWholeFile(const QString &path, QByteArray *data, QString *error)
{
    QFile file;
    if (!openFileForReading(&file, path, error))
        return false;
    QString reason;
    if (!readWholeDevice(file, data, &reason)) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    }
    return true;
}

QString maxFileSizeText()
{
    return QStringLiteral("%1 MB").arg(kMaxFileBytes >> 20);
}

bool readWholeFileWithinLimit(const QString &path, QByteArray *data, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    };
    auto tooLarge = [&](qint64 size) {
        // Rounded up, so that a file just over the limit does not read as the limit.
        const qint64 tenths = (size * 10 + (qint64(1) << 20) - 1) >> 20;
        return fail(QStringLiteral("the file is %1.%2 MB, and files of more than %3 are not opened")
                        .arg(tenths / 10).arg(tenths % 10).arg(maxFileSizeText()));
    };
    const QFileInfo info(path);
    // Devices and pipes have no end that can be known before reading: /dev/zero never
    // ends, and a pipe with no writer blocks the open itself.
    if (!path.isEmpty() && info.exists() && !info.isFile() && !info.isDir())
        return fail(QStringLiteral("it is a device or a pipe, not a file"));
    if (info.size() > kMaxFileBytes)
        return tooLarge(info.size());
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, error))
        return false;
    // A file that grew after it was measured.
    if (bytes.size() > kMaxFileBytes)
        return tooLarge(bytes.size());
    *data = std::move(bytes);
    return true;
}

bool writeWholeFile(const QString &path, QByteArrayView data, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2.").arg(displayPath(path), reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder, not a file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Flush before commit: commit() alone lets a failed flush through and replaces the
    // old file with a cut-off one.
    if (file.write(data.data(), data.size()) != data.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace glyphsmith
