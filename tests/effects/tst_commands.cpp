/*
 * Drives the effect commands through a main window made by startMain with a ScriptedPrompter. F3
 * or mnuToolsGenerate writes a decorated line at the caret, and the Compress, Flip and Flame
 * actions rewrite the active document; each result is compared with the effect functions called
 * directly and with Text1. The helpers editorOf and trigger reach the active editor and fire a
 * QAction found by its object name. Later tests check that commands touch only the active document
 * and do nothing once every document is closed, that help opens a single stays-on-top window, and
 * that About is modal over the main window.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "app/scratchtext.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "effects/generator.h"
#include "effects/transforms.h"
#include "glyphsmith/version.h"
#include "help/aboutdialog.h"
#include "help/helpwindow.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::startMain;

DocumentEditor *editorOf(frmMain &main)
{
    // Used only right after startMain, which leaves one document active, or on a test's own
    // documents.
    return main.activeDocument()->rtfText();
}

void trigger(frmMain &main, const char *name)
{
    // Actions are found by object name, so each string passed in must match a QAction's name;
    // QVERIFY2 reports the missing name and leaves the helper.
    QAction *a = main.findChild<QAction *>(QLatin1String(name));
    QVERIFY2(a, name);
    a->trigger();
}

// Glyph art of many lines with every Compress pattern, past the old 32,767-character limit.
QByteArray longArt()
{
    QByteArray text;
    // Appends one fixed line at a time until the text holds at least 40,000 bytes, so the result
    // can overshoot by up to one line.
    while (text.size() < 40000)
        text.append(" O O /\\ \\ / <> 0 0 \xA6 \xA6 \xB7\xB4\xAF`\xB7 a / b\r\n");
    return text;
}

} // namespace

class TestEffectCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void generateWritesTheDrawnLineAtTheCaret_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QByteArray>("expected");
        // The expected line for the draws {1, 4, 7} set below, written out byte by byte so the
        // generator is checked against a fixed result.
        const QByteArray line = "\xAB\x97\xB7\x96\xB7\x96\xB7{ Put Text Here }\xB7\x96\xB7\x96\xB7\x97\xBB";
        QTest::newRow("caret in the middle of a line")
            << QByteArray("abcd\r\nef") << 2 << 2 << QByteArray("ab" + line + "cd\r\nef");
        QTest::newRow("over a selection")
            << QByteArray("abcd\r\nef") << 1 << 7 << QByteArray("a" + line + "f");
        QTest::newRow("empty document") << QByteArray() << 0 << 0 << line;
    }
    void generateWritesTheDrawnLineAtTheCaret()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QByteArray, expected);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Fixed draws stand in for random ones, so the output is known in advance.
        main->setDrawSource([] { return Draws{1, 4, 7}; });
        DocumentEditor *editor = editorOf(*main);
        editor->setText(text);
        // Positions are in bytes of the editor's UTF-8; this text is ASCII.
        editor->SendScintilla(QsciScintilla::SCI_SETSEL, selectFrom, selectTo);
        // F3 runs the generate command from the keyboard.
        QTest::keyClick(editor, Qt::Key_F3);
        QCOMPARE(editor->Text(), expected);
        // The caret stands after the line.
        const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
        const QByteArray before = text.left(selectFrom) + buildDecoratedLine({1, 4, 7});
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEMPTY), 1L);
        editor->SendScintilla(QsciScintilla::SCI_SETSEL, 0, caret);
        QCOMPARE(editor->SelText(), before);
    }

    void generatedLinesComeFromTheTables()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        QSet<QByteArray> seen;
        for (int i = 0; i < 200; ++i) {
            // Each run starts from an empty document, so Text() is exactly the one generated line.
            editor->setText(QByteArray());
            main->mnuToolsGenerate_Click();
            const QByteArray line = editor->Text();
            // The line must fall within the checked length range, hold the placeholder, and
            // contain no line break, since generate writes a single line.
            QVERIFY2(line.size() >= 29 && line.size() <= 71, line.constData());
            QVERIFY(line.contains(kPlaceholder));
            QVERIFY(!line.contains('\r') && !line.contains('\n'));
            seen.insert(line);
        }
        // Fresh draws each time: 200 runs give many different lines (1,694 exist).
        QVERIFY2(seen.size() > 50, qPrintable(QString::number(seen.size())));
    }

    void effectsRewriteTheDocumentThroughText1_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("compress overlaps")
            << QByteArray("mnuFilterCompress") << QByteArray(" O O O \r\na / b")
            << QByteArray("(OO)(OO)(OO)\r\na;/;b");
        QTest::newRow("compress leaves plain text")
            << QByteArray("mnuFilterCompress") << QByteArray("o o\r\n") << QByteArray("o o\r\n");
        // The two leading empty lines go, and each remaining line is reversed: "ab" becomes "ba"
        // and "cd" becomes "dc".
        QTest::newRow("flip drops leading empty lines")
            << QByteArray("mnuFilterFlip") << QByteArray("\r\n\r\nab\r\ncd") << QByteArray("ba\r\ndc");
        QTest::newRow("flip keeps a final line break")
            << QByteArray("mnuFilterFlip") << QByteArray("ab\r\n\r\ncd\r\n")
            << QByteArray("ba\r\n\r\ndc\r\n");
        QTest::newRow("flame on empty") << QByteArray("mnuFilterFlame") << QByteArray() << flameBlock();
        QTest::newRow("flame above abc")
            << QByteArray("mnuFilterFlame") << QByteArray("abc") << QByteArray(flameBlock() + "abc");
        // The long rows expect fn5198 and flipText called directly, so these rows check that each
        // command agrees with its function.
        QTest::newRow("compress past 32767")
            << QByteArray("mnuFilterCompress") << longArt() << fn5198(longArt());
        QTest::newRow("flip past 32767") << QByteArray("mnuFilterFlip") << longArt() << flipText(longArt());
        // NUL, 0x1A and high bytes must all survive; the length argument keeps the embedded NUL
        // that a C string would end at.
        QTest::newRow("every byte kept by flip")
            << QByteArray("mnuFilterFlip") << QByteArray("\x00\x1A\x81\xFF", 4)
            << QByteArray("\xFF\x81\x1A\x00", 4);
    }
    void effectsRewriteTheDocumentThroughText1()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        editor->setText(text);
        trigger(*main, command.constData());
        QCOMPARE(editor->Text(), expected);
        // Text1 holds the same bytes as the editor afterwards.
        QCOMPARE(main->Text1()->Text(), expected);
        // One step of Undo brings the text from before the effect back.
        editor->undo();
        QCOMPARE(editor->Text(), text);
        // No effect in these rows may show a message.
        QVERIFY(prompter.messages.isEmpty());
    }

    void repeatedEffects()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        const QByteArray art = "  /\\\r\n / \xB7\\\r\n/____\\\r\n";
        editor->setText(art);
        main->mnuFilterFlip_Click();
        QVERIFY(editor->Text() != art);
        // Flipping a second time gives back the art byte for byte.
        main->mnuFilterFlip_Click();
        QCOMPARE(editor->Text(), art);

        editor->setText("abc");
        main->mnuFilterFlame_Click();
        main->mnuFilterFlame_Click();
        QCOMPARE(editor->Text(), QByteArray(flameBlock() + flameBlock() + "abc"));
        // "abc" has no breaks, so the ten CR LF pairs show that each flameBlock adds five.
        QCOMPARE(editor->Text().count("\r\n"), 10);
        // Two undos go back through both effects.
        editor->undo();
        QCOMPARE(editor->Text(), QByteArray(flameBlock() + "abc"));
        editor->undo();
        QCOMPARE(editor->Text(), QByteArray("abc"));
    }

    void effectsActOnTheActiveDocumentOnly()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        frmDocument *first = main->activeDocument();
        first->rtfText()->setText("ab");
        frmDocument *second = main->NewDocument();
        second->rtfText()->setText("cd");
        QCOMPARE(main->activeDocument(), second);
        // Only the active second document turns from "cd" into "dc"; the first keeps "ab".
        main->mnuFilterFlip_Click();
        QCOMPARE(second->rtfText()->Text(), QByteArray("dc"));
        QCOMPARE(first->rtfText()->Text(), QByteArray("ab"));
    }

    void commandsWithoutADocumentDoNothing_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("generate") << QByteArray("mnuToolsGenerate");
        QTest::newRow("compress") << QByteArray("mnuFilterCompress");
        QTest::newRow("flame") << QByteArray("mnuFilterFlame");
        QTest::newRow("flip") << QByteArray("mnuFilterFlip");
    }
    void commandsWithoutADocumentDoNothing()
    {
        QFETCH(QByteArray, command);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Text1 is set to "before" so that a command that ran anyway would show up as a change.
        main->Text1()->setText(QByteArray("before"));
        main->activeDocument()->rtfText()->setText("x");
        main->workspace()->closeAllSubWindows();
        // The windows are deleted later, so the test polls until documents() is empty.
        QTRY_VERIFY(main->documents().isEmpty());
        trigger(*main, command.constData());
        QVERIFY(main->documents().isEmpty());
        QCOMPARE(main->Text1()->Text(), QByteArray("before"));
        QVERIFY(prompter.messages.isEmpty());
        // No dialog may be left open by a command that has no document to act on.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void helpOpensOnceWithItsTopics_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("menu") << QByteArray("mnuHelpa");
        QTest::newRow("toolbar") << QByteArray("tbHelp");
    }
    void helpOpensOnceWithItsTopics()
    {
        QFETCH(QByteArray, how);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        trigger(*main, how.constData());
        // The command runs twice and F1 adds a third request, yet only one help window may exist.
        trigger(*main, how.constData());
        QTest::keyClick(main.get(), Qt::Key_F1);
        const QList<frmHelp *> windows = main->findChildren<frmHelp *>();
        QCOMPARE(windows.size(), 1);
        // The first seven topics and the twelve of what came after them.
        QCOMPARE(windows.first()->List1()->count(), 19);
        QVERIFY(windows.first()->isVisible());
        QVERIFY(windows.first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void aboutIsModalOverTheMainWindow()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QString version;
        bool modal = false;
        // The About dialog blocks trigger() while it is open; this zero-delay timer runs inside
        // the dialog's event loop, reads it, and closes it with Escape. If no About dialog is
        // modal when the timer runs, version stays empty and the comparison below fails.
        QTimer::singleShot(0, main.get(), [&] {
            auto *about = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
            if (!about)
                return;
            modal = about->isModal() && about->parentWidget() == main.get();
            version = about->lblVersion()->text();
            QTest::keyClick(about, Qt::Key_Escape);
        });
        trigger(*main, "mnuHelpAbout");
        // GLYPHSMITH_VERSION is a string literal, joined to "Version " at compile time.
        QCOMPARE(version, QStringLiteral("Version " GLYPHSMITH_VERSION));
        QVERIFY(modal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

GLYPHSMITH_TEST(TestEffectCommands)
#include "tst_commands.moc"
