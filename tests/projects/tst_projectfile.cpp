/*
 * Checks the project-file reader and writer against exact bytes. readProjectFile splits a file on
 * commas, trims spaces, drops blank pieces and reports Ok, NotValid or CannotRead.
 * writeProjectFile stores each entry followed by a comma, and refuses any entry that would not
 * read back as itself. Each slot uses a fresh temporary folder and the shared testing helpers to
 * write and read p.mrp. Each slot also checks the disk afterwards: a read never changes or creates
 * a file, and a failed write leaves earlier files and folders as they were.
 */
#include "testmain.h"

#include "projects/projectfile.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("entries");
        // A file with no comma is NotValid even when it holds text, while a lone comma is Ok with
        // no entries; validity rests on a comma being present, not on any entry surviving.
        QTest::newRow("empty file") << QByteArray() << false << QStringList();
        QTest::newRow("no comma") << QByteArray("C:\\x.gly") << false << QStringList();
        QTest::newRow("one entry") << QByteArray("C:\\x.gly,") << true << QStringList{"C:\\x.gly"};
        QTest::newRow("no final comma") << QByteArray("a,b") << true << QStringList{"a", "b"};
        QTest::newRow("only a comma") << QByteArray(",") << true << QStringList();
        // Only the space character is trimmed at each piece's ends, and a piece left empty is then
        // dropped. So " a , b ," gives a and b, and the tab row below keeps its tabs.
        QTest::newRow("spaces trimmed") << QByteArray(" a , b ,") << true << QStringList{"a", "b"};
        QTest::newRow("blank pieces dropped") << QByteArray(",, ,a,  ,") << true << QStringList{"a"};
        QTest::newRow("only spaces are trimmed")
            << QByteArray("\ta\t,b") << true << QStringList{"\ta\t", "b"};
        // Line breaks are not separators. With CR LF after each comma, the second entry starts
        // with CR LF, and the trailing CR LF becomes a third entry of its own.
        QTest::newRow("one path per line") << QByteArray("C:\\a.gly,\r\nC:\\b.gly,\r\n") << true
                                           << QStringList{"C:\\a.gly", "\r\nC:\\b.gly", "\r\n"};
        // A comma inside a path cannot be told apart from a separator, so this path reads back as
        // two entries; the writer refuses such paths for that reason.
        QTest::newRow("path with a comma")
            << QByteArray("C:\\a,b.gly,") << true << QStringList{"C:\\a", "b.gly"};
        QTest::newRow("duplicates kept in order")
            << QByteArray("b,a,b,a,") << true << QStringList{"b", "a", "b", "a"};
        // Each byte is read as one Windows-1252 character, so bytes above 0x7F must come back as
        // the non-ASCII characters of the expected string.
        QTest::newRow("high characters") << QByteArray("C:\\\xC9t\xE9\\\xB7\xB4\xAF.gly,") << true
                                         << QStringList{QString::fromUtf8("C:\\Été\\·´¯.gly")};
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.mrp");
        QVERIFY(writeFile(path, bytes));
        const ProjectRead r = readProjectFile(path);
        QCOMPARE(r.status, valid ? ProjectStatus::Ok : ProjectStatus::NotValid);
        QCOMPARE(r.entries, entries);
        // Reading must leave the file's bytes exactly as they were.
        QCOMPARE(readFile(path), bytes);
    }

    void write_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none") << QStringList() << QByteArray();
        QTest::newRow("one") << QStringList{"C:\\x.gly"} << QByteArray("C:\\x.gly,");
        QTest::newRow("two") << QStringList{"C:\\Macros\\a.gly", "C:\\Macros\\b.gly"}
                             << QByteArray("C:\\Macros\\a.gly,C:\\Macros\\b.gly,");
        QTest::newRow("duplicates and high characters")
            << QStringList{QString::fromUtf8("C:\\Été.gly"), "C:\\a.gly", QString::fromUtf8("C:\\Été.gly")}
            << QByteArray("C:\\\xC9t\xE9.gly,C:\\a.gly,C:\\\xC9t\xE9.gly,");
    }
    void write()
    {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.mrp");
        // Starting from a longer file shows that the writer replaces the whole file; any leftover
        // tail would break the byte comparison below.
        QVERIFY(writeFile(path, "an older and longer project file,"));
        QString error;
        QVERIFY2(writeProjectFile(path, entries, &error), qPrintable(error));
        QCOMPARE(readFile(path), bytes);
        // What was written reads back; an empty project is not a valid one.
        const ProjectRead r = readProjectFile(path);
        QCOMPARE(r.status, entries.isEmpty() ? ProjectStatus::NotValid : ProjectStatus::Ok);
        QCOMPARE(r.entries, entries);
    }

    // A path that does not exist gives CannotRead and no entries. The error names the path in its
    // displayPath form, and no file is left behind.
    void missingFileIsNotCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing.mrp");
        const ProjectRead r = readProjectFile(path);
        QCOMPARE(r.status, ProjectStatus::CannotRead);
        QVERIFY(r.entries.isEmpty());
        QVERIFY2(r.error.contains(displayPath(path)), qPrintable(r.error));
        QVERIFY(!QFile::exists(path));
    }

    // A folder path also gives CannotRead, not an empty or NotValid read.
    void folderCannotBeRead()
    {
        QTemporaryDir dir;
        const ProjectRead r = readProjectFile(dir.path());
        QCOMPARE(r.status, ProjectStatus::CannotRead);
        QVERIFY2(r.error.contains(displayPath(dir.path())), qPrintable(r.error));
    }

    void failedWriteKeepsWhatIsThere_data()
    {
        QTest::addColumn<QString>("target");
        // Each target makes the write fail in a different way: the path is an existing folder, its
        // parent folder does not exist, or its parent is an existing file.
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        QTest::newRow("folder does not exist") << QStringLiteral("nowhere/p.mrp");
        QTest::newRow("folder is a file") << QStringLiteral("old.mrp/p.mrp");
    }
    void failedWriteKeepsWhatIsThere()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(writeFile(dir.filePath("folder/inside.gly"), "inside"));
        QVERIFY(writeFile(dir.filePath("old.mrp"), "C:\\old.gly,"));
        const QString path = dir.filePath(target);
        QString error;
        // After the failed write, the error names the target, and the folder, the file inside it
        // and old.mrp all keep their contents. No missing parent folder is made.
        QVERIFY(!writeProjectFile(path, {"C:\\new.gly"}, &error));
        QVERIFY2(error.contains(displayPath(path)), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        QCOMPARE(readFile(dir.filePath("folder/inside.gly")), QByteArray("inside"));
        QCOMPARE(readFile(dir.filePath("old.mrp")), QByteArray("C:\\old.gly,"));
        QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    }

    // An entry that would read back as other entries, or not at all, is refused and
    // nothing is written.
    void unstorableEntryIsRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        // Each reason must be the start of projectPathProblem's text for that entry. An empty
        // entry is refused too, since the reader drops blank pieces.
        QTest::newRow("outside Windows-1252") << QString::fromUtf8("C:\\中文.gly") << "holds characters";
        QTest::newRow("comma") << "C:\\a,b.gly"
                               << "holds a comma";
        QTest::newRow("space at the end") << "C:\\sp.gly "
                                          << "starts or ends with a space";
        QTest::newRow("space at the start") << " C:\\sp.gly"
                                            << "starts or ends with a space";
        QTest::newRow("only spaces") << "   "
                                     << "starts or ends with a space";
        QTest::newRow("line feed") << "C:\\a\nb.gly"
                                   << "holds a line break";
        QTest::newRow("carriage return") << "C:\\a\rb.gly"
                                         << "holds a line break";
        QTest::newRow("empty") << ""
                               << "is empty";
    }
    void unstorableEntryIsRefused()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.mrp");
        QVERIFY(writeFile(path, "C:\\old.gly,"));
        QString error;
        // The good entry comes first, so the check must cover the whole list before anything is
        // written; old.mrp keeps its old bytes.
        QVERIFY(!writeProjectFile(path, {"C:\\a.gly", entry}, &error));
        // The error has one fixed form: the shown path, the quoted entry and the problem text,
        // ending with the note that nothing was written.
        QCOMPARE(error, QStringLiteral("Cannot write \"%1\": the path \"%2\" %3. Nothing was written.")
                            .arg(displayPath(path), entry, projectPathProblem(entry)));
        QVERIFY2(projectPathProblem(entry).startsWith(reason), qPrintable(projectPathProblem(entry)));
        QCOMPARE(readFile(path), QByteArray("C:\\old.gly,"));
        // Every path the check lets through reads back as itself.
        QCOMPARE(projectPathProblem(QString::fromUtf8("C:\\Macros\\Été\tx .gly")), QString());
    }
};

GLYPHSMITH_TEST(TestProjectFile)
#include "tst_projectfile.moc"
