// The one way files are written and read: what is at the name decides how, and nothing
// the program writes replaces a device, parts hard links, loses a file's owner or bits,
// or blocks on a pipe.

#include "testmain.h"

#include "smallfilesystem.h"

#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace glyphsmith;
using glyphsmith::testing::readFile;
using glyphsmith::testing::SmallFileSystem;
using glyphsmith::testing::writeFile;

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(native(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// The names in a folder, hidden ones too: a temporary file left behind shows here.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // What is not a regular file is written into or refused, and stays what it was.
    void notRegularFilesAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: written into
        QTest::newRow("null device") << "null"
                                     << "";
        QTest::newRow("full device") << "full"
                                     << "No space left on device";
        QTest::newRow("pipe with a reader") << "pipe+reader"
                                            << "";
        QTest::newRow("pipe without a reader") << "pipe"
                                               << "it is a pipe that no program reads";
        QTest::newRow("disk device") << "disk"
                                     << "it is a disk device, not a file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a file";
    }
    void notRegularFilesAreNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        const QString node = path("node");
        const QByteArray name = native(node);
        int made = 0;
        if (kind == "null" || kind == "full" || kind == "disk") {
            if (!isRoot())
                QSKIP("making device nodes needs root");
            const dev_t device = kind == "null"   ? makedev(1, 3)
                                 : kind == "full" ? makedev(1, 7)
                                                  : makedev(7, 0);
            made = ::mknod(name.constData(), (kind == "disk" ? S_IFBLK : S_IFCHR) | 0666, device);
        } else if (kind.startsWith("pipe")) {
            made = ::mkfifo(name.constData(), 0600);
        } else {
            made = QDir().mkdir(node) ? 0 : -1;
        }
        QCOMPARE(made, 0);
        const struct stat before = statOf(node);
        int reader = -1;
        if (kind == "pipe+reader")
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);

        QString error;
        const bool written = writeWholeFile(node, "macro\r\n", &error);
        if (refusal.isEmpty()) {
            QVERIFY2(written, qPrintable(error));
        } else {
            QVERIFY(!written);
            QCOMPARE(error, QStringLiteral("Cannot write \"%1\": %2.").arg(displayPath(node), refusal));
        }
        if (reader >= 0) {
            char got[16] = {};
            QCOMPARE(::read(reader, got, sizeof got), ssize_t(7));
            QCOMPARE(QByteArray(got), QByteArray("macro\r\n"));
            ::close(reader);
        }
        const struct stat after = statOf(node);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(namesIn(m_dir->path()), QStringList{"node"});
    }

    // A replaced file keeps its bits, and for root its owner and group.
    void replacedFileKeepsBitsAndOwner()
    {
        const QString file = path("kept.gly");
        QVERIFY(writeFile(file, "old"));
        QCOMPARE(::chmod(native(file).constData(), 0640), 0);
        const uid_t owner = isRoot() ? 65534 : ::geteuid(); // nobody
        const gid_t group = isRoot() ? 65534 : ::getegid();
        if (isRoot())
            QCOMPARE(::chown(native(file).constData(), owner, group), 0);
        const struct stat before = statOf(file);

        QString error;
        QVERIFY2(writeWholeFile(file, "new", &error), qPrintable(error));
        QCOMPARE(readFile(file), QByteArray("new"));
        const struct stat after = statOf(file);
        QVERIFY(after.st_ino != before.st_ino); // replaced whole, not written in place
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, group);

        // A new file gets the usual bits: 0666 less the umask.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QVERIFY2(writeWholeFile(path("fresh.gly"), "x", &error), qPrintable(error));
        QCOMPARE(statOf(path("fresh.gly")).st_mode & 07777, mode_t(0666 & ~mask));
        QCOMPARE(namesIn(m_dir->path()), QStringList({"fresh.gly", "kept.gly"}));
    }

    // A file of several names stays one file: every name sees the new contents.
    void hardLinksStayOneFile()
    {
        const QString file = path("a.gly");
        QVERIFY(writeFile(file, "the old and longer contents"));
        QCOMPARE(::link(native(file).constData(), native(path("b.gly")).constData()), 0);
        const struct stat before = statOf(file);
        QString error;
        QVERIFY2(writeWholeFile(path("b.gly"), "new", &error), qPrintable(error));
        QCOMPARE(readFile(file), QByteArray("new"));
        const struct stat after = statOf(file);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(namesIn(m_dir->path()), QStringList({"a.gly", "b.gly"}));
    }

    // A full disk leaves the old file as it was, byte for byte, whether it is replaced
    // whole or written in place, and leaves nothing behind.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("one name") << false;
        QTest::newRow("hard links") << true;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, linked);
        SmallFileSystem fs;
        GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs);
        const QString file = fs.filePath("old.gly");
        const QByteArray old = QByteArray("old\r\n\x00\xFF", 7).repeated(1000);
        QVERIFY(writeFile(file, old));
        if (linked)
            QCOMPARE(::link(native(file).constData(), native(fs.filePath("link.gly")).constData()), 0);
        QString error;
        QVERIFY(!writeWholeFile(file, QByteArray(2 * SmallFileSystem::kCapacity, '\xB7'), &error));
        QVERIFY2(error.startsWith(
                     QStringLiteral("Cannot write \"%1\": No space left on device").arg(displayPath(file))),
                 qPrintable(error));
        if (linked)
            QVERIFY2(error.contains("its old contents were put back"), qPrintable(error));
        QCOMPARE(readFile(file), old);
        QCOMPARE(namesIn(fs.path()), linked ? QStringList({"link.gly", "old.gly"}) : QStringList{"old.gly"});
        if (linked)
            QCOMPARE(statOf(file).st_ino, statOf(fs.filePath("link.gly")).st_ino);
    }

    // A symbolic link is followed to its file, which is written in its own folder; the
    // link stays a link. Chains and relative links lead to the same file.
    void linksAreWrittenThrough_data()
    {
        QTest::addColumn<QStringList>("links"); // "name>where it points"; "@" is the test's folder
        QTest::newRow("absolute") << QStringList{"link.gly>@/real/target.gly"};
        QTest::newRow("relative") << QStringList{"link.gly>real/target.gly"};
        QTest::newRow("relative to the link's own folder") << QStringList{"real/link.gly>target.gly"};
        QTest::newRow("chain") << QStringList{"first.gly>second.gly", "second.gly>@/real/target.gly"};
    }
    void linksAreWrittenThrough()
    {
        QFETCH(QStringList, links);
        QVERIFY(QDir(m_dir->path()).mkdir("real"));
        const QString target = path("real/target.gly");
        QVERIFY(writeFile(target, "old"));
        QCOMPARE(::chmod(native(target).constData(), 0604), 0);
        QStringList names;
        for (const QString &link : links) {
            const QString name = link.section('>', 0, 0);
            const QString to = link.section('>', 1).replace("@", m_dir->path());
            QCOMPARE(::symlink(native(to).constData(), native(path(name)).constData()), 0);
            names.append(name);
        }
        QString error;
        QVERIFY2(writeWholeFile(path(names[0]), "new", &error), qPrintable(error));
        QCOMPARE(readFile(target), QByteArray("new"));
        QCOMPARE(statOf(target).st_mode & 07777, mode_t(0604));
        for (const QString &name : names)
            QVERIFY(S_ISLNK(statOf(path(name)).st_mode));
        // Nothing left beside the link or the file.
        QStringList all = namesIn(m_dir->path()) + namesIn(path("real"));
        QStringList expected = names + QStringList{"real", "target.gly"};
        for (QString &name : expected)
            name = QFileInfo(name).fileName();
        all.sort();
        expected.sort();
        QCOMPARE(all, expected);
    }

    // The reader looks at what it opened, not at the name: a name swapped between a file
    // and a pipe that never gets a writer is read or refused, and never blocks.
    void readerNeverBlocksOnASwappedName()
    {
        const QString name = path("swapped.gly");
        QVERIFY(writeFile(path("file"), "macro"));
        QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::copy(path("file"), name));
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            const QByteArray file = native(path("file")), pipe = native(path("pipe"));
            const QByteArray spare = native(path("spare")), to = native(name);
            for (bool toPipe = true; !stop; toPipe = !toPipe) {
                // A new name for the same file or pipe, moved over the name in one step.
                if (::link(toPipe ? pipe.constData() : file.constData(), spare.constData()) == 0)
                    ::rename(spare.constData(), to.constData());
            }
        });
        auto reads = std::async(std::launch::async, [&] {
            int read = 0, refused = 0, other = 0;
            for (int i = 0; i < 20000 && !stop; ++i) {
                QByteArray bytes;
                QString error;
                if (readWholeFileWithinLimit(name, &bytes, &error))
                    (bytes == "macro" ? read : other)++;
                else
                    (error.endsWith("it is a device or a pipe, not a file.") ? refused : other)++;
            }
            return std::tuple{read, refused, other};
        });
        const bool finished = reads.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        stop = true;
        swapper.join();
        if (!finished) {
            // A writer that comes and goes lets the blocked read end.
            while (reads.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
                const int writer = ::open(native(path("pipe")).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
            QFAIL("a read blocked on the pipe");
        }
        const auto [read, refused, other] = reads.get();
        QCOMPARE(other, 0);
        QVERIFY(read > 0);
        QVERIFY(refused > 0);
    }

    // Standard input and other devices are read up to the limit and no further.
    void deviceReadStopsAtTheLimit()
    {
        QFile zero(QStringLiteral("/dev/zero"));
        if (!zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            QSKIP("needs /dev/zero");
        QByteArray bytes = "untouched";
        QString error;
        QVERIFY(!readWholeDeviceWithinLimit(zero, &bytes, &error));
        QCOMPARE(error, QStringLiteral("it is longer than 64 MB, and longer inputs are not read"));
        QCOMPARE(bytes, QByteArray("untouched"));
    }
};

GLYPHSMITH_TEST(TestFileIo)
#include "tst_fileio.moc"
