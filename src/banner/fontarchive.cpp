/*
 * Unpacks a font that was shipped as a zip archive. The code finds the end record, follows it to
 * the first entry of the central directory, and from there to that entry's local header and data.
 * It then copies the data if stored, or inflates it if deflated, and checks it against the
 * directory's size and CRC-32. Only the first entry is ever read.
 */
#include "banner/fontarchive.h"

#include <zlib.h>

#include <climits>

namespace glyphsmith {

namespace {

// The little-endian signatures that open a local file header, a central directory entry and the
// end record.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
// Fixed sizes of those three records, before their variable-length name, extra and comment fields.
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kLocalSize = 30;

quint32 le16(QByteArrayView b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}

quint32 le32(QByteArrayView b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Always returns false, so a caller can return its result directly.
bool damaged(QString *error, const QString &why)
{
    *error = QStringLiteral("is a damaged zip archive: ") + why;
    return false;
}

} // namespace

// True only when the first four bytes are a local header signature, so an archive with leading
// data before its first entry is not recognised.
bool isZipArchive(QByteArrayView bytes)
{
    return bytes.size() >= 4 && le32(bytes, 0) == kLocalHeader;
}

// `file` is cleared first, so it stays empty on every failure; `limit` caps the unpacked size the
// directory declares.
bool unpackFirstFile(QByteArrayView archive, qsizetype limit, QByteArray *file, QString *error)
{
    file->clear();
    // The directory's end record closes the archive, before a comment of at most 64 KB.
    qsizetype end = -1;
    // Scans backwards from the last place a 22-byte record fits, at most 64 KB further back, since
    // the trailing comment's length is 16 bits; `at >= 0` stops the scan early in short files.
    for (qsizetype at = archive.size() - kEndSize; at >= 0 && at >= archive.size() - kEndSize - 0xFFFF;
         --at) {
        if (le32(archive, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return damaged(error,
                       QStringLiteral("the directory at its end is missing (the file may be cut short)"));
    const quint32 entries = le16(archive, end + 10);
    const qint64 directory = le32(archive, end + 16);
    if (entries == 0)
        return damaged(error, QStringLiteral("it holds no file"));
    // The first directory entry must lie wholly before the end record.
    if (directory + kCentralSize > end || le32(archive, directory) != kCentralHeader)
        return damaged(error, QStringLiteral("its directory is not where its end record says"));
    const quint32 flags = le16(archive, directory + 8);
    const quint32 method = le16(archive, directory + 10);
    const quint32 crc = le32(archive, directory + 16);
    const qint64 packedSize = le32(archive, directory + 20);
    const qint64 size = le32(archive, directory + 24);
    const qint64 local = le32(archive, directory + 42);
    if (flags & 1) {
        *error = QStringLiteral("is an encrypted zip archive");
        return false;
    }
    // All-ones values mark fields moved to a ZIP64 extra record.
    if (packedSize == 0xFFFFFFFF || size == 0xFFFFFFFF || local == 0xFFFFFFFF) {
        *error = QStringLiteral("is a zip archive of the 64-bit kind, which fonts do not need");
        return false;
    }
    if (size > limit) {
        *error = QStringLiteral("unpacks to %1 bytes, more than the %2 MB a font may have")
                     .arg(size)
                     .arg(limit >> 20);
        return false;
    }
    if (method != 0 && method != 8) {
        *error = QStringLiteral("is packed by a method other than deflate (method %1)").arg(method);
        return false;
    }
    if (local + kLocalSize > archive.size() || le32(archive, local) != kLocalHeader)
        return damaged(error, QStringLiteral("its first file is not where its directory says"));
    // The data follow the 30-byte header, the name and the extra field: local 0, name length 10,
    // extra 0 gives data at 40.
    const qint64 data = local + kLocalSize + le16(archive, local + 26) + le16(archive, local + 28);
    if (data + packedSize > archive.size())
        return damaged(error, QStringLiteral("its first file is cut short"));
    const QByteArrayView packed = archive.sliced(data, packedSize);

    QByteArray unpacked;
    if (method == 0) {
        if (packedSize != size)
            return damaged(error, QStringLiteral("its stored file's sizes disagree"));
        unpacked = packed.toByteArray();
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate, with no zlib header or trailer, as zip entries
        // store it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            *error = QStringLiteral("could not be unpacked: zlib did not start");
            return false;
        }
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        stream.avail_in = uInt(packed.size());
        // One byte of room more than the size given, so that a stream that runs longer shows.
        QByteArray room(size + 1, Qt::Uninitialized);
        stream.next_out = reinterpret_cast<Bytef *>(room.data());
        stream.avail_out = uInt(room.size());
        const int status = inflate(&stream, Z_FINISH);
        const qint64 produced = qint64(stream.total_out);
        inflateEnd(&stream);
        // Z_BUF_ERROR here means the output room filled or the input ended before the stream did;
        // for a declared size of 100, inflating 101 bytes fails the size test.
        if (status != Z_STREAM_END || produced != size)
            return damaged(
                error, status == Z_STREAM_END || status == Z_BUF_ERROR
                           ? QStringLiteral("its first file does not unpack to the size its directory gives")
                           : QStringLiteral("its first file's packed data are corrupt"));
        unpacked = room.first(size);
    }
    // The CRC-32 over the unpacked bytes must match the directory's; this catches stored data as
    // well as inflated data.
    if (crc32(0, reinterpret_cast<const Bytef *>(unpacked.constData()), uInt(unpacked.size())) != crc)
        return damaged(error, QStringLiteral("its first file does not match its checksum"));
    *file = unpacked;
    return true;
}

} // namespace glyphsmith
