/*
 * Drives the main window and the project preview through a `ScriptedPrompter`, which answers file
 * dialogs and questions from queued values and records every message. The tests cover the shared
 * hand-made fixtures, entries that are devices, pipes, folders, oversized or missing, the question
 * asked before opening many windows, stopping from the progress dialog, refusing a project too
 * large for memory, and browsing 100000 entries. Each test queues the prompter's answers before
 * triggering the action that consumes them.
 */
#include "testmain.h"

#include "hostileprojects.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "projects/previewprojectwindow.h"
#include "projects/projectfile.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

using namespace glyphsmith;
using glyphsmith::testing::hostile;
using glyphsmith::testing::hostileProjectRows;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

// Finds a menu action by its object name and fires it, just as a click on it would.
void trigger(frmMain &main, const char *action)
{
    QAction *a = main.findChild<QAction *>(QLatin1String(action));
    QVERIFY2(a, action);
    a->trigger();
}

} // namespace

// Project files made by hand, and projects that name what must not be read whole, given to the windows.
class TestHostileProjectWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    /// A project of a good macro, then entries that are not files of a sensible size,
    /// then the good macro again.
    QString projectOfThingsNotToRead(QStringList *entries)
    {
        *entries = QStringList{path("good.gly"), QStringLiteral("/dev/zero"), path("pipe"),    path("folder"),
                               path("huge.gly"), path("missing.gly"),         path("good.gly")};
        // Every entry, including the good macro at both ends, is written as Windows-1252 followed
        // by a comma.
        QByteArray bytes;
        for (const QString &e : *entries)
            bytes += cp1252::encode(e).bytes + ',';
        // `QVERIFY` cannot be used in a function that returns a value, so a failed write only
        // warns here.
        if (!writeFile(path("things.mrp"), bytes))
            qWarning("cannot write the project fixture");
        return path("things.mrp");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path("good.gly"), "\xAB good \xBB\r\n"));
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        QVERIFY(testing::makeThingsNotRead(m_dir.path()));
    }

    // Open a Macro Project on the same files: the invalid ones say so, the others open one
    // empty window per entry and one message names the entries that could not be read.
    void hostileProjectsOpenAsWindows_data() { hostileProjectRows(); }
    void hostileProjectsOpenAsWindows()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, valid);
        QFETCH(QStringList, entries);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        prompter.fileAnswers << hostile(fixture);
        trigger(main, "mnuProjecto");

        // `mid(1)` skips the document that exists before the project opens; the "no" row of
        // `openProjectAsksBeforeManyWindows` shows there is one.
        const QList<frmDocument *> opened = main.documents().mid(1);
        QCOMPARE(opened.size(), entries.size());
        for (qsizetype i = 0; i < opened.size(); ++i) {
            QCOMPARE(opened[i]->windowTitle(), entries[i]);
            QVERIFY(opened[i]->rtfText()->Text().isEmpty());
        }
        // An invalid fixture opens no window and gives one fixed message. A valid project with no
        // entries, such as "one comma", gives no message at all.
        if (!valid) {
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages[0].text, QString::fromUtf8(kInvalidProjectMessage));
        } else if (entries.isEmpty()) {
            QVERIFY(prompter.messages.isEmpty());
        } else {
            // Otherwise no entry is a readable file, so one warning lists them all. For example,
            // "line breaks as entries" opens three windows, and "Cannot read" appears three times
            // in one message.
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
            QVERIFY2(prompter.messages[0].text.count(QStringLiteral("Cannot read")) == entries.size(),
                     qPrintable(prompter.messages[0].text));
        }
    }

    void windowsDoNotReadWhatIsNotAFile()
    {
        QStringList entries;
        const QString project = projectOfThingsNotToRead(&entries);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        prompter.fileAnswers << project;
        trigger(main, "mnuProjecto");

        const QList<frmDocument *> opened = main.documents().mid(1);
        QCOMPARE(opened.size(), entries.size());
        const QByteArray good = readFile(path("good.gly"));
        for (qsizetype i = 0; i < opened.size(); ++i) {
            QCOMPARE(opened[i]->windowTitle(), entries[i]);
            // Only entries 0 and 6 name good.gly. The five between them must open as empty
            // windows, and their reasons are gathered into one message.
            const bool isGood = i == 0 || i == entries.size() - 1;
            QCOMPARE(opened[i]->rtfText()->Text(), isGood ? good : QByteArray());
        }
        QCOMPARE(prompter.messages.size(), 1);
        const QString message = prompter.messages[0].text;
        for (const QString &reason :
             {QStringLiteral("\"/dev/zero\": it is a device or a pipe, not a file"),
              QStringLiteral("\"%1\": it is a device or a pipe, not a file").arg(displayPath(path("pipe"))),
              QStringLiteral("\"%1\": it is a folder, not a file").arg(displayPath(path("folder"))),
              QStringLiteral("\"%1\": the file is 200.0 MB, and files of more than 64 MB are not opened")
                  .arg(displayPath(path("huge.gly"))),
              QStringLiteral("\"%1\"").arg(displayPath(path("missing.gly")))})
            QVERIFY2(message.contains(reason), qPrintable(message));

        // The preview steps over them too, keeping the last macro it could show.
        ScriptedPrompter previewPrompter;
        Form4 preview(previewPrompter);
        previewPrompter.fileAnswers << project;
        // `Command3_Click` asks for the project through the prompter and shows the first entry.
        // `Command2_Click` moves to the next one.
        preview.Command3_Click();
        // The preview shows the Windows-1252 bytes decoded, with the CRLF turned into a single
        // newline.
        QCOMPARE(preview.Text1->toPlainText(), QString::fromUtf8("« good »\n"));
        for (qsizetype i = 1; i < entries.size(); ++i) {
            preview.Command2_Click();
            // The preview counts from 0, so 7 entries give the titles "Macro 1 of 6" up to "Macro
            // 6 of 6". An entry that cannot be read leaves the previous text in place.
            QCOMPARE(preview.windowTitle(),
                     QStringLiteral("Preview Macro Project - Macro %1 of %2").arg(i).arg(entries.size() - 1));
            QCOMPARE(preview.Text1->toPlainText(), QString::fromUtf8("« good »\n"));
        }
        // Unlike the main window, the preview steps over bad entries without any message.
        QVERIFY(previewPrompter.messages.isEmpty());
    }

    // More windows than a thousand: one question first, which may say no.
    void openProjectAsksBeforeManyWindows_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void openProjectAsksBeforeManyWindows()
    {
        QFETCH(bool, open);
        // One entry more than `kManyOpenedMacros` is the smallest count that triggers the
        // question.
        const int count = int(kManyOpenedMacros + 1);
        QVERIFY(writeFile(path("good.gly"), "\xAB good \xBB\r\n"));
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += cp1252::encode(path("good.gly")).bytes + ',';
        QVERIFY(writeFile(path("many.mrp"), bytes));
        ScriptedPrompter prompter;
        // The prompter's queued answer to the question decides whether the windows open.
        prompter.askAnswers = {open};
        frmMain main(&prompter);
        main.load(false);
        const int before = main.DocumentCount();
        prompter.fileAnswers << path("many.mrp");
        trigger(main, "mnuProjecto");
        QCOMPARE(prompter.questions,
                 QStringList{QStringLiteral("\"%1\" names %2 macros: this opens %2 windows, which may take a "
                                            "while. Open them all?")
                                 .arg(displayPath(path("many.mrp")))
                                 .arg(count)});
        QVERIFY(prompter.messages.isEmpty());
        // Answering no leaves only the starting document. Answering yes adds one window per entry
        // and makes the last one active.
        QCOMPARE(main.documents().size(), open ? 1 + count : 1);
        QCOMPARE(main.DocumentCount(), open ? before + count : before);
        if (open) {
            QCOMPARE(main.activeDocument(), main.documents().constLast());
            QCOMPARE(main.activeDocument()->rtfText()->Text(), QByteArray("\xAB good \xBB\r\n"));
        }
    }

    // The progress bar's Stop ends the run between two runs of windows; what opened stays.
    void openProjectStopsWhenAsked()
    {
        const int count = int(kManyOpenedMacros + 1);
        QVERIFY(writeFile(path("good.gly"), "good\r\n"));
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += cp1252::encode(path("good.gly")).bytes + ',';
        QVERIFY(writeFile(path("stop.mrp"), bytes));
        ScriptedPrompter prompter;
        prompter.askAnswers = {true};
        frmMain main(&prompter);
        main.load(false);
        main.show();
        prompter.fileAnswers << path("stop.mrp");
        // The first look at the bar lets this through, as a click on Stop would come.
        bool stopped = false;
        // The zero-delay timer runs at the first pass of the event loop while the project is
        // opening. It only cancels if the progress dialog exists at that moment, and `stopped`
        // records that it did.
        QTimer::singleShot(0, &main, [&] {
            if (auto *progress = main.findChild<QProgressDialog *>(QStringLiteral("openProjectProgress"))) {
                progress->cancel();
                stopped = true;
            }
        });
        trigger(main, "mnuProjecto");
        QVERIFY(stopped);
        const qsizetype opened = main.documents().size() - 1;
        // Stopping must keep the windows already opened: at least one, and fewer than all of them.
        QVERIFY2(opened > 0 && opened < count, qPrintable(QString::number(opened)));
        // The progress dialog must be gone once the run ends, whether it finished or was stopped.
        QVERIFY(!main.findChild<QProgressDialog *>(QStringLiteral("openProjectProgress")));
        for (frmDocument *document : main.documents().mid(1))
            QCOMPARE(document->windowTitle(), path("good.gly"));
    }

    // A project whose files would take more memory than one project may: refused before
    // any window opens, quickly, however large the files.
    void openProjectRefusesWhatWouldExhaustMemory()
    {
        QFile big(path("big.gly"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(31) << 20)); // sparse: takes no room on the disk
        big.close();
        QByteArray bytes;
        // 1000 entries naming one 31 MB file add up to 31000 MB, even though the disk holds almost
        // nothing.
        for (int i = 0; i < 1000; ++i)
            bytes += cp1252::encode(path("big.gly")).bytes + ',';
        QVERIFY(writeFile(path("huge.mrp"), bytes));
        ScriptedPrompter prompter;
        prompter.askAnswers = {true};
        frmMain main(&prompter);
        main.load(false);
        const int before = main.DocumentCount();
        prompter.fileAnswers << path("huge.mrp");
        trigger(main, "mnuProjecto");
        QCOMPARE(main.documents().size(), 1);
        QCOMPARE(main.DocumentCount(), before);
        // The refusal comes before the many-windows question, so no question is recorded and no
        // window opens.
        QVERIFY(prompter.questions.isEmpty());
        QCOMPARE(prompter.messages.size(), 1);
        // The memory estimate and the 1024 MB limit come from the code under test; the test pins
        // the exact text.
        QCOMPARE(prompter.messages[0].text,
                 QStringLiteral(
                     "\"%1\" names 1000 macros of 31000 MB in all. Opening them as windows would take "
                     "about 124157 MB of memory, more than the 1024 MB that Open a Macro Project takes "
                     "for one project, so nothing was opened. Preview a Macro Project shows them one at "
                     "a time.")
                     .arg(displayPath(path("huge.mrp"))));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
    }

    void previewBrowsesHundredThousandEntries()
    {
        QByteArray bytes;
        // The entries alternate between m0.gly and m1.gly, so moving to the next entry always
        // changes the text.
        for (int i = 0; i < 100000; ++i)
            bytes += cp1252::encode(path(QStringLiteral("m%1.gly").arg(i % 2))).bytes + ',';
        QVERIFY(writeFile(path("m0.gly"), "first"));
        QVERIFY(writeFile(path("m1.gly"), "second"));
        QVERIFY(writeFile(path("browse.mrp"), bytes));
        ScriptedPrompter prompter;
        Form4 preview(prompter);
        prompter.fileAnswers << path("browse.mrp");
        preview.Command3_Click();
        // 100000 entries numbered from 0 give "Macro 0 of 99999" for the first one.
        QCOMPARE(preview.windowTitle(), QStringLiteral("Preview Macro Project - Macro 0 of 99999"));
        QCOMPARE(preview.Text1->toPlainText(), QStringLiteral("first"));
        preview.Command2_Click();
        QCOMPARE(preview.Text1->toPlainText(), QStringLiteral("second"));
        QVERIFY(prompter.messages.isEmpty());
    }
};

GLYPHSMITH_TEST(TestHostileProjectWindows)
#include "tst_hostile_windows.moc"
