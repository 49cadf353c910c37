// The sessions that programs which ended without closing left in the recovery folder.

#include "documents/recoveryfiles.h"
#include "documents/recoverylock.h"
#include "documents/recoverystore.h"
#include "text/descriptors.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace glyphsmith {

using namespace recoveryfiles;

namespace {

// The problems of one session: the first few named, the others counted.
class SessionProblems
{
public:
    SessionProblems(QStringList *out, QString folder) : m_out(out), m_folder(std::move(folder)) {}
    // Runs when a session's checks end: the problems counted past kProblemsNamedPerSession are
    // summed up in one line, appended after the ones that were named.
    ~SessionProblems()
    {
        if (m_count > kProblemsNamedPerSession)
            m_out->append(QStringLiteral("And %1 more problems in \"%2\".")
                              .arg(m_count - kProblemsNamedPerSession)
                              .arg(displayPath(m_folder)));
    }
    void add(const QString &problem)
    {
        // The count keeps going past the limit so that the destructor knows how many went unnamed.
        // For example, with a limit of 3 and 5 problems, three are listed, then "And 2 more
        // problems".
        if (++m_count <= kProblemsNamedPerSession)
            m_out->append(problem);
    }

private:
    QStringList *m_out;
    QString m_folder;
    qsizetype m_count = 0;
};

// The names in the open folder `fd` of the copies there, in a stable order; 0 or errno.
int copyNamesIn(int fd, QStringList *names)
{
    // The descriptor is duplicated because closedir closes the one that fdopendir takes over. The
    // caller's fd stays open for its own later use.
    const int listed = ::dup(fd);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        const int code = errno;
        if (listed >= 0)
            ::close(listed);
        return code;
    }
    // Cleared first because readdir returns null both at the end and on failure, and only errno
    // tells the two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isCopyName(name))
            names->append(name);
    }
    const int code = errno;
    ::closedir(dir);
    if (code != 0)
        return code;
    // 2.copy before 10.copy: the order the program made them in.
    std::sort(names->begin(), names->end(), [](const QString &a, const QString &b) {
        // Shorter names sort first, then by text. "2.copy" (6 characters) comes before "10.copy"
        // (7), where plain text order would put "10.copy" first.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return 0;
}

} // namespace

AbandonedSession::AbandonedSession(QString folder, std::unique_ptr<SessionLock> lock)
    : m_folder(std::move(folder)), m_lock(std::move(lock))
{}
AbandonedSession::~AbandonedSession() = default;
AbandonedSession::AbandonedSession(AbandonedSession &&) noexcept = default;
AbandonedSession &AbandonedSession::operator=(AbandonedSession &&) noexcept = default;

bool AbandonedSession::readCopy(const RecoveryEntry &entry, QByteArray *text, QString *error) const
{
    // The folder is opened again for each read, and the copy is read relative to it, no larger
    // than kMaxFileBytes. A folder that cannot be opened is reported against the copy's path, with
    // errno's reason.
    const QString path = m_folder + QLatin1Char('/') + entry.copyName;
    const int folder = openFolder(m_folder);
    if (folder < 0) {
        if (error)
            *error = cannotRead(path, systemReason(errno));
        return false;
    }
    const bool read = readFileAt(folder, path, entry.copyName, kMaxFileBytes, text, error);
    ::close(folder);
    return read;
}

void AbandonedSession::release()
{
    // An empty m_folder is what makes a later finish return at once, so a released session is
    // never touched again.
    m_lock.reset();
    m_folder.clear();
}

void AbandonedSession::finish(const QList<RecoveryEntry> &done)
{
    if (m_folder.isEmpty())
        return;
    QSet<QString> gone;
    for (const RecoveryEntry &entry : done)
        gone.insert(entry.copyName);
    // What stays is every entry held back when the session was loaded (m_kept), plus each offered
    // entry whose copyName is not among those done.
    QList<RecoveryEntry> rest = m_kept;
    for (const RecoveryEntry &entry : std::as_const(entries)) {
        if (!gone.contains(entry.copyName))
            rest.append(entry);
    }
    // Nothing is left: the whole session folder goes, then its lock file is removed and released.
    if (rest.isEmpty()) {
        QDir(m_folder).removeRecursively();
        if (m_lock)
            m_lock->removeAndRelease();
        release();
        return;
    }
    // The journal first: it never names a copy that is gone, and what it lists stays.
    const int fd = openFolder(m_folder);
    // Copies are unlinked only after the new journal is written in full. If the folder cannot be
    // opened or the write fails, nothing is removed, and the old journal and copies stay.
    if (fd >= 0 && writeFileAt(fd, kJournalName, journalText(rest), nullptr) == 0) {
        for (const QString &name : std::as_const(gone))
            ::unlinkat(fd, QFile::encodeName(name).constData(), 0);
    }
    if (fd >= 0)
        ::close(fd);
    // Released in every case, so finish does its work at most once.
    release();
}

std::vector<AbandonedSession> findAbandonedSessions(const QString &root, QStringList *problems)
{
    std::vector<AbandonedSession> out;
    struct stat st;
    const QByteArray rootName = QFile::encodeName(root);
    // lstat, so a link at the root is seen as itself. A root that does not exist is no problem and
    // simply yields no sessions.
    if (::lstat(rootName.constData(), &st) != 0) {
        if (errno != ENOENT)
            problems->append(cannotRead(root, systemReason(errno)));
        return out;
    }
    if (const int code = checkedReason(rootName, false)) {
        problems->append(cannotRead(root, folderReason(code)));
        return out;
    }
    QDir dir(root);
    if (!dir.isReadable()) {
        problems->append(cannotRead(root, QStringLiteral("the folder cannot be listed")));
        return out;
    }
    const auto skipped = [problems](const QString &path, const QString &reason) {
        problems->append(QStringLiteral("The recovery session \"%1\" is left as it is: %2.")
                             .arg(displayPath(path), reason));
    };
    // Every entry, whatever it is: pipes and devices are looked at, never opened.
    const QStringList names =
        dir.entryList({kSessionPrefix + QLatin1Char('*')},
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QSet<QString> present(names.begin(), names.end());
    // A lock whose program died before it made its folder is freed.
    for (const QString &name : names) {
        // Only a lock whose session folder name (the name less kLockSuffix) is absent from the
        // listing is looked at here.
        if (!name.endsWith(kLockSuffix) || present.contains(name.chopped(kLockSuffix.size())))
            continue;
        std::unique_ptr<SessionLock> lock;
        QString reason;
        const QString path = dir.filePath(name);
        const SessionLock::Outcome outcome = SessionLock::take(path, &lock, &reason);
        // The lock goes only if it was taken and the folder is still missing when checked after
        // taking it, so a folder made meanwhile keeps its lock. A Busy or Gone outcome is passed
        // over silently.
        if (outcome == SessionLock::Outcome::Held &&
            ::lstat(QFile::encodeName(path.chopped(kLockSuffix.size())).constData(), &st) != 0 &&
            errno == ENOENT)
            lock->removeAndRelease();
        else if (outcome == SessionLock::Outcome::Problem)
            problems->append(cannotRead(path, reason));
    }
    qsizetype waiting = 0;
    for (const QString &name : names) {
        if (name.endsWith(kLockSuffix))
            continue;
        const QString folder = dir.filePath(name);
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
            continue; // gone meanwhile
        if (!S_ISDIR(st.st_mode)) {
            skipped(folder, QStringLiteral("it is not a folder"));
            continue;
        }
        // Only folders owned by the effective user are taken up; any other owner's are reported
        // and left.
        if (st.st_uid != ::geteuid()) {
            skipped(folder, QStringLiteral("it belongs to another user"));
            continue;
        }
        // Sessions past kMaxSessionsAtOnce are only counted here; the count is reported once, at
        // the end.
        if (int(out.size()) >= kMaxSessionsAtOnce) {
            ++waiting;
            continue;
        }
        std::unique_ptr<SessionLock> lock;
        QString reason;
        SessionLock::Outcome outcome = SessionLock::take(folder + kLockSuffix, &lock, &reason);
        if (outcome == SessionLock::Outcome::Gone) // its lock was removed by hand: a new one
            outcome = SessionLock::create(folder + kLockSuffix, &lock, &reason);
        if (outcome == SessionLock::Outcome::Busy || outcome == SessionLock::Outcome::Gone)
            continue; // its program runs
        if (outcome == SessionLock::Outcome::Problem) {
            skipped(folder, QStringLiteral("its lock \"%1\" cannot be used: %2")
                                .arg(displayPath(folder + kLockSuffix), reason));
            continue;
        }
        // The session holds the lock from here on. Every continue below destroys the session, and
        // the lock with it.
        AbandonedSession session(folder, std::move(lock));
        const int fd = openFolder(folder);
        if (fd < 0) {
            skipped(folder, systemReason(errno));
            continue;
        }
        // Made for each session, so its destructor appends the summary of that session's extra
        // problems when this pass of the loop ends.
        SessionProblems found(problems, folder);
        const QString journalPath = folder + QLatin1Char('/') + kJournalName;
        QByteArray journal;
        QString error;
        QList<RecoveryEntry> listed;
        bool complete = false; // all of it was looked at: a session found empty can go
        // Only a journal that is surely absent counts as a session that named nothing. Any other
        // failure of faccessat falls through to readFileAt, which reports it.
        if (::faccessat(fd, QFile::encodeName(kJournalName).constData(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT) {
            complete = true; // it ended before it named any copy
        } else if (!readFileAt(fd, journalPath, kJournalName, kMaxJournalBytes, &journal, &error)) {
            found.add(error);
        } else if (!parseJournal(journal, &listed, &error)) {
            found.add(cannotRead(journalPath, error));
        } else {
            complete = true;
        }
        // The copies the journal does not name are offered under their file names: a copy
        // is written before its journal, which may have failed, or be damaged.
        QSet<QString> named;
        for (const RecoveryEntry &entry : std::as_const(listed))
            named.insert(entry.copyName);
        QStringList copies;
        // A folder that cannot be listed leaves the session incomplete, so it is not removed even
        // when nothing is offered.
        if (const int code = copyNamesIn(fd, &copies)) {
            found.add(cannotRead(folder, systemReason(code)));
            complete = false;
        }
        for (const QString &copy : std::as_const(copies)) {
            if (!named.contains(copy))
                listed.append({copy, QString(), copy});
        }
        for (const RecoveryEntry &entry : std::as_const(listed)) {
            const QString copyPath = folder + QLatin1Char('/') + entry.copyName;
            const QByteArray copyName = QFile::encodeName(entry.copyName);
            QString problem;
            if (::fstatat(fd, copyName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                const int code = errno;
                found.add(cannotRead(copyPath, systemReason(code)));
                // A copy that is not there is not kept.
                if (code != ENOENT)
                    session.m_kept.append(entry);
                continue;
            }
            // The first check that applies gives the reason. The count limit is on the entries
            // offered so far, so every entry past kMaxJournalEntries is kept rather than offered.
            if (!S_ISREG(st.st_mode))
                problem = QStringLiteral("it is not a regular file");
            else if (st.st_size > kMaxFileBytes)
                problem = QStringLiteral("it is larger than %1 MB").arg(kMaxFileBytes >> 20);
            else if (session.entries.size() >= kMaxJournalEntries)
                problem = QStringLiteral("the session holds more than %1 documents").arg(kMaxJournalEntries);
            if (problem.isEmpty()) {
                session.entries.append(entry);
            } else {
                found.add(cannotRead(copyPath, problem));
                // Kept entries are not offered, but they stay in the journal that finish writes,
                // and their copies are never unlinked.
                session.m_kept.append(entry);
            }
        }
        ::close(fd);
        // A session with nothing offered or kept, and fully looked at, is removed at once. One
        // with nothing offered but something kept, or not fully read, is released and left on
        // disk. The rest are returned with their locks held.
        if (session.entries.isEmpty() && session.m_kept.isEmpty() && complete)
            session.finish({}); // nothing to offer or keep: done with at once
        else if (session.entries.isEmpty())
            session.release();
        else
            out.push_back(std::move(session));
    }
    // Reported once for all the sessions that were over the limit, naming the root folder.
    if (waiting > 0)
        problems->append(QStringLiteral("%1 more recovery sessions in \"%2\" are left for the next start.")
                             .arg(waiting)
                             .arg(displayPath(root)));
    return out;
}

} // namespace glyphsmith
