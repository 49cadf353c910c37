#pragma once

#include "documents/recoveryjournal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace glyphsmith {

class SessionLock;

/// The folder that holds the recovery copies of every running program: "recovery" in the
/// user's data folder of the program.
QString recoveryFolder();

/// Most sessions left behind that one start looks at (each is held by an open lock while it
/// is offered); the others wait for the next start.
inline constexpr int kMaxSessionsAtOnce = 100;

/// Most problems named for one session; the others are counted.
inline constexpr int kProblemsNamedPerSession = 5;

/// The recovery copies of one running program: a session folder of its own in the recovery
/// folder, created 0700, held by a lock beside it that only this program's end frees. Each
/// document has a copy (its Windows-1252 bytes, 0600, at most kMaxFileBytes, the limit of
/// any document read) and a line in the journal; both are written to a temporary file first
/// and then renamed into place, so the journal never names a copy that is not complete, and
/// nothing is ever written through a link that someone put in the folder. Use it from one
/// thread at a time.
class RecoverySession
{
public:
    ~RecoverySession();
    RecoverySession(const RecoverySession &) = delete;
    RecoverySession &operator=(const RecoverySession &) = delete;

    /// Starts a session in `root` (made 0700 when missing). Null, with `error` naming the
    /// folder and the reason, when it cannot.
    static std::unique_ptr<RecoverySession> start(const QString &root, QString *error);

    /// The session's folder.
    QString folder() const { return m_folder; }

    /// Writes the copy of document `id` from the editor's UTF-8 text, then the journal.
    /// Gives up, writing nothing, once `cancel` is set. A text larger than kMaxFileBytes
    /// is not written (`tooLarge` is set, and `error` says so); a copy written before stays.
    bool writeCopy(int id, const RecoveryEntry &entry, QByteArrayView utf8, const std::atomic<bool> *cancel,
                   QString *error, bool *tooLarge = nullptr);

    /// Takes document `id` out of the journal, then removes its copy.
    bool removeCopy(int id, QString *error);

    /// Whether document `id` has a copy.
    bool hasCopy(int id) const { return m_entries.count(id) != 0; }

    /// Removes the whole session, its folder and its lock: the program ends in order.
    void remove();

private:
    RecoverySession();
    bool writeJournal(QString *error);

    QString m_folder;
    int m_folderFd = -1;
    std::unique_ptr<SessionLock> m_lock;
    std::map<int, RecoveryEntry> m_entries;
    bool m_journalCurrent = true; ///< the journal on disk lists m_entries
};

/// A session whose program is gone, held by its lock while it is looked at.
class AbandonedSession
{
public:
    AbandonedSession(QString folder, std::unique_ptr<SessionLock> lock);
    ~AbandonedSession();
    AbandonedSession(AbandonedSession &&) noexcept;
    AbandonedSession &operator=(AbandonedSession &&) noexcept;

    /// The session's folder.
    QString folder() const { return m_folder; }

    /// The documents that can be offered: those the journal lists, in its order, then the
    /// copies it does not name, under their file names.
    QList<RecoveryEntry> entries;

    /// Reads the copy of `entry`, at most kMaxFileBytes. False with `error` naming the
    /// file and the reason when it cannot.
    bool readCopy(const RecoveryEntry &entry, QByteArray *text, QString *error) const;

    /// Takes `done` (restored or discarded) out of the session: the journal then lists the
    /// rest and their copies go. A session left with nothing goes whole. Then lets go of it.
    void finish(const QList<RecoveryEntry> &done);

    /// Discards every document offered: finish(entries).
    void remove() { finish(entries); }

    /// Leaves the session as it is, for the next start, and lets go of it.
    void release();

private:
    friend std::vector<AbandonedSession> findAbandonedSessions(const QString &, QStringList *);

    QString m_folder;
    std::unique_ptr<SessionLock> m_lock;
    QList<RecoveryEntry> m_kept; ///< named, but not offered: a copy that cannot be read
};

/// The sessions in `root` whose programs are gone, each now held by this program, at most
/// kMaxSessionsAtOnce of them. A journal, lock or copy that cannot be read or is damaged,
/// and a session skipped (another user's, or with a damaged lock), adds a message naming
/// the file and the reason to `problems`, at most kProblemsNamedPerSession for a session
/// and a count of the others. What can be read is still offered (a damaged journal's copies
/// under their file names), and nothing that is not offered is ever removed. Sessions of
/// running programs are left alone; a session with nothing in it is removed at once.
std::vector<AbandonedSession> findAbandonedSessions(const QString &root, QStringList *problems);

} // namespace glyphsmith
