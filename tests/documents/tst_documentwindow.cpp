/*
 * Checks that the document editor keeps code page bytes. Text that is set, replaced, typed or
 * pasted comes back from Text() byte for byte, while the widget underneath counts positions in
 * UTF-8 bytes. Tests that need key or input method handling show a frmDocument and wait until it
 * is exposed before sending events to its rtfText editor; the others use a bare DocumentEditor.
 * The remaining tests pin down line ends, the keys that type nothing, when textChanged and
 * linesChanged fire, undo steps, the changed flag and the editor's geometry.
 */
#include "testmain.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "text/codec.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>

using namespace glyphsmith;

namespace {

// Every byte value from 0x00 to 0xFF once, in order, so NUL, C1 controls and the high half all
// pass through the editor.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// Sends one click per character with Key_unknown and the character only as event text, so the
// editor has to take what it types from the text, not the key code.
void typeText(QWidget *w, const QString &text)
{
    // keyClicks refuses characters outside Latin-1; one key event per character works for all.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text[i]);
        // A high surrogate goes out together with the low one after it, so a character such as an
        // emoji arrives as a single event; a lone high surrogate at the end is sent by itself.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            ch += text[++i];
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

} // namespace

class TestDocumentWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("all 256 bytes") << allBytes();
        QTest::newRow("NUL and SUB inside lines") << QByteArray("a\0b\x1A"
                                                                "c\r\n\0\0",
                                                                9);
        QTest::newRow("mixed line ends") << QByteArray("one\r\ntwo\nthree\rfour\n\rfive\r\r\n");
        QTest::newRow("unassigned and invisible bytes") << QByteArray("\x81\x8D\x8F\x90\x9D\xA0\xAD\x7F");
        QTest::newRow("glyph art") << QByteArray(
            "\xB8,.-~\xB7\xB4\xA8\xAF\xA8`\xB7~-.,\xB8\r\n(\\/) |-| \x9B\x8B");
        // 300 copies of the 256 bytes make 76,800 bytes, enough to span more than one of the
        // pieces the row's name refers to.
        QTest::newRow("longer than the pieces it loads in") << allBytes().repeated(300);
    }
    void textKeepsEveryByte()
    {
        QFETCH(QByteArray, text);
        DocumentEditor editor;
        editor.setText(text);
        // Text() must return exactly the bytes set, and loading with setText must not count as a
        // change.
        QCOMPARE(editor.Text(), text);
        QVERIFY(!editor.isChanged());
        editor.replaceAllText(text + text);
        QCOMPARE(editor.Text(), text + text);
        // Typed in the middle: the text lies on both sides of where the editor types.
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                             static_cast<unsigned long>(cp1252::toUtf8(text).size()));
        // The caret was put at the end of the first copy, measured in UTF-8 bytes because high
        // bytes take more than one there; the byte 0x80 then goes in between the two copies.
        editor.setSelText("\x80");
        QCOMPARE(editor.Text(), text + "\x80" + text);
    }

    void selTextReplacesSelectionOrInsertsAtCaret_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("insert at caret")
            << QByteArray("abcd") << 2 << 2 << QByteArray("|-|") << QByteArray("ab|-|cd") << 5;
        QTest::newRow("replace a word")
            << QByteArray("one two three") << 4 << 7 << QByteArray("|-|") << QByteArray("one |-| three") << 7;
        // The anchor lies after the caret, so the selection runs backwards; the replacement still
        // starts at offset 4, and the caret ends at 5, just after the single inserted byte.
        QTest::newRow("replace backwards selection")
            << QByteArray("one two") << 7 << 4 << QByteArray("\xB7") << QByteArray("one \xB7") << 5;
        // Caret values are byte offsets into expected: three bytes inserted at offset 1 leave the
        // caret at 4.
        QTest::newRow("high bytes and NUL") << QByteArray("\xA8\xA8") << 1 << 1 << QByteArray("\0\xFF\x80", 3)
                                            << QByteArray("\xA8\0\xFF\x80\xA8", 5) << 4;
        QTest::newRow("a selection holding NUL") << QByteArray("a\0b\xFF"
                                                               "c",
                                                               5)
                                                 << 1 << 4 << QByteArray("x") << QByteArray("axc") << 2;
        // An empty insertion deletes the selected "a\r\n" and leaves the caret at 0.
        QTest::newRow("empty deletes selection")
            << QByteArray("a\r\nb") << 0 << 3 << QByteArray() << QByteArray("b") << 0;
    }
    void selTextReplacesSelectionOrInsertsAtCaret()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, inserted);
        QFETCH(QByteArray, expected);
        QFETCH(int, caret);
        DocumentEditor editor;
        editor.setText(text);
        // Positions in the editor count UTF-8 bytes; turn byte offsets of the text into them.
        auto position = [&](int offset) {
            // fromLatin1 turns each byte into one character, so the UTF-8 size adds 1 for bytes
            // below 0x80 and 2 for the high ones in these rows: in "\xA8\xA8", offset 1 is
            // position 2.
            return int(QString::fromLatin1(text.left(offset)).toUtf8().size());
        };
        // Rows with only ASCII bytes take the offsets as they are, since there offsets and
        // positions agree.
        const bool highBytes = std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80; });
        if (highBytes) {
            // Every high byte here takes two UTF-8 bytes.
            editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(position(from)), long(position(to)));
        } else {
            editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(from), long(to));
        }
        // SelText gives the selected bytes in text order whichever end holds the caret, hence the
        // min and absolute length.
        QCOMPARE(editor.SelText(), text.mid(qMin(from, to), qAbs(to - from)));
        editor.setSelText(inserted);
        QCOMPARE(editor.Text(), expected);
        // Nothing may remain selected, so the next setSelText inserts at the caret rather than
        // replacing text.
        QVERIFY(!editor.hasSelectedText());
        // Typing goes on where the insertion ended.
        editor.setSelText("#");
        // The '#' lands where the caret was left: for "insert at caret" the text becomes
        // "ab|-|#cd".
        QCOMPARE(editor.Text(), expected.left(caret) + '#' + expected.mid(caret));
    }

    void typedCharactersBecomeCodePageBytes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("ASCII") << QStringLiteral("abc") << false << QByteArray("abc");
        // Characters the code page has are stored as its single bytes, e.g. the euro sign as 0x80.
        QTest::newRow("code page glyphs")
            << QStringLiteral("€·¸«»˜›") << false << QByteArray("\x80\xB7\xB8\xAB\xBB\x98\x9B");
        QTest::newRow("Greek and CJK") << QStringLiteral("aΩ中b") << false << QByteArray("a??b");
        QTest::newRow("composed glyphs") << QStringLiteral("¨`·.,¸") << true << QByteArray("\xA8`\xB7.,\xB8");
        // The emoji is two UTF-16 units in the QString but one character, so it is stored as a
        // single '?'.
        QTest::newRow("composed emoji is one character")
            << QStringLiteral("x\U0001F600y") << true << QByteArray("x?y");
        // As the row expects, U+0081 is stored as the byte 0x81, while U+0080 gets no byte and
        // becomes '?'.
        QTest::newRow("composed C1 control without a byte")
            << QStringLiteral("a\u0080\u0081") << true << QByteArray("a?\x81");
    }
    void typedCharactersBecomeCodePageBytes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(QByteArray, stored);
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        // An input method commit delivers the whole string in one QInputMethodEvent; otherwise
        // every character arrives as its own key event.
        if (inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(document.rtfText(), &commit);
        } else {
            typeText(document.rtfText(), typed);
        }
        // Text() gives the stored bytes, and text() below gives what is shown; decoding the stored
        // bytes must give exactly what is shown.
        QCOMPARE(document.rtfText()->Text(), stored);
        // What is shown is what a save writes.
        QCOMPARE(document.rtfText()->text(), cp1252::decode(stored));
        QVERIFY(document.rtfText()->isChanged());
    }

    // Shift+Insert and the context menu paste through the editor itself, which makes line
    // ends CR LF as if typed, as the Paste command does.
    void editorsOwnPasteKeepsToTheCodePage()
    {
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        // The clipboard holds a lone LF, a CR LF, an omega outside the code page and a middle dot
        // inside it: the omega becomes '?', the dot 0xB7, and the lone LF becomes CR LF.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\u03A9\u00B7\nb\r\n"));
        QTest::keyClick(document.rtfText(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(document.rtfText()->Text(), QByteArray("a?\xB7\r\nb\r\n"));
        QCOMPARE(document.rtfText()->text(), QStringLiteral("a?\u00B7\r\nb\r\n"));
    }

    void enterWritesCrLf()
    {
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        document.rtfText()->setText("ab");
        // The caret goes after "a", so Return splits "ab" with a CR LF between the two letters.
        document.rtfText()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
        QTest::keyClick(document.rtfText(), Qt::Key_Return);
        QCOMPARE(document.rtfText()->Text(), QByteArray("a\r\nb"));
    }

    // A letter held with Ctrl, Alt or Meta that no command takes types nothing; the
    // editor's own commands still run.
    void keysWithCtrlAltOrMetaTypeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("after");
        // The table stores modifiers as int, and the test turns them back into
        // Qt::KeyboardModifiers.
        const int alt = int(Qt::AltModifier);
        const int ctrl = int(Qt::ControlModifier);
        const int meta = int(Qt::MetaModifier);
        const int shift = int(Qt::ShiftModifier);
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << alt << QByteArray("a\r\nb");
        QTest::newRow("Alt+K") << int(Qt::Key_K) << alt << QByteArray("a\r\nb");
        QTest::newRow("Alt+X") << int(Qt::Key_X) << alt << QByteArray("a\r\nb");
        QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << (alt | shift) << QByteArray("a\r\nb");
        QTest::newRow("Alt+7") << int(Qt::Key_7) << alt << QByteArray("a\r\nb");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << QByteArray("a\r\nb");
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << QByteArray("a\r\nb");
        QTest::newRow("Meta+Q") << int(Qt::Key_Q) << meta << QByteArray("a\r\nb");
        QTest::newRow("Ctrl+Alt+Q") << int(Qt::Key_Q) << (ctrl | alt) << QByteArray("a\r\nb");
        QTest::newRow("Q types q") << int(Qt::Key_Q) << 0 << QByteArray("a\r\nqb");
        // Ctrl+T swaps the caret's line with the line above, so "b" comes first.
        QTest::newRow("Ctrl+T still swaps lines") << int(Qt::Key_T) << ctrl << QByteArray("b\r\na");
    }
    void keysWithCtrlAltOrMetaTypeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, after);
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        DocumentEditor *editor = document.rtfText();
        editor->setText("a\r\nb");
        editor->setCursorPosition(1, 0);
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editor->Text(), after);
        // The changed flag must follow the text exactly, so a key that types nothing leaves the
        // document unchanged.
        QCOMPARE(editor->isChanged(), after != "a\r\nb");
    }

    // Typing tells the rest of the program of each change once the key is done: the
    // recovery copies and the Undo command listen for it.
    void typingSaysTheTextChanged_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("textChanges");
        QTest::addColumn<int>("lineChanges");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << 1 << 0 << QByteArray("aa\r\nb");
        // Enter types a CR LF after "a", adding a line, so linesChanged fires once as well.
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 1 << 1 << QByteArray("a\r\n\r\nb");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "" << 1 << 0 << QByteArray("\r\nb");
        // Delete at position 1 removes the whole CR LF, joining "a" and "b" and dropping a line.
        QTest::newRow("Delete joins lines") << int(Qt::Key_Delete) << "" << 1 << 1 << QByteArray("ab");
        // An arrow moves only the caret, so neither signal fires and the changed flag stays clear.
        QTest::newRow("an arrow changes nothing")
            << int(Qt::Key_Left) << "" << 0 << 0 << QByteArray("a\r\nb");
    }
    void typingSaysTheTextChanged()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, textChanges);
        QFETCH(int, lineChanges);
        QFETCH(QByteArray, after);
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        DocumentEditor *editor = document.rtfText();
        editor->setText("a\r\nb");
        // Every row starts with the caret after "a" on the first line.
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
        QSignalSpy changed(editor, &QsciScintilla::textChanged);
        QSignalSpy lines(editor, &QsciScintilla::linesChanged);
        // Only a press is sent, and the counts are read as soon as sendEvent returns, so the
        // signals must have fired by then.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        QCOMPARE(editor->Text(), after);
        QCOMPARE(changed.size(), textChanges);
        QCOMPARE(lines.size(), lineChanges);
        QCOMPARE(editor->isChanged(), textChanges > 0);
        // Changes made other than by a key are told as they happen, as before.
        editor->setSelText("x");
        QCOMPARE(changed.size(), textChanges + 1);
    }

    void replaceAllTextIsOneUndoStep()
    {
        DocumentEditor editor;
        editor.setText("before");
        editor.setSelText("x");
        QSignalSpy changed(&editor, &QsciScintilla::textChanged);
        QSignalSpy lines(&editor, &QsciScintilla::linesChanged);
        // Each replaceAllText fires textChanged once and linesChanged once; the explicit length 9
        // keeps the NUL, the 0xFF and the CR LF.
        editor.replaceAllText(QByteArray("after\0\xFF\r\n", 9));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(lines.size(), 1);
        editor.replaceAllText(QByteArray("after\0\xFF", 7));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(lines.size(), 2);
        QVERIFY(editor.isChanged());
        // Three undos walk back through both replacements and the typed "x", reaching the loaded
        // text, which counts as unchanged again.
        editor.undo();
        QCOMPARE(editor.Text(), QByteArray("after\0\xFF\r\n", 9));
        editor.undo();
        QCOMPARE(editor.Text(), QByteArray("xbefore"));
        editor.undo();
        QCOMPARE(editor.Text(), QByteArray("before"));
        QVERIFY(!editor.isChanged());
    }

    void loadedTextCannotBeUndoneAndCountsAsUnchanged()
    {
        DocumentEditor editor;
        editor.setSelText("typed");
        QVERIFY(editor.isChanged());
        // setText after typing clears both the changed flag and the undo history.
        editor.setText("loaded");
        QVERIFY(!editor.isChanged());
        QVERIFY(!editor.isUndoAvailable());
        editor.setSelText("!");
        // markSaved clears the changed flag that typing "!" set.
        editor.markSaved();
        QVERIFY(!editor.isChanged());
    }

    void textBoxCoversTheWindow()
    {
        frmDocument document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        // The sizes both grow and shrink the window, so the editor has to follow in both
        // directions.
        for (const QSize size : {QSize(300, 200), QSize(120, 90), QSize(640, 480)}) {
            document.resize(size);
            // QTRY_COMPARE retries while events are processed, so the resize has time to reach the
            // editor.
            QTRY_COMPARE(document.rtfText()->geometry(), document.rect());
        }
        // Either the editor holds the focus itself or the window passes its focus on to it as
        // focus proxy.
        QVERIFY(document.rtfText()->hasFocus() || document.focusProxy() == document.rtfText());
    }
};

GLYPHSMITH_TEST(TestDocumentWindow)
#include "tst_documentwindow.moc"
