/*
 * Drives the edit, find, replace, zoom and line-number commands of a started main window through
 * its named actions, keys and find-bar widgets. It checks the document's bytes, the selection, the
 * find status and which commands are enabled. Editor positions count UTF-8, while documents hold
 * bytes converted by the cp1252 helpers, so the helpers below turn byte offsets into editor
 * positions and back before setting or reading a selection. Each test starts its own window with a
 * ScriptedPrompter. The line-number choice lives in QSettings and outlives a window, so cleanup
 * resets it.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "commands/editcommands.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/findbar.h"
#include "text/codec.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::startMain;

// Finds an action by object name; returns null when no action has that name.
QAction *action(frmMain &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

// QVERIFY2 returns from this helper, not from the calling test: a failure is recorded, the action
// is not triggered, and the caller goes on.
void trigger(frmMain &main, const char *name)
{
    QAction *a = action(main, name);
    QVERIFY2(a, name);
    QVERIFY2(a->isEnabled(), name);
    a->trigger();
}

DocumentEditor *editorOf(frmMain &main)
{
    return main.activeDocument()->rtfText();
}

// The editor counts UTF-8; these count the document's bytes.
long editorPosition(DocumentEditor *editor, int offset)
{
    // Converts the first offset bytes to UTF-8 and takes the length: bytes "a" plus one byte above
    // 0x7F that needs two UTF-8 bytes give, for offset 2, position 3.
    return long(cp1252::toUtf8(editor->Text().left(offset)).size());
}

int byteOffset(DocumentEditor *editor, long position)
{
    const QByteArray utf8 = cp1252::toUtf8(editor->Text());
    // The inverse: takes the first position bytes of the UTF-8 text and converts them back, so the
    // result counts document bytes. position must lie within the text and on a character boundary.
    return int(cp1252::fromUtf8(QByteArrayView(utf8).first(position)).bytes.size());
}

void selectBytes(DocumentEditor *editor, int from, int to)
{
    // Sets start and end together, so from equal to to places a caret with nothing selected.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(editorPosition(editor, from)),
                          editorPosition(editor, to));
}

QPair<int, int> selectedBytes(DocumentEditor *editor)
{
    return {byteOffset(editor, editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
            byteOffset(editor, editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND))};
}

// Types text as the keyboard would, glyphs included.
void type(QWidget *widget, const QString &text)
{
    // Each character goes as a key event that carries it as text with no key code, so characters
    // that have no key of their own still arrive as typing.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), {});
}

QLineEdit *field(frmMain &main, const char *name)
{
    // The find bar's line edits, by object name: txtFind or txtReplace.
    return main.editCommands()->findBar()->findChild<QLineEdit *>(QLatin1String(name));
}

QString findStatus(frmMain &main)
{
    // The status label reads empty after a match, "Not found" after a miss, or a summary after
    // Replace All.
    return main.editCommands()->findBar()->findChild<QLabel *>(QStringLiteral("lblFindStatus"))->text();
}

void setOptions(frmMain &main, bool matchCase, bool wholeWord, bool wrap)
{
    FindBar *bar = main.editCommands()->findBar();
    bar->findChild<QCheckBox *>(QStringLiteral("chkMatchCase"))->setChecked(matchCase);
    bar->findChild<QCheckBox *>(QStringLiteral("chkWholeWord"))->setChecked(wholeWord);
    bar->findChild<QCheckBox *>(QStringLiteral("chkWrapAround"))->setChecked(wrap);
}

void clickBarButton(frmMain &main, const char *name)
{
    auto *button = main.editCommands()->findBar()->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(button && button->isEnabled(), name);
    button->click();
}

long zoomOf(frmDocument *document)
{
    return document->rtfText()->SendScintilla(QsciScintillaBase::SCI_GETZOOM);
}

void setLineNumbersChoice(bool shown)
{
    // Written directly under the key EditCommands reads, so the next main window started picks it
    // up.
    QSettings().setValue(EditCommands::lineNumbersKey(), shown);
}

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test, including a failed one, so the choice is always left off.
    void cleanup()
    {
        // Other tests of this program compare pictures of documents without line numbers.
        setLineNumbersChoice(false);
    }

    void undoAndRedoAfterTyping()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        QVERIFY(!action(*main, "mnuEditUndo")->isEnabled());
        QVERIFY(!action(*main, "mnuEditRedo")->isEnabled());
        editor->setFocus();
        // Three characters typed through the keyboard path are stored as three document bytes, as
        // the next line checks.
        type(editor, QStringLiteral("a²·"));
        QCOMPARE(editor->Text(), QByteArray("a\xB2\xB7"));
        QVERIFY(action(*main, "mnuEditUndo")->isEnabled());
        // The keys reach the commands from the editor: Ctrl+Z, then both keys of Redo.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        // One Ctrl+Z removes all three characters, so the typing is a single undo step.
        QCOMPARE(editor->Text(), QByteArray());
        QVERIFY(!action(*main, "mnuEditUndo")->isEnabled());
        QVERIFY(action(*main, "mnuEditRedo")->isEnabled());
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QByteArray("a\xB2\xB7"));
        trigger(*main, "mnuEditUndo");
        // Ctrl+Shift+Z is the second Redo key: after the menu's Undo it brings the text back, and
        // Redo goes disabled again.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor->Text(), QByteArray("a\xB2\xB7"));
        QVERIFY(!action(*main, "mnuEditRedo")->isEnabled());
        QVERIFY(prompter.messages.isEmpty());
    }

    void undoAndRedoAfterAnEffect()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        const QByteArray original("ab\xB7\r\ncd");
        editor->setText(original);
        QVERIFY(!action(*main, "mnuEditUndo")->isEnabled());
        // Only a change is checked here, not what the effect produces.
        trigger(*main, "mnuFilterFlip");
        const QByteArray flipped = editor->Text();
        QVERIFY(flipped != original);
        trigger(*main, "mnuEditUndo");
        QCOMPARE(editor->Text(), original);
        trigger(*main, "mnuEditRedo");
        QCOMPARE(editor->Text(), flipped);
        // Loading a text leaves nothing to undo, once the load is over.
        editor->setText("x");
        // QTRY_VERIFY retries, because Undo goes disabled only once the load is over, not at once.
        QTRY_VERIFY(!action(*main, "mnuEditUndo")->isEnabled());
    }

    void commandsAreEnabledOnlyWhenTheyCanAct()
    {
        // Every command whose enabled state follows the active document and its search.
        const char *const everyCommand[] = {"mnuEditUndo",     "mnuEditRedo",     "mnuEditSelectAll",
                                            "mnuEditFind",     "mnuEditFindNext", "mnuEditFindPrevious",
                                            "mnuEditReplace",  "mnuViewZoomIn",   "mnuViewZoomOut",
                                            "mnuViewZoomReset"};
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QStringList enabled;
        for (const char *name : everyCommand) {
            if (action(*main, name)->isEnabled())
                enabled.append(QLatin1String(name));
        }
        // With one empty document, Undo and Redo (nothing done) and Find Next and Previous (no
        // search text yet) are off.
        QCOMPARE(enabled, (QStringList{"mnuEditSelectAll", "mnuEditFind", "mnuEditReplace", "mnuViewZoomIn",
                                       "mnuViewZoomOut", "mnuViewZoomReset"}));
        trigger(*main, "mnuEditFind");
        // A search text alone enables Find Next and Find Previous.
        field(*main, "txtFind")->setText(QStringLiteral("a"));
        QVERIFY(action(*main, "mnuEditFindNext")->isEnabled());
        QVERIFY(action(*main, "mnuEditFindPrevious")->isEnabled());

        // With no window left, every listed command is off, while Line Numbers stays enabled.
        main->workspace()->closeAllSubWindows();
        QVERIFY(!main->activeDocument());
        for (const char *name : everyCommand)
            QVERIFY2(!action(*main, name)->isEnabled(), name);
        QVERIFY(action(*main, "mnuViewLineNumbers")->isEnabled());
        // Cut, Copy and Paste stay as they were: always enabled.
        QVERIFY(action(*main, "mnuEditCut")->isEnabled());
    }

    void selectAllSelectsTheWholeText()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        // The end is compared with storedLength(), not the 6 bytes, because positions count UTF-8
        // and the text holds a byte above 0x7F; the zero byte is kept by QByteArrayLiteral.
        editor->setText(QByteArrayLiteral("a\xB2\r\n\x00z"));
        trigger(*main, "mnuEditSelectAll");
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), long(editor->storedLength()));
    }

    void findNextAndPrevious_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("command");
        // caret, from and to are byte offsets into text; to is one past the last byte.
        QTest::addColumn<int>("from"); // -1: not found
        QTest::addColumn<int>("to");
        const QString next = QStringLiteral("mnuEditFindNext");
        const QString previous = QStringLiteral("mnuEditFindPrevious");
        // The caret at byte 1 is inside the first "ab", so Next finds the second one at 3..5.
        QTest::newRow("next") << QByteArray("ab ab") << "ab" << false << false << true << 1 << next << 3 << 5;
        // Search text is literal: "." and "\" match only themselves, never a pattern.
        QTest::newRow("a dot is a dot")
            << QByteArray("axb a.b") << "a.b" << false << false << true << 0 << next << 4 << 7;
        QTest::newRow("a backslash is a backslash")
            << QByteArray("a\\d ad") << "\\d" << false << false << true << 0 << next << 1 << 3;
        QTest::newRow("case ignored")
            << QByteArray("x Abc") << "aBC" << false << false << true << 0 << next << 2 << 5;
        QTest::newRow("case matched")
            << QByteArray("Abc abc") << "abc" << true << false << true << 0 << next << 4 << 7;
        // With case ignored the match at byte 4 is taken; with case matched (next row) only the
        // one at byte 6 is.
        QTest::newRow("high characters, case ignored")
            << QByteArray("\xB2\xB7\xBA \xC9 \xE9") << QStringLiteral("é") << false << false << true << 0
            << next << 4 << 5;
        QTest::newRow("high characters, case matched")
            << QByteArray("\xB2\xB7\xBA \xC9 \xE9") << QStringLiteral("é") << true << false << true << 0
            << next << 6 << 7;
        // Searching back from byte 4 finds the other case form at byte 0; the character at the
        // caret lies after it and is not taken.
        QTest::newRow("high characters, case ignored, backwards")
            << QByteArray("\xFF x \x9F") << QStringLiteral("Ÿ") << false << false << true << 4 << previous
            << 0 << 1;
        // The high byte at 0 is joined to "a", so with whole word on only the lone one at byte 3
        // matches.
        QTest::newRow("high characters, case ignored, whole word")
            << QByteArray("\xC9"
                          "a \xE9")
            << QStringLiteral("é") << false << true << true << 0 << next << 3 << 4;
        QTest::newRow("glyphs") << QByteArray("x \xB2\xB7\xBA") << QStringLiteral("²·º") << false << false
                                << true << 0 << next << 2 << 5;
        QTest::newRow("whole word") << QByteArray("concat cat") << "cat" << false << true << true << 0 << next
                                    << 7 << 10;
        QTest::newRow("part of a word")
            << QByteArray("concat cat") << "cat" << false << false << true << 0 << next << 3 << 6;
        // The caret at byte 4 is inside the last match, so Next wraps to 0..2; with wrap off (next
        // row) nothing is found and the caret stays.
        QTest::newRow("wraps to the start")
            << QByteArray("ab ab") << "ab" << false << false << true << 4 << next << 0 << 2;
        QTest::newRow("stops at the end")
            << QByteArray("ab ab") << "ab" << false << false << false << 4 << next << -1 << -1;
        // A match ending exactly at the caret (3..5 with the caret at 5) is the one Previous
        // finds.
        QTest::newRow("previous") << QByteArray("ab ab ab") << "ab" << false << false << true << 5 << previous
                                  << 3 << 5;
        // From byte 1, inside the first match, Previous wraps round to the last match at 3..5.
        QTest::newRow("previous wraps to the end")
            << QByteArray("ab ab") << "ab" << false << false << true << 1 << previous << 3 << 5;
        QTest::newRow("previous stops at the start")
            << QByteArray("ab ab") << "ab" << false << false << false << 1 << previous << -1 << -1;
        // Ω cannot be held in the document's bytes; the search must not turn it into "?" and match
        // the "?" in "a?b".
        QTest::newRow("a character the code page lacks is not a question mark")
            << QByteArray("a?b") << QStringLiteral("Ω") << false << false << true << 0 << next << -1 << -1;
    }
    void findNextAndPrevious()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, search);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, wrap);
        QFETCH(int, caret);
        QFETCH(QString, command);
        QFETCH(int, from);
        QFETCH(int, to);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        editor->setText(text);
        trigger(*main, "mnuEditFind");
        QVERIFY(main->editCommands()->findBar()->isVisible());
        QVERIFY(field(*main, "txtFind")->hasFocus());
        field(*main, "txtFind")->setText(search);
        setOptions(*main, matchCase, wholeWord, wrap);
        selectBytes(editor, caret, caret);
        trigger(*main, qPrintable(command));
        // A miss leaves the caret where it was and sets "Not found"; a match selects it and clears
        // the status.
        if (from < 0) {
            QCOMPARE(selectedBytes(editor), qMakePair(caret, caret));
            QCOMPARE(findStatus(*main), QStringLiteral("Not found"));
        } else {
            QCOMPARE(selectedBytes(editor), qMakePair(from, to));
            QCOMPARE(findStatus(*main), QString());
        }
        // Searching never changes the text.
        QCOMPARE(editor->Text(), text);
        QVERIFY(prompter.messages.isEmpty());
    }

    void typingInTheFieldSearchesAsItGoes()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        editor->setText("abc abd");
        trigger(*main, "mnuEditFind");
        QLineEdit *txtFind = field(*main, "txtFind");
        // Each keystroke searches again: "ab" selects 0..2, and "abd" moves to 4..7.
        QTest::keyClicks(txtFind, QStringLiteral("ab"));
        QCOMPARE(selectedBytes(editor), qMakePair(0, 2));
        QTest::keyClicks(txtFind, QStringLiteral("d"));
        QCOMPARE(selectedBytes(editor), qMakePair(4, 7));
        // "abdx" matches nothing, and the last match stays selected.
        QTest::keyClicks(txtFind, QStringLiteral("x"));
        QCOMPARE(selectedBytes(editor), qMakePair(4, 7));
        QCOMPARE(findStatus(*main), QStringLiteral("Not found"));
        QVERIFY(prompter.messages.isEmpty());
        // The document's text is untouched, and Esc gives the focus back to it.
        QCOMPARE(editor->Text(), QByteArray("abc abd"));
        // Esc hides the bar; QTRY_VERIFY allows for the focus reaching the editor after the key
        // event returns.
        QTest::keyClick(txtFind, Qt::Key_Escape);
        QVERIFY(!main->editCommands()->findBar()->isVisible());
        QTRY_VERIFY(editor->hasFocus());
    }

    // Ctrl+Z, Ctrl+Y and Ctrl+A in the find bar's field act on the field, not the document.
    void editKeysInTheFieldActOnTheField()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        type(editor, QStringLiteral("abc"));
        // Ctrl+F from the editor opens the bar and moves the focus to the field, which may happen
        // after the key returns.
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
        QLineEdit *txtFind = field(*main, "txtFind");
        QTRY_VERIFY(txtFind->hasFocus());
        QTest::keyClicks(txtFind, QStringLiteral("zz"));
        QTest::keyClick(txtFind, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(txtFind->text(), QString());
        QCOMPARE(editor->Text(), QByteArray("abc"));
        QTest::keyClick(txtFind, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(txtFind->text(), QStringLiteral("zz"));
        QTest::keyClick(txtFind, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(txtFind->selectedText(), QStringLiteral("zz"));
        QCOMPARE(editor->SelText(), QByteArray());
        // The menu's Undo, chosen while the field has the focus, undoes the document.
        trigger(*main, "mnuEditUndo");
        // The field keeps "zz", while the typed "abc" is undone.
        QCOMPARE(txtFind->text(), QStringLiteral("zz"));
        QCOMPARE(editor->Text(), QByteArray());
    }

    void replaceOneReplacesTheMatchAndFindsTheNext()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        editor->setText("one two one");
        trigger(*main, "mnuEditReplace");
        field(*main, "txtFind")->setText(QStringLiteral("one"));
        // The replacement holds Ω, which the document cannot hold; it is stored as "?".
        field(*main, "txtReplace")->setText(QStringLiteral("1²Ω"));
        QVERIFY(field(*main, "txtReplace")->isVisible());
        selectBytes(editor, 0, 0);
        // The first Replace finds a match, the second replaces it, as typing would.
        clickBarButton(*main, "cmdReplace");
        QCOMPARE(editor->Text(), QByteArray("one two one"));
        QCOMPARE(selectedBytes(editor), qMakePair(0, 3));
        clickBarButton(*main, "cmdReplace");
        // The first "one" becomes three bytes, and the search moves on past "two" to the last
        // "one", now at 8..11.
        QCOMPARE(editor->Text(), QByteArray("1\xB2? two one"));
        QCOMPARE(selectedBytes(editor), qMakePair(8, 11));
        // A single Undo restores the text, so each replacement is one step.
        trigger(*main, "mnuEditUndo");
        QCOMPARE(editor->Text(), QByteArray("one two one"));
    }

    void replaceAllIsOneUndoStep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("status");
        const QByteArray glyphArt = QByteArrayLiteral("a.b\xB7\r\n\xB2"
                                                      "a.b axb\r\nA.B\x00\xFF");
        // With case ignored, both "a.b" and "A.B" are replaced, 3 in all, while "axb" is kept
        // since the dot is literal; CRLF, the zero byte and the last byte pass through.
        QTest::newRow("literal dot, case ignored")
            << glyphArt << "a.b" << QStringLiteral("º·") << false << false
            << QByteArrayLiteral("\xBA\xB7\xB7\r\n\xB2\xBA\xB7 axb\r\n\xBA\xB7\x00\xFF")
            << "Replaced 3 matches";
        QTest::newRow("case matched")
            << glyphArt << "a.b" << QStringLiteral("-") << true << false
            << QByteArrayLiteral("-\xB7\r\n\xB2- axb\r\nA.B\x00\xFF") << "Replaced 2 matches";
        // Under whole word the "ab" inside "abc" is kept, and each replacement of Ω is stored as
        // "?".
        QTest::newRow("whole word, outside the code page")
            << QByteArray("ab abc ab") << "ab" << QStringLiteral("Ω") << false << true
            << QByteArray("? abc ?") << "Replaced 2 matches";
        // Replaced text is not searched again, so "aa" becomes "aaaa" after 2 replacements and
        // does not loop.
        QTest::newRow("replacement holds the search")
            << QByteArray("aa") << "a" << QStringLiteral("aa") << false << false << QByteArray("aaaa")
            << "Replaced 2 matches";
        QTest::newRow("none") << QByteArray("abc") << "x" << QStringLiteral("y") << false << false
                              << QByteArray("abc") << "Not found";
        // 1 MB of matches, each made 100 bytes: larger than a document may be, so refused.
        QTest::newRow("result larger than a document")
            << QByteArray(1000000, 'a') << "A" << QString(100, QLatin1Char('b')) << false << false
            << QByteArray(1000000, 'a')
            << "Replacing all 1000000 matches would make a text of 100000000 bytes, and a document holds at "
               "most 64 MB (67108862 bytes). Nothing was replaced.";
    }
    // In the refused row, 1000000 matches times 100 bytes make 100000000 bytes, above the 67108862
    // a document holds, so the text stays as it was.
    void replaceAllIsOneUndoStep()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QByteArray, expected);
        QFETCH(QString, status);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = editorOf(*main);
        editor->setText(text);
        trigger(*main, "mnuEditReplace");
        field(*main, "txtFind")->setText(search);
        field(*main, "txtReplace")->setText(replacement);
        setOptions(*main, matchCase, wholeWord, true);
        clickBarButton(*main, "cmdReplaceAll");
        QCOMPARE(editor->Text(), expected);
        QCOMPARE(findStatus(*main), status);
        QVERIFY(prompter.messages.isEmpty());
        // When the text is unchanged (no match, or refused), nothing is added to undo.
        if (expected == text) {
            QVERIFY(!action(*main, "mnuEditUndo")->isEnabled());
            return;
        }
        // One Undo reverses the whole Replace All, after which nothing is left to undo.
        trigger(*main, "mnuEditUndo");
        QCOMPARE(editor->Text(), text);
        QVERIFY(!action(*main, "mnuEditUndo")->isEnabled());
        trigger(*main, "mnuEditRedo");
        QCOMPARE(editor->Text(), expected);
    }

    void zoomActsOnTheActiveDocumentOnly()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        frmDocument *first = main->activeDocument();
        // The new document becomes active, so the zoom commands act on second.
        frmDocument *second = main->NewDocument();
        trigger(*main, "mnuViewZoomIn");
        trigger(*main, "mnuViewZoomIn");
        // Zoom counts steps from 0: two zoom-ins give 2, one zoom-out gives 1, and first stays at
        // 0.
        QCOMPARE(zoomOf(second), 2);
        trigger(*main, "mnuViewZoomOut");
        QCOMPARE(zoomOf(second), 1);
        QCOMPARE(zoomOf(first), 0);
        // From the editor: Ctrl+= and Ctrl with the keypad's plus zoom in once each.
        DocumentEditor *editor = second->rtfText();
        editor->setFocus();
        // Ctrl+= and Ctrl with the keypad's plus each zoom in once: 1 becomes 3.
        QTest::keyClick(editor, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(zoomOf(second), 3);
        // Ctrl+0 resets to 0.
        QTest::keyClick(editor, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(zoomOf(second), 0);
        // After first is activated, zoom out gives -1 there and leaves second at 0.
        main->workspace()->activate(first);
        trigger(*main, "mnuViewZoomOut");
        QCOMPARE(zoomOf(first), -1);
        QCOMPARE(zoomOf(second), 0);
    }

    void lineNumbersShowOnEveryWindowAndAreRemembered()
    {
        // Starts from off, whatever an earlier run stored.
        setLineNumbersChoice(false);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        frmDocument *first = main->activeDocument();
        // Margin 0 holds the line numbers; a width of 0 means they are hidden.
        QCOMPARE(first->rtfText()->marginWidth(0), 0);
        frmDocument *second = main->NewDocument();
        trigger(*main, "mnuViewLineNumbers");
        QVERIFY(action(*main, "mnuViewLineNumbers")->isChecked());
        QVERIFY(first->rtfText()->marginWidth(0) > 0);
        QVERIFY(second->rtfText()->marginWidth(0) > 0);
        frmDocument *third = main->NewDocument();
        // A window made after turning them on shows them too.
        QVERIFY(third->rtfText()->marginWidth(0) > 0);
        QCOMPARE(QSettings().value(EditCommands::lineNumbersKey()).toBool(), true);

        // The margin grows with the number of lines, wide enough for the last one.
        DocumentEditor *editor = third->rtfText();
        const int narrow = editor->marginWidth(0);
        // 123455 CRLF lines end in a 123456th empty line, so the margin must fit six digits;
        // needed is the pixel width of "123456" in the line-number style.
        editor->setText(QByteArray("x\r\n").repeated(123455));
        const long needed = editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                  ulong(QsciScintillaBase::STYLE_LINENUMBER), "123456");
        // QTRY_VERIFY allows for the margin widening some time after the text is loaded.
        QTRY_VERIFY(editor->marginWidth(0) > narrow);
        QVERIFY(editor->marginWidth(0) >= needed);

        // The next start shows them from the first window on.
        {
            // A second main window in the same process reads the stored choice as a new start
            // would; it is destroyed at the end of this block.
            ScriptedPrompter againPrompter;
            auto again = startMain(againPrompter);
            QVERIFY(action(*again, "mnuViewLineNumbers")->isChecked());
            QVERIFY(again->activeDocument()->rtfText()->marginWidth(0) > 0);
        }

        // Turning them off hides the margin in every open window and stores false.
        trigger(*main, "mnuViewLineNumbers");
        for (frmDocument *document : main->documents())
            QCOMPARE(document->rtfText()->marginWidth(0), 0);
        QCOMPARE(QSettings().value(EditCommands::lineNumbersKey()).toBool(), false);
    }
};

GLYPHSMITH_TEST(TestEditCommands)
#include "tst_editcommands.moc"
