/*
 * Drives the DeCompress Macro window, Form2, with hand-made bad archives and one 100 MB sparse
 * file. It checks that the window reports the refusal once as a warning and leaves the folder as
 * it was. Each case points the window's folder list at the archive's folder, selects the archive
 * and clicks the button. The test then reads the messages the scripted prompter collected, the
 * folder listings, the progress bar and the button state.
 */
#include "testmain.h"

#include "compression/decompressmacrowindow.h"
#include "text/fileio.h"
#include "widgets/filecontrols.h"
#include "widgets/prompter.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

// Hidden and system entries are included, so no written file is missed. Entries are sorted by
// name.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

} // namespace

// Compressed macro files made by hand to break the reader, given to the windows.
class TestHostileArchiveWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The DeCompress Macro window says why, once, and writes nothing.
    void decompressWindowRefuses_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name out of the folder") << "name-dotdot"
                                                << "holds a folder separator";
        // Only the record number is matched here, since the full reason is checked in the reader
        // tests.
        QTest::newRow("bad name after a good one") << "second-name-bad"
                                                   << "record 2";
        QTest::newRow("count beyond 64 bits") << "count-huge"
                                              << "claims more records than it can hold";
        QTest::newRow("binary garbage") << "binary-garbage"
                                        << "does not begin with a record count";
        // An empty fixture means no file is copied. The test makes a 100 MB sparse file named
        // huge.cpr instead.
        QTest::newRow("100 MB") << ""
                                << "files of more than 64 MB are not opened";
    }
    void decompressWindowRefuses()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("box/out"));
        const QString out = dir.filePath("box/out");
        const QString archive =
            QDir(out).filePath((fixture.isEmpty() ? QStringLiteral("huge") : fixture) + ".cpr");
        if (fixture.isEmpty()) {
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(100) << 20));
        } else {
            QVERIFY(QFile::copy(testing::fixturePath("hostile/" + fixture + ".cpr"), archive));
        }
        // A snapshot taken before clicking, compared afterwards to show the window wrote nothing.
        const QStringList before = entries(out);

        ScriptedPrompter prompter;
        Form2 form(prompter);
        form.show();
        // The window's controls are found by object name. A missing one fails the test before any
        // of them is used.
        auto *folders = form.findChild<DirListBox *>(QStringLiteral("Dir1"));
        auto *files = form.findChild<FileListBox *>(QStringLiteral("File1"));
        auto *button = form.findChild<QPushButton *>(QStringLiteral("Command1"));
        auto *progress = form.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        QVERIFY(folders && files && button && progress);
        QVERIFY(folders->setPath(out));
        // The file list fills after the folder is set, so the test waits until it shows the single
        // archive.
        QTRY_COMPARE(files->count(), 1);
        files->setCurrentRow(0);
        QTest::mouseClick(button, Qt::LeftButton);

        // Exactly one message: the refusal is reported once, not once per failed step.
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(displayPath(archive)),
                 qPrintable(prompter.messages[0].text));
        QVERIFY2(prompter.messages[0].text.contains(reason), qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        QCOMPARE(entries(out), before);
        QCOMPARE(entries(dir.filePath("box")), QStringList{"out"});
        // The progress bar stays at 0 and the button is enabled again, so the window is ready for
        // another try.
        QCOMPARE(progress->value(), 0);
        QVERIFY(button->isEnabled());
    }
};

GLYPHSMITH_TEST(TestHostileArchiveWindows)
#include "tst_hostile_windows.moc"
