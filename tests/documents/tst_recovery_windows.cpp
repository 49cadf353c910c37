#include "testmain.h"

#include "deadsession.h"
#include "startmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/recoverykeeper.h"
#include "documents/recoverystore.h"
#include "text/codec.h"
#include "widgets/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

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

    // Restore brings each document back in a window of its own, with its caption and its
    // text byte for byte, counting as changed; the old session goes either way.
    void restoreOrDiscard_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Restore") << true;
        QTest::newRow("Discard") << false;
    }
    void restoreOrDiscard()
    {
        QFETCH(bool, restore);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString dead = makeDeadSession(
            m_root, {{QStringLiteral("Macro 3"), {}, cp1252::toUtf8(all)},
                     {QStringLiteral("/tmp/a\nb.gly"), QStringLiteral("/tmp/a\nb.gly"), "line\r\nline"}});
        QVERIFY(!dead.isEmpty());
        ScriptedPrompter prompter;
        prompter.askAnswers = {restore};
        auto main = startMain(prompter);
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(
            prompter.questions[0].contains("2 documents with unsaved changes can be restored:\n\nMacro 3\n"
                                           "/tmp/a\nb.gly\n"),
            qPrintable(prompter.questions[0]));
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(dead));
        const QList<frmDocument *> documents = main->documents();
        if (!restore) {
            QCOMPARE(documents.size(), 1);
            return;
        }
        QCOMPARE(documents.size(), 3);
        QCOMPARE(documents[1]->windowTitle(), QStringLiteral("Macro 3"));
        QCOMPARE(documents[1]->rtfText()->Text(), all);
        QVERIFY(documents[1]->rtfText()->isChanged());
        QCOMPARE(documents[2]->windowTitle(), QStringLiteral("/tmp/a\nb.gly"));
        QCOMPARE(documents[2]->filePath(), QStringLiteral("/tmp/a\nb.gly"));
        QCOMPARE(documents[2]->rtfText()->Text(), QByteArray("line\r\nline"));
        // They are kept again, now by this program.
        main->recovery()->flush();
        QCOMPARE(captionsIn(journalOf(main->recovery()->sessionFolder())),
                 (QStringList{"Macro 3", "/tmp/a\nb.gly"}));
        // Closing asks about them.
        prompter.saveAnswers = {Prompter::SaveChoice::Cancel};
        QVERIFY(!main->close());
        QCOMPARE(prompter.saveQuestions, QStringList{"Macro 3"});
    }

    // A damaged journal is said once, naming it; its copy is still offered and the start goes on.
    void damagedJournalIsReported()
    {
        const QString dead = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!dead.isEmpty());
        QVERIFY(writeFile(dead + "/journal.json", "{\"version\":1,\"docu"));
        ScriptedPrompter prompter;
        prompter.askAnswers = {true};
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
