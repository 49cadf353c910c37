/*
 * Checks the document file readers and writers against what they must refuse: files set up in the
 * temporary folder that are not to be read, a full small file system, and texts at and just past
 * the read limit. A refusal must leave the caller's buffer or the file on disk as it was, with a
 * message naming the displayed path. initTestCase runs first, since the rows not read name files
 * it makes.
 */
#include "testmain.h"

#include "hostiledocuments.h"
#include "smallfilesystem.h"

#include "documents/documentfile.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::SmallFileSystem;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

} // namespace

// Documents that are odd, huge or not files at all.
class TestHostileDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(testing::makeThingsNotRead(m_dir.path()));
    }

    void documentsThatAreNotRead_data() { testing::documentsNotReadRows(); }
    void documentsThatAreNotRead()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Rows starting with '/' are used as they stand; others are made relative to the temporary
        // folder.
        const QString document = file.startsWith('/') ? file : path(file);
        // A marker value shows that a failed read leaves the buffer untouched.
        QByteArray text = "untouched";
        QString error;
        QVERIFY(!readDocumentFile(document, &text, &error));
        QCOMPARE(error, QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(document), reason));
        QCOMPARE(text, QByteArray("untouched"));
    }

    void fullDiskKeepsTheOldDocument()
    {
        SmallFileSystem fs;
        GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs);
        const QString document = fs.filePath("old.gly");
        const QByteArray old("old\r\n\x00\xFF text\r\n", 13);
        QVERIFY(writeFile(document, old));
        QString error;
        // Twice the capacity cannot fit, so the write must fail; the entry list then proves no
        // partial or extra file is left beside the old one.
        QVERIFY(!writeDocumentFile(document, QByteArray(2 * SmallFileSystem::kCapacity, '\xB7'), &error));
        QVERIFY2(error.contains(displayPath(document)), qPrintable(error));
        QCOMPARE(readFile(document), old);
        QCOMPARE(QDir(fs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"old.gly"});
    }

    // What Save writes can be opened again: a document whose file would pass the read limit
    // is refused, with nothing written, and one just within it reads back whole.
    void saveKeepsWithinWhatOpens_data()
    {
        QTest::addColumn<qsizetype>("textBytes");
        QTest::addColumn<bool>("saved");
        // The saved file is two bytes longer than the text: kMaxFileBytes - 1 bytes of text gives
        // 67108865 bytes, one past 67108864.
        QTest::newRow("file of exactly the limit") << qsizetype(kMaxFileBytes - 2) << true;
        QTest::newRow("one byte over") << qsizetype(kMaxFileBytes - 1) << false;
    }
    void saveKeepsWithinWhatOpens()
    {
        QFETCH(qsizetype, textBytes);
        QFETCH(bool, saved);
        const QString document = path("limit.gly");
        QVERIFY(writeFile(document, "old"));
        const QByteArray text(textBytes, '|');
        QString error;
        QCOMPARE(writeDocumentFile(document, text, &error), saved);
        QByteArray back;
        if (saved) {
            QVERIFY2(readDocumentFile(document, &back, &error), qPrintable(error));
            QCOMPARE(back.size(), kMaxFileBytes);
            QVERIFY(back.startsWith(text));
            return;
        }
        QCOMPARE(error,
                 QStringLiteral("Cannot write \"%1\": the file would be 67108865 bytes, and files of more "
                                "than 64 MB (67108864 bytes) cannot be opened again. Nothing was written.")
                     .arg(displayPath(document)));
        QString handedOver;
        // The in-place writer gets the same text and must refuse it with the identical message.
        QVERIFY(!writeDocumentFileInPlace(document, QByteArray(text), &handedOver));
        QCOMPARE(handedOver, error);
        QCOMPARE(readFile(document), QByteArray("old"));
    }
};

GLYPHSMITH_TEST(TestHostileDocuments)
#include "tst_hostile.moc"
