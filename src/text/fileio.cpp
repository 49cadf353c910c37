#include "fileio.h"

#include "text/hugepages.h"

#include "text/descriptors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphsmith {

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // One file under two names, hard links included, is one device and inode.
    struct stat first
    {
    };
    struct stat second
    {
    };
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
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

QString maxFileSizeText()
{
    return QStringLiteral("%1 MB").arg(kMaxFileBytes >> 20);
}

bool readWholeDeviceWithinLimit(QIODevice &device, QByteArray *data, QString *error)
{
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray bytes;
    // A file says its size: room for all of it and one byte more, to find its end, so that
    // it is read in place with no copy as the buffer grows.
    if (!device.isSequential()) {
        bytes.reserve(qsizetype(std::clamp(device.size() - device.pos(), qint64(0), kMaxFileBytes) + 1));
        adviseHugePages(bytes.data(), bytes.capacity());
    }
    while (true) {
        const qsizetype had = bytes.size();
        const qint64 room = bytes.capacity() - had;
        // One byte more than the limit tells a longer input from one of just the limit.
        const qint64 want = std::min(room > 0 ? room : kPiece, kMaxFileBytes + 1 - had);
        bytes.resize(had + want);
        const qint64 got = device.read(bytes.data() + had, want);
        if (got < 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        bytes.resize(had + got);
        if (bytes.size() > kMaxFileBytes) {
            if (error)
                *error = QStringLiteral("it is longer than %1, and longer inputs are not read")
                             .arg(maxFileSizeText());
            return false;
        }
        if (got == 0)
            break;
    }
    *data = std::move(bytes);
    return true;
}

namespace {

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(path), reason);
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2.").arg(displayPath(path), reason);
}

const QString kFolder = QStringLiteral("it is a folder, not a file");
const QString kNotAFile = QStringLiteral("it is a device or a pipe, not a file");

#ifdef Q_OS_UNIX

int openRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool clearNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Opens without blocking (a pipe without a writer would block the open itself), then
// looks at what was opened through the descriptor: no other file can take the name's
// place between the look and the read.
bool openForReading(QFile *file, const QString &path, QString *error, bool streams)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    const int fd = openRetrying(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return fail(systemReason(errno));
    struct stat st;
    QString problem;
    if (::fstat(fd, &st) != 0 || !clearNonBlocking(fd))
        problem = systemReason(errno);
    else if (S_ISDIR(st.st_mode))
        problem = kFolder;
    else if (!S_ISREG(st.st_mode) && !streams)
        problem = kNotAFile;
    if (!problem.isEmpty()) {
        ::close(fd);
        return fail(problem);
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file->errorString());
    }
    return true;
}

// The file a chain of symbolic links ends at: `path` itself when it is no link. Links
// in the folders on the way are the system's to follow.
bool followLinks(const QByteArray &path, QByteArray *target, int *code)
{
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
        if (n < 0) {
            *code = errno;
            return false;
        }
        link.truncate(n);
        if (!link.startsWith('/'))
            link.prepend(current.left(current.lastIndexOf('/') + 1));
        current = link;
    }
    *code = ELOOP;
    return false;
}

// A device or a pipe: written into, as any program writes into /dev/null or a pipe.
bool writeIntoStream(const QByteArray &target, QByteArrayView data, const std::function<bool(QString)> &fail)
{
    // Without blocking, so that a pipe that no one reads is refused instead of waiting.
    const int fd = openRetrying(target.constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return fail(errno == ENXIO ? QStringLiteral("it is a pipe that no program reads")
                                   : systemReason(errno));
    struct stat st;
    int code = 0;
    if (::fstat(fd, &st) != 0 || !clearNonBlocking(fd))
        code = errno;
    else if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        code = EAGAIN; // it was changed for a file while it was opened: nothing is written
    else
        code = writeAllTo(fd, data);
    if (::close(fd) != 0 && code == 0 && errno != EINTR)
        code = errno;
    if (code == EAGAIN)
        return fail(QStringLiteral("it was replaced while it was opened"));
    return code == 0 || fail(systemReason(code));
}

// A regular file with other hard links: replacing it would part it from its other names,
// so it is written in place, and its old contents, read first, are put back when the
// write fails.
bool writeInPlace(const QByteArray &target, const struct stat &seen, QByteArrayView data,
                  const std::function<bool(QString)> &fail)
{
    if (seen.st_size > kMaxFileBytes)
        return fail(QStringLiteral("it has other hard links, and a copy of its old contents, which is larger "
                                   "than %1, cannot be kept to put back if the write fails")
                        .arg(maxFileSizeText()));
    const int fd = openRetrying(target.constData(), O_RDWR);
    if (fd < 0)
        return fail(systemReason(errno));
    auto closeAndFail = [&](const QString &reason) {
        ::close(fd);
        return fail(reason);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return closeAndFail(systemReason(errno));
    if (!S_ISREG(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino ||
        st.st_size > kMaxFileBytes)
        return closeAndFail(QStringLiteral("it was replaced while it was opened"));
    QByteArray old(qsizetype(st.st_size), Qt::Uninitialized);
    for (qsizetype done = 0; done < old.size();) {
        const ssize_t n = ::pread(fd, old.data() + done, size_t(old.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return closeAndFail(systemReason(errno));
        if (n == 0) {
            old.truncate(done);
            break;
        }
        done += n;
    }
    int code = writeAllTo(fd, data, 0);
    if (code == 0 && ::ftruncate(fd, data.size()) == 0 && ::fdatasync(fd) == 0) {
        if (::close(fd) == 0 || errno == EINTR)
            return true;
        return fail(systemReason(errno));
    }
    if (code == 0)
        code = errno;
    int putBack = writeAllTo(fd, old, 0);
    if (putBack == 0 && (::ftruncate(fd, old.size()) != 0 || ::fdatasync(fd) != 0))
        putBack = errno;
    ::close(fd);
    if (putBack)
        return fail(QStringLiteral("%1, and its old contents could not be put back: %2")
                        .arg(systemReason(code), systemReason(putBack)));
    return fail(QStringLiteral("%1; its old contents were put back").arg(systemReason(code)));
}

// Nothing there, or a regular file of one name: a temporary file beside it takes the
// whole text and then its name, so the name always holds the old file or the new one.
bool replaceAtomically(const QByteArray &target, const struct stat *old, QByteArrayView data,
                       const std::function<bool(QString)> &fail)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    // Short enough for any name the folder can hold.
    const QByteArray name = target.mid(slash + 1).left(200);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + '.' + name + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // Created as any new file is (0666 less the umask), so a new file gets the usual bits.
        fd = openRetrying(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(systemReason(errno));
    }
    if (fd < 0)
        return fail(systemReason(EEXIST));
    int code = 0;
    if (old) {
        // The root user can give the file back to its owner; anyone else keeps at least
        // the group when they belong to it.
        if (::geteuid() == 0) {
            if (::fchown(fd, old->st_uid, old->st_gid) != 0)
                code = errno;
        } else if (::fchown(fd, uid_t(-1), old->st_gid) != 0) {
            // Not in the file's group: the new file keeps ours.
        }
        // After the owner: changing the owner clears the set-ID bits.
        if (::fchmod(fd, old->st_mode & 07777) != 0 && code == 0)
            code = errno;
        // A file system without owners or modes (a FAT stick) refuses to change them, but
        // then gives every file the same ones: only a difference that shows is a failure.
        struct stat now;
        if (code != 0 && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == (old->st_mode & 07777) &&
            (::geteuid() != 0 || (now.st_uid == old->st_uid && now.st_gid == old->st_gid)))
            code = 0;
    }
    if (code == 0)
        code = writeAllTo(fd, data);
    if (code == 0 && ::fdatasync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0 && errno != EINTR)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        code = errno;
    if (code == 0)
        return true;
    ::unlink(temporary.constData());
    return fail(systemReason(code));
}

#endif

} // namespace

#ifdef Q_OS_UNIX

bool openFileForReading(QFile *file, const QString &path, QString *error)
{
    return openForReading(file, path, error, false);
}

bool openStreamForReading(QFile *file, const QString &path, QString *error)
{
    return openForReading(file, path, error, true);
}

#else

bool openFileForReading(QFile *file, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    const QFileInfo info(path);
    if (info.isDir())
        return fail(kFolder);
    if (info.exists() && !info.isFile())
        return fail(kNotAFile);
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(file->errorString());
    return true;
}

bool openStreamForReading(QFile *file, const QString &path, QString *error)
{
    return openFileForReading(file, path, error);
}

#endif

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
                        .arg(tenths / 10)
                        .arg(tenths % 10)
                        .arg(maxFileSizeText()));
    };
    QFile file;
    if (!openFileForReading(&file, path, error))
        return false;
    // Measured on the open file, so the size is the size of what is read.
    if (file.size() > kMaxFileBytes)
        return tooLarge(file.size());
    QByteArray bytes;
    QString reason;
    if (!readWholeDeviceWithinLimit(file, &bytes, &reason)) {
        // A file that grew after it was measured.
        if (file.error() == QFileDevice::NoError)
            return tooLarge(std::max(file.size(), kMaxFileBytes + 1));
        return fail(reason);
    }
    *data = std::move(bytes);
    return true;
}

bool writeWholeFile(const QString &path, QByteArrayView data, QString *error)
{
    const std::function<bool(QString)> fail = [&](const QString &reason) {
        if (error)
            *error = cannotWrite(path, reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
#ifdef Q_OS_UNIX
    // A symbolic link is followed, as editors do: the file it leads to is written (in that
    // file's folder, by the rules below) and the link stays a link. Replacing the link by
    // a file would quietly part it from the file everyone else reads through it.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // What the name leads to, through any links: a device or a pipe is opened by the name
    // as given, which also serves names such as /dev/stdout whose link is no path.
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return fail(kFolder);
        if (S_ISSOCK(st.st_mode))
            return fail(QStringLiteral("it is a socket, not a file"));
        if (S_ISBLK(st.st_mode))
            return fail(QStringLiteral("it is a disk device, not a file"));
        return writeIntoStream(name, data, fail);
    }
    QByteArray target;
    int code = 0;
    if (!followLinks(name, &target, &code))
        return fail(systemReason(code));
    if (::lstat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(systemReason(errno));
        return replaceAtomically(target, nullptr, data, fail);
    }
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("it was replaced while it was opened"));
    // A file that may not be written is not replaced either, though its folder would allow it.
    if (::access(target.constData(), W_OK) != 0)
        return fail(systemReason(errno));
    if (st.st_nlink > 1)
        return writeInPlace(target, st, data, fail);
    return replaceAtomically(target, &st, data, fail);
#else
    if (QFileInfo(path).isDir())
        return fail(kFolder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data.data(), data.size()) != data.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
#endif
}

} // namespace glyphsmith
