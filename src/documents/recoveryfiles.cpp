#include "recoveryfiles.h"

#include "text/descriptors.h"
#include "text/fileio.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace glyphsmith::recoveryfiles {
namespace {

constexpr qsizetype kWritePiece = qsizetype(1) << 20;

} // namespace

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2.").arg(displayPath(path), reason);
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(path), reason);
}

int openRetrying(int folder, const char *name, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder of ours to keep files in: made 0700 when missing; one that is there must be a
// real folder (not a link to one) that belongs to us, and is made 0700.
int checkedReason(const QByteArray &path, bool create)
{
    if (create && ::mkdir(path.constData(), 0700) == 0)
        return 0;
    if (create && errno != EEXIST)
        return errno;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return -1;
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return errno;
    return 0;
}

QString folderReason(int code)
{
    return code < 0 ? QStringLiteral("it is not a folder of this user (a link, a file, or another user's)")
                    : systemReason(code);
}

// Writes `data` as file `name` of the open folder `folder`: a new temporary file (0600,
// made exclusively, so never through a link) takes the bytes and is renamed over the name,
// which replaces whatever entry is there, a link included, without following it.
int writeFileAt(int folder, const QString &name, QByteArrayView data, const std::atomic<bool> *cancel)
{
    const QByteArray target = QFile::encodeName(name);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary =
            '.' + target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = openRetrying(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int code = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    for (qsizetype at = 0; code == 0 && at < data.size(); at += kWritePiece) {
        if (cancel && cancel->load())
            code = ECANCELED;
        else
            code = writeAllTo(fd, data.sliced(at, std::min(kWritePiece, data.size() - at)));
    }
    if (code == 0 && ::fdatasync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0 && errno != EINTR)
        code = errno;
    if (code == 0 && ::renameat(folder, temporary.constData(), folder, target.constData()) != 0)
        code = errno;
    if (code != 0)
        ::unlinkat(folder, temporary.constData(), 0);
    return code;
}

// Reads file `name` of the open folder `folder`, a regular file of at most `limit` bytes,
// never through a link.
bool readFileAt(int folder, const QString &path, const QString &name, qint64 limit, QByteArray *data,
                QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = cannotRead(path, reason);
        return false;
    };
    const int fd =
        openRetrying(folder, QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return fail(errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemReason(errno));
    QFile file;
    struct stat st;
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = systemReason(errno);
    else if (!S_ISREG(st.st_mode))
        problem = QStringLiteral("it is not a regular file");
    else if (st.st_size > limit)
        problem = QStringLiteral("it is larger than %1 MB").arg(limit >> 20);
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        problem = file.errorString();
    if (!problem.isEmpty()) {
        if (!file.isOpen())
            ::close(fd);
        return fail(problem);
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return fail(file.errorString());
    // One that changed since it was measured is taken as it was read, within the limit.
    bytes.truncate(got);
    *data = std::move(bytes);
    return true;
}

int openFolder(const QString &path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace glyphsmith::recoveryfiles
