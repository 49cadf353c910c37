/*
 * Feeds hand-made compressed macro archives and unreadable files to readArchiveFile,
 * unpackArchive, unpackRecords and writeArchiveFile. For each case, it checks that they refuse
 * with a reason naming the file, or unpack inside the folder by the reading rules. Each archive is
 * copied into a nested box/out folder and unpacked into that same folder. Listing box and the
 * temporary root afterwards then catches any file written outside it, including at the absolute
 * path one fixture names. Further tests cover size limits, non-file paths and an empty archive.
 * They also use a small file system that fills up, to show that writing an archive and unpacking
 * records are all or nothing.
 */
#include "testmain.h"

#include "smallfilesystem.h"

#include "compression/archive.h"
#include "compression/unpack.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace glyphsmith;
using glyphsmith::testing::SmallFileSystem;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

// Hidden and system entries are listed too, so a written dotfile shows up. The list is sorted by
// name to match the sorted expectations.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// Where the absolute name of one fixture points.
const QString kAbsoluteTarget = QStringLiteral("/tmp/glyphsmith-escape.gly");

} // namespace

// Compressed macro files made by hand to break the reader or to write outside the folder.
// Each is unpacked the way the DeCompress Macro window does, into the folder that holds it.
class TestHostileArchives : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        // For refused rows, only the expected file is left: the archive itself. The names and
        // contents columns stay empty.
        QTest::addColumn<QString>("reason");          // of the refusal; empty when it unpacks
        QTest::addColumn<QStringList>("names");       // the files it writes, in name order
        QTest::addColumn<QByteArrayList>("contents"); // their contents

        // Names that would leave the folder, or that no file may have: refused, nothing written.
        const QList<QPair<const char *, const char *>> names = {
            {"name-dotdot", "holds a folder separator"},
            {"name-dotdot-only", "is not a file name"},
            {"name-dot-only", "is not a file name"},
            {"name-dotdot-backslash", "holds a folder separator"},
            {"name-deep-dotdot", "holds a folder separator"},
            {"name-absolute", "holds a folder separator"},
            {"name-root-backslash", "holds a folder separator"},
            {"name-drive", "drive or stream separator"},
            {"name-drive-relative", "drive or stream separator"},
            {"name-unc", "holds a folder separator"},
            {"name-device", "holds a folder separator"},
            {"name-stream", "drive or stream separator"},
            {"name-subfolder", "holds a folder separator"},
            {"name-nul", "control character 0x00"},
            {"name-escape-sequence", "control character 0x1B"},
            {"name-line-break", "control character 0x0D"},
            {"name-empty", "the name is empty"},
            {"name-too-long", "longer than a file name can be"},
            {"name-dotfile", "the name \".bashrc\" starts with \".\""},
            {"name-undefined-byte",
             "record 2: the name \"a\\x9D\\x1B[2Kb.gly\" holds the control character 0x9D"},
        };
        // Every name row expects a refusal and no written files. The reason only has to appear
        // inside the error, so short fragments are enough.
        for (const auto &[fixture, reason] : names)
            QTest::newRow(fixture) << QString::fromLatin1(fixture) << QString::fromLatin1(reason)
                                   << QStringList() << QByteArrayList();
        // The first record is valid, but the whole archive is refused before anything is written,
        // so even the good file must not appear.
        QTest::newRow("a bad name after a good one writes neither")
            << "second-name-bad"
            << "record 2: the name \"../escape.gly\" holds a folder separator" << QStringList()
            << QByteArrayList();

        // Headers, counts and markers that do not follow the layout: refused with the reason.
        QTest::newRow("count marker missing")
            << "count-marker-missing"
            << "does not begin with a record count" << QStringList() << QByteArrayList();
        QTest::newRow("count not closed")
            << "count-not-closed"
            << "the record count is not closed" << QStringList() << QByteArrayList();
        QTest::newRow("count empty") << "count-empty"
                                     << "the record count is missing" << QStringList() << QByteArrayList();
        QTest::newRow("count in letters") << "count-letters"
                                          << "not a number" << QStringList() << QByteArrayList();
        QTest::newRow("count negative") << "count-negative"
                                        << "not a number" << QStringList() << QByteArrayList();
        QTest::newRow("count after a space") << "count-leading-space"
                                             << "not a number" << QStringList() << QByteArrayList();
        // The number is well-formed but too large to count records, and it must be refused rather
        // than overflow.
        QTest::newRow("count beyond 64 bits")
            << "count-huge"
            << "claims more records than it can hold" << QStringList() << QByteArrayList();
        QTest::newRow("count above the records")
            << "count-above-records"
            << "record 3 of 3 is missing" << QStringList() << QByteArrayList();
        QTest::newRow("content marker missing")
            << "content-marker-missing"
            << "record 1 has no content marker" << QStringList() << QByteArrayList();
        QTest::newRow("end marker missing")
            << "end-marker-missing"
            << "record 1 has no end marker" << QStringList() << QByteArrayList();
        // A repeated number and swapped records both leave the second record unfound, so both rows
        // expect the same message.
        QTest::newRow("record number repeated")
            << "record-number-repeated"
            << "record 2 of 2 is missing" << QStringList() << QByteArrayList();
        QTest::newRow("records out of order")
            << "records-out-of-order"
            << "record 2 of 2 is missing" << QStringList() << QByteArrayList();
        // Inputs too short or too foreign to hold a header all fail on the first check, the record
        // count.
        QTest::newRow("empty file") << "empty"
                                    << "does not begin with a record count" << QStringList()
                                    << QByteArrayList();
        QTest::newRow("one byte") << "one-byte"
                                  << "does not begin with a record count" << QStringList()
                                  << QByteArrayList();
        QTest::newRow("only a line break")
            << "line-break-only"
            << "does not begin with a record count" << QStringList() << QByteArrayList();
        QTest::newRow("binary garbage")
            << "binary-garbage"
            << "does not begin with a record count" << QStringList() << QByteArrayList();

        // Odd but readable: unpacked by the reading rules, inside the folder.
        QTest::newRow("count with leading zeros")
            << "count-leading-zeros" << QString() << QStringList{"a.gly"} << QByteArrayList{"text\r\n"};
        QTest::newRow("count marker repeated: the first count holds")
            << "count-marker-repeated" << QString() << QStringList{"a.gly"} << QByteArrayList{"text\r\n"};
        QTest::newRow("end marker inside the content cuts it")
            << "end-marker-in-content" << QString() << QStringList{"a.gly"} << QByteArrayList{"before\r\n"};
        QTest::newRow("other markers inside the content stay")
            << "markers-in-content" << QString() << QStringList{"a.gly"}
            << QByteArrayList{"^/^.9)^}^ +.:/2:/. b.gly/.: :/.\r\n"};
        QTest::newRow("control characters inside the content stay")
            << "control-characters-in-content" << QString() << QStringList{"a.gly"}
            << QByteArrayList{QByteArray("\x00\x07\x08\x09\x0B\x0C\x1A\x1B\x7F\xFF\r\n", 12)};
        // Archive text that was never coded is still read. Its line breaks reach the written file
        // as they stand.
        QTest::newRow("archive text that was never coded")
            << "plain-not-coded" << QString() << QStringList{"plain.gly"}
            << QByteArrayList{"not coded\r\n\r\n"};
    }
    void hostileFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        QFETCH(QStringList, names);
        QFETCH(QByteArrayList, contents);
        // The absolute target must not exist before the run, or the check after unpacking could
        // not tell an escape from a leftover.
        QVERIFY(!QFile::exists(kAbsoluteTarget));

        QTemporaryDir dir;
        // The archive sits two levels down, so a write one level up lands in box, and a write two
        // levels up lands in the temporary root. The listings below check both.
        QVERIFY(QDir(dir.path()).mkpath("box/out"));
        const QString box = dir.filePath("box");
        const QString out = dir.filePath("box/out");
        const QString archive = QDir(out).filePath(fixture + ".cpr");
        QVERIFY(QFile::copy(testing::fixturePath("hostile/" + fixture + ".cpr"), archive));

        QList<ArchiveRecord> records;
        QString readError;
        QString unpackError;
        // Reading and unpacking run separately on the same file, so both paths must refuse and
        // both errors are checked. Unpacking passes nullptr because its records are not needed
        // here.
        const bool read = readArchiveFile(archive, &records, &readError);
        const bool unpacked = unpackArchive(archive, out, {}, nullptr, &unpackError);

        if (reason.isEmpty()) {
            QVERIFY2(read, qPrintable(readError));
            QVERIFY2(unpacked, qPrintable(unpackError));
        } else {
            QVERIFY(!read && !unpacked);
            for (const QString &error : {readError, unpackError}) {
                // Each error must name the archive by its display path and hold the row's reason.
                QVERIFY2(error.contains(displayPath(archive)), qPrintable(error));
                QVERIFY2(error.contains(reason), qPrintable(error));
            }
        }
        // Nothing lands anywhere but in the folder, and there only the records' files.
        QCOMPARE(entries(box), QStringList{"out"});
        QCOMPARE(entries(dir.path()), QStringList{"box"});
        QVERIFY(!QFile::exists(kAbsoluteTarget));
        // The archive copy itself stays in the output folder, so it joins the expected names
        // before sorting.
        QStringList expected = names;
        expected << fixture + ".cpr";
        expected.sort();
        QCOMPARE(entries(out), expected);
        // names and contents are parallel lists, so index i of each describes the same written
        // file.
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(readFile(QDir(out).filePath(names[i])), contents[i]);
    }

    // What is not a file of a sensible size is refused before it is read: no hang on a
    // pipe, no endless read of a device, no memory filled by a huge file.
    void filesThatAreNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The sizes are built by resizing, not by writing, so the test costs no disk space and
        // runs quickly.
        QTest::newRow("100 MB") << "100 MB"
                                << "the file is 100.0 MB, and files of more than 64 MB are not opened";
        QTest::newRow("one byte over the limit")
            << "limit + 1"
            << "the file is 64.1 MB, and files of more than 64 MB are not opened";
        QTest::newRow("a link to a device that never ends") << "device"
                                                            << "it is a device or a pipe, not a file";
        QTest::newRow("a pipe without a writer") << "pipe"
                                                 << "it is a device or a pipe, not a file";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder, not a file";
    }
    void filesThatAreNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString archive = dir.filePath("x.cpr");
        if (kind == "100 MB" || kind == "limit + 1") {
            // Sparse: the size is there without the disk space.
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // qint64(100) << 20 is 104,857,600 bytes, which is 100 MB. The other row is one byte
            // over the limit, so the check is exact.
            QVERIFY(f.resize(kind == "100 MB" ? qint64(100) << 20 : kMaxFileBytes + 1));
        } else if (kind == "device") {
            // A symlink to /dev/zero looks like a file by name, but reading it would never end.
            QVERIFY(QFile::link("/dev/zero", archive));
        } else if (kind == "pipe") {
            // A FIFO with no writer would block an open for reading. mkfifo returns 0 on success.
            QCOMPARE(::mkfifo(QFile::encodeName(archive).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(dir.path()).mkdir("x.cpr"));
        }
        QList<ArchiveRecord> records;
        QString error;
        QVERIFY(!readArchiveFile(archive, &records, &error));
        // The whole message is compared: the display path, then the row's reason, in the fixed
        // "Cannot read" form.
        QCOMPARE(error, QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(archive), reason));
        // Unpacking must refuse the same path. Afterwards the folder holds only what the test
        // made.
        QVERIFY(!unpackArchive(archive, dir.path(), {}, &records, &error));
        QCOMPARE(entries(dir.path()), QStringList{"x.cpr"});
    }

    // A count of 0 follows the layout and reads as no records; unpacking says there is nothing.
    void archiveOfNoMacros()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("count-zero.cpr");
        QVERIFY(QFile::copy(testing::fixturePath("hostile/count-zero.cpr"), archive));
        // The list is pre-filled so the test shows that reading replaces the output rather than
        // appending to it.
        QList<ArchiveRecord> records = {{"kept", ""}};
        QString error;
        QVERIFY2(readArchiveFile(archive, &records, &error), qPrintable(error));
        QVERIFY(records.isEmpty());
        // Reading a count of 0 succeeds, but unpacking treats an archive with no macros as an
        // error.
        QVERIFY(!unpackArchive(archive, dir.path(), {}, &records, &error));
        QCOMPARE(
            error,
            QStringLiteral("\"%1\" holds no macros: there is nothing to unpack.").arg(displayPath(archive)));
        QCOMPARE(entries(dir.path()), QStringList{"count-zero.cpr"});
    }

    // A file of exactly the limit is read: it is refused only for what it holds.
    void fileOfTheLimitIsRead()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("x.cpr");
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These 11 bytes are followed by zero padding up to exactly kMaxFileBytes. The size check
        // must let the file through, and the result must be no records.
        QVERIFY(f.write("^/^.0)^}^\r\n") == 11);
        QVERIFY(f.resize(kMaxFileBytes));
        f.close();
        QList<ArchiveRecord> records = {{"kept", ""}};
        QString error;
        QVERIFY2(readArchiveFile(archive, &records, &error), qPrintable(error));
        QVERIFY(records.isEmpty());
    }

    void archiveOverTheLimitIsNotWritten()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("big.cpr");
        QVERIFY(writeFile(archive, "old archive"));
        QString error;
        // The content alone is the full limit, so the archive with its header is over it and must
        // be refused before anything replaces the old file.
        QVERIFY(!writeArchiveFile(archive, {{"big.gly", QByteArray(kMaxFileBytes, 'x')}}, &error));
        QVERIFY2(error.contains(displayPath(archive)) && error.contains("64 MB"), qPrintable(error));
        QCOMPARE(readFile(archive), QByteArray("old archive"));
    }

    // A disk that fills up during the write: the old file stays, byte for byte.
    void fullDiskKeepsTheOldArchive()
    {
        SmallFileSystem fs;
        GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs);
        const QByteArray old("old\r\n\x00\xFF contents\r\n", 17);
        const QString path = fs.filePath("a.cpr");
        QVERIFY(writeFile(path, old));
        QString error;
        // The payload is twice the file system's capacity, so the write must run out of space
        // partway.
        QVERIFY(
            !writeArchiveFile(path, {{"a.gly", QByteArray(2 * SmallFileSystem::kCapacity, 'x')}}, &error));
        QVERIFY2(error.contains(displayPath(path)), qPrintable(error));
        // The old archive must stay byte for byte, and no temporary file may be left beside it.
        QCOMPARE(readFile(path), old);
        QCOMPARE(entries(fs.path()), QStringList{"a.cpr"});
    }

    // Unpacking is all or nothing: when the third file does not fit, the first two are not
    // written either, and the files that were there stay as they were.
    void fullDiskUnpacksNothing()
    {
        SmallFileSystem fs;
        GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs);
        // An explicit length keeps the zero byte and the 0xFF after it in the old contents.
        const QByteArray oldA("old a\r\n\x00\xFF", 9);
        const QByteArray oldC("old c\r\n");
        QVERIFY(writeFile(fs.filePath("a.gly"), oldA));
        QVERIFY(writeFile(fs.filePath("c.gly"), oldC));
        // The third record cannot fit. The records before it would fit, and so would the one
        // after.
        const QList<ArchiveRecord> records = {{"a.gly", "new a"},
                                              {"b.gly", "new b"},
                                              {"c.gly", QByteArray(2 * SmallFileSystem::kCapacity, 'x')},
                                              {"d.gly", "new d"}};
        UnpackOptions replace;
        // replaceAll lets existing files be overwritten, so a.gly and c.gly would change if the
        // unpack were not all or nothing.
        replace.replaceAll = true;
        QString error;
        QVERIFY(!unpackRecords(fs.path(), records, replace, &error));
        // The error names the file that did not fit and says that nothing was written.
        QCOMPARE(error, QStringLiteral("Cannot write \"%1\": No space left on device. Nothing was written.")
                            .arg(displayPath(fs.filePath("c.gly"))));
        // Only the two files that were there before remain: b.gly and d.gly were never created,
        // and a.gly and c.gly keep their old bytes.
        QCOMPARE(entries(fs.path()), (QStringList{"a.gly", "c.gly"}));
        QCOMPARE(readFile(fs.filePath("a.gly")), oldA);
        QCOMPARE(readFile(fs.filePath("c.gly")), oldC);
    }
};

GLYPHSMITH_TEST(TestHostileArchives)
#include "tst_hostile.moc"
