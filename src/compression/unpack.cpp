#include "unpack.h"

#include "text/codec.h"
#include "text/descriptors.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Unpacking works on the folder through one descriptor, opened once: every name is looked
// at, created and renamed relative to it, so a folder swapped for a link to somewhere else
// while a run goes on changes nothing. Names are never followed either: the temporary files
// are created with O_EXCL and O_NOFOLLOW, existing entries are looked at without following a
// link, and a rename into place replaces whatever entry has the name, a link itself and not
// what it points to. A name that was free when looked at is taken with RENAME_NOREPLACE, so
// an entry that turns up meanwhile (a link another process puts there) ends the run instead
// of being replaced. An existing file is swapped with its new version (RENAME_EXCHANGE) and
// removed only once every file is in place, so that a failure half way can swap it back.

namespace glyphsmith {
namespace {

constexpr QByteArrayView kCrLf = "\r\n";

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2. Nothing was written.").arg(displayPath(path), reason);
}

// A file descriptor that is closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    /// Closes now, and says why that failed (0 when it did not).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

// One file that a run writes: the last record of its name wins.
struct Target
{
    qsizetype record = 0;
    QByteArray fsName; ///< the name as the file system holds it
    QString name;      ///< the name as messages show it
    bool exists = false;
    struct stat old = {};
    QByteArray temp; ///< the temporary file, once made
    enum class Placed { No, New, Exchanged, Renamed } placed = Placed::No;
};

bool openFolder(const QString &folder, Descriptor *dir, QString *error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        dir->reset(fd);
        return true;
    }
    const int code = errno;
    QString reason = systemReason(code);
    if (code == ENOENT)
        reason = QStringLiteral("there is no such folder");
    else if (code == ENOTDIR)
        reason = QStringLiteral("it is not a folder");
    *error = QStringLiteral("Cannot unpack into \"%1\": %2. Nothing was written.")
                 .arg(displayPath(folder), reason);
    return false;
}

// Names, checks and looks at every file a run would write. Nothing is written here.
bool planTargets(int dir, const QString &folder, const QList<ArchiveRecord> &records,
                 const QString &archivePath, QList<Target> *targets, QString *error)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (QString problem = unsafeNameProblem(records[i].name); !problem.isEmpty()) {
            *error =
                QStringLiteral("Cannot unpack record %1: %2. Nothing was written.").arg(i + 1).arg(problem);
            return false;
        }
    }
    struct stat archive = {};
    const bool archiveKnown =
        !archivePath.isEmpty() && ::stat(QFile::encodeName(archivePath).constData(), &archive) == 0;

    QList<Target> out;
    QHash<QByteArray, qsizetype> byName;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString name = cp1252::decode(records[i].name);
        const QByteArray fsName = QFile::encodeName(name);
        if (const auto at = byName.constFind(fsName); at != byName.constEnd()) {
            out[*at].record = i;
            continue;
        }
        byName.insert(fsName, out.size());
        Target t;
        t.record = i;
        t.fsName = fsName;
        t.name = name;
        const QString path = QDir(folder).filePath(name);
        if (::fstatat(dir, fsName.constData(), &t.old, AT_SYMLINK_NOFOLLOW) == 0) {
            t.exists = true;
            if (S_ISDIR(t.old.st_mode)) {
                *error = cannotWrite(path, QStringLiteral("a folder of that name is in the way"));
                return false;
            }
            if (!S_ISREG(t.old.st_mode) && !S_ISLNK(t.old.st_mode)) {
                *error = cannotWrite(path, QStringLiteral("it is a device, a pipe or a socket, not a file"));
                return false;
            }
            if (archiveKnown && t.old.st_dev == archive.st_dev && t.old.st_ino == archive.st_ino) {
                *error = cannotWrite(path, QStringLiteral("it is the compressed macro file being unpacked"));
                return false;
            }
        } else if (errno != ENOENT) {
            *error = cannotWrite(path, systemReason(errno));
            return false;
        }
        out.append(std::move(t));
    }
    *targets = std::move(out);
    return true;
}

// Makes a new temporary file in the folder that holds the record's text, flushed to the
// disk. Returns 0, or the system's reason.
int writeTemporary(int dir, Target &t, QByteArrayView content)
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        t.temp = ".glyphsmith-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        // 0666 less the umask, as any new file gets.
        fd = ::openat(dir, t.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            t.temp.clear();
            return errno;
        }
    }
    if (fd < 0) {
        t.temp.clear();
        return EEXIST;
    }
    Descriptor file(fd);
    // A file that is replaced keeps its permissions, and, when root replaces it, its owner.
    if (t.exists && S_ISREG(t.old.st_mode)) {
        if (::geteuid() == 0)
            (void)::fchown(fd, t.old.st_uid, t.old.st_gid);
        (void)::fchmod(fd, t.old.st_mode & 0777);
    }
    if (const int code = writeAllTo(fd, content); code != 0)
        return code;
    if (const int code = writeAllTo(fd, kCrLf); code != 0)
        return code;
    return file.close();
}

// Puts every file written so far on the disk, once for the whole run (one flush per file
// would cost a journal commit each), so that no file takes its name before its text is
// safe: a crash never leaves empty files in place of the old ones. Returns 0, or the
// system's reason (a write that failed on its way to the disk).
int flushFolder(int dir)
{
#ifdef Q_OS_LINUX
    return ::syncfs(dir) == 0 ? 0 : errno;
#else
    ::sync();
    return 0;
#endif
}

bool isUnsupported(int code)
{
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP;
}

// Puts one temporary file in its place. Returns 0, or the system's reason.
int place(int dir, Target &t)
{
    if (t.exists) {
        if (::renameat2(dir, t.temp.constData(), dir, t.fsName.constData(), RENAME_EXCHANGE) == 0) {
            // The temporary name holds the old entry now. A folder made there meanwhile goes back.
            struct stat now = {};
            if (::fstatat(dir, t.temp.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode)) {
                ::renameat2(dir, t.temp.constData(), dir, t.fsName.constData(), RENAME_EXCHANGE);
                return EISDIR;
            }
            t.placed = Target::Placed::Exchanged;
            return 0;
        }
        if (errno == ENOENT) {
            // Gone since it was looked at: taken like a free name below.
        } else if (isUnsupported(errno)) {
            // A file system that cannot swap: a plain rename still replaces only the entry.
            if (::renameat(dir, t.temp.constData(), dir, t.fsName.constData()) != 0)
                return errno;
            t.placed = Target::Placed::Renamed;
            return 0;
        } else {
            return errno;
        }
    }
    if (::renameat2(dir, t.temp.constData(), dir, t.fsName.constData(), RENAME_NOREPLACE) == 0) {
        t.placed = Target::Placed::New;
        return 0;
    }
    if (!isUnsupported(errno))
        return errno;
    struct stat now = {};
    if (::fstatat(dir, t.fsName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (::renameat(dir, t.temp.constData(), dir, t.fsName.constData()) != 0)
        return errno;
    t.placed = Target::Placed::New;
    return 0;
}

// Undoes what a failed run did: files put in place go, old files come back, temporary
// files are removed.
void rollBack(int dir, QList<Target> &targets)
{
    for (qsizetype i = targets.size() - 1; i >= 0; --i) {
        Target &t = targets[i];
        switch (t.placed) {
        case Target::Placed::New:
            ::unlinkat(dir, t.fsName.constData(), 0);
            break;
        case Target::Placed::Exchanged:
            ::renameat2(dir, t.temp.constData(), dir, t.fsName.constData(), RENAME_EXCHANGE);
            break;
        case Target::Placed::No:
        case Target::Placed::Renamed:
            break;
        }
        if (!t.temp.isEmpty() && t.placed != Target::Placed::New && t.placed != Target::Placed::Renamed)
            ::unlinkat(dir, t.temp.constData(), 0);
        t.placed = Target::Placed::No;
        t.temp.clear();
    }
}

} // namespace

bool checkUnpackFolder(const QString &folder, const QList<ArchiveRecord> &records, const QString &archivePath,
                       QStringList *existing, QString *error)
{
    QString reason;
    Descriptor dir;
    QList<Target> targets;
    if (!openFolder(folder, &dir, &reason) ||
        !planTargets(dir.get(), folder, records, archivePath, &targets, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    QStringList names;
    for (const Target &t : std::as_const(targets)) {
        if (t.exists)
            names.append(t.name);
    }
    if (existing)
        *existing = std::move(names);
    return true;
}

bool unpackRecords(const QString &folder, const QList<ArchiveRecord> &records, const UnpackOptions &options,
                   QString *error, const std::function<void(qsizetype)> &written)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QString reason;
    Descriptor dir;
    QList<Target> targets;
    if (!openFolder(folder, &dir, &reason) ||
        !planTargets(dir.get(), folder, records, options.archivePath, &targets, &reason))
        return fail(reason);

    if (!options.replaceAll) {
        const QSet<QString> allowed(options.replace.cbegin(), options.replace.cend());
        QStringList refused;
        for (const Target &t : std::as_const(targets)) {
            if (t.exists && !allowed.contains(t.name))
                refused.append(t.name);
        }
        if (!refused.isEmpty()) {
            return fail(
                QStringLiteral("Cannot unpack into \"%1\": %2 would be replaced: %3. Nothing was written.")
                    .arg(displayPath(folder),
                         refused.size() == 1 ? QStringLiteral("a file there")
                                             : QStringLiteral("%1 files there").arg(refused.size()),
                         shortNameList(refused)));
        }
    }

    // First phase: every file is written in full under a temporary name.
    for (Target &t : targets) {
        if (const int code = writeTemporary(dir.get(), t, records[t.record].content)) {
            rollBack(dir.get(), targets);
            return fail(cannotWrite(QDir(folder).filePath(t.name), systemReason(code)));
        }
    }
    if (const int code = flushFolder(dir.get())) {
        rollBack(dir.get(), targets);
        return fail(QStringLiteral("Cannot unpack into \"%1\": %2. Nothing was written.")
                        .arg(displayPath(folder), systemReason(code)));
    }
    // Second phase: each takes its name.
    for (Target &t : targets) {
        if (const int code = place(dir.get(), t)) {
            rollBack(dir.get(), targets);
            const QString why = code == EEXIST
                                    ? QStringLiteral("a file of that name turned up while unpacking")
                                : code == EISDIR ? QStringLiteral("a folder of that name is in the way")
                                                 : systemReason(code);
            return fail(cannotWrite(QDir(folder).filePath(t.name), why));
        }
    }
    // Done: the old files that were swapped out go.
    for (const Target &t : std::as_const(targets)) {
        if (t.placed == Target::Placed::Exchanged)
            ::unlinkat(dir.get(), t.temp.constData(), 0);
    }
    ::fsync(dir.get());
    if (written) {
        for (qsizetype i = 0; i < records.size(); ++i)
            written(i);
    }
    return true;
}

bool unpackArchive(const QString &archivePath, const QString &folder, const UnpackOptions &options,
                   QList<ArchiveRecord> *records, QString *error)
{
    QList<ArchiveRecord> parsed;
    if (!readArchiveFile(archivePath, &parsed, error))
        return false;
    if (parsed.isEmpty()) {
        if (error)
            *error = noMacrosMessage(archivePath);
        return false;
    }
    UnpackOptions withArchive = options;
    withArchive.archivePath = archivePath;
    if (!unpackRecords(folder, parsed, withArchive, error))
        return false;
    if (records)
        *records = std::move(parsed);
    return true;
}

QString noMacrosMessage(const QString &archivePath)
{
    return QStringLiteral("\"%1\" holds no macros: there is nothing to unpack.")
        .arg(displayPath(archivePath));
}

QString shortNameList(const QStringList &names, qsizetype shown)
{
    QStringList quoted;
    for (qsizetype i = 0; i < names.size() && i < shown; ++i)
        quoted.append(QLatin1Char('"') + names[i] + QLatin1Char('"'));
    QString text = quoted.join(QLatin1String(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}

} // namespace glyphsmith
