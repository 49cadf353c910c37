/*
 * Tests the project file reader and writer against hand-made broken fixtures, against paths that
 * must never be read whole (a 200 MB file, a pipe, a device), against a project of 100000 entries
 * and against a write to a full disk. `initTestCase` fills one temporary folder that the tests
 * share. The tests rely on `makeThingsNotRead` having placed huge.gly and pipe there.
 */
#include "testmain.h"

#include "hostileprojects.h"
#include "smallfilesystem.h"

#include "projects/projectfile.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::hostile;
using glyphsmith::testing::hostileProjectRows;
using glyphsmith::testing::SmallFileSystem;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

} // namespace

// Project files made by hand, and projects that name what must not be read whole.
class TestHostileProjects : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Writes a small macro with bytes above 0x7F and a CRLF ending, stored as raw
        // Windows-1252.
        QVERIFY(writeFile(path("good.gly"), "\xAB good \xBB\r\n"));
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        QVERIFY(testing::makeThingsNotRead(m_dir.path()));
    }

    void hostileProjects_data() { hostileProjectRows(); }
    void hostileProjects()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, valid);
        QFETCH(QStringList, entries);
        // Reading the fixture before and after the parse checks that the reader never writes back
        // to the file it reads.
        const QByteArray before = readFile(hostile(fixture));
        const ProjectRead read = readProjectFile(hostile(fixture));
        // Fixtures marked valid must parse as `Ok` with exactly the listed entries, in order. The
        // others must be `NotValid`.
        QCOMPARE(read.status, valid ? ProjectStatus::Ok : ProjectStatus::NotValid);
        QCOMPARE(read.entries, entries);
        QCOMPARE(readFile(hostile(fixture)), before);
    }

    void projectFilesThatAreNotRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("200 MB") << "huge.gly"
                                << "the file is 200.0 MB, and files of more than 64 MB are not opened";
        QTest::newRow("pipe") << "pipe"
                              << "it is a device or a pipe, not a file";
        QTest::newRow("device") << "/dev/zero"
                                << "it is a device or a pipe, not a file";
    }
    void projectFilesThatAreNotRead()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Absolute paths such as /dev/zero are used as they are, and other names are resolved
        // inside the shared folder.
        const QString project = file.startsWith('/') ? file : path(file);
        const ProjectRead read = readProjectFile(project);
        QCOMPARE(read.status, ProjectStatus::CannotRead);
        // The whole message is pinned: the display path in quotes, then the reason, then a full
        // stop.
        QCOMPARE(read.error, QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(project), reason));
        QVERIFY(read.entries.isEmpty());
    }

    void hundredThousandEntriesRead()
    {
        QStringList names;
        QByteArray bytes;
        // Each name is encoded to Windows-1252 and followed by a comma, including the last one.
        // The entries read back must match all 100000 names in order.
        for (int i = 0; i < 100000; ++i) {
            names << QStringLiteral("C:\\Macros\\%1.gly").arg(i);
            bytes += cp1252::encode(names.back()).bytes + ',';
        }
        QVERIFY(writeFile(path("many.mrp"), bytes));
        const ProjectRead read = readProjectFile(path("many.mrp"));
        QCOMPARE(read.status, ProjectStatus::Ok);
        QCOMPARE(read.entries, names);
    }

    void fullDiskKeepsTheOldProject()
    {
        SmallFileSystem fs;
        GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs);
        const QString project = fs.filePath("old.mrp");
        QVERIFY(writeFile(project, "C:\\old.gly,"));
        QStringList entries;
        // 10000 entries of about twenty bytes each need far more room than the small file system
        // is set up to leave, so the write is expected to fail.
        for (int i = 0; i < 10000; ++i)
            entries << QStringLiteral("C:\\Macros\\macro %1.gly").arg(i);
        QString error;
        QVERIFY(!writeProjectFile(project, entries, &error));
        QVERIFY2(error.contains(displayPath(project)), qPrintable(error));
        // After the failed write, the old project must still hold its old bytes.
        QCOMPARE(readFile(project), QByteArray("C:\\old.gly,"));
        // Only old.mrp may remain, including hidden files, so no partial or temporary file is left
        // behind.
        QCOMPARE(QDir(fs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"old.mrp"});
    }
};

GLYPHSMITH_TEST(TestHostileProjects)
#include "tst_hostile.moc"
