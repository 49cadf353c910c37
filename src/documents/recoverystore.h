#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class QLockFile;

namespace glyphsmith {

/// The folder that holds the recovery copies of every running program: "recovery" in the
/// user's data folder of the program.
QString recoveryFolder();

/// Largest journal read back; a journal lists captions and paths, so anything larger is damaged.
inline constexpr qint64 kMaxJournalBytes = qint64(8) << 20;

/// What a journal says of one document.
struct RecoveryEntry
{
    QString caption;    ///< the window's caption
    QString sourcePath; ///< the file the text came from or was saved to; empty when none
    QString copyName;   ///< the copy's file name in the session folder
};

/// The journal as text: JSON, so that any caption or path (line breaks, tabs, any
/// character) reads back as it was written.
QByteArray journalText(const QList<RecoveryEntry> &entries);

/// Reads a journal's text; false with `error` set when it is not one.
bool parseJournal(QByteArrayView text, QList<RecoveryEntry> *entries, QString *error);

/// The recovery copies of one running program: a session folder of its own in the recovery
/// folder, created 0700, held by a lock beside it that only this program's death frees. Each
/// document has a copy (its Windows-1252 bytes, 0600) and a line in the journal; both are
/// written to a temporary file first and then renamed into place, so the journal never names
/// a copy that is not complete, and nothing is ever written through a link that someone put
/// in the folder. Use it from one thread at a time.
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
    /// Gives up, writing nothing, once `cancel` is set.
    bool writeCopy(int id, const RecoveryEntry &entry, QByteArrayView utf8, const std::atomic<bool> *cancel,
                   QString *error);

    /// Takes document `id` out of the journal, then removes its copy.
    bool removeCopy(int id, QString *error);

    /// Whether document `id` has a copy.
    bool hasCopy(int id) const { return m_entries.count(id) != 0; }

    /// Removes the whole session, its folder and its lock: the program ends in order.
    void remove();

private:
    RecoverySession() = default;
    bool writeJournal(QString *error);

    QString m_folder;
    int m_folderFd = -1;
    std::unique_ptr<QLockFile> m_lock;
    std::map<int, RecoveryEntry> m_entries;
    bool m_journalCurrent = true; ///< the journal on disk lists m_entries
};

/// A session whose program is gone, held by its lock while it is looked at.
class AbandonedSession
{
public:
    AbandonedSession(QString folder, std::unique_ptr<QLockFile> lock);
    ~AbandonedSession();
    AbandonedSession(AbandonedSession &&) noexcept;
    AbandonedSession &operator=(AbandonedSession &&) noexcept;

    /// The session's folder.
    QString folder() const { return m_folder; }

    /// The documents that can be offered, in the order the journal lists them.
    QList<RecoveryEntry> entries;

    /// Reads the copy of `entry`, at most kMaxFileBytes. False with `error` naming the
    /// file and the reason when it cannot.
    bool readCopy(const RecoveryEntry &entry, QByteArray *text, QString *error) const;

    /// Removes the session's folder and its lock.
    void remove();

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

/// The sessions in `root` whose programs are gone, each now held by this program. A
/// journal that cannot be read or is damaged, or a copy that is missing, adds a message
/// naming the file and the reason to `problems`; what can be read is still offered (a
/// damaged journal's copies under their file names). Sessions of running programs are
/// left alone.
std::vector<AbandonedSession> findAbandonedSessions(const QString &root, QStringList *problems);

} // namespace glyphsmith
