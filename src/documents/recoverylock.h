#pragma once

#include <QString>

#include <memory>

namespace glyphsmith {

/// The lock beside a recovery session's folder: a regular file of the user's, held with
/// flock() by the program whose session it is, so that only that program's end frees it.
/// What the file holds (the process id, for people who look) is never read: a lock that
/// is empty, damaged or names a process that runs again is free all the same once no
/// program holds it. The lock is never opened through a link, nor in a way that could
/// block on a pipe or device put at its name.
class SessionLock
{
public:
    enum class Outcome {
        Held,    ///< this program holds it now
        Busy,    ///< a running program holds it
        Gone,    ///< there is none (or it went while it was taken)
        Problem, ///< it cannot be used: the reason is given
    };

    ~SessionLock();
    SessionLock(const SessionLock &) = delete;
    SessionLock &operator=(const SessionLock &) = delete;

    /// Makes and holds a new lock at `path`; Busy when the name is taken.
    static Outcome create(const QString &path, std::unique_ptr<SessionLock> *lock, QString *reason);

    /// Holds the lock at `path` when no program does. A lock that is not a regular file of
    /// the user's (a link, a pipe, a device, another user's file) is a Problem.
    static Outcome take(const QString &path, std::unique_ptr<SessionLock> *lock, QString *reason);

    /// Removes the lock's file, then lets go of it.
    void removeAndRelease();

private:
    SessionLock(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    // Whether `path` still names the file held, so that it was not removed before it was held.
    bool stillNamed() const;

    QString m_path;
    int m_fd = -1;
};

} // namespace glyphsmith
