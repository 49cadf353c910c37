/*
 * Makes and keeps this program's recovery session on disk. start makes the parent folders, checks
 * the root, then tries random session names, making the lock before the folder, and keeps an open
 * descriptor of the folder. writeCopy and removeCopy write and remove through that descriptor, and
 * m_entries mirrors what the journal lists. m_journalCurrent lets writeCopy skip the journal when
 * only text changed. remove takes the folder and then its lock away when the program ends in
 * order.
 */
#include "recoverystore.h"

#include "documents/recoveryfiles.h"
#include "documents/recoverylock.h"
#include "text/codec.h"
#include "text/descriptors.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace glyphsmith {

using namespace recoveryfiles;

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

// ---------------------------------------------------------------------------------------
// The session of this program

RecoverySession::RecoverySession() = default;

RecoverySession::~RecoverySession()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

std::unique_ptr<RecoverySession> RecoverySession::start(const QString &root, QString *error)
{
    auto fail = [&](const QString &path, const QString &reason) {
        if (error)
            *error = cannotWrite(path, reason);
        return nullptr;
    };
    // The folders above are the usual ones of the user's data; the recovery folder is ours.
    const QString parent = QFileInfo(root).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(parent, QStringLiteral("the folder cannot be made"));
    if (const int code = checkedReason(QFile::encodeName(root), true))
        return fail(root, folderReason(code));
    std::unique_ptr<RecoverySession> session(new RecoverySession);
    // Up to 100 random 64-bit names, padded to 16 hex digits, are tried; a clash with an existing
    // lock or folder only moves on to the next name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = root + QLatin1Char('/') + kSessionPrefix +
                               QString::number(QRandomGenerator::global()->generate64(), 16)
                                   .rightJustified(16, QLatin1Char('0'));
        // The lock first, then the folder: a folder is never seen without its lock.
        std::unique_ptr<SessionLock> lock;
        QString reason;
        const SessionLock::Outcome outcome = SessionLock::create(folder + kLockSuffix, &lock, &reason);
        if (outcome == SessionLock::Outcome::Busy)
            continue;
        if (outcome != SessionLock::Outcome::Held)
            return fail(folder + kLockSuffix, reason);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
            const int code = errno;
            // The lock goes before another name is tried, so no lock is left without its folder.
            lock->removeAndRelease();
            if (code == EEXIST)
                continue;
            return fail(folder, systemReason(code));
        }
        // Every later write and removal goes through this descriptor, so it lands in this folder
        // even if its path is later renamed or replaced.
        session->m_folderFd = openFolder(folder);
        if (session->m_folderFd < 0) {
            const int code = errno;
            // The folder goes before its lock, the reverse of the order they were made in.
            QDir(folder).removeRecursively();
            lock->removeAndRelease();
            return fail(folder, systemReason(code));
        }
        session->m_folder = folder;
        session->m_lock = std::move(lock);
        return session;
    }
    // When all 100 names are taken, the reason is the system's "file exists".
    return fail(root, systemReason(EEXIST));
}

bool RecoverySession::writeJournal(QString *error)
{
    QList<RecoveryEntry> entries;
    // The journal lists entries in id order, since m_entries is a std::map.
    for (const auto &[id, entry] : m_entries)
        entries.append(entry);
    const int code = writeFileAt(m_folderFd, kJournalName, journalText(entries), nullptr);
    // A failed write marks the journal stale, so the next writeCopy rewrites it even when nothing
    // in it changed.
    m_journalCurrent = code == 0;
    if (code != 0 && error)
        *error = cannotWrite(m_folder + QLatin1Char('/') + kJournalName, systemReason(code));
    return code == 0;
}

bool RecoverySession::writeCopy(int id, const RecoveryEntry &entry, QByteArrayView utf8,
                                const std::atomic<bool> *cancel, QString *error, bool *tooLarge)
{
    RecoveryEntry written = entry;
    written.copyName = QString::number(id) + QLatin1StringView(kCopySuffix);
    // The conversion comes before the size check, so the limit applies to the bytes on disk, not
    // the UTF-8.
    const QByteArray bytes = cp1252::fromUtf8(utf8).bytes;
    if (cancel && cancel->load())
        return false;
    // A copy is read back by the rule of every document read, so a larger one is not made.
    if (bytes.size() > kMaxFileBytes) {
        if (tooLarge)
            *tooLarge = true;
        if (error)
            *error =
                cannotWrite(m_folder + QLatin1Char('/') + written.copyName,
                            QStringLiteral("the document is larger than %1 MB").arg(kMaxFileBytes >> 20));
        return false;
    }
    if (const int code = writeFileAt(m_folderFd, written.copyName, bytes, cancel)) {
        // A cancelled write returns false with no error and leaves m_entries as it was.
        if (code == ECANCELED)
            return false;
        if (error)
            *error = cannotWrite(m_folder + QLatin1Char('/') + written.copyName, systemReason(code));
        return false;
    }
    const auto known = m_entries.find(id);
    // Text alone leaves the journal as it is; a new id, a changed caption or source path, or a
    // stale journal rewrites it.
    const bool journalChanges = !m_journalCurrent || known == m_entries.end() ||
                                known->second.caption != written.caption ||
                                known->second.sourcePath != written.sourcePath;
    m_entries[id] = written;
    return !journalChanges || writeJournal(error);
}

bool RecoverySession::removeCopy(int id, QString *error)
{
    const auto known = m_entries.find(id);
    // An id never written counts as removed.
    if (known == m_entries.end())
        return true;
    const QString copyName = known->second.copyName;
    m_entries.erase(known);
    // The journal first: a copy it does not name is never offered.
    if (!writeJournal(error))
        return false;
    ::unlinkat(m_folderFd, QFile::encodeName(copyName).constData(), 0);
    return true;
}

void RecoverySession::remove()
{
    if (m_folder.isEmpty())
        return;
    ::close(std::exchange(m_folderFd, -1));
    QDir(m_folder).removeRecursively();
    m_entries.clear();
    m_lock->removeAndRelease();
    m_folder.clear();
}

} // namespace glyphsmith
