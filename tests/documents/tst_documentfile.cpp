/*
 * Checks that the document file functions keep bytes exactly. Reading returns a file's bytes
 * unchanged. Writing replaces the target with the text plus one CR LF. A failed read or write puts
 * the file's display path in its error and leaves the folder as it was. The read and write tests
 * run over the shared texts table, and each test works in its own QTemporaryDir so no test sees
 * another's files.
 */
#include "testmain.h"

#include "documents/documentfile.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

// Every byte value from 0x00 to 0xFF once, in order, so a round trip covers NUL, CR, LF, SUB and
// the whole high half.
QByteArray allBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

// The texts every read and write test runs over.
void texts()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("every byte") << allBytes();
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\re\r\n\r\n");
    QTest::newRow("no final line break") << QByteArray("ab\r\ncd");
    // The literal is split after \x1A so the c is not read as part of the hex escape, and the
    // length 6 keeps both NULs; without it the array would end at the first NUL.
    QTest::newRow("NUL and SUB inside") << QByteArray("a\0b\x1A"
                                                      "c\0",
                                                      6);
}

} // namespace

class TestDocumentFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsBytesExactly_data() { texts(); }

    // Reading gives the file's bytes exactly.
    void readsBytesExactly()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.gly");
        QVERIFY(writeFile(path, text));
        // Seeded with other bytes, so the comparison fails if the read leaves the buffer as it was
        // or appends to it instead of replacing it.
        QByteArray read = "untouched";
        QString error;
        QVERIFY2(readDocumentFile(path, &read, &error), qPrintable(error));
        QCOMPARE(read, text);
    }

    // Saving writes the text and one CR LF; opening again shows that CR LF.
    void writeAddsOneLineBreak_data() { texts(); }
    void writeAddsOneLineBreak()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.gly");
        // A longer old file comes first, so a write that did not truncate would leave its tail
        // behind and the comparison below would catch it.
        QVERIFY(writeFile(path, "an older and longer file that is replaced"));
        QString error;
        QVERIFY2(writeDocumentFile(path, text, &error), qPrintable(error));
        QCOMPARE(readFile(path), text + "\r\n");
        // documentFileBytes gives the same bytes the write puts on disk, so "ab" becomes "ab\r\n".
        QCOMPARE(documentFileBytes(text), text + "\r\n");

        // The read returns the added CR LF as part of the text, so saving that again adds a second
        // one: "ab" becomes "ab\r\n\r\n".
        QByteArray read;
        QVERIFY(readDocumentFile(path, &read, &error));
        QVERIFY(writeDocumentFile(path, read, &error));
        QCOMPARE(readFile(path), text + "\r\n\r\n");
        // The text handed over, as Save hands over the editor's, is written the same way.
        QVERIFY2(writeDocumentFileInPlace(path, QByteArray(text), &error), qPrintable(error));
        // The in-place write also replaces the longer file completely, leaving the original text
        // and one CR LF.
        QCOMPARE(readFile(path), text + "\r\n");
    }

    void emptyTextIsOneLineBreak()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.gly");
        QString error;
        QVERIFY2(writeDocumentFile(path, QByteArray(), &error), qPrintable(error));
        // Even the empty text gets the line break, so a new empty document saves as two bytes, not
        // zero.
        QCOMPARE(readFile(path), QByteArray("\r\n"));
    }

    // Each target is one the write cannot create: an existing folder, a path under a missing
    // folder, a path under a plain file, and no name at all.
    void failedWriteKeepsWhatIsThere_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        QTest::newRow("folder does not exist") << QStringLiteral("nowhere/doc.gly");
        QTest::newRow("folder is a file") << QStringLiteral("old.gly/doc.gly");
        QTest::newRow("no name") << QString();
    }
    void failedWriteKeepsWhatIsThere()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(writeFile(dir.filePath("folder/inside.gly"), "inside"));
        // The old file holds a CR LF, a NUL and 0xFF, with the explicit length 11 keeping the
        // bytes after the NUL, so any change to it is caught byte for byte.
        const QByteArray old = QByteArray("old\r\ntext\0\xFF", 11);
        QVERIFY(writeFile(dir.filePath("old.gly"), old));
        const QString path = target.isEmpty() ? QString() : dir.filePath(target);
        QString error;
        QVERIFY(!writeDocumentFile(path, "new", &error));
        QVERIFY(!error.isEmpty());
        // An empty path has no display form to look for, so only named targets are checked for
        // their name in the message.
        if (!path.isEmpty())
            QVERIFY2(error.contains(displayPath(path)), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        QCOMPARE(readFile(dir.filePath("folder/inside.gly")), QByteArray("inside"));
        QCOMPARE(readFile(dir.filePath("old.gly")), old);
        // Exactly the two entries set up must remain, so a failed write left no temporary or
        // partial file beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"folder", "old.gly"}));
    }

    // A missing file and a folder are both refused by the read, and each message must name the
    // path.
    void failedReadNamesTheFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing") << QStringLiteral("missing.gly");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void failedReadNamesTheFile()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        const QString path = dir.filePath(target);
        QByteArray text = "untouched";
        QString error;
        QVERIFY(!readDocumentFile(path, &text, &error));
        QVERIFY2(error.contains(displayPath(path)), qPrintable(error));
        // A failed read must not create the file it was asked for.
        QVERIFY(!QFile::exists(dir.filePath("missing.gly")));
    }
};

GLYPHSMITH_TEST(TestDocumentFile)
#include "tst_documentfile.moc"
