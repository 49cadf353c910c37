/*
 * Tests the archive format from the record level down to files on disk. layoutArchiveText lays
 * records out as a header "^/^.N)^}^" with CR LF, then "+.:/k:/. name/.:content>~)" with CR LF for
 * each record; recordText and header rebuild this by hand. encodeArchive turns the laid-out text
 * into fn5320 of it plus CR LF, and decodeArchive and takeApartArchiveText go back. packFiles,
 * writeArchiveFile, readArchiveFile, unpackArchive and unpackRecords move archives between disk
 * and records. Data-driven slots check round trips, loose reading rules, each malformed case with
 * its message, and refused names; other slots check that a failure leaves the output list, folders
 * and existing archives as they were.
 */
#include "testmain.h"

#include "compression/archive.h"
#include "compression/coding.h"
#include "compression/unpack.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

using namespace glyphsmith;

// Registers ArchiveRecord with the meta-type system so lists of it can serve as QFETCH columns in
// the _data slots.
Q_DECLARE_METATYPE(glyphsmith::ArchiveRecord)

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

using Records = QList<ArchiveRecord>;

// Record k of a hand-made archive text, laid out as the writer does.
QByteArray recordText(int k, const QByteArray &name, const QByteArray &content)
{
    // Example: recordText(2, "b", "z") gives "+.:/2:/. b/.:z>~)" and CR LF; the single space after
    // ":/." is the separator that reading drops.
    return "+.:/" + QByteArray::number(k) + ":/. " + name + "/.:" + content + ">~)\r\n";
}

QByteArray header(const QByteArray &count)
{
    // The count is put in unchecked, so malformed rows can pass "", "one", "-1", " 1" or a
    // 29-digit number.
    return "^/^." + count + ")^}^\r\n";
}

Records twelveRecords()
{
    Records r;
    // Twelve records make the numbers 10 to 12 two digits long, which the layout and reading tests
    // rely on.
    for (int k = 1; k <= 12; ++k)
        r.append({"macro" + QByteArray::number(k) + ".gly", "text of " + QByteArray::number(k) + "\r\n"});
    return r;
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutOfOneMacro()
    {
        const Records records = {{"macro.txt", "ab\r\ncd\r\n"}};
        const QByteArray text = layoutArchiveText(records);
        // The content's own CR LF pairs stay inside the record, and the end marker follows the
        // last of them directly.
        QCOMPARE(text, QByteArray("^/^.1)^}^\r\n+.:/1:/. macro.txt/.:ab\r\ncd\r\n>~)\r\n"));
        QByteArray file;
        QString error;
        QVERIFY(encodeArchive(records, &file, &error));
        // One coded line followed by CR LF, no other line break.
        QCOMPARE(file, fn5320(text) + "\r\n");
        // The laid-out text holds four CR LF pairs, yet the file holds a single CR and a single
        // LF, so the coded part holds none.
        QCOMPARE(file.count('\r'), 1);
        QCOMPARE(file.count('\n'), 1);
        QVERIFY(file.endsWith("\r\n"));
    }

    void layoutNumbersRecordsFromOne()
    {
        const QByteArray text = layoutArchiveText(twelveRecords());
        // The header count is written in decimal, and record 10 follows record 9's end marker and
        // CR LF directly.
        QVERIFY(text.startsWith("^/^.12)^}^\r\n+.:/1:/. macro1.gly/.:text of 1\r\n>~)\r\n+.:/2:/. "));
        QVERIFY(text.endsWith("+.:/12:/. macro12.gly/.:text of 12\r\n>~)\r\n"));
        QVERIFY(text.contains(">~)\r\n+.:/10:/. macro10.gly/.:"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<Records>("records");
        QTest::newRow("one") << Records{{"macro.txt", "ab\r\ncd\r\n"}};
        QTest::newRow("records 10 to 12") << twelveRecords();
        QTest::newRow("empty content") << Records{{"a.gly", ""}, {"b.gly", "x"}, {"c.gly", ""}};
        // Only ">~)" is refused in content (see packingProblems), so every other marker must
        // survive a round trip.
        QTest::newRow("content holding markers")
            << Records{{"a.gly", "/.: and :/. and +.:/2 and ^/^.9)^}^"}, {"b.gly", ":/./.:/.:"}};
        // ">~" without ")" is not an end marker, so the fake record stays part of a.gly's content.
        QTest::newRow("content that looks like the next record")
            << Records{{"a.gly", ">~\r\n+.:/2:/. fake.gly/.:fake"}, {"b.gly", "real"}};
        // Both records of one name survive decoding in order; only unpacking to files lets the
        // later one win.
        QTest::newRow("two records of one name") << Records{{"same.gly", "first"}, {"same.gly", "second"}};
        QTest::newRow("names with spaces and high characters")
            << Records{{" lead and trail .gly", "x"}, {"\xC9t\xE9 \xB7 2.gly", "y"}};
        QTest::newRow("control characters the coding leaves alone")
            << Records{{"c.gly", QByteArray("\x00\t\x0B\x0C\x1A\x1B\x7F\x81\xFF", 9)}};
        QTest::newRow("glyph art") << Records{
            {"art.gly", "\xB8.\xB7\xB4\xAF`\xB7.,\xB8\r\n /\\_/\\ \r\n\xAF\xAF\\\r\n"}};
    }
    void roundTrip()
    {
        QFETCH(Records, records);
        QByteArray file;
        QString error;
        QVERIFY2(encodeArchive(records, &file, &error), qPrintable(error));
        Records back;
        QByteArray decoded;
        QVERIFY2(decodeArchive(file, &back, &error, &decoded), qPrintable(error));
        QCOMPARE(back, records);
        // The optional fourth output is the decoded text: the laid-out records plus the CR LF that
        // ends the file.
        QCOMPARE(decoded, layoutArchiveText(records) + "\r\n");
    }

    // Texts that follow the layout loosely are read by the reading rules.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Records>("records");
        // The first ">~)" ends a's content, so "y>~)" and what follows are passed over until
        // record 2.
        QTest::newRow("content ends at its first end marker")
            << header("2") + "+.:/1:/. a/.:x>~)y>~)\r\n" + recordText(2, "b", "z")
            << Records{{"a", "x"}, {"b", "z"}};
        QTest::newRow("count 0") << header("0") << Records{};
        // Line breaks are not needed: the markers alone delimit the header and the record.
        QTest::newRow("no line breaks at all")
            << QByteArray("^/^.1)^}^+.:/1:/. a/.:x>~)") << Records{{"a", "x"}};
        QTest::newRow("only the one separator is dropped")
            << header("1") + recordText(1, "  two.gly", "x") << Records{{"  two.gly", "x"}};
        // Records beyond the count are ignored rather than refused.
        QTest::newRow("more records than counted")
            << header("1") + recordText(1, "a", "x") + recordText(2, "b", "y") << Records{{"a", "x"}};
        // The numbers 1 and 10 share a leading digit; record 1 must be read from its own record,
        // with record 10 last.
        QTest::newRow("record 1 is found before record 10")
            << header("10") + recordText(1, "r1", "1") + recordText(2, "r2", "2") + recordText(3, "r3", "3") +
                   recordText(4, "r4", "4") + recordText(5, "r5", "5") + recordText(6, "r6", "6") +
                   recordText(7, "r7", "7") + recordText(8, "r8", "8") + recordText(9, "r9", "9") +
                   recordText(10, "r10", "10")
            << Records{{"r1", "1"}, {"r2", "2"}, {"r3", "3"}, {"r4", "4"}, {"r5", "5"},
                       {"r6", "6"}, {"r7", "7"}, {"r8", "8"}, {"r9", "9"}, {"r10", "10"}};
    }
    void readingRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(Records, records);
        Records back;
        QString error;
        // takeApartArchiveText works on laid-out text that is already decoded, so these rows are
        // never passed through fn5320.
        QVERIFY2(takeApartArchiveText(text, &back, &error), qPrintable(error));
        QCOMPARE(back, records);
    }

    void malformedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const QByteArray one = recordText(1, "a.gly", "content");
        QTest::newRow("empty") << QByteArray() << "does not begin with a record count";
        QTest::newRow("no count marker") << "1)^}^\r\n" + one << "does not begin with a record count";
        // Text still in fn5320 form does not start with the count marker, so it is refused here
        // rather than decoded.
        QTest::newRow("still coded") << fn5320(header("1") + one) << "does not begin with a record count";
        QTest::newRow("count not closed") << "^/^.1\r\n" + one << "not closed";
        QTest::newRow("count empty") << header("") + one << "missing";
        QTest::newRow("count not a number") << header("one") + one << "not a number";
        QTest::newRow("count negative") << header("-1") + one << "not a number";
        QTest::newRow("count with a space") << header(" 1") + one << "not a number";
        // A count too big for any integer is reported as more records than the text can hold, not
        // as a number error.
        QTest::newRow("count enormous")
            << header("99999999999999999999999999999") + one << "more records than it can hold";
        // The text after the header holds only one record, so a count of 5 gets the same message
        // as the enormous one.
        QTest::newRow("count beyond the text") << header("5") + one << "more records than it can hold";
        // Content of 100 bytes makes the text long enough for a count of 2, so this fails on
        // record 2's absence and not on the count.
        QTest::newRow("record missing")
            << header("2") + recordText(1, "a.gly", QByteArray(100, 'x')) << "record 2 of 2 is missing";
        QByteArray noFirst = header("10");
        for (int k = 2; k <= 10; ++k)
            noFirst += recordText(k, "r.gly", "x");
        QTest::newRow("record 1 is not taken from record 10") << noFirst << "record 1 of 10 is missing";
        // Record 1 is found after record 2, so record 2 is then looked for after record 1 and is
        // not there.
        QTest::newRow("records out of order")
            << header("2") + recordText(2, "b", "y") + recordText(1, "a", "x") << "record 2 of 2 is missing";
        QTest::newRow("content marker missing") << header("1") + "+.:/1:/. a.gly>~)\r\n"
                                                << "no content marker";
        QTest::newRow("end marker missing") << header("1") + "+.:/1:/. a.gly/.:content\r\n"
                                            << "no end marker";
        // The content marker directly after ":/." leaves no room for the separator and the name.
        QTest::newRow("no room for the name") << header("1") + "+.:/1:/./.:x>~)\r\n"
                                              << "no room for its name";
    }
    void malformedText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const Records before = {{"kept", "as it was"}};
        Records records = before;
        QString error;
        QVERIFY(!takeApartArchiveText(text, &records, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refused text leaves the output list exactly as it was, neither cleared nor partly
        // filled.
        QCOMPARE(records, before);
    }

    // Cut short anywhere before its last end marker, an archive does not read.
    void everyTruncationIsRefused()
    {
        const Records records = {{"a.gly", "one\r\n"}, {"b.gly", ""}, {"c.gly", "/.:three"}};
        const QByteArray text = layoutArchiveText(records);
        const qsizetype complete = text.size() - 2; // without the final CR LF
        for (qsizetype n = 0; n <= text.size(); ++n) {
            Records back;
            QString error;
            const bool ok = takeApartArchiveText(QByteArrayView(text).first(n), &back, &error);
            // The cut must reach the last ">~)", so n must be at least the text's size minus 2;
            // every shorter prefix, n = 0 included, must fail with a message.
            QVERIFY2(ok == (n >= complete), qPrintable(QStringLiteral("%1 bytes: %2").arg(n).arg(error)));
            if (ok)
                QCOMPARE(back, records);
            else
                QVERIFY(!error.isEmpty());
        }
    }

    // Damaged archives either read as many records as they claim or give a reason.
    void damagedArchivesAreHandled()
    {
        const QByteArray good = layoutArchiveText(twelveRecords());
        const QByteArray pieces[] = {"^/^.", ")^}^", "+.:/", ":/.", "/.:", ">~)", "1", "0", "\r\n", "9999"};
        // A fixed seed makes the 3000 damaged texts the same on every run, so a failure can be
        // repeated.
        std::mt19937 random(7);
        for (int n = 0; n < 3000; ++n) {
            QByteArray text = good;
            // Each text gets one to three edits: a marker, digit or CR LF written over it at a
            // random place and clipped at the end, or one to five bytes removed.
            for (int cuts = 1 + int(random() % 3); cuts > 0; --cuts) {
                const qsizetype at = qsizetype(random() % quint32(text.size()));
                const QByteArray &piece = pieces[random() % std::size(pieces)];
                if (random() % 2)
                    text.replace(at, qMin<qsizetype>(piece.size(), text.size() - at), piece);
                else
                    text.remove(at, 1 + random() % 5);
            }
            Records back;
            QString error;
            if (takeApartArchiveText(text, &back, &error)) {
                const qsizetype close = text.indexOf(")^}^");
                // An accepted text must yield exactly the count written between the four-byte
                // opener and the first ")^}^".
                QCOMPARE(back.size(), text.mid(4, close - 4).toLongLong());
            } else {
                QVERIFY(!error.isEmpty());
            }
        }
    }

    void packingProblems_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("refused");
        QTest::newRow("content with end marker") << QByteArray("a.gly") << QByteArray("x>~)y") << true;
        // Each target byte of the coding table is refused both in content and in names.
        for (const CodingPair &p : kCodingTable) {
            const QByteArray hex = QByteArray::number(uchar(p.target), 16);
            QTest::addRow("content with target 0x%s", hex.constData())
                << QByteArray("a.gly") << QByteArray("x") + p.target << true;
            QTest::addRow("name with target 0x%s", hex.constData())
                << QByteArray("a") + p.target + ".gly" << QByteArray("x") << true;
        }
        // Every marker is refused inside a name, although content may hold all of them but ">~)".
        for (const char *marker : {"^/^.", ")^}^", "+.:/", ":/.", "/.:", ">~)"})
            QTest::addRow("name with %s", marker)
                << QByteArray("a") + marker + "b" << QByteArray("x") << true;
        QTest::newRow("name with CR") << QByteArray("a\rb") << QByteArray("x") << true;
        QTest::newRow("name with LF") << QByteArray("a\nb") << QByteArray("x") << true;
        QTest::newRow("name with folder") << QByteArray("sub/a.gly") << QByteArray("x") << true;
        QTest::newRow("empty name") << QByteArray() << QByteArray("x") << true;
        // What reads back the same is accepted.
        QTest::newRow("content with other markers")
            << QByteArray("a.gly") << QByteArray("/.: :/. +.:/2 ^/^. )^}^ >~ ~) > ~)") << false;
        QTest::newRow("content with other control characters")
            << QByteArray("a.gly") << QByteArray("\x00\t\x0B\x0C\x1A\x1B\x7F", 7) << false;
        QTest::newRow("empty content") << QByteArray("a.gly") << QByteArray() << false;
        QTest::newRow("plain name") << QByteArray("\xC9t\xE9 (copy).gly") << QByteArray("x\r\n") << false;
        // "~)^}" is not any marker, so these characters are allowed in a name.
        QTest::newRow("name with ~ ) ^ ^") << QByteArray("~)^}.gly") << QByteArray("x") << false;
    }
    void packingProblems()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, refused);
        const ArchiveRecord record{name, content};
        const QString problem = packingProblem(record);
        QCOMPARE(!problem.isEmpty(), refused);
        QByteArray file = "untouched";
        QString error;
        const Records records = {{"first.gly", "fine"}, record};
        // The refused record is second, so encodeArchive must check every record before writing:
        // the output stays "untouched" and the error is packingProblem's text.
        QCOMPARE(encodeArchive(records, &file, &error), !refused);
        if (refused) {
            QCOMPARE(error, problem);
            QCOMPARE(file, QByteArray("untouched"));
        } else {
            Records back;
            QVERIFY(decodeArchive(file, &back, &error));
            QCOMPARE(back, records);
        }
    }

    void nothingToPack()
    {
        QByteArray file = "untouched";
        QString error;
        // An empty list is an error rather than an archive with count 0, and the output is left as
        // it was.
        QVERIFY(!encodeArchive({}, &file, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(file, QByteArray("untouched"));
    }

    void unsafeNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("dot") << QByteArray(".") << true;
        QTest::newRow("dot dot") << QByteArray("..") << true;
        QTest::newRow("slash") << QByteArray("/") << true;
        QTest::newRow("up a folder") << QByteArray("../a.gly") << true;
        QTest::newRow("absolute") << QByteArray("/tmp/a.gly") << true;
        QTest::newRow("backslash") << QByteArray("sub\\a.gly") << true;
        QTest::newRow("drive") << QByteArray("C:a.gly") << true;
        QTest::newRow("stream") << QByteArray("a.gly:hidden") << true;
        QTest::newRow("NUL") << QByteArray("a\0.gly", 6) << true;
        QTest::newRow("TAB") << QByteArray("a\t.gly") << true;
        QTest::newRow("ESC") << QByteArray("a\x1B.gly") << true;
        QTest::newRow("unit separator") << QByteArray("a\x1F.gly") << true;
        QTest::newRow("DEL") << QByteArray("a\x7F.gly") << true;
        // The limit is 255 bytes of the name in UTF-8: 128 bytes of 0xE9 become 256 UTF-8 bytes,
        // while 127 of them plus "a" make 255.
        QTest::newRow("256 bytes") << QByteArray(256, 'a') << true;
        QTest::newRow("256 bytes once in UTF-8") << QByteArray(128, '\xE9') << true;
        QTest::newRow("255 bytes") << QByteArray(255, 'a') << false;
        QTest::newRow("255 bytes once in UTF-8") << QByteArray(127, '\xE9') + "a" << false;
        // The five bytes Windows-1252 leaves undefined are refused, while the defined 0x80, 0x8E,
        // 0x9F and 0x8C are accepted.
        QTest::newRow("undefined byte 81") << QByteArray("a\x81.gly") << true;
        QTest::newRow("undefined byte 8D") << QByteArray("a\x8D.gly") << true;
        QTest::newRow("undefined byte 8F") << QByteArray("a\x8F.gly") << true;
        QTest::newRow("undefined byte 90") << QByteArray("a\x90.gly") << true;
        QTest::newRow("undefined byte 9D") << QByteArray("a\x9D.gly") << true;
        // Names made only of dots or starting with a dot are refused; dots inside a name or at its
        // end are not.
        QTest::newRow("three dots") << QByteArray("...") << true;
        QTest::newRow("hidden file") << QByteArray(".bashrc") << true;
        QTest::newRow("dots inside and at the end") << QByteArray("a..b.") << false;
        QTest::newRow("defined bytes beside the undefined") << QByteArray("\x80\x8E\x9F\x8C.gly") << false;
        QTest::newRow("spaces and high characters") << QByteArray(" \xC9t\xE9 \xB7 \xA0.gly ") << false;
    }
    void unsafeNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, refused);
        // An empty string from unsafeNameProblem means the name is accepted.
        QCOMPARE(!unsafeNameProblem(name).isEmpty(), refused);
        // Packing refuses whatever unpacking would refuse.
        QCOMPARE(!packingProblem({name, "x"}).isEmpty(), refused);
    }

    void packReadAndUnpackFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("src"));
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QList<QPair<QString, QByteArray>> sources = {
            {"macro.txt", "ab\r\ncd\r\n"},
            {"empty.gly", ""},
            {QString::fromUtf8("Été 1.gly"), "\xB7\xB4\xAF`\xB7.,\xB8"},
            {"no final break.gly", "x\r\ny"},
        };
        QStringList paths;
        for (const auto &[name, content] : sources) {
            paths << dir.filePath("src/" + name);
            QVERIFY(writeFile(paths.back(), content));
        }
        const QString archive = dir.filePath("macros.cpr");
        QString error;
        // packFiles takes file paths and uses each file's name as the record name, keeping the
        // order given.
        QVERIFY2(packFiles(paths, archive, &error), qPrintable(error));
        const QByteArray file = readFile(archive);
        QVERIFY(file.endsWith("\r\n"));
        // The whole archive is one coded line plus its final CR LF.
        QCOMPARE(file.count('\n'), 1);

        Records records;
        QVERIFY2(readArchiveFile(archive, &records, &error), qPrintable(error));
        QCOMPARE(records.size(), sources.size());
        // The UTF-8 file name is stored in Windows-1252, with É as 0xC9 and é as 0xE9.
        QCOMPARE(records.at(2).name, QByteArray("\xC9t\xE9 1.gly"));
        // Contents come back byte for byte, including the empty file and the one without a final
        // line break.
        for (qsizetype i = 0; i < sources.size(); ++i)
            QCOMPARE(records.at(i).content, sources.at(i).second);

        Records unpacked;
        // With default options and an empty out folder; the records written are returned in
        // unpacked.
        QVERIFY2(unpackArchive(archive, dir.filePath("out"), {}, &unpacked, &error), qPrintable(error));
        QCOMPARE(unpacked, records);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files).size(), sources.size());
        // Unpacking appends CR LF to each file, so even empty.gly holds two bytes and "x\r\ny"
        // becomes "x\r\ny\r\n".
        for (const auto &[name, content] : sources)
            QCOMPARE(readFile(dir.filePath("out/" + name)), content + "\r\n");
    }

    void laterRecordOfOneNameWins()
    {
        QTemporaryDir dir;
        QString error;
        QList<qsizetype> written;
        // The callback receives each record's index as it is written; both 0 and 1 are reported,
        // the second overwriting the first.
        QVERIFY2(unpackRecords(dir.path(), {{"same.gly", "first"}, {"same.gly", "second"}}, {}, &error,
                               [&](qsizetype i) { written << i; }),
                 qPrintable(error));
        QCOMPARE(readFile(dir.filePath("same.gly")), QByteArray("second\r\n"));
        QCOMPARE(written, (QList<qsizetype>{0, 1}));
    }

    void oneBadNameWritesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out/inner"));
        const QString out = dir.filePath("out/inner");
        QString error;
        // Names are checked for every record before any file is written, so good.gly is not
        // written either, and the error counts records from 1.
        QVERIFY(!unpackRecords(out, {{"good.gly", "x"}, {"../escaped.gly", "y"}}, {}, &error));
        QVERIFY2(error.contains("record 2"), qPrintable(error));
        QVERIFY(QDir(out).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("out/escaped.gly")));

        // The same from a file whose record name was made by hand.
        const QString archive = dir.filePath("bad.cpr");
        // A hand-built text lets the name ".." past packing's checks, so the check made on reading
        // is what refuses it.
        QVERIFY(writeFile(archive,
                          fn5320(header("2") + recordText(1, "good.gly", "x") + recordText(2, "..", "y")) +
                              "\r\n"));
        Records records = {{"kept", ""}};
        QVERIFY(!readArchiveFile(archive, &records, &error));
        QVERIFY2(error.contains(displayPath(archive)), qPrintable(error));
        QVERIFY2(error.contains("record 2"), qPrintable(error));
        // The refused read keeps the list it was given.
        QCOMPARE(records, (Records{{"kept", ""}}));
        QVERIFY(!unpackArchive(archive, out, {}, nullptr, &error));
        QVERIFY(QDir(out).isEmpty());
    }

    void unreadableArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("plain text") << QByteArray("just some text\r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("record missing")
            << fn5320(header("2") + recordText(1, "a.gly", QByteArray(64, 'x'))) + "\r\n"
            << true;
    }
    void unreadableArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString archive = dir.filePath("x.cpr");
        if (exists)
            QVERIFY(writeFile(archive, bytes));
        QString error;
        Records records;
        QVERIFY(!readArchiveFile(archive, &records, &error));
        QVERIFY2(error.contains(displayPath(archive)), qPrintable(error));
        // Unpacking fails on the same archive and writes nothing, and the archive itself is
        // neither made nor removed.
        QVERIFY(!unpackArchive(archive, dir.filePath("out"), {}, &records, &error));
        QVERIFY(QDir(dir.filePath("out")).isEmpty());
        QCOMPARE(QFile::exists(archive), exists);
    }

    void symbolicLinkIsReplacedNotWrittenThrough()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString outside = dir.filePath("outside.txt");
        QVERIFY(writeFile(outside, "keep"));
        const QString link = dir.filePath("out/a.gly");
        QVERIFY(QFile::link(outside, link));
        QString error;
        // A link is an existing entry: it is replaced only when the user allows it.
        QVERIFY(!unpackRecords(dir.filePath("out"), {{"a.gly", "new"}}, {}, &error));
        // The error quotes the name that is in the way.
        QVERIFY2(error.contains("\"a.gly\""), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        UnpackOptions replace;
        replace.replace = QStringList{"a.gly"};
        // Once listed in replace, the link itself is swapped for a regular file, so outside.txt
        // keeps "keep".
        QVERIFY2(unpackRecords(dir.filePath("out"), {{"a.gly", "new"}}, replace, &error), qPrintable(error));
        QCOMPARE(readFile(outside), QByteArray("keep"));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readFile(link), QByteArray("new\r\n"));
    }

    void largeArchive()
    {
        QTemporaryDir dir;
        Records records;
        // Three records of 1500, 3000 and 4500 copies of a 22-byte line hold 198,000 bytes of
        // content, so the file passes 64 KB.
        for (int k = 1; k <= 3; ++k)
            records.append({"big" + QByteArray::number(k) + ".gly",
                            QByteArray("\xB8.\xB7\xB4\xAF`\xB7.,\xB8 /\\_/\\ O 0\r\n").repeated(1500 * k)});
        const QString archive = dir.filePath("big.cpr");
        QString error;
        QVERIFY2(writeArchiveFile(archive, records, &error), qPrintable(error));
        QVERIFY(QFileInfo(archive).size() > 64 * 1024);
        Records back;
        QVERIFY2(readArchiveFile(archive, &back, &error), qPrintable(error));
        QCOMPARE(back, records);
    }

    void refusedPackKeepsTheOldArchive()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("old.cpr");
        QVERIFY(writeFile(archive, "old archive"));
        QString error;
        // A record holding ">~)" is refused, and the error names the archive, whose old bytes
        // stay.
        QVERIFY(!writeArchiveFile(archive, {{"a.gly", "x>~)"}}, &error));
        QVERIFY2(error.contains(displayPath(archive)), qPrintable(error));
        QCOMPARE(readFile(archive), QByteArray("old archive"));

        const QString missing = dir.filePath("missing.gly");
        // A source file that cannot be read fails the pack too, and the error names that file.
        QVERIFY(!packFiles({missing}, archive, &error));
        QVERIFY2(error.contains(displayPath(missing)), qPrintable(error));
        QCOMPARE(readFile(archive), QByteArray("old archive"));

        // A name the file cannot hold in its code page.
        const QString foreign = dir.filePath(QString::fromUtf8("中文.gly"));
        QVERIFY(writeFile(foreign, "x"));
        // These characters have no Windows-1252 form, so the name is refused and the old archive
        // stays as it was.
        QVERIFY(!packFiles({foreign}, archive, &error));
        QVERIFY2(error.contains(displayPath(foreign)), qPrintable(error));
        QCOMPARE(readFile(archive), QByteArray("old archive"));
    }
};

// Adds TestArchive to the shared registry so that the common main() runs it.
GLYPHSMITH_TEST(TestArchive)
#include "tst_archive.moc"
