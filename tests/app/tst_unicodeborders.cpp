// Unicode where it meets the documents: a UTF-8 or UTF-16 file is converted or opened as its
// bytes are, as the user answers, by every way of opening; characters that Windows-1252
// lacks are fitted as they arrive, with a notice; the text leaves as UTF-8 by Export as
// UTF-8 and Copy for Chat.

#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "app/statusbar.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/unicodetext.h"
#include "projects/projectfile.h"
#include "widgets/prompter.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <optional>

#include <unistd.h>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::captions;
using glyphsmith::testing::readFile;
using glyphsmith::testing::startMain;
using glyphsmith::testing::writeFile;

// A box in UTF-8: five box-drawing characters that fit, one that has no Windows-1252 form,
// and a degree sign that Windows-1252 holds.
const QByteArray kUtf8Box("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 25\xC2\xB0\r\n"
                          "\xE2\x95\x91\xF0\x9F\x98\x80\xE2\x95\x91\r\n");
// The bytes the box becomes when converted: the three box-drawing characters of the first line
// become "+", "=" and "+", the degree sign stays one byte, each of the two vertical bars becomes
// "|", and the character with no Windows-1252 form becomes "?".
const QByteArray kUtf8BoxConverted("+=+ 25\xB0\r\n|?|\r\n");
// Six characters are counted: five box-drawing characters plus the one with no form. The repeated
// vertical bar is counted twice here, giving five by nearest form and one by "?".
const QString kUtf8BoxCount = QStringLiteral(
    "6 characters that Windows-1252 lacks would be replaced: 5 by the nearest Windows-1252 form, "
    "1 by \"?\".");
// Each different character is named once, in order of first appearance, so the vertical bar that
// occurs twice in the box appears only once in this list.
const QString kUtf8BoxExamples =
    QStringLiteral("\u2554 \u2192 +, \u2550 \u2192 =, \u2557 \u2192 +, \u2551 \u2192 |, \U0001F600 \u2192 ?");

// Simulates a file drop on the target by sending a drag-enter and then a drop synchronously, both
// at the widget's centre. A real drag delivers these events in that order, so a widget that
// accepts only after an enter sees the same sequence.
void dropFiles(QWidget &target, const QStringList &paths)
{
    // The mime data lives on the stack and both events point at it, so it must outlive both
    // sendEvent calls, which it does because they run synchronously here.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint middle = target.rect().center();
    // The enter event comes first, so a widget that accepts or refuses the drag on entry does so
    // before the drop arrives.
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

// Looks up a main-window action by its object name; the result is null if no action carries that
// name.
QAction *action(frmMain &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

} // namespace

// Qt Test cases for Unicode at the document's edges: opening UTF-8 and UTF-16 files, fitting
// characters that arrive by paste or input method, Copy for Chat, Export as UTF-8, and the
// questions asked before writing over a file.
class UnicodeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before each test function and before each data row, so every row gets an empty
    // folder of its own.
    void init()
    {
        // Emplacing destroys the previous temporary directory, which removes it together with the
        // files the last row wrote into it.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void unicodeFileAsksOnceByEveryWayOfOpening_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Four ways times three answers gives twelve rows, so every way of opening is checked
        // against every answer.
        for (const char *way : {"Open", "drop", "command line", "recent file"}) {
            for (const char *answer : {"Convert", "Open as Is", "Cancel"})
                QTest::addRow("%s, %s", way, answer)
                    << QString::fromLatin1(way) << QString::fromLatin1(answer);
        }
    }
    void unicodeFileAsksOnceByEveryWayOfOpening()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        const QString path = m_dir->filePath(QStringLiteral("box.txt"));
        QVERIFY(writeFile(path, kUtf8Box));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // The answer is scripted only after startMain returns, so any question asked during
        // start-up does not consume it.
        prompter.chooseAnswers = {answer};
        if (way == QLatin1String("Open")) {
            prompter.fileAnswers = {path};
            main->mnuFileOpen_Click();
        } else if (way == QLatin1String("drop")) {
            dropFiles(*main, {path});
        } else if (way == QLatin1String("command line")) {
            // Opening from the command line is simulated by the call the program makes with its
            // arguments, not by starting a process.
            main->openDroppedFiles({path}); // as the program does with its arguments
        } else {
            main->openRecentFile(path);
        }
        // Exactly one question, whichever way the file came in, so no way of opening asks twice
        // and none skips the question.
        QCOMPARE(prompter.asked.size(), 1);
        const Prompter::Question &question = prompter.asked[0];
        QVERIFY2(question.text.startsWith(QStringLiteral("\"%1\" is in UTF-8.").arg(path)),
                 qPrintable(question.text));
        // What would be replaced, and each different character with what it becomes.
        QVERIFY2(question.text.contains(kUtf8BoxCount + QStringLiteral("\n") + kUtf8BoxExamples +
                                        QLatin1Char('\n')),
                 qPrintable(question.text));
        // Enter maps to Convert and Escape to Cancel, so a user who simply dismisses the box opens
        // nothing.
        QCOMPARE(question.answers, (QStringList{"Convert", "Open as Is", "Cancel"}));
        QCOMPARE(question.answers[question.enter], QStringLiteral("Convert"));
        QCOMPARE(question.answers[question.escape], QStringLiteral("Cancel"));
        // No separate message box is shown on top of the question, whichever answer is given.
        QVERIFY(prompter.messages.isEmpty());
        // Cancel leaves only the start-up document, adds no window and does not put the file on
        // the recent list.
        if (answer == QLatin1String("Cancel")) {
            QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
            QCOMPARE(main->DocumentCount(), 1);
            QVERIFY(!main->memory().recentFiles().contains(path));
            return;
        }
        frmDocument *document = main->activeDocument();
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), path}));
        // Convert yields the fitted bytes; Open as Is keeps the file's UTF-8 bytes unchanged in
        // the editor.
        QCOMPARE(document->rtfText()->Text(),
                 answer == QLatin1String("Convert") ? kUtf8BoxConverted : kUtf8Box);
        // Either way, the newly opened document counts as unchanged, although converted text
        // differs from the file on disk.
        QVERIFY(!document->rtfText()->isChanged());
    }

    // Ten different characters are named at most; the question says when there are more.
    void unicodeQuestionNamesTenCharactersAtMost()
    {
        const QString path = m_dir->filePath(QStringLiteral("many.txt"));
        // Twelve different characters, then a space, then two of them again: fourteen are
        // replaced, but only the first ten different ones are named before "...".
        QVERIFY(writeFile(path, QStringLiteral("\u2500\u2502\u250C\u2510\u2514\u2518\u2550\u2551\u2588\u2192"
                                               "\u2605\u2665 \u2500\u2502")
                                    .toUtf8()));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->OpenFile(path);
        // OpenFile goes through the same question as the menu, so the file is not opened silently.
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(prompter.questions[0].contains(QStringLiteral(
                     "14 characters that Windows-1252 lacks would be replaced by the nearest "
                     "Windows-1252 form.\n\u2500 \u2192 -, \u2502 \u2192 \u00A6, \u250C \u2192 +, "
                     "\u2510 \u2192 +, \u2514 \u2192 +, \u2518 \u2192 +, \u2550 \u2192 =, "
                     "\u2551 \u2192 |, \u2588 \u2192 #, \u2192 \u2192 ->, ...\n")),
                 qPrintable(prompter.questions[0]));
        // Nothing was scripted: the question's Escape answer opens nothing.
        QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
    }

    // The real question box: Enter converts, Escape cancels.
    void theQuestionBoxTakesEnterAndEscapeAsAsked_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        // The real box maps Return to Convert and Escape to Cancel, matching the enter and escape
        // indices the scripted tests check.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(UnicodeAnswer::Convert);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(UnicodeAnswer::Cancel);
    }
    void theQuestionBoxTakesEnterAndEscapeAsAsked()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        WidgetPrompter prompter;
        QTimer press;
        // The question box is modal and blocks inside askToConvertUnicode, so a timer polls every
        // 10 ms until the box appears. It then stops itself and presses the key once.
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                press.stop();
                QTest::keyClick(box, Qt::Key(key));
            }
        });
        press.start(10);
        // No parent window is given; the single best-fit character supplies the question's list of
        // replacements.
        const UnicodeAnswer taken = askToConvertUnicode(
            prompter, nullptr, QStringLiteral("\"a\" is in UTF-8."), bestFitEncode(QStringLiteral("\u2502")));
        QCOMPARE(int(taken), answer);
    }

    void otherFormsAsk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("converted");
        // A byte-order mark alone is enough to ask, even when the rest of the file is plain ASCII
        // and converting changes only the mark.
        QTest::newRow("UTF-8 with BOM, ASCII")
            << QByteArray("\xEF\xBB\xBFhi") << "UTF-8 with a byte-order mark" << QByteArray("hi");
        // Little-endian UTF-16 holding a vertical line and CR LF: the line fits to one byte, and
        // the CR LF code units become the bytes "\r\n".
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE\x02\x25\x0D\x00\x0A\x00", 8) << "UTF-16 LE"
                                   << QByteArray("\xA6\r\n");
    }
    void otherFormsAsk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, form);
        QFETCH(QByteArray, converted);
        const QString path = m_dir->filePath(QStringLiteral("form.txt"));
        QVERIFY(writeFile(path, bytes));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        prompter.chooseAnswers = {QStringLiteral("Convert")};
        main->OpenFile(path);
        QCOMPARE(prompter.questions.size(), 1);
        // The question names the form found, using the same wording as the rows' form column.
        QVERIFY(prompter.questions[0].startsWith(QStringLiteral("\"%1\" is in %2.").arg(path, form)));
        QCOMPARE(main->activeDocument()->rtfText()->Text(), converted);
    }

    void windows1252FilesOpenWithoutQuestion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Bytes that could start a UTF-8 sequence but are followed by no continuation byte mark
        // the file as Windows-1252, so it opens as is.
        QTest::newRow("glyph art, lead bytes before no continuation")
            << QByteArray(" \xB8\xB7\xB4 ;;; \xC2 \xDC! \xA6;\xC3\xC3\xDF\r\n\xAB\xBB caf\xE9");
        QTest::newRow("ASCII") << QByteArray("+--+\r\n|  |\r\n+--+");
        // A zero-byte file also opens without a question.
        QTest::newRow("empty") << QByteArray();
    }
    void windows1252FilesOpenWithoutQuestion()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir->filePath(QStringLiteral("art.txt"));
        QVERIFY(writeFile(path, bytes));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->OpenFile(path);
        // No question at all, and the editor holds the file's bytes unchanged.
        QCOMPARE(prompter.questions, QStringList());
        QCOMPARE(main->activeDocument()->rtfText()->Text(), bytes);
    }

    // Cancel opens none of the project's UTF-8 and UTF-16 macros, and its other macros all
    // the same; a project of only such macros is then not opened and not remembered.
    void projectAsksOnceForAllItsUnicodeMacros_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("withArt");
        QTest::newRow("convert") << "Convert" << true;
        QTest::newRow("as is") << "Open as Is" << true;
        QTest::newRow("cancel") << "Cancel" << true;
        QTest::newRow("cancel, only Unicode macros") << "Cancel" << false;
    }
    void projectAsksOnceForAllItsUnicodeMacros()
    {
        QFETCH(QString, answer);
        QFETCH(bool, withArt);
        // Two bytes after the mark encode one character, which converts to the two bytes "->".
        const QByteArray utf16("\xFE\xFF\x21\x92", 4); // a right arrow, big-endian
        // A lead byte followed by a space is not UTF-8, so this macro is not counted among the
        // Unicode ones.
        const QByteArray art("\xC2 \xAB\xBB");
        QStringList entries{m_dir->filePath(QStringLiteral("a.txt")),
                            m_dir->filePath(QStringLiteral("b.txt")),
                            m_dir->filePath(QStringLiteral("c.txt"))};
        QVERIFY(writeFile(entries[0], kUtf8Box));
        QVERIFY(writeFile(entries[1], art));
        QVERIFY(writeFile(entries[2], utf16));
        if (!withArt)
            entries.removeAt(1);
        const QString project = m_dir->filePath(QStringLiteral("p.mrp"));
        QString error;
        QVERIFY2(writeProjectFile(project, entries, &error), qPrintable(error));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        prompter.chooseAnswers = {answer};
        prompter.fileAnswers = {project};
        main->mnuProjecto_Click();
        // One question covers all Unicode macros of the project, not one question per file.
        QCOMPARE(prompter.asked.size(), 1);
        const QString &question = prompter.asked[0].text;
        QVERIFY2(
            question.startsWith(QStringLiteral("2 macros of \"%1\" are UTF-8 or UTF-16 files.").arg(project)),
            qPrintable(question));
        // The counts add across files: six from the box plus one for the arrow makes seven, six of
        // them by nearest form. The arrow's example is appended after the box's examples.
        QVERIFY2(
            question.contains(QStringLiteral("7 characters that Windows-1252 lacks would be replaced: 6 by "
                                             "the nearest Windows-1252 form, 1 by \"?\".\n") +
                              kUtf8BoxExamples + QStringLiteral(", \u2192 \u2192 ->\n")),
            qPrintable(question));
        QCOMPARE(prompter.asked[0].answers[prompter.asked[0].escape], QStringLiteral("Cancel"));
        if (answer == QLatin1String("Cancel")) {
            // On Cancel the non-Unicode macro still opens, and the project is remembered only if
            // something of it opened.
            const QStringList left = withArt ? QStringList{"Macro 1", entries[1]} : QStringList{"Macro 1"};
            // QTRY_COMPARE waits through the event loop, because the windows may settle after the
            // call returns.
            QTRY_COMPARE(captions(*main), left);
            QCOMPARE(main->memory().recentFiles().contains(project), withArt);
            return;
        }
        const bool convert = answer == QLatin1String("Convert");
        QList<QByteArray> texts;
        // The start-up document is skipped; the remaining documents follow the project's order.
        for (frmDocument *document : main->documents().mid(1))
            texts.append(document->rtfText()->Text());
        QCOMPARE(texts, (QList<QByteArray>{convert ? kUtf8BoxConverted : kUtf8Box, art,
                                           convert ? QByteArray("->") : utf16}));
    }

    void arrivingCharactersAreFittedWithNotice_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        const QString art = QStringLiteral("\u2554\u2550\u2557\n\u2502\u2588\u2192\u2502 \U0001F600 \u00E9");
        const QByteArray fitted("+=+\r\n\xA6#->\xA6 ? \xE9");
        const QString count = QStringLiteral("8 characters that Windows-1252 lacks were replaced: 7 by the "
                                             "nearest Windows-1252 form, 1 by \"?\".");
        QTest::newRow("paste") << "paste" << art << fitted << count;
        QTest::newRow("input method") << "input method" << QStringLiteral("\u2192") << QByteArray("->")
                                      << QStringLiteral("1 character that Windows-1252 lacks was replaced by "
                                                        "the nearest Windows-1252 form.");
        QTest::newRow("paste of Windows-1252 text")
            << "paste" << QStringLiteral("\u00B0 \u20AC") << QByteArray("\xB0 \x80") << QString();
    }
    void arrivingCharactersAreFittedWithNotice()
    {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->sbStatusBar()->setText(QStringLiteral("before"));
        DocumentEditor *editor = main->activeDocument()->rtfText();
        if (way == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(text);
            main->mnuEditPaste_Click();
        } else {
            editor->setFocus();
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(editor, &event);
        }
        QCOMPARE(editor->Text(), bytes);
        QCOMPARE(main->sbStatusBar()->text(), notice.isEmpty() ? QStringLiteral("before") : notice);
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), editor);
    }

    // Both forms, for the whole text and a selection, without the last line end; the form
    // chosen is kept for the next run.
    void copyForChat_data()
    {
        // from and to are byte positions for a selection; equal values copy the whole text.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("noBreak");
        QTest::addColumn<QByteArray>("clipboard");
        const QByteArray text("  /\\  x\r\n /  \\ a b\r\n\xAB\xBB\r\n");
        // Leading spaces and runs of two or more become no-break spaces, while single spaces
        // between words stay plain. Windows-1252 bytes become their UTF-8 forms, and the final
        // line end is dropped.
        QTest::newRow("whole text, no-break spaces")
            << text << 0 << 0 << true
            << QByteArray("\xC2\xA0\xC2\xA0/\\\xC2\xA0\xC2\xA0x\n\xC2\xA0/\xC2\xA0\xC2\xA0\\ "
                          "a b\n\xC2\xAB\xC2\xBB");
        // Positions 9 to 20 cover the second line and its CR LF; the copied text ends without that
        // line end.
        QTest::newRow("selection, no-break spaces")
            << text << 9 << 20 << true << QByteArray("\xC2\xA0/\xC2\xA0\xC2\xA0\\ a b");
        QTest::newRow("whole text, plain spaces")
            << text << 0 << 0 << false << QByteArray("  /\\  x\n /  \\ a b\n\xC2\xAB\xC2\xBB");
        QTest::newRow("selection, plain spaces") << text << 9 << 20 << false << QByteArray(" /  \\ a b");
    }
    void copyForChat()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, noBreak);
        QFETCH(QByteArray, clipboard);
        // Settings are cleared before and after the test, so the stored choice neither comes from
        // nor leaks into other tests.
        QSettings().clear();
        const auto forget = qScopeGuard([] { QSettings().clear(); });
        ScriptedPrompter prompter;
        {
            // The first window is scoped so it is gone before the second one starts; the second
            // can only see the choice that was stored.
            auto main = startMain(prompter);
            QAction *choice = action(*main, "mnuEditChatNoBreak");
            QVERIFY(choice->isCheckable());
            QVERIFY(choice->isChecked()); // no-break spaces until the user chooses otherwise
            if (!noBreak)
                choice->trigger();
            QCOMPARE(choice->isChecked(), noBreak);
        }
        auto main = startMain(prompter);
        QCOMPARE(action(*main, "mnuEditChatNoBreak")->isChecked(), noBreak);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText(text);
        // Only rows with a real range select; the others leave no selection, so the whole text is
        // copied.
        if (to > from)
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(from), long(to));
        // The clipboard is cleared first, so a stale clipboard cannot make the comparison pass.
        QGuiApplication::clipboard()->clear();
        action(*main, "mnuEditCopyForChat")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), clipboard);
        // Copying for chat leaves the document's bytes as they were.
        QCOMPARE(editor->Text(), text);
    }

    void exportAsUtf8_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("file");
        // Filter 1 writes CR LF and filter 2 writes LF. The source's mixed line ends, a CR LF and
        // a bare LF, come out all alike in either case.
        QTest::newRow("CR LF") << 1 << QByteArray("\xE2\x80\xA2 \xC2\xB0\r\n\xC2\xA6\r\nend");
        QTest::newRow("LF") << 2 << QByteArray("\xE2\x80\xA2 \xC2\xB0\n\xC2\xA6\nend");
    }
    void exportAsUtf8()
    {
        QFETCH(int, filter);
        QFETCH(QByteArray, file);
        const QString source = m_dir->filePath(QStringLiteral("doc.txt"));
        // The file mixes a CR LF with a bare LF, which shows that export rewrites every line end.
        const QByteArray bytes("\x95 \xB0\r\n\xA6\nend");
        QVERIFY(writeFile(source, bytes));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->OpenFile(source);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        const QString title = main->activeDocument()->windowTitle();
        // Inserted at the caret, which is at the start, so the "!" shows that export writes the
        // editor's unsaved text rather than the file.
        editor->setSelText("!"); // a change that is not saved
        const QByteArray changed = editor->Text();
        const QString target = m_dir->filePath(QStringLiteral("out.txt"));
        prompter.fileAnswers = {target};
        prompter.filterAnswers = {filter};
        action(*main, "mnuFileExportUtf8")->trigger();
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(readFile(target), QByteArray("!") + file);
        QCOMPARE(editor->Text(), changed);
        // Export does not save: the document stays changed, keeps its path and title, and its file
        // is not touched.
        QVERIFY(editor->isChanged());
        QCOMPARE(main->activeDocument()->filePath(), source);
        QCOMPARE(main->activeDocument()->windowTitle(), title);
        QCOMPARE(readFile(source), bytes);
        // The dialog offers the line end chosen last.
        prompter.fileAnswers = {target};
        // The second export targets the file the first one wrote, so one replace question is asked
        // and answered yes.
        prompter.askAnswers = {true};
        action(*main, "mnuFileExportUtf8")->trigger();
        QCOMPARE(prompter.dialogs.last().settings.FilterIndex, filter);
        // That replace question is the only one; exporting the unchanged document asked nothing.
        QCOMPARE(prompter.questions.size(), 1); // leave to replace the first export
    }

    // Writing over a file whose bytes the program knows are not what it writes: Save over
    // a file a text was converted from, Export over an open document's own file. The
    // question says what is lost and Enter and Escape keep the file; a file the program
    // knows nothing more of gets the plain question.
    void writingOverAKnownFileSaysWhatIsLost_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        // Save offers a .gly name for a converted file but keeps the original name for one opened
        // as is.
        QTest::addColumn<QString>("proposed"); ///< the name Save offers; empty: not looked at
        QTest::addColumn<QString>("question"); ///< %1: the target, %2: the document's file
        // Three characters of the art file have no Windows-1252 form.
        const QString converted = QStringLiteral(
            "\"%1\" was in UTF-8 when it was opened; saving writes Windows-1252 over it, and the "
            "3 characters replaced when it was opened cannot come back.\nDo you want to replace it?");
        const QString exported = QStringLiteral(
            "\"%1\" is the file of the open document \"%2\". Exporting writes UTF-8 text with %3 "
            "line ends over it: the file no longer holds the document's Windows-1252 bytes, though "
            "its window counts the text as saved.\nDo you want to replace it?");
        QTest::newRow("save over the converted original") << "convert"
                                                          << "save"
                                                          << "art.txt"
                                                          << "art.gly" << converted;
        QTest::newRow("save over a converted macro of a project") << "project"
                                                                  << "save"
                                                                  << "art.txt"
                                                                  << "art.gly" << converted;
        QTest::newRow("save over a file opened as is")
            << "as is"
            << "save"
            << "art.txt"
            << "art.txt" << QStringLiteral("\"%1\" already exists.\nDo you want to replace it?");
        QTest::newRow("export over the document's own file") << "plain"
                                                             << "export CR LF"
                                                             << "doc.gly"
                                                             << "" << exported.arg("%1", "%2", "CR LF");
        // The link points at doc.gly while the other document is active, so the question names
        // doc.gly, the document whose file the link reaches.
        QTest::newRow("export over another document's file through a link")
            << "two"
            << "export LF"
            << "link.gly"
            << "" << exported.arg("%1", "%2", "LF");
    }
    void writingOverAKnownFileSaysWhatIsLost()
    {
        QFETCH(QString, setup);
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, proposed);
        QFETCH(QString, question);
        const QString art = m_dir->filePath(QStringLiteral("art.txt"));
        const QString doc = m_dir->filePath(QStringLiteral("doc.gly"));
        const QString other = m_dir->filePath(QStringLiteral("other.gly"));
        const QString project = m_dir->filePath(QStringLiteral("art.mrp"));
        // Three characters lacking Windows-1252 forms, matching the count in the converted
        // question.
        QVERIFY(writeFile(art, "\xE2\x94\x82 \xE2\x98\x85 \xF0\x9F\x98\x80\nend\n"));
        QVERIFY(writeFile(doc, "\xA6 *\r\n|\rend\n"));
        QVERIFY(writeFile(other, "other"));
        // The link makes the export target reach an open document's file under another name.
        QVERIFY(QFile::link(doc, m_dir->filePath(QStringLiteral("link.gly"))));
        QString error;
        QVERIFY2(writeProjectFile(project, {art}, &error), qPrintable(error));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        if (setup == QLatin1String("project")) {
            prompter.fileAnswers = {project};
            prompter.chooseAnswers = {QStringLiteral("Convert")};
            main->mnuProjecto_Click();
        } else if (setup == QLatin1String("convert") || setup == QLatin1String("as is")) {
            prompter.fileAnswers = {art};
            prompter.chooseAnswers = {setup == QLatin1String("convert") ? "Convert" : "Open as Is"};
            main->mnuFileOpen_Click();
        } else {
            main->openDroppedFiles(setup == QLatin1String("two") ? QStringList{doc, other}
                                                                 : QStringList{doc});
        }
        // Every scripted open answer was used, so the setup asked exactly the questions it
        // expected.
        QVERIFY(prompter.chooseAnswers.isEmpty());
        const QString path = m_dir->filePath(target);
        // The target's bytes before writing, used to show that a refused replace changes nothing.
        const QByteArray before = readFile(path);
        auto run = [&] {
            prompter.fileAnswers = {path};
            // Filter 2 is LF and filter 1 is CR LF, the same numbering as in exportAsUtf8.
            prompter.filterAnswers = {command == QLatin1String("export LF") ? 2 : 1};
            action(*main, command == QLatin1String("save") ? "mnuFileSave" : "mnuFileExportUtf8")->trigger();
        };

        // Nothing is scripted for the question, so it takes its default answer, and both Enter and
        // Escape mean Cancel here.
        run(); // Enter or Escape
        QVERIFY(!prompter.asked.isEmpty());
        const Prompter::Question asked = prompter.asked.last();
        QCOMPARE(asked.text, question.arg(path, doc));
        QCOMPARE(asked.answers, (QStringList{"Replace", "Cancel"}));
        QCOMPARE(asked.answers[asked.enter], QStringLiteral("Cancel"));
        QCOMPARE(asked.answers[asked.escape], QStringLiteral("Cancel"));
        QCOMPARE(readFile(path), before);
        // Save rows also check the name the file dialog offered; export rows leave proposed empty.
        if (!proposed.isEmpty())
            QCOMPARE(prompter.dialogs.last().settings.FileName, m_dir->filePath(proposed));

        prompter.askAnswers = {true}; // a deliberate click on Replace
        run();
        // With Replace chosen the file is written, and no error message appears.
        QVERIFY(readFile(path) != before);
        QVERIFY(prompter.messages.isEmpty());
    }

    void failedExportSaysWhyAndWritesNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("folder is a file") << "file" << false;
        QTest::newRow("read-only folder") << "locked" << true;
    }
    void failedExportSaysWhyAndWritesNothing()
    {
        QFETCH(QString, folder);
        QFETCH(bool, readOnly);
        // root can write into a folder without write permission, so the read-only case would not
        // fail under root.
        if (readOnly && geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        const QString folderPath = m_dir->filePath(folder);
        if (readOnly) {
            QVERIFY(QDir().mkdir(folderPath));
            // Without the owner's write bit no file can be created in the folder.
            QVERIFY(QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QVERIFY(writeFile(folderPath, "x"));
        }
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->activeDocument()->rtfText()->setText("art");
        // A path through a plain file or a locked folder, so opening it for writing fails.
        const QString target = folderPath + QStringLiteral("/out.txt");
        prompter.fileAnswers = {target};
        action(*main, "mnuFileExportUtf8")->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        // The single warning names the path that could not be written.
        QVERIFY2(prompter.messages[0].text.contains(target), qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        if (readOnly) {
            // The locked folder stays empty, so a failed export leaves no partial or temporary
            // file behind.
            QCOMPARE(QDir(folderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
            // Write permission is restored so the temporary directory can be removed afterwards.
            QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            QCOMPARE(readFile(folderPath), QByteArray("x"));
        }
    }

private:
    // Optional so that init can replace it with a fresh directory for each row.
    std::optional<QTemporaryDir> m_dir;
};

GLYPHSMITH_TEST(UnicodeTest)
#include "tst_unicodeborders.moc"
