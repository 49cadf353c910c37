/*
 * Drives the Compress Macro and DeCompress Macro tool windows (Form1 and Form2) mostly the way a
 * user does, by clicking and pressing keys on their drive, folder and file lists and their single
 * button. A WatchingPrompter stands between each window and its dialogs: its ScriptedPrompter
 * supplies answers to questions and records messages, and it notes whether the button was enabled
 * while each message showed. Archives are built by hand with plainArchive and coded, results are
 * judged by folder snapshots, and two tests compare the windows' output byte for byte with
 * packFiles and unpackArchive. The last test opens the windows from frmMain's menu actions.
 */
#include "testmain.h"

#include "app/mainwindow.h"
#include "compression/archive.h"
#include "compression/coding.h"
#include "compression/compressmacrowindow.h"
#include "compression/decompressmacrowindow.h"
#include "compression/unpack.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/filecontrols.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

// Picks the window a data-driven test opens: Form1 for Compress, Form2 for DeCompress.
enum class Kind { Compress, DeCompress };

// What a folder holds on disk: every entry with the bytes of the files ("<folder>" for folders).
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Unlike the snapshot in the unpack tests, links are not told apart, and entries that the
    // filter leaves out without QDir::System, such as pipes, are not listed.
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        out.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : readFile(info.filePath()));
    return out;
}

// The texts of a list's rows, top to bottom, so whole lists can be compared at once.
QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// An archive text written out by hand, record by record.
QByteArray plainArchive(const QByteArrayList &names, const QByteArrayList &contents)
{
    // A header line carrying the record count, then one line per record with its 1-based number,
    // name and content. For example names {"a.txt"} and contents {"x"} give "^/^.1)^}^\r\n+.:/1:/.
    // a.txt/.:x>~)\r\n".
    QByteArray text = "^/^." + QByteArray::number(names.size()) + ")^}^\r\n";
    for (int k = 0; k < names.size(); ++k)
        text += "+.:/" + QByteArray::number(k + 1) + ":/. " + names[k] + "/.:" + contents[k] + ">~)\r\n";
    return text;
}

// The bytes of a compressed macro file holding `plain`.
QByteArray coded(const QByteArray &plain)
{
    // The CRLF after the coded bytes is part of the file these tests write.
    return fn5320(plain) + "\r\n";
}

// Records the messages, and whether the window's button could be pressed while each was shown.
class WatchingPrompter final : public Prompter
{
public:
    // Does the real work; the tests set its askAnswers and read its questions directly.
    ScriptedPrompter scripted;
    // One entry per message, in order: true only if the parent had an enabled button named
    // Command1 when the message was shown.
    QList<bool> buttonEnabled;

    bool showOpen(QWidget *parent, CommonDialog &dialog) override
    {
        return scripted.showOpen(parent, dialog);
    }
    bool showSave(QWidget *parent, CommonDialog &dialog) override
    {
        return scripted.showSave(parent, dialog);
    }
    SaveChoice askToSave(QWidget *parent, const QString &name) override
    {
        return scripted.askToSave(parent, name);
    }
    bool ask(QWidget *parent, const QString &text, const QString &yes, const QString &no) override
    {
        return scripted.ask(parent, text, yes, no);
    }
    void message(QWidget *parent, const QString &text, Icon icon, const QString &caption) override
    {
        // A message without a parent, or with a parent that has no Command1, counts as false.
        auto *button = parent ? parent->findChild<QPushButton *>(QStringLiteral("Command1")) : nullptr;
        buttonEnabled.append(button && button->isEnabled());
        scripted.message(parent, text, icon, caption);
    }
    const QList<ScriptedPrompter::ShownMessage> &messages() const { return scripted.messages; }
};

// One tool window, shown, with its folder list on `folder`.
struct Opened
{
    // Declared before form, so it is built first and, members being destroyed in reverse order,
    // outlives the window it was given to.
    WatchingPrompter prompter;
    std::unique_ptr<QWidget> form;
    bool exposed = false;

    Opened(Kind kind, const QString &folder)
    {
        if (kind == Kind::Compress)
            form = std::make_unique<Form1>(prompter);
        else
            form = std::make_unique<Form2>(prompter);
        // An empty folder leaves the window on the folder it starts in, which the layout test
        // expects to be the current directory.
        if (!folder.isEmpty())
            dir()->setPath(folder);
        form->show();
        // Waiting for exposure lets the mouse clicks below land on laid-out widgets.
        exposed = QTest::qWaitForWindowExposed(form.get());
    }

    template <typename T> T *child(const char *name) const
    {
        // Widgets are found by object name, so a renamed control makes these return null.
        return form->findChild<T *>(QLatin1String(name));
    }
    DriveListBox *drive() const { return child<DriveListBox>("Drive1"); }
    DirListBox *dir() const { return child<DirListBox>("Dir1"); }
    FileListBox *files() const { return child<FileListBox>("File1"); }
    QPushButton *button() const { return child<QPushButton>("Command1"); }
    QProgressBar *progress() const { return child<QProgressBar>("ProgressBar1"); }
    QListWidget *list1() const { return child<QListWidget>("List1"); }
    QLineEdit *text2() const { return child<QLineEdit>("Text2"); }

    void press() { QTest::mouseClick(button(), Qt::LeftButton); }

    // Chooses a file with the mouse, as the user does.
    bool choose(const QString &name)
    {
        // An exact match on exactly one row is required; otherwise nothing is clicked and false is
        // returned.
        const QList<QListWidgetItem *> found = files()->findItems(name, Qt::MatchExactly);
        if (found.size() != 1)
            return false;
        // Scrolling first keeps the row's rectangle inside the viewport, where the click must
        // land.
        files()->scrollToItem(found.first());
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {},
                          files()->visualItemRect(found.first()).center());
        // Success means the list's own idea of the chosen file followed the click.
        return files()->fileName() == name;
    }

    // Opens a folder of the folder list with a double click.
    bool openFolder(const QString &path)
    {
        DirListBox *list = dir();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // Both sides go through cleanPath, so a trailing slash or a "." part does not prevent
            // a match.
            if (DirListBox::rowPath(item) != QDir::cleanPath(path))
                continue;
            list->scrollToItem(item);
            // A double click is a click, then the second press and its release.
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            // True only if the double click moved the list into that folder.
            return list->path() == QDir::cleanPath(path);
        }
        return false;
    }
};

} // namespace

// Lets Kind be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestCompressionWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        // The two windows differ only in caption, one pixel of height and the button's text.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QString>("buttonCaption");
        QTest::newRow("Compress Macro")
            << Kind::Compress << "Compress Macro" << QSize(297, 145) << "Compress Macro";
        QTest::newRow("DeCompress Macro")
            << Kind::DeCompress << "DeCompress Macro" << QSize(297, 146) << "De-Compress File";
    }

    void layout()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, caption);
        QFETCH(QSize, clientSize);
        QFETCH(QString, buttonCaption);
        Opened w(kind, {});
        QCOMPARE(w.form->windowTitle(), caption);
        // Size, minimum and maximum are all equal, so the window cannot be resized.
        QCOMPARE(w.form->size(), clientSize);
        QCOMPARE(w.form->minimumSize(), clientSize);
        QCOMPARE(w.form->maximumSize(), clientSize);
        // A tool window kept on top, with neither minimize nor maximize button, deleted when it is
        // closed.
        QVERIFY(w.form->windowFlags().testFlag(Qt::Tool));
        QVERIFY(w.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!w.form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w.form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(w.form->testAttribute(Qt::WA_DeleteOnClose));
        // Pixel positions of every control inside the client area.
        QCOMPARE(w.drive()->geometry(), QRect(8, 8, 145, 21));
        QCOMPARE(w.dir()->geometry(), QRect(8, 32, 145, 81));
        QCOMPARE(w.files()->geometry(), QRect(160, 8, 129, 84));
        QCOMPARE(w.button()->geometry(), QRect(160, 96, 129, 17));
        QCOMPARE(w.progress()->geometry(), QRect(8, 120, 281, 17));
        QCOMPARE(w.button()->text(), buttonCaption);
        QCOMPARE(w.progress()->value(), 0);
        // A fresh window starts on the process's current directory.
        QCOMPARE(w.dir()->path(), QDir::cleanPath(QDir::currentPath()));
        // List1 and Text2 hold state that later tests read, but the user never sees them.
        QVERIFY(!w.list1()->isVisible());
        QVERIFY(!w.text2()->isVisible());
        QCOMPARE(w.list1()->count(), 0);
        if (kind == Kind::Compress) {
            QCOMPARE(w.text2()->text(), QString());
        } else {
            // Only the DeCompress window has Text1; it stays hidden with its placeholder text, and
            // its counter Text2 starts at "0".
            auto *text1 = w.child<QPlainTextEdit>("Text1");
            QVERIFY(!text1->isVisible());
            QCOMPARE(text1->toPlainText(), QStringLiteral("Text1"));
            QCOMPARE(w.text2()->text(), QStringLiteral("0"));
        }
    }

    void compressWithNothingChosen()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("a.txt"), "alpha\r\n"));
        const auto before = snapshot(tmp.path());
        Opened w(Kind::Compress, tmp.path());
        w.press();
        // Pressing without a choice gives one plain message captioned with the program title, and
        // writes nothing.
        QCOMPARE(w.prompter.messages().size(), 1);
        QCOMPARE(w.prompter.messages()[0].text, QStringLiteral("ummmm.. theres nothing to Zip."));
        QCOMPARE(w.prompter.messages()[0].caption, QString::fromUtf8(kProgramTitle));
        QCOMPARE(w.prompter.messages()[0].icon, Prompter::Icon::None);
        QCOMPARE(snapshot(tmp.path()), before);
        QCOMPARE(w.progress()->value(), 0);
    }

    void compressNamesArchiveAfterFirstChoiceAndHoldsLast()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("a.txt"), "alpha\r\n"));
        // b.txt holds a slash, comma, backslash and the high byte 0xB7, to show they pass through
        // unchanged.
        QVERIFY(writeFile(tmp.filePath("b.txt"), "-=/b.e,t\\a\xB7=-\r\n"));
        // This archive name already exists; the empty message list after pressing shows it is
        // replaced without a question.
        QVERIFY(writeFile(tmp.filePath("a.txt.cpr"), "an older archive, replaced without asking\r\n"));
        Opened w(Kind::Compress, tmp.path());
        QVERIFY(w.choose("a.txt"));
        QVERIFY(w.choose("b.txt"));
        // The queue holds the last file chosen; the archive keeps the first one's name.
        QCOMPARE(rows(w.list1()), QStringList{QDir::toNativeSeparators(tmp.filePath("b.txt")) +
                                              QString::fromUtf8(" \u00AD b.txt")});
        // Text2 keeps the first choice's name, after which the archive is named a.txt.cpr.
        QCOMPARE(w.text2()->text(), QStringLiteral("a.txt"));
        w.press();
        QCOMPARE(w.prompter.messages().size(), 0);
        // No archive is named after the second choice.
        QVERIFY(!QFile::exists(tmp.filePath("b.txt.cpr")));

        QList<ArchiveRecord> records;
        QString error;
        QVERIFY2(readArchiveFile(tmp.filePath("a.txt.cpr"), &records, &error), qPrintable(error));
        // One record only: choosing again replaced the queued file instead of adding one.
        const QList<ArchiveRecord> expected = {{"b.txt", "-=/b.e,t\\a\xB7=-\r\n"}};
        QCOMPARE(records, expected);

        // The command-line pack writes the very same bytes.
        QTemporaryDir other;
        // packFiles on b.txt names the record "b.txt" too, so equal bytes mean the window and the
        // command line agree exactly.
        QVERIFY2(packFiles({tmp.filePath("b.txt")}, other.filePath("b.cpr"), &error), qPrintable(error));
        QCOMPARE(readFile(tmp.filePath("a.txt.cpr")), readFile(other.filePath("b.cpr")));
    }

    void compressReadsWhereChosenAndWritesWhereShown()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir("out"));
        const QString out = tmp.filePath("out");
        QVERIFY(writeFile(tmp.filePath("a.txt"), "alpha\r\n"));
        QVERIFY(writeFile(tmp.filePath("b.txt"), "beta\r\n"));
        // out holds its own a.txt with other bytes, so the result shows which a.txt was read.
        QVERIFY(writeFile(out + "/a.txt", "another alpha\r\n"));
        Opened w(Kind::Compress, tmp.path());
        QVERIFY(w.choose("b.txt"));
        // The arrow keys choose too.
        QTest::keyClick(w.files(), Qt::Key_Up);
        // Up from b.txt lands on a.txt, the row above it.
        QCOMPARE(w.files()->fileName(), QStringLiteral("a.txt"));

        // Moving to out after choosing keeps the choice made in tmp.
        QVERIFY(w.openFolder(out));
        QCOMPARE(rows(w.files()), QStringList{"a.txt"});
        w.press();
        QCOMPARE(w.prompter.messages().size(), 0);

        QList<ArchiveRecord> records;
        QString error;
        QVERIFY2(readArchiveFile(out + "/b.txt.cpr", &records, &error), qPrintable(error));
        // The content is tmp's "alpha", not out's "another alpha"; the archive is named after
        // b.txt, the first choice, and placed in out, the folder shown.
        const QList<ArchiveRecord> expected = {{"a.txt", "alpha\r\n"}};
        QCOMPARE(records, expected);
        QVERIFY(QDir(tmp.path()).entryList({"*.cpr"}).isEmpty());
        // The list is read again only when the folder changes.
        QCOMPARE(rows(w.files()), QStringList{"a.txt"});
    }

    void compressRefuses_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("mishap");
        QTest::addColumn<QString>("named");
        // Rows: content holding ">~)", which plainArchive ends each record with; content with byte
        // 0x05; the source removed between choosing and pressing; and a folder where the archive
        // would go. named is the file the warning must mention.
        QTest::newRow("text holds the end marker") << QByteArray("ab>~)cd\r\n") << ""
                                                   << "macro.txt";
        // The literal is split because "\x05cd" would be read as one hex escape swallowing the c
        // and d.
        QTest::newRow("text holds a coding character") << QByteArray("ab\x05"
                                                                     "cd\r\n")
                                                       << ""
                                                       << "macro.txt";
        QTest::newRow("source gone since chosen") << QByteArray("ab\r\n") << "delete source"
                                                  << "macro.txt";
        QTest::newRow("output cannot be written") << QByteArray("ab\r\n") << "output is a folder"
                                                  << "macro.txt.cpr";
    }

    void compressRefuses()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, mishap);
        QFETCH(QString, named);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("macro.txt"), content));
        // The old archive exists in all but the folder row, so the snapshot shows it was neither
        // replaced nor removed.
        if (mishap == "output is a folder")
            QVERIFY(QDir(tmp.path()).mkdir("macro.txt.cpr"));
        else
            QVERIFY(writeFile(tmp.filePath("macro.txt.cpr"), "the old archive\r\n"));
        Opened w(Kind::Compress, tmp.path());
        QVERIFY(w.choose("macro.txt"));
        // Deleted after choosing, so the window holds a name whose file is gone.
        if (mishap == "delete source")
            QVERIFY(QFile::remove(tmp.filePath("macro.txt")));
        // Taken after the deletion, so it reflects exactly what the failed run must leave.
        const auto before = snapshot(tmp.path());

        w.press();
        QCOMPARE(w.prompter.messages().size(), 1);
        QCOMPARE(w.prompter.messages()[0].icon, Prompter::Icon::Warning);
        QVERIFY2(w.prompter.messages()[0].text.contains(named), qPrintable(w.prompter.messages()[0].text));
        QCOMPARE(snapshot(tmp.path()), before);
        QCOMPARE(w.progress()->value(), 0);
        // The button was off during the run, and is back on after it.
        QCOMPARE(w.prompter.buttonEnabled, QList<bool>{false});
        QVERIFY(w.button()->isEnabled());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Every byte value that isCodingTarget does not report, so each byte the coding leaves
        // alone is carried through.
        QByteArray everyByte;
        for (int b = 0; b < 256; ++b) {
            if (!isCodingTarget(char(b)))
                everyByte.append(char(b));
        }
        QTest::newRow("two lines") << QByteArray("ab\r\ncd\r\n");
        // An empty macro.
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("no last line break") << QByteArray(" .-'^'-. ");
        QTest::newRow("bare line feeds and returns") << QByteArray("a\nb\rc\n\r");
        QTest::newRow("every byte the coding keeps") << everyByte;
        // Text that looks like an archive's own header and record markers.
        QTest::newRow("markers in the text") << QByteArray("^/^.1)^}^ +.:/2:/. x/.:y\r\n");
        // Twelve bytes repeated 8,000 times give 96,000 bytes, beyond the 65,535 a 16-bit position
        // can reach.
        QTest::newRow("longer than 16-bit positions reach") << QByteArray(" .-=\xB7=-. |\r\n").repeated(8000);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("macro.txt"), content));
        {
            // The compress window lives in its own scope and is destroyed before the decompress
            // window opens.
            Opened compress(Kind::Compress, tmp.path());
            QVERIFY(compress.choose("macro.txt"));
            compress.press();
            QCOMPARE(compress.prompter.messages().size(), 0);
        }
        Opened w(Kind::DeCompress, tmp.path());
        // The new archive is the only entry the decompress list shows, macro.txt being no archive.
        QCOMPARE(rows(w.files()), QStringList{"macro.txt.cpr"});
        QVERIFY(w.choose("macro.txt.cpr"));
        // The unpack will meet macro.txt; one true answer lets it be replaced.
        w.prompter.scripted.askAnswers = {true};
        w.press();
        QCOMPARE(w.prompter.messages().size(), 0);
        // The source is still there: it is replaced once the user says so.
        QCOMPARE(w.prompter.scripted.questions.size(), 1);
        QVERIFY2(w.prompter.scripted.questions[0].contains("\"macro.txt\""),
                 qPrintable(w.prompter.scripted.questions[0]));
        // The unpacked file is the macro with one more line break, and replaced the source.
        QCOMPARE(readFile(tmp.filePath("macro.txt")), content + "\r\n");
        // List1 shows each written name and Text2 ends at 1.
        QCOMPARE(rows(w.list1()), QStringList{"macro.txt"});
        QCOMPARE(w.text2()->text(), QStringLiteral("1"));

        // The command-line unpack gives the same file.
        QTemporaryDir other;
        QString error;
        // Unpacking into the empty other folder with default options and no list of existing
        // names, since there is nothing to replace.
        QVERIFY2(unpackArchive(tmp.filePath("macro.txt.cpr"), other.path(), {}, nullptr, &error),
                 qPrintable(error));
        QCOMPARE(readFile(other.filePath("macro.txt")), content + "\r\n");
    }

    void decompressWritesEveryRecord_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QByteArrayList>("contents");
        QTest::addColumn<QStringList>("expectedFiles");
        QTest::addColumn<QByteArrayList>("expectedBytes");

        QByteArrayList names, contents, bytes;
        QStringList files;
        // Twelve records, each expected on disk with one more CRLF.
        for (int k = 1; k <= 12; ++k) {
            names.append("r" + QByteArray::number(k) + ".txt");
            contents.append("macro " + QByteArray::number(k) + "\r\nline two\r\n");
            files.append(QString::fromLatin1(names.last()));
            bytes.append(contents.last() + "\r\n");
        }
        QTest::newRow("twelve records") << names << contents << files << bytes;
        // Three records, two named x.txt: the folder gets two files, x.txt with the later content,
        // while List1 still shows all three names.
        QTest::newRow("the later of one name wins")
            << QByteArrayList{"x.txt", "y.txt", "x.txt"} << QByteArrayList{"first", "other", "last"}
            << QStringList{"x.txt", "y.txt"} << QByteArrayList{"last\r\n", "other\r\n"};
        // Content that contains the record markers must not be taken as the start of another
        // record.
        QTest::newRow("markers of the name in the text")
            << QByteArrayList{"m.gly"} << QByteArrayList{"a/.:b:/.c+.:/1"} << QStringList{"m.gly"}
            << QByteArrayList{"a/.:b:/.c+.:/1\r\n"};
        // Name bytes read as cp1252: 0xE4, 0xAB and 0xBB appear on disk as ä, « and ». Empty
        // content yields a file of just CRLF.
        QTest::newRow("a name with spaces and high glyphs")
            << QByteArrayList{" s p\xE4"
                              "ce \xAB\xBB.txt"}
            << QByteArrayList{""} << QStringList{QString::fromUtf8(" s päce «».txt")}
            << QByteArrayList{"\r\n"};
    }

    void decompressWritesEveryRecord()
    {
        QFETCH(QByteArrayList, names);
        QFETCH(QByteArrayList, contents);
        QFETCH(QStringList, expectedFiles);
        QFETCH(QByteArrayList, expectedBytes);
        QTemporaryDir tmp;
        // Built by hand, so these tests do not depend on the compress window.
        const QByteArray archive = coded(plainArchive(names, contents));
        QVERIFY(writeFile(tmp.filePath("in.cpr"), archive));
        Opened w(Kind::DeCompress, tmp.path());
        QVERIFY(w.choose("in.cpr"));
        // The spy sees only changes, so the starting "0" is not counted.
        QSignalSpy counted(w.text2(), &QLineEdit::textChanged);
        w.press();
        QCOMPARE(w.prompter.messages().size(), 0);

        // Text2 counts the files still to be written down from the number of records to 1.
        QStringList countDown;
        for (const QList<QVariant> &change : std::as_const(counted))
            countDown.append(change.at(0).toString());
        QStringList expectedCountDown;
        for (qsizetype left = names.size(); left >= 1; --left)
            expectedCountDown.append(QString::number(left));
        // For three records this is "3", "2", "1".
        QCOMPARE(countDown, expectedCountDown);

        // The archive itself stays beside the written files.
        QMap<QString, QByteArray> expected{{"in.cpr", archive}};
        for (int i = 0; i < expectedFiles.size(); ++i)
            expected.insert(expectedFiles[i], expectedBytes[i]);
        QCOMPARE(snapshot(tmp.path()), expected);
        QStringList shownNames;
        // List1 has one row per record, duplicates too, each name decoded from cp1252.
        for (const QByteArray &name : names)
            shownNames.append(cp1252::decode(name));
        QCOMPARE(rows(w.list1()), shownNames);
        QCOMPARE(w.text2()->text(), QStringLiteral("1"));
        QCOMPARE(w.progress()->value(), 100);
    }

    void decompressRefuses_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        const QByteArray good = "a good macro\r\n";
        // The first record is good and the second carries the name under test, so a refusal that
        // came only after writing good.txt would show in the snapshot.
        auto withName = [&](const QByteArray &name) {
            return coded(plainArchive({"good.txt", name}, {good, "bad\r\n"}));
        };
        QTest::newRow("name climbs out") << withName("../evil.txt");
        QTest::newRow("name climbs out, backslash") << withName("..\\evil.txt");
        QTest::newRow("name in a subfolder") << withName("sub/x.txt");
        QTest::newRow("absolute name") << withName("/tmp/evil.txt");
        QTest::newRow("name with a drive") << withName("C:evil.txt");
        QTest::newRow("name is ..") << withName("..");
        QTest::newRow("name is .") << withName(".");
        QTest::newRow("empty name") << withName("");
        QTest::newRow("name with NUL") << withName(QByteArray("a\0b", 3));
        QTest::newRow("name with a tab") << withName("a\tb");

        // The rows from here break the archive itself rather than a name.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("plain text, not coded") << QByteArray("hello\r\n");
        // Each of these breaks one part of what plainArchive would produce: the count, its
        // closing, the number of records, a record's ending or its content marker.
        QTest::newRow("count not a number") << coded("^/^.one)^}^\r\n+.:/1:/. a.txt/.:x>~)\r\n");
        QTest::newRow("count not closed") << coded("^/^.1\r\n+.:/1:/. a.txt/.:x>~)\r\n");
        QTest::newRow("fewer records than the count") << coded("^/^.2)^}^\r\n+.:/1:/. a.txt/.:x>~)\r\n");
        QTest::newRow("no end marker") << coded("^/^.1)^}^\r\n+.:/1:/. a.txt/.:x\r\n");
        QTest::newRow("no content marker") << coded("^/^.1)^}^\r\n+.:/1:/. a.txt>~)\r\n");
        // A count of zero with nothing after it.
        QTest::newRow("no records") << coded("^/^.0)^}^\r\n");
        // A record that would overwrite the archive being read.
        QTest::newRow("a record named like the archive") << withName("in.cpr");
        QTest::newRow("a hidden name") << withName(".profile");
        // 0x9D has no character in cp1252.
        QTest::newRow("a name with an undefined byte") << withName("a\x9D.txt");
    }

    void decompressRefuses()
    {
        QFETCH(QByteArray, fileBytes);
        QTemporaryDir tmp;
        // The archive sits one level down in work, so a name that climbs out would land in tmp,
        // whose snapshot is checked too.
        QVERIFY(QDir(tmp.path()).mkdir("work"));
        const QString work = tmp.filePath("work");
        QVERIFY(writeFile(work + "/in.cpr", fileBytes));
        const auto before = snapshot(work);
        const auto beforeAbove = snapshot(tmp.path());
        Opened w(Kind::DeCompress, work);
        QVERIFY(w.choose("in.cpr"));
        w.press();

        QCOMPARE(w.prompter.messages().size(), 1);
        QCOMPARE(w.prompter.messages()[0].icon, Prompter::Icon::Warning);
        QVERIFY2(w.prompter.messages()[0].text.contains("in.cpr"), qPrintable(w.prompter.messages()[0].text));
        QCOMPARE(snapshot(work), before);
        QCOMPARE(snapshot(tmp.path()), beforeAbove);
        // The absolute-name row would have written here.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.txt")));
        QCOMPARE(w.progress()->value(), 0);
        // One warning, shown while the button was disabled.
        QCOMPARE(w.prompter.buttonEnabled, QList<bool>{false});
        QVERIFY(w.button()->isEnabled());
    }

    // Files that are there are replaced only when the user says so, all or none, after one
    // question that names them.
    void decompressAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace them") << true;
        QTest::newRow("write nothing") << false;
    }
    void decompressAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        QTemporaryDir tmp;
        QByteArrayList names, contents;
        // Nine records, the first seven of which exist with "old", so the question names five and
        // adds "and 2 more".
        for (int k = 1; k <= 9; ++k) {
            names.append("m" + QByteArray::number(k) + ".txt");
            contents.append("new " + QByteArray::number(k));
            if (k <= 7)
                QVERIFY(writeFile(tmp.filePath(QString::fromLatin1(names.last())), "old"));
        }
        QVERIFY(writeFile(tmp.filePath("in.cpr"), coded(plainArchive(names, contents))));
        const auto before = snapshot(tmp.path());
        Opened w(Kind::DeCompress, tmp.path());
        QVERIFY(w.choose("in.cpr"));
        // The one answer to the one question decides for all seven files.
        w.prompter.scripted.askAnswers = {replace};
        w.press();

        QCOMPARE(w.prompter.scripted.questions,
                 QStringList{
                     QStringLiteral("7 files in \"%1\" would be replaced by the macros of the same name: "
                                    "\"m1.txt\", \"m2.txt\", \"m3.txt\", \"m4.txt\", \"m5.txt\" and 2 more.")
                         .arg(displayPath(w.dir()->path()))});
        // Declining is the user's choice, so no warning follows either way.
        QCOMPARE(w.prompter.messages().size(), 0);
        if (!replace) {
            QCOMPARE(snapshot(tmp.path()), before);
            QCOMPARE(w.progress()->value(), 0);
            QCOMPARE(w.list1()->count(), 0);
            return;
        }
        // Once allowed, every record is written: the seven replaced and the two new.
        for (int k = 0; k < names.size(); ++k)
            QCOMPARE(readFile(tmp.filePath(QString::fromLatin1(names[k]))), contents[k] + "\r\n");
        QCOMPARE(w.list1()->count(), 9);
        QCOMPARE(w.progress()->value(), 100);
    }

    // A small archive can make a great many files: beyond 1,000 the window asks first.
    void decompressAsksBeforeManyFiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("answer");
        // 1,000 is the largest count written without a question.
        QTest::newRow("1,000: no question") << 1000 << false;
        QTest::newRow("1,001: write them") << 1001 << true;
        QTest::newRow("1,001: write nothing") << 1001 << false;
    }
    void decompressAsksBeforeManyFiles()
    {
        QFETCH(int, count);
        QFETCH(bool, answer);
        QTemporaryDir tmp;
        QByteArrayList names, contents;
        for (int k = 1; k <= count; ++k) {
            names.append("r" + QByteArray::number(k) + ".txt");
            contents.append(QByteArray::number(k));
        }
        QVERIFY(writeFile(tmp.filePath("in.cpr"), coded(plainArchive(names, contents))));
        Opened w(Kind::DeCompress, tmp.path());
        QVERIFY(w.choose("in.cpr"));
        // Read only if the window asks.
        w.prompter.scripted.askAnswers = {answer};
        w.press();

        const bool asked = count > 1000;
        const QString folder = displayPath(w.dir()->path());
        QCOMPARE(w.prompter.scripted.questions,
                 asked ? QStringList{QStringLiteral("\"%1\" holds %2 macros; write %2 files into \"%3\"?")
                                         .arg(displayPath(QDir(w.dir()->path()).filePath("in.cpr")))
                                         .arg(count)
                                         .arg(folder)}
                       : QStringList());
        QCOMPARE(w.prompter.messages().size(), 0);
        const bool written = !asked || answer;
        // The archive plus one file per record when written, the archive alone when not.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), written ? count + 1 : 1);
        QCOMPARE(w.progress()->value(), written ? 100 : 0);
        if (written)
            QCOMPARE(readFile(tmp.filePath(QStringLiteral("r%1.txt").arg(count))),
                     QByteArray::number(count) + "\r\n");
    }

    void decompressWithNothingSelected()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("in.cpr"), coded(plainArchive({"a.txt"}, {"x"}))));
        const auto before = snapshot(tmp.path());
        Opened w(Kind::DeCompress, tmp.path());
        // With nothing selected, pressing does nothing at all, not even a message.
        QCOMPARE(w.files()->fileName(), QString());
        w.press();
        QCOMPARE(w.prompter.messages().size(), 0);
        QCOMPARE(snapshot(tmp.path()), before);
        QCOMPARE(w.progress()->value(), 0);
        QCOMPARE(w.text2()->text(), QStringLiteral("0"));
        QCOMPARE(w.list1()->count(), 0);
    }

    void decompressListsOnlyArchives()
    {
        QTemporaryDir tmp;
        // Only files ending in ".cpr" in any letter case are listed: not "cpr" alone, not names
        // where .cpr comes before another suffix, and not a folder named folder.cpr.
        for (const char *name : {"b.cpr", "A.CPR", "c.txt", "d.cpr.txt", "cpr", "e.cpr.bak"})
            QVERIFY(writeFile(tmp.filePath(name), "x"));
        QVERIFY(QDir(tmp.path()).mkdir("folder.cpr"));
        QVERIFY(QDir(tmp.path()).mkdir("sub"));
        // sub holds an archive and a text file, to check the file list follows the folder.
        QVERIFY(writeFile(tmp.filePath("sub/inner.cpr"), "x"));
        QVERIFY(writeFile(tmp.filePath("sub/inner.txt"), "x"));
        Opened w(Kind::DeCompress, tmp.path());
        QCOMPARE(rows(w.files()), (QStringList{"A.CPR", "b.cpr"}));
        QVERIFY(w.openFolder(tmp.filePath("sub")));
        QCOMPARE(rows(w.files()), QStringList{"inner.cpr"});
        // Back up with the keyboard: the row above the current folder is its parent.
        w.dir()->setFocus();
        QTest::keyClick(w.dir(), Qt::Key_Up);
        QTest::keyClick(w.dir(), Qt::Key_Return);
        QCOMPARE(w.dir()->path(), QDir::cleanPath(tmp.path()));
        QCOMPARE(rows(w.files()), (QStringList{"A.CPR", "b.cpr"}));
    }

    void drivePickChangesNothingElse_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Compress Macro") << Kind::Compress;
        QTest::newRow("DeCompress Macro") << Kind::DeCompress;
    }

    void drivePickChangesNothingElse()
    {
        QFETCH(Kind, kind);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("a.cpr"), "x"));
        Opened w(kind, tmp.path());
        const QStringList files = rows(w.files());
        const QStringList folders = rows(w.dir());
        // Without a second volume there is nothing to switch to.
        if (w.drive()->count() < 2)
            QSKIP("only one volume is mounted here");
        // Picks whichever of the first two entries is not current.
        w.drive()->setCurrentIndex(w.drive()->currentIndex() == 0 ? 1 : 0);
        // Picking a drive alone moves neither the folder list nor the file list.
        QCOMPARE(w.dir()->path(), QDir::cleanPath(tmp.path()));
        QCOMPARE(rows(w.dir()), folders);
        QCOMPARE(rows(w.files()), files);
    }

    void progressRunsAfterEachRun_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Compress Macro") << Kind::Compress;
        QTest::newRow("DeCompress Macro") << Kind::DeCompress;
    }

    void progressRunsAfterEachRun()
    {
        QFETCH(Kind, kind);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("a.txt"), "x"));
        QVERIFY(writeFile(tmp.filePath("in.cpr"), coded(plainArchive({"a.txt"}, {"x"}))));
        Opened w(kind, tmp.path());
        QVERIFY(w.choose(kind == Kind::Compress ? "a.txt" : "in.cpr"));
        // a.txt is there: DeCompress Macro replaces it once allowed, each time.
        w.prompter.scripted.askAnswers = {true, true};
        QSignalSpy steps(w.progress(), &QProgressBar::valueChanged);
        auto seen = [&] {
            QList<int> values;
            for (const QList<QVariant> &step : std::as_const(steps))
                values.append(step.at(0).toInt());
            // Clearing lets each press be checked on its own.
            steps.clear();
            return values;
        };
        w.press();
        // From 0 in five steps of 20; 0 itself is not emitted because the bar already shows 0.
        QCOMPARE(seen(), (QList<int>{20, 40, 60, 80, 100}));
        w.press();
        // The second run first resets to 0, which the spy sees because the bar stood at 100.
        QCOMPARE(seen(), (QList<int>{0, 20, 40, 60, 80, 100}));
        QCOMPARE(w.progress()->value(), 100);
        QCOMPARE(w.prompter.messages().size(), 0);
        QVERIFY(w.button()->isEnabled());
    }

    void menuOpensOneWindowAtATime_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("action");
        QTest::newRow("Compress Macro") << Kind::Compress << "mnuCompressMac";
        QTest::newRow("DeCompress Macro") << Kind::DeCompress << "mnuDeCompressMac";
    }

    void menuOpensOneWindowAtATime()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, action);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("a.cpr"), "x"));
        ScriptedPrompter prompter;
        // The main window, whose menu actions are found by object name.
        frmMain main(&prompter);
        QAction *open = main.findChild<QAction *>(action);
        QVERIFY(open);
        // Visible top-level windows of the tested kind, so a second window would show up in the
        // count.
        auto shown = [kind] {
            QList<QWidget *> out;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                const bool ours = kind == Kind::Compress ? qobject_cast<Form1 *>(w) != nullptr
                                                         : qobject_cast<Form2 *>(w) != nullptr;
                if (ours && w->isVisible())
                    out.append(w);
            }
            return out;
        };

        open->trigger();
        QCOMPARE(shown().size(), 1);
        // QPointer becomes null once the window is deleted, which is checked after closing.
        QPointer<QWidget> first = shown().first();
        auto *files = first->findChild<FileListBox *>(QStringLiteral("File1"));
        first->findChild<DirListBox *>(QStringLiteral("Dir1"))->setPath(tmp.path());
        // Choosing a row leaves state that survives only if the same window is reused.
        files->setCurrentRow(0);
        QCOMPARE(files->fileName(), QStringLiteral("a.cpr"));

        // Opened again, the same window comes forward as it was.
        open->trigger();
        // The same window comes back, not a new one, and its choice is intact.
        QCOMPARE(shown(), QList<QWidget *>{first});
        QCOMPARE(files->fileName(), QStringLiteral("a.cpr"));

        // Closed, it is gone; opened again, it starts afresh.
        QVERIFY(first->close());
        // WA_DeleteOnClose deletes through deleteLater, so posted deferred deletes are run before
        // checking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        open->trigger();
        QCOMPARE(shown().size(), 1);
        // A new window: back on the current directory with no file chosen.
        QCOMPARE(shown().first()->findChild<DirListBox *>(QStringLiteral("Dir1"))->path(),
                 QDir::cleanPath(QDir::currentPath()));
        QCOMPARE(shown().first()->findChild<FileListBox *>(QStringLiteral("File1"))->fileName(), QString());
    }
};

GLYPHSMITH_TEST(TestCompressionWindows)
#include "tst_windows.moc"
