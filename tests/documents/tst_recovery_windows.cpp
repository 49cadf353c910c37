#include "testmain.h"

#include "deadsession.h"
#include "startmain.h"

#include "app/mainwindow.h"
#include "app/statusbar.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/recoverykeeper.h"
#include "documents/recoverystore.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "widgets/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace glyphsmith;
using glyphsmith::testing::makeDeadSession;
using glyphsmith::testing::readFile;
using glyphsmith::testing::startMain;
using glyphsmith::testing::writeFile;

namespace {

QStringList sessionsIn(const QString &root)
{
    return QDir(root).entryList({QStringLiteral("session-*")},
                                QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What the session's journal lists, as the program would read it after a crash.
QList<RecoveryEntry> journalOf(const QString &folder)
{
    QList<RecoveryEntry> entries;
    QString error;
    if (!parseJournal(readFile(folder + QStringLiteral("/journal.json")), &entries, &error))
        return {};
    return entries;
}

QStringList captionsIn(const QList<RecoveryEntry> &entries)
{
    QStringList out;
    for (const RecoveryEntry &entry : entries)
        out.append(entry.caption);
    return out;
}

} // namespace

// The recovery copies of the main window's documents, and their offer at the next start.
class TestRecoveryWindows : public QObject
{
    Q_OBJECT

    QString m_root;

private Q_SLOTS:
    void init()
    {
        m_root = recoveryFolder();
        QDir(m_root).removeRecursively();
    }

    // A change reaches the disk by itself within the interval; saving the text removes the
    // copy, and so does a window closed with Discard at the question.
    void copiesFollowTheDocuments()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        frmDocument *first = main->activeDocument();
        first->rtfText()->setSelText("first \x80\xFF text");
        frmDocument *second = main->NewDocument();
        second->rtfText()->setSelText("second");
        RecoveryKeeper *keeper = main->recovery();
        QTRY_VERIFY_WITH_TIMEOUT(journalOf(keeper->sessionFolder()).size() == 2, 10000);
        const QString folder = keeper->sessionFolder();
        QCOMPARE(captionsIn(journalOf(folder)), (QStringList{"Macro 1", "Macro 2"}));
        QCOMPARE(readFile(folder + "/1.copy"), QByteArray("first \x80\xFF text"));

        // Save.
        QTemporaryDir dir;
        main->workspace()->activate(first);
        QVERIFY(main->CloseFile(dir.filePath("first.gly")));
        keeper->flush();
        QCOMPARE(captionsIn(journalOf(folder)), QStringList{"Macro 2"});
        QVERIFY(!QFileInfo::exists(folder + "/1.copy"));
        // Typing again after the save brings the copy back, under its caption and file.
        first->rtfText()->setSelText("!");
        keeper->flush();
        QCOMPARE(journalOf(folder).size(), 2);
        QCOMPARE(journalOf(folder).first().sourcePath, dir.filePath("first.gly"));

        // Discard at the question.
        prompter.saveAnswers = {Prompter::SaveChoice::Discard};
        const QPointer<frmDocument> closing(second);
        QVERIFY(second->parentWidget()->close());
        QTRY_VERIFY(!closing);
        keeper->flush();
        QCOMPARE(captionsIn(journalOf(folder)), QStringList{"Macro 1"});
        QVERIFY(!QFileInfo::exists(folder + "/2.copy"));

        // A clean exit, every question answered, leaves nothing.
        prompter.saveAnswers = {Prompter::SaveChoice::Discard};
        QVERIFY(main->close());
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(sessionsIn(m_root), QStringList{});
    }

    // The question after a crash: Enter restores each document in a window of its own, with
    // its caption, its file (which Save then proposes) and its text byte for byte, counting as
    // changed; Escape keeps the copies for the next start; Discard asks once more, and only a
    // deliberate Delete removes them. The session goes only with its documents.
    void theQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleteForGood");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Enter") << ScriptedPrompter::kEnter << false << true << false;
        QTest::newRow("Escape") << ScriptedPrompter::kEscape << false << false << true;
        QTest::newRow("Discard, then the usual answer")
            << QStringLiteral("Discard") << false << false << true;
        QTest::newRow("Discard, then Delete") << QStringLiteral("Discard") << true << false << false;
    }
    void theQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleteForGood);
        QFETCH(bool, restored);
        QFETCH(bool, kept);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a\nb.gly"));
        const QString dead =
            makeDeadSession(m_root, {{QStringLiteral("Macro 3"), {}, cp1252::toUtf8(all)},
                                     {QStringLiteral("/tmp/a\nb.gly"), source, "line\r\nline"}});
        QVERIFY(!dead.isEmpty());
        ScriptedPrompter prompter;
        prompter.chooseAnswers = {answer};
        prompter.askAnswers = {deleteForGood};
        auto main = startMain(prompter);
        QVERIFY(prompter.asked.size() >= 1);
        const Prompter::Question question = prompter.asked[0];
        QVERIFY2(question.text.contains("2 documents with unsaved changes can be restored:\n\nMacro 3\n"
                                        "/tmp/a\nb.gly\n"),
                 qPrintable(question.text));
        QCOMPARE(question.answers, (QStringList{"Restore", "Later", "Discard"}));
        QCOMPARE(question.answers[question.enter], QStringLiteral("Restore"));
        QCOMPARE(question.answers[question.escape], QStringLiteral("Later"));
        if (answer == QLatin1String("Discard")) {
            QCOMPARE(prompter.asked.size(), 2);
            const Prompter::Question again = prompter.asked[1];
            QCOMPARE(again.text, QStringLiteral("Delete 2 unsaved documents for good?"));
            QCOMPARE(again.answers[again.enter], QStringLiteral("Keep"));
            QCOMPARE(again.answers[again.escape], QStringLiteral("Keep"));
        } else {
            QCOMPARE(prompter.asked.size(), 1);
        }
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(QFileInfo::exists(dead + "/1.copy"), kept);
        QCOMPARE(QFileInfo::exists(dead), kept);
        const QList<frmDocument *> documents = main->documents();
        QCOMPARE(documents.size(), restored ? 3 : 1);
        if (kept) {
            // Offered again at the next start.
            main.reset();
            ScriptedPrompter next;
            auto again = startMain(next);
            QCOMPARE(next.questions.size(), 1);
            QVERIFY(next.questions[0].contains(QStringLiteral("2 documents")));
            return;
        }
        if (!restored)
            return;
        QCOMPARE(documents[1]->windowTitle(), QStringLiteral("Macro 3"));
        QCOMPARE(documents[1]->rtfText()->Text(), all);
        QVERIFY(documents[1]->rtfText()->isChanged());
        QCOMPARE(documents[2]->windowTitle(), QStringLiteral("/tmp/a\nb.gly"));
        QCOMPARE(documents[2]->rtfText()->Text(), QByteArray("line\r\nline"));
        // Save proposes the file the document came from; one without a file, the last name.
        main->workspace()->activate(documents[2]);
        prompter.fileAnswers = {source};
        main->mnuFileSave_Click();
        QCOMPARE(prompter.dialogs.constLast().settings.FileName, source);
        QCOMPARE(readFile(source), QByteArray("line\r\nline\r\n"));
        main->workspace()->activate(documents[1]);
        main->mnuFileSave_Click();
        QCOMPARE(prompter.dialogs.constLast().settings.FileName, source);
        // They are kept again, now by this program.
        main->recovery()->flush();
        QCOMPARE(captionsIn(journalOf(main->recovery()->sessionFolder())), QStringList{"Macro 3"});
        // Closing asks about them.
        prompter.saveAnswers = {Prompter::SaveChoice::Cancel};
        QVERIFY(!main->close());
        QCOMPARE(prompter.saveQuestions, QStringList{"Macro 3"});
    }

    // The same question in its real box: Enter restores, Escape keeps; Discard opens a second
    // box where Enter keeps and only a click on Delete removes.
    void theQuestionsBoxes_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Enter") << QStringList{"Enter"} << 2 << false;
        QTest::newRow("Escape") << QStringList{"Escape"} << 1 << true;
        QTest::newRow("Discard, Enter") << QStringList{"Discard", "Enter"} << 1 << true;
        QTest::newRow("Discard, Escape") << QStringList{"Discard", "Escape"} << 1 << true;
        QTest::newRow("Discard, Delete") << QStringList{"Discard", "Delete"} << 1 << false;
    }
    void theQuestionsBoxes()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, documents);
        QFETCH(bool, kept);
        const QString dead = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!dead.isEmpty());
        QStringList defaults; // each box's default and escape buttons
        QTimer answering;
        answering.setInterval(20);
        connect(&answering, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || keys.isEmpty() || !box->isVisible())
                return;
            defaults.append(box->defaultButton()->text() + QLatin1Char('/') + box->escapeButton()->text());
            const QString key = keys.takeFirst();
            if (key == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (key == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == key)
                        button->click();
        });
        answering.start();
        auto main = std::make_unique<frmMain>(nullptr); // the real prompter
        main->load(false);
        answering.stop();
        QVERIFY(keys.isEmpty());
        QCOMPARE(defaults.first(), QStringLiteral("Restore/Later"));
        if (defaults.size() > 1)
            QCOMPARE(defaults[1], QStringLiteral("Keep/Keep"));
        QCOMPARE(main->documents().size(), documents);
        QCOMPARE(QFileInfo::exists(dead + "/1.copy"), kept);
    }

    // Copies that cannot be read are kept, and said in one box of bounded size: the first
    // few, and how many more.
    void manyFailuresAreSaidInBrief()
    {
        QStringList folders;
        for (int i = 0; i < 12; ++i) {
            folders.append(makeDeadSession(m_root, {{QStringLiteral("M%1").arg(i), {}, "x"}}));
            QVERIFY(!folders.last().isEmpty());
            QFile copy(folders.last() + "/1.copy");
            QVERIFY(copy.open(QIODevice::ReadWrite) && copy.resize(kMaxFileBytes + 1));
        }
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QCOMPARE(prompter.messages.size(), 1);
        const QStringList lines = prompter.messages[0].text.split('\n');
        QCOMPARE(lines.size(), 2 + 5 + 1);
        QCOMPARE(lines.last(), QStringLiteral("and 7 more"));
        QVERIFY(prompter.questions.isEmpty());
        for (const QString &folder : std::as_const(folders))
            QVERIFY(QFileInfo::exists(folder + "/1.copy"));
    }

    // A document larger than any document may be read is not copied (its copy could not be
    // read back); the status bar says so once, and the other documents are copied as before.
    void tooLargeForACopy()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        RecoveryKeeper *keeper = main->recovery();
        QSignalSpy said(keeper, &RecoveryKeeper::reported);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText(QByteArray(70, 'x').append("\r\n").repeated(kMaxFileBytes / 72 + 1));
        editor->setSelText("y");
        keeper->flush();
        frmDocument *second = main->NewDocument();
        second->rtfText()->setSelText("small");
        editor->setSelText("z");
        keeper->flush();
        QCOMPARE(said.size(), 1);
        QVERIFY2(main->sbStatusBar()->text().startsWith(
                     QStringLiteral("\"Macro 1\" is larger than 64 MB, so no recovery copy of it is kept")),
                 qPrintable(main->sbStatusBar()->text()));
        QCOMPARE(captionsIn(journalOf(keeper->sessionFolder())), QStringList{"Macro 2"});
        QVERIFY(!QFileInfo::exists(keeper->sessionFolder() + "/1.copy"));
        QVERIFY(prompter.messages.isEmpty());
        // Cut down to fit, it is copied again.
        editor->setText("fits");
        editor->setSelText("!");
        keeper->flush();
        QCOMPARE(captionsIn(journalOf(keeper->sessionFolder())), (QStringList{"Macro 1", "Macro 2"}));
    }

    // A damaged journal is said once, naming it; its copy is still offered and the start goes on.
    void damagedJournalIsReported()
    {
        const QString dead = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!dead.isEmpty());
        QVERIFY(writeFile(dead + "/journal.json", "{\"version\":1,\"docu"));
        ScriptedPrompter prompter;
        prompter.chooseAnswers = {ScriptedPrompter::kEnter};
        auto main = startMain(prompter);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(
                     QStringLiteral("Cannot read \"%1/journal.json\": it is damaged")
                         .arg(QDir::toNativeSeparators(dead))),
                 qPrintable(prompter.messages[0].text));
        QCOMPARE(main->documents().size(), 2);
        QCOMPARE(main->documents()[1]->rtfText()->Text(), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(dead));
    }

    // Quitting while a large copy is being written stops the write and leaves nothing.
    void quittingDuringAWrite()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText(QByteArray(70, '\xB7').append("\r\n").repeated(300000));
        editor->setSelText("typed");
        // The folder is made as the first write starts.
        QTRY_VERIFY_WITH_TIMEOUT(!main->recovery()->sessionFolder().isEmpty(), 10000);
        const QString folder = main->recovery()->sessionFolder();
        prompter.saveAnswers = {Prompter::SaveChoice::Discard};
        QVERIFY(main->close());
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(sessionsIn(m_root), QStringList{});
    }

    // Two programs side by side keep their own copies: neither offers the other's.
    void sessionsSideBySide()
    {
        ScriptedPrompter prompterA;
        auto a = startMain(prompterA);
        a->activeDocument()->rtfText()->setSelText("A's text");
        a->recovery()->flush();
        const QString folderA = a->recovery()->sessionFolder();
        QVERIFY(QFileInfo::exists(folderA + "/1.copy"));
        ScriptedPrompter prompterB;
        prompterB.askAnswers = {true};
        auto b = startMain(prompterB);
        b->activeDocument()->rtfText()->setSelText("B's text");
        b->recovery()->flush();
        QVERIFY(prompterB.questions.isEmpty());
        QVERIFY(a->recovery()->sessionFolder() != b->recovery()->sessionFolder());
        QCOMPARE(readFile(folderA + "/1.copy"), QByteArray("A's text"));
        QCOMPARE(readFile(b->recovery()->sessionFolder() + "/1.copy"), QByteArray("B's text"));
        QCOMPARE(sessionsIn(m_root).size(), 4); // two folders and their locks
    }
};

GLYPHSMITH_TEST(TestRecoveryWindows)
#include "tst_recovery_windows.moc"
