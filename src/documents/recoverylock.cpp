#include "recoverylock.h"

#include "text/descriptors.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphsmith {
namespace {

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Why the file `st` describes is no lock of ours, or empty when it is one.
QString notALock(const struct stat &st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is damaged (a symbolic link)");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is damaged (not a regular file)");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    return {};
}

// Holds `fd` with flock(): 0, EWOULDBLOCK when a program holds it, or the system's reason.
int hold(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace

SessionLock::~SessionLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SessionLock::stillNamed() const
{
    struct stat held, named;
    return ::fstat(m_fd, &held) == 0 && ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

SessionLock::Outcome SessionLock::create(const QString &path, std::unique_ptr<SessionLock> *lock,
                                         QString *reason)
{
    const int fd = openRetrying(QFile::encodeName(path), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        *reason = systemReason(errno);
        return errno == EEXIST ? Outcome::Busy : Outcome::Problem;
    }
    // Another program that finds it before it is held may take it for a dead one's and
    // remove it: then its name is free again, and this one is not used.
    std::unique_ptr<SessionLock> made(new SessionLock(path, fd));
    if (const int code = hold(fd); code != 0 && code != EWOULDBLOCK) {
        // A file system without locks: no session can be kept safely.
        ::unlink(QFile::encodeName(path).constData());
        *reason = systemReason(code);
        return Outcome::Problem;
    } else if (code != 0 || !made->stillNamed()) {
        return Outcome::Busy;
    }
    const QByteArray content = QByteArray::number(qint64(::getpid())) + "\nglyphsmith\n" +
                               QSysInfo::machineHostName().toUtf8() + '\n';
    writeAllTo(fd, content);
    *lock = std::move(made);
    return Outcome::Held;
}

SessionLock::Outcome SessionLock::take(const QString &path, std::unique_ptr<SessionLock> *lock,
                                       QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        *reason = systemReason(errno);
        return errno == ENOENT ? Outcome::Gone : Outcome::Problem;
    }
    if (*reason = notALock(st); !reason->isEmpty())
        return Outcome::Problem;
    const int fd = openRetrying(name, O_RDONLY);
    if (fd < 0) {
        const int code = errno;
        *reason = code == ELOOP ? QStringLiteral("it is damaged (a symbolic link)") : systemReason(code);
        return code == ENOENT ? Outcome::Gone : Outcome::Problem;
    }
    std::unique_ptr<SessionLock> taken(new SessionLock(path, fd));
    // Swapped for something else between the look and the open.
    if (::fstat(fd, &st) != 0 || !(*reason = notALock(st)).isEmpty()) {
        if (reason->isEmpty())
            *reason = systemReason(errno);
        return Outcome::Problem;
    }
    if (const int code = hold(fd)) {
        *reason = systemReason(code);
        return code == EWOULDBLOCK ? Outcome::Busy : Outcome::Problem;
    }
    // Removed by another program that held it before: its session went with it.
    if (!taken->stillNamed())
        return Outcome::Gone;
    *lock = std::move(taken);
    return Outcome::Held;
}

void SessionLock::removeAndRelease()
{
    if (m_fd < 0)
        return;
    if (stillNamed())
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace glyphsmith
