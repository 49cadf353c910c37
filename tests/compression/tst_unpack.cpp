/*
 * Exercises the unpack functions directly, without a window: checkUnpackFolder reports which
 * record names already exist in a folder, and unpackRecords writes records into it under
 * UnpackOptions that grant replacement by name or wholesale and name the archive being read.
 * Refusals are checked against a snapshot of the folder taken before the run, so every entry and
 * byte must be as it was. Written files are checked to carry their record's content plus a
 * trailing CRLF. Two tests run a second thread that creates files or links in the folder while
 * unpackRecords runs, to check that such changes end the run without anything being written
 * through them.
 */
#include "testmain.h"

#include "compression/unpack.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

using Records = QList<ArchiveRecord>;

// What a folder holds: every entry, hidden ones too, with the bytes of the files.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Links are tested first because QFileInfo's isDir and isFile follow a link: a link to a
        // folder would otherwise show as "<folder>", and a link to a file would be read through. A
        // pipe or socket falls to "<other>" and is never opened.
        out.insert(info.fileName(), info.isSymLink() ? "<link to " + info.symLinkTarget().toUtf8() + ">"
                                    : info.isDir()   ? QByteArray("<folder>")
                                    : info.isFile()  ? readFile(info.filePath())
                                                     : QByteArray("<other>"));
    }
    return out;
}

// Permission bits of the entry itself: lstat does not follow a link, the mask keeps the setuid,
// setgid, sticky and rwx bits, and 0 stands for "could not stat".
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// Each test builds its folder in a QTemporaryDir, so whatever it creates is removed when the test
// returns, even after a failed check.
class TestUnpack : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Files that are there are replaced only when the user allowed it, each by name or all.
    void existingFilesNeedConsent_data()
    {
        QTest::addColumn<QStringList>("replace");
        QTest::addColumn<bool>("replaceAll");
        QTest::addColumn<QString>("refusal"); // part of the message; empty when it unpacks
        // The seven names that exist before each run; the rows grant consent by subsets of this
        // list.
        const QStringList all = {"e1.gly", "e2.gly", "e3.gly", "e4.gly", "e5.gly", "e6.gly", "e7.gly"};
        // Without consent all seven are refused; the message names five and counts the rest, so 7
        // - 5 gives "and 2 more".
        QTest::newRow("no consent: the first five named")
            << QStringList() << false
            << "7 files there would be replaced: \"e1.gly\", \"e2.gly\", \"e3.gly\", \"e4.gly\", \"e5.gly\" "
               "and 2 more.";
        // all.mid(1) consents to e2 through e7, leaving only e1, so the message switches to the
        // singular "a file".
        QTest::newRow("consent to some: the others named")
            << all.mid(1) << false << "a file there would be replaced: \"e1.gly\".";
        QTest::newRow("consent to each") << all << false << QString();
        QTest::newRow("consent to all") << QStringList() << true << QString();
    }
    void existingFilesNeedConsent()
    {
        QFETCH(QStringList, replace);
        QFETCH(bool, replaceAll);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        Records records;
        // Seven files e1.gly to e7.gly exist with "old" content, and each gets a record with "new"
        // content.
        for (int k = 1; k <= 7; ++k) {
            const QByteArray name = "e" + QByteArray::number(k) + ".gly";
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "old " + name));
            records.append(ArchiveRecord{name, "new " + name});
        }
        // Index 3 puts a record whose name does not exist between e3 and e4, so the check must
        // skip new names in mid-list.
        records.insert(3, ArchiveRecord{"n.gly", "new n.gly"});
        // A second record for e2.gly: the check still lists e2 once, and the expected map below
        // takes this later record's content.
        records.append(ArchiveRecord{"e2.gly", "newer e2.gly"});

        QStringList existing;
        QString error;
        // Existing names come in order of first appearance in the records, without the duplicate
        // e2 and without n.gly.
        QVERIFY2(checkUnpackFolder(dir.path(), records, {}, &existing, &error), qPrintable(error));
        QCOMPARE(existing,
                 (QStringList{"e1.gly", "e2.gly", "e3.gly", "e4.gly", "e5.gly", "e6.gly", "e7.gly"}));

        const auto before = snapshot(dir.path());
        UnpackOptions options;
        options.replace = replace;
        options.replaceAll = replaceAll;
        const bool ok = unpackRecords(dir.path(), records, options, &error);
        if (!refusal.isEmpty()) {
            QVERIFY(!ok);
            QCOMPARE(error, QStringLiteral("Cannot unpack into \"%1\": %2 Nothing was written.")
                                .arg(displayPath(dir.path()), refusal));
            QCOMPARE(snapshot(dir.path()), before);
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        // Inserting in record order lets the later duplicate overwrite the earlier one, so e2.gly
        // is expected to hold "newer e2.gly\r\n", and n.gly appears as a new file.
        QMap<QString, QByteArray> expected;
        for (const ArchiveRecord &r : std::as_const(records))
            expected.insert(QString::fromLatin1(r.name), r.content + "\r\n");
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // What may not be replaced at all is refused before anything is written.
    void inTheWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "a folder of that name is in the way";
        QTest::newRow("a pipe") << "pipe"
                                << "it is a device, a pipe or a socket, not a file";
        QTest::newRow("the archive") << "archive"
                                     << "it is the compressed macro file being unpacked";
        QTest::newRow("a hard link to the archive") << "hard link"
                                                    << "it is the compressed macro file being unpacked";
    }
    void inTheWay()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString archive = dir.filePath("in.cpr");
        QVERIFY(writeFile(archive, "the archive"));
        QVERIFY(writeFile(dir.filePath("old.gly"), "old"));
        // For the archive row the record's name is the archive's own name, so no extra entry is
        // made; the other rows put something at x.gly.
        const QString name = kind == "archive" ? QStringLiteral("in.cpr") : QStringLiteral("x.gly");
        const QString path = dir.filePath(name);
        // The archive row matches none of these branches, since the archive itself is what stands
        // in the way. A hard link gives x.gly the archive's inode, and the expected reason is the
        // same as for the archive even though the name differs.
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "hard link")
            QCOMPARE(::link(QFile::encodeName(archive).constData(), QFile::encodeName(path).constData()), 0);
        // Taken after the blocking entry exists, so the snapshot includes it and must match
        // exactly after the refusal.
        const auto before = snapshot(dir.path());

        // The blocked name comes last, after a new file and a replaceable one, so the refusal must
        // come before either of those is written.
        const Records records = {{"new.gly", "new"}, {"old.gly", "replaced"}, {name.toLatin1(), "x"}};
        UnpackOptions options;
        options.archivePath = archive;
        // Consent to replace everything, so the blocked entry is the only possible cause of
        // refusal.
        options.replaceAll = true;
        QString error;
        QVERIFY(!unpackRecords(dir.path(), records, options, &error));
        QCOMPARE(
            error,
            QStringLiteral("Cannot write \"%1\": %2. Nothing was written.").arg(displayPath(path), reason));
        // The check alone, given the archive path, refuses the same folder without needing the
        // list of existing names.
        QVERIFY(!checkUnpackFolder(dir.path(), records, archive, nullptr, &error));
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A new file gets what any new file gets under the umask; a replaced one keeps its own.
    void permissions_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void permissions()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("private.gly"), "old"));
        // shared.gly at 0664 is wider than either umask allows for a new file, and private.gly at
        // 0600 is narrower than what umask 022 gives.
        QVERIFY(QFile::setPermissions(dir.filePath("private.gly"), QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(writeFile(dir.filePath("shared.gly"), "old"));
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath("shared.gly")).constData(), 0664), 0);
        // The umask is process-wide; the old value is saved so it can be restored straight after
        // the call, before any check can return early and leave it changed.
        const mode_t was = ::umask(mode_t(mask));
        UnpackOptions options;
        options.replaceAll = true;
        QString error;
        const bool ok = unpackRecords(
            dir.path(), {{"new.gly", "n"}, {"private.gly", "p"}, {"shared.gly", "s"}}, options, &error);
        ::umask(was);
        QVERIFY2(ok, qPrintable(error));
        // Worked: umask 022 gives 0666 & ~022 = 0644, umask 077 gives 0666 & ~077 = 0600.
        QCOMPARE(modeOf(dir.filePath("new.gly")), mode_t(0666 & ~mask));
        QCOMPARE(modeOf(dir.filePath("private.gly")), mode_t(0600));
        // 0664 survives even under umask 077, so a replaced file keeps its own mode rather than
        // taking a fresh one.
        QCOMPARE(modeOf(dir.filePath("shared.gly")), mode_t(0664));
        // The new content shows the file was really rewritten and not skipped.
        QCOMPARE(readFile(dir.filePath("private.gly")), QByteArray("p\r\n"));
    }

    // A name taken by another process between the two phases ends the run: the files
    // already in place go, the old ones come back, and no temporary file is left.
    void nameTakenBetweenThePhasesUndoesAll()
    {
        // The race depends on timing: up to 20 tries, stopping after 3 that were caught between
        // the phases.
        int hits = 0;
        for (int attempt = 0; attempt < 20 && hits < 3; ++attempt) {
            QTemporaryDir dir;
            Records records;
            // 200 records over 100 existing files (odd k) and 100 new ones (even k), so an undo
            // has both to restore and to delete.
            for (int k = 1; k <= 200; ++k) {
                const QByteArray name = "f" + QByteArray::number(k) + ".gly";
                if (k % 2)
                    QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "old " + name));
                records.append(ArchiveRecord{name, "new"});
            }
            // z.gly does not exist at the start; it is the name the other thread takes.
            records.append(ArchiveRecord{"z.gly", "new"});
            auto before = snapshot(dir.path());

            // The other process waits until every file is written under its temporary name.
            std::atomic<bool> done = false;
            // Seeing 201 hidden ".glyphsmith-*" entries, one per record, is how the thread knows
            // the moment has come; it writes z.gly once and ends.
            std::thread other([&] {
                const QDir folder(dir.path());
                while (!done) {
                    if (folder.entryList({".glyphsmith-*"}, QDir::Files | QDir::Hidden).size() ==
                        records.size()) {
                        QVERIFY(writeFile(dir.filePath("z.gly"), "theirs"));
                        return;
                    }
                }
            });
            UnpackOptions options;
            options.replaceAll = true;
            QString error;
            const bool ok = unpackRecords(dir.path(), records, options, &error);
            // Set only after unpackRecords returns, so the polling loop ends even if the count was
            // never reached.
            done = true;
            other.join();
            if (ok)
                continue; // it came too late
            ++hits;
            QCOMPARE(error,
                     QStringLiteral("Cannot write \"%1\": a file of that name turned up while unpacking. "
                                    "Nothing was written.")
                         .arg(displayPath(dir.filePath("z.gly"))));
            // Expected: the folder exactly as before plus the other process's z.gly, so odd files
            // hold their old bytes, even ones are gone, and no temporary entry remains.
            before.insert("z.gly", "theirs");
            QCOMPARE(snapshot(dir.path()), before);
        }
        if (hits == 0)
            QSKIP("the other process never came between the two phases");
    }

    // Another process puts links to a folder outside at records' names, again and again,
    // while 3,000 records are unpacked: nothing is ever written through them.
    void linksSwappedInDuringARun_data()
    {
        QTest::addColumn<bool>("replaceAll");
        QTest::newRow("replacing what is there") << true;
        QTest::newRow("replacing nothing") << false;
    }
    void linksSwappedInDuringARun()
    {
        QFETCH(bool, replaceAll);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out"));
        QVERIFY(QDir(dir.path()).mkpath("outside"));
        const QString out = dir.filePath("out");
        Records records;
        // Three thousand records keep a run long enough for the other thread to act many times
        // during it.
        for (int k = 1; k <= 3000; ++k)
            records.append(
                ArchiveRecord{"r" + QByteArray::number(k) + ".gly", "macro " + QByteArray::number(k)});

        // stop ends the other thread's loop; swaps counts the links it managed to create.
        std::atomic<bool> stop = false;
        std::atomic<int> swaps = 0;
        // Until stopped, keeps putting links at 31 of the record names, each pointing at a name
        // inside the outside folder, and takes each away again.
        std::thread attacker([&] {
            const QByteArray target = QFile::encodeName(dir.filePath("outside/pwned"));
            QList<QByteArray> names;
            // k = 1, 98, 195, ... 2911: every 97th record, 31 names in all.
            for (int k = 1; k <= 3000; k += 97)
                names.append(QFile::encodeName(out + "/r" + QString::number(k) + ".gly"));
            while (!stop) {
                for (const QByteArray &name : std::as_const(names)) {
                    // symlink fails while any entry holds the name, so a link appears only in a
                    // moment when the name is free.
                    if (::symlink(target.constData(), name.constData()) == 0) {
                        ++swaps;
                        std::this_thread::yield();
                        struct stat st = {};
                        // Removed only if still a link, so a file that unpackRecords put there in
                        // the meantime is left alone.
                        if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                            ::unlink(name.constData());
                    }
                }
            }
        });
        UnpackOptions options;
        options.replaceAll = replaceAll;
        int unpacked = 0;
        QStringList errors;
        // Three runs in a row, so later runs meet the files of earlier ones.
        for (int run = 0; run < 3; ++run) {
            QString error;
            if (unpackRecords(out, records, options, &error))
                ++unpacked;
            else
                errors.append(error);
            // After the first run files may be in place; later runs replace them so they are not
            // refused merely for finding them.
            options.replaceAll = true;
        }
        stop = true;
        attacker.join();

        // A run in which no link ever got in would test nothing.
        QVERIFY(swaps > 0);
        // Nothing reached the folder the links point into.
        QCOMPARE(
            QDir(dir.filePath("outside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        // A refusal says why; every file in the folder is a record's, and no temporary is left.
        for (const QString &error : std::as_const(errors))
            QVERIFY2(error.startsWith("Cannot ") && error.endsWith("Nothing was written."),
                     qPrintable(error));
        const auto files = snapshot(out);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Any entry, link or file, must carry a record's name; a file must hold that record's
            // content, e.g. "r17.gly" gives mid(1).chopped(4) = "17" and so "macro 17\r\n".
            QVERIFY2(it.key().startsWith('r') && it.key().endsWith(".gly"), qPrintable(it.key()));
            if (!it.value().startsWith("<link"))
                QCOMPARE(it.value(), "macro " + it.key().mid(1).chopped(4).toLatin1() + "\r\n");
        }
        // Each of the 31 contested names may be absent after a successful run, so at least 2969
        // files are required.
        if (unpacked > 0)
            QVERIFY(files.size() >= 3000 - 31);
    }
};

GLYPHSMITH_TEST(TestUnpack)
#include "tst_unpack.moc"
