#include "recoverystore.h"

#include "text/codec.h"
#include "text/descriptors.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace glyphsmith {
namespace {

const QString kJournalName = QStringLiteral("journal.json");
const QString kSessionPrefix = QStringLiteral("session-");
const QString kCopySuffix = QStringLiteral(".copy");
constexpr qsizetype kWritePiece = qsizetype(1) << 20;

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2.").arg(displayPath(path), reason);
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(path), reason);
}

int openRetrying(int folder, const char *name, int flags, mode_t mode = 0)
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

// A copy's file name is a bare name of ours: no folder, no hidden or temporary file.
bool isCopyName(const QString &name)
{
    return name.endsWith(kCopySuffix) && name.size() > kCopySuffix.size() &&
           !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

int openFolder(const QString &path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::unique_ptr<QLockFile> lockFor(const QString &sessionFolder)
{
    auto lock = std::make_unique<QLockFile>(sessionFolder + QStringLiteral(".lock"));
    // Never stale by age: only the death of its owner frees it.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QByteArray journalText(const QList<RecoveryEntry> &entries)
{
    QJsonArray documents;
    for (const RecoveryEntry &entry : entries) {
        QJsonObject document;
        document.insert(QStringLiteral("caption"), entry.caption);
        document.insert(QStringLiteral("source"),
                        entry.sourcePath.isEmpty() ? QJsonValue() : entry.sourcePath);
        document.insert(QStringLiteral("copy"), entry.copyName);
        documents.append(document);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("documents"), documents);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool parseJournal(QByteArrayView text, QList<RecoveryEntry> *entries, QString *error)
{
    QJsonParseError parsed;
    const QJsonDocument json = QJsonDocument::fromJson(text.toByteArray(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        *error = QStringLiteral("it is damaged (%1 at byte %2)").arg(parsed.errorString()).arg(parsed.offset);
        return false;
    }
    const QJsonObject root = json.object();
    if (!json.isObject() || root.value(QStringLiteral("version")).toInt() != 1 ||
        !root.value(QStringLiteral("documents")).isArray()) {
        *error = QStringLiteral("it is not a recovery journal of this program");
        return false;
    }
    QList<RecoveryEntry> out;
    for (const QJsonValue &value : root.value(QStringLiteral("documents")).toArray()) {
        const QJsonObject document = value.toObject();
        const QJsonValue caption = document.value(QStringLiteral("caption"));
        const QJsonValue source = document.value(QStringLiteral("source"));
        const QString copy = document.value(QStringLiteral("copy")).toString();
        if (!value.isObject() || !caption.isString() || !(source.isString() || source.isNull()) ||
            !isCopyName(copy)) {
            *error = QStringLiteral("it is damaged (document %1 is not as written)").arg(out.size() + 1);
            return false;
        }
        out.append({caption.toString(), source.toString(), copy});
    }
    *entries = std::move(out);
    return true;
}

// ---------------------------------------------------------------------------------------
// The session of this program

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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = root + QLatin1Char('/') + kSessionPrefix +
                               QString::number(QRandomGenerator::global()->generate64(), 16)
                                   .rightJustified(16, QLatin1Char('0'));
        // The lock first, then the folder: a folder is never seen without its lock.
        std::unique_ptr<QLockFile> lock = lockFor(folder);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            return fail(folder + QStringLiteral(".lock"), QStringLiteral("the lock cannot be made"));
        }
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
            const int code = errno;
            if (code == EEXIST)
                continue;
            return fail(folder, systemReason(code));
        }
        session->m_folderFd = openFolder(folder);
        if (session->m_folderFd < 0) {
            const int code = errno;
            QDir(folder).removeRecursively();
            return fail(folder, systemReason(code));
        }
        session->m_folder = folder;
        session->m_lock = std::move(lock);
        return session;
    }
    return fail(root, systemReason(EEXIST));
}

bool RecoverySession::writeJournal(QString *error)
{
    QList<RecoveryEntry> entries;
    for (const auto &[id, entry] : m_entries)
        entries.append(entry);
    const int code = writeFileAt(m_folderFd, kJournalName, journalText(entries), nullptr);
    m_journalCurrent = code == 0;
    if (code != 0 && error)
        *error = cannotWrite(m_folder + QLatin1Char('/') + kJournalName, systemReason(code));
    return code == 0;
}

bool RecoverySession::writeCopy(int id, const RecoveryEntry &entry, QByteArrayView utf8,
                                const std::atomic<bool> *cancel, QString *error)
{
    RecoveryEntry written = entry;
    written.copyName = QString::number(id) + kCopySuffix;
    const QByteArray bytes = cp1252::fromUtf8(utf8).bytes;
    if (cancel && cancel->load())
        return false;
    if (const int code = writeFileAt(m_folderFd, written.copyName, bytes, cancel)) {
        if (code == ECANCELED)
            return false;
        if (error)
            *error = cannotWrite(m_folder + QLatin1Char('/') + written.copyName, systemReason(code));
        return false;
    }
    const auto known = m_entries.find(id);
    const bool journalChanges = !m_journalCurrent || known == m_entries.end() ||
                                known->second.caption != written.caption ||
                                known->second.sourcePath != written.sourcePath;
    m_entries[id] = written;
    return !journalChanges || writeJournal(error);
}

bool RecoverySession::removeCopy(int id, QString *error)
{
    const auto known = m_entries.find(id);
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
    m_lock->unlock();
    m_folder.clear();
}

// ---------------------------------------------------------------------------------------
// Sessions left behind

AbandonedSession::AbandonedSession(QString folder, std::unique_ptr<QLockFile> lock)
    : m_folder(std::move(folder)), m_lock(std::move(lock))
{}
AbandonedSession::~AbandonedSession() = default;
AbandonedSession::AbandonedSession(AbandonedSession &&) noexcept = default;
AbandonedSession &AbandonedSession::operator=(AbandonedSession &&) noexcept = default;

bool AbandonedSession::readCopy(const RecoveryEntry &entry, QByteArray *text, QString *error) const
{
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

void AbandonedSession::remove()
{
    if (m_folder.isEmpty())
        return;
    QDir(m_folder).removeRecursively();
    if (m_lock)
        m_lock->unlock();
    m_folder.clear();
}

std::vector<AbandonedSession> findAbandonedSessions(const QString &root, QStringList *problems)
{
    std::vector<AbandonedSession> out;
    struct stat st;
    const QByteArray rootName = QFile::encodeName(root);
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
    // A lock whose program died before it made its folder is freed.
    for (const QString &name : dir.entryList({kSessionPrefix + QStringLiteral("*.lock")}, QDir::Files)) {
        const QString folder = dir.filePath(name.chopped(5));
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT) {
            std::unique_ptr<QLockFile> lock = lockFor(folder);
            if (lock->tryLock(0))
                lock->unlock();
        }
    }
    const QStringList names = dir.entryList({kSessionPrefix + QLatin1Char('*')},
                                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString folder = dir.filePath(name);
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue; // a link to a folder is not a session
        std::unique_ptr<QLockFile> lock = lockFor(folder);
        if (!lock->tryLock(0))
            continue; // its program runs
        AbandonedSession session(folder, std::move(lock));
        const int fd = openFolder(folder);
        if (fd < 0) {
            problems->append(cannotRead(folder, systemReason(errno)));
            session.remove();
            continue;
        }
        const QString journalPath = folder + QLatin1Char('/') + kJournalName;
        QByteArray journal;
        QString error;
        QList<RecoveryEntry> listed;
        bool readable = true;
        if (::faccessat(fd, QFile::encodeName(kJournalName).constData(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT) {
            // It ended before it named any copy.
        } else if (!readFileAt(fd, journalPath, kJournalName, kMaxJournalBytes, &journal, &error)) {
            problems->append(error);
            readable = false;
        } else if (!parseJournal(journal, &listed, &error)) {
            problems->append(cannotRead(journalPath, error));
            readable = false;
        }
        if (!readable) {
            // What it would have named is still there: offered under the copies' names.
            for (const QString &copy :
                 QDir(folder).entryList({QLatin1Char('*') + kCopySuffix}, QDir::Files)) {
                if (isCopyName(copy))
                    listed.append({copy, QString(), copy});
            }
        }
        for (const RecoveryEntry &entry : std::as_const(listed)) {
            const QString copyPath = folder + QLatin1Char('/') + entry.copyName;
            if (::fstatat(fd, QFile::encodeName(entry.copyName).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                problems->append(cannotRead(copyPath, systemReason(errno)));
            else if (!S_ISREG(st.st_mode))
                problems->append(cannotRead(copyPath, QStringLiteral("it is not a regular file")));
            else
                session.entries.append(entry);
        }
        ::close(fd);
        out.push_back(std::move(session));
    }
    return out;
}

} // namespace glyphsmith
