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
#include <QUrl>

#include <optional>

#include <unistd.h>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::startMain;
using glyphsmith::testing::writeFile;

// A box in UTF-8: five box-drawing characters that fit, one that has no Windows-1252 form,
// and a degree sign that Windows-1252 holds.
const QByteArray kUtf8Box("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 25\xC2\xB0\r\n"
                          "\xE2\x95\x91\xF0\x9F\x98\x80\xE2\x95\x91\r\n");
const QByteArray kUtf8BoxConverted("+=+ 25\xB0\r\n|?|\r\n");
const QString kUtf8BoxCount =
    QStringLiteral("6 characters that Windows-1252 lacks were replaced: 5 by the nearest Windows-1252 form, "
                   "1 by \"?\".");

void dropFiles(QWidget &target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint middle = target.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

QAction *action(frmMain &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

} // namespace

class UnicodeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void unicodeFileAsksOnceByEveryWayOfOpening_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("convert");
        for (const char *way : {"Open", "drop", "command line", "recent file"}) {
            QTest::addRow("%s, convert", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, as is", way) << QString::fromLatin1(way) << false;
        }
    }
    void unicodeFileAsksOnceByEveryWayOfOpening()
    {
        QFETCH(QString, way);
        QFETCH(bool, convert);
        const QString path = m_dir->filePath(QStringLiteral("box.txt"));
        QVERIFY(writeFile(path, kUtf8Box));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        prompter.askAnswers = {convert};
        if (way == QLatin1String("Open")) {
            prompter.fileAnswers = {path};
            main->mnuFileOpen_Click();
        } else if (way == QLatin1String("drop")) {
            dropFiles(*main, {path});
        } else if (way == QLatin1String("command line")) {
            main->openDroppedFiles({path}); // as the program does with its arguments
        } else {
            main->openRecentFile(path);
        }
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(prompter.questions[0].startsWith(QStringLiteral("\"%1\" is in UTF-8.").arg(path)),
                 qPrintable(prompter.questions[0]));
        QVERIFY2(prompter.questions[0].contains(kUtf8BoxCount), qPrintable(prompter.questions[0]));
        QVERIFY(prompter.messages.isEmpty());
        frmDocument *document = main->activeDocument();
        QCOMPARE(document->windowTitle(), path);
        QCOMPARE(document->rtfText()->Text(), convert ? kUtf8BoxConverted : kUtf8Box);
        QVERIFY(!document->rtfText()->isChanged());
    }

    void otherFormsAsk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("converted");
        QTest::newRow("UTF-8 with BOM, ASCII")
            << QByteArray("\xEF\xBB\xBFhi") << "UTF-8 with a byte-order mark" << QByteArray("hi");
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
        prompter.askAnswers = {true};
        main->OpenFile(path);
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY(prompter.questions[0].startsWith(QStringLiteral("\"%1\" is in %2.").arg(path, form)));
        QCOMPARE(main->activeDocument()->rtfText()->Text(), converted);
    }

    void windows1252FilesOpenWithoutQuestion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("glyph art, lead bytes before no continuation")
            << QByteArray(" \xB8\xB7\xB4 ;;; \xC2 \xDC! \xA6;\xC3\xC3\xDF\r\n\xAB\xBB caf\xE9");
        QTest::newRow("ASCII") << QByteArray("+--+\r\n|  |\r\n+--+");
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
        QCOMPARE(prompter.questions, QStringList());
        QCOMPARE(main->activeDocument()->rtfText()->Text(), bytes);
    }

    void projectAsksOnceForAllItsUnicodeMacros_data()
    {
        QTest::addColumn<bool>("convert");
        QTest::newRow("convert") << true;
        QTest::newRow("as is") << false;
    }
    void projectAsksOnceForAllItsUnicodeMacros()
    {
        QFETCH(bool, convert);
        const QByteArray utf16("\xFE\xFF\x21\x92", 4); // a right arrow, big-endian
        const QByteArray art("\xC2 \xAB\xBB");
        const QStringList entries{m_dir->filePath(QStringLiteral("a.txt")),
                                  m_dir->filePath(QStringLiteral("b.txt")),
                                  m_dir->filePath(QStringLiteral("c.txt"))};
        QVERIFY(writeFile(entries[0], kUtf8Box));
        QVERIFY(writeFile(entries[1], art));
        QVERIFY(writeFile(entries[2], utf16));
        const QString project = m_dir->filePath(QStringLiteral("p.mrp"));
        QString error;
        QVERIFY2(writeProjectFile(project, entries, &error), qPrintable(error));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        prompter.askAnswers = {convert};
        prompter.fileAnswers = {project};
        main->mnuProjecto_Click();
        QCOMPARE(prompter.questions.size(), 1);
        const QString &question = prompter.questions[0];
        QVERIFY2(
            question.startsWith(QStringLiteral("2 macros of \"%1\" are UTF-8 or UTF-16 files.").arg(project)),
            qPrintable(question));
        QVERIFY2(
            question.contains(QStringLiteral("7 characters that Windows-1252 lacks were replaced: 6 by the "
                                             "nearest Windows-1252 form, 1 by \"?\".")),
            qPrintable(question));
        QList<QByteArray> texts;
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
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("noBreak");
        QTest::addColumn<QByteArray>("clipboard");
        const QByteArray text("  /\\  x\r\n /  \\ a b\r\n\xAB\xBB\r\n");
        QTest::newRow("whole text, no-break spaces")
            << text << 0 << 0 << true
            << QByteArray("\xC2\xA0\xC2\xA0/\\\xC2\xA0\xC2\xA0x\n\xC2\xA0/\xC2\xA0\xC2\xA0\\ "
                          "a b\n\xC2\xAB\xC2\xBB");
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
        QSettings().clear();
        const auto forget = qScopeGuard([] { QSettings().clear(); });
        ScriptedPrompter prompter;
        {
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
        if (to > from)
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(from), long(to));
        QGuiApplication::clipboard()->clear();
        action(*main, "mnuEditCopyForChat")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), clipboard);
        QCOMPARE(editor->Text(), text);
    }

    void exportAsUtf8_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("CR LF") << 1 << QByteArray("\xE2\x80\xA2 \xC2\xB0\r\n\xC2\xA6\r\nend");
        QTest::newRow("LF") << 2 << QByteArray("\xE2\x80\xA2 \xC2\xB0\n\xC2\xA6\nend");
    }
    void exportAsUtf8()
    {
        QFETCH(int, filter);
        QFETCH(QByteArray, file);
        const QString source = m_dir->filePath(QStringLiteral("doc.txt"));
        const QByteArray bytes("\x95 \xB0\r\n\xA6\nend");
        QVERIFY(writeFile(source, bytes));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->OpenFile(source);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        const QString title = main->activeDocument()->windowTitle();
        editor->setSelText("!"); // a change that is not saved
        const QByteArray changed = editor->Text();
        const QString target = m_dir->filePath(QStringLiteral("out.txt"));
        prompter.fileAnswers = {target};
        prompter.filterAnswers = {filter};
        action(*main, "mnuFileExportUtf8")->trigger();
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(readFile(target), QByteArray("!") + file);
        QCOMPARE(editor->Text(), changed);
        QVERIFY(editor->isChanged());
        QCOMPARE(main->activeDocument()->filePath(), source);
        QCOMPARE(main->activeDocument()->windowTitle(), title);
        QCOMPARE(readFile(source), bytes);
        // The dialog offers the line end chosen last.
        prompter.fileAnswers = {target};
        prompter.askAnswers = {true};
        action(*main, "mnuFileExportUtf8")->trigger();
        QCOMPARE(prompter.dialogs.last().settings.FilterIndex, filter);
        QCOMPARE(prompter.questions.size(), 1); // leave to replace the first export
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
        if (readOnly && geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        const QString folderPath = m_dir->filePath(folder);
        if (readOnly) {
            QVERIFY(QDir().mkdir(folderPath));
            QVERIFY(QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QVERIFY(writeFile(folderPath, "x"));
        }
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->activeDocument()->rtfText()->setText("art");
        const QString target = folderPath + QStringLiteral("/out.txt");
        prompter.fileAnswers = {target};
        action(*main, "mnuFileExportUtf8")->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(target), qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        if (readOnly) {
            QCOMPARE(QDir(folderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
            QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            QCOMPARE(readFile(folderPath), QByteArray("x"));
        }
    }

private:
    std::optional<QTemporaryDir> m_dir;
};

GLYPHSMITH_TEST(UnicodeTest)
#include "tst_unicodeborders.moc"
