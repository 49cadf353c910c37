/*
 * Drives the project windows and the main window's project menu item through real clicks and key
 * presses. A ScriptedPrompter stands in for every file dialog and message box, so each test queues
 * answers in fileAnswers and then inspects the dialogs and messages it recorded. One temporary
 * folder, filled once in initTestCase and shared by every slot, holds the macros a, b and c and a
 * pick folder of three files. Project files are written in the cp1252 form the program reads. The
 * slots cover building and saving a project, opening a project's entries as documents, and
 * stepping through a project's macros read-only.
 */
#include "testmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "projects/makeprojectwindow.h"
#include "projects/previewprojectwindow.h"
#include "text/codec.h"
#include "text/programtext.h"
#include "widgets/filecontrols.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;

// The exact text the program shows for a project file it cannot use; the invalid-file tests
// compare messages against it in full.
const QString kInvalid = QString::fromUtf8(kInvalidProjectMessage);

// Writes raw bytes with no encoding, failing the current test if the file cannot be opened or not
// all bytes are written. A failing QVERIFY returns only from this helper, so the caller goes on
// running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

/// What a read-only text box shows of a file's bytes: each line break as one line end.
QString shown(const QByteArray &bytes)
{
    // CR LF is replaced before a lone CR so that each pair becomes one line end, not two. For
    // example, x CR LF y CR z becomes three lines: x, y and z.
    QString text = cp1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The title and filter the project load dialog must carry; the filter is description and pattern
// pairs separated by pipes, ending with a pipe.
const QString kLoadTitle = QStringLiteral("Glyphsmith ²·º  by Tavrin - Load Macro Project");
const QString kProjectFilterText =
    QStringLiteral("Glyphsmith ²·º Macro Project (*.mrp)|*.mrp|All Files (*.*)|*.*|");

// Fires a menu action by its object name, and fails the test if the main window has no child
// action of that name.
void trigger(frmMain &main, const char *action)
{
    QAction *a = main.findChild<QAction *>(QLatin1String(action));
    QVERIFY2(a, action);
    a->trigger();
}

// Window titles of the given documents, in list order.
QStringList captions(const QList<frmDocument *> &documents)
{
    QStringList out;
    for (const frmDocument *d : documents)
        out.append(d->windowTitle());
    return out;
}

/// The captions on the title bars of the workspace, in the order the windows were opened.
QStringList titleBars(const frmMain &main)
{
    QStringList out;
    for (const QMdiSubWindow *window : main.workspace()->subWindowList(QMdiArea::CreationOrder))
        out.append(window->windowTitle());
    return out;
}

/// Answers as a ScriptedPrompter does, and notes the title bars of the workspace as
/// they are when each message shows.
class TitleNotingPrompter final : public Prompter
{
public:
    // Does the real answering and recording; the test reads its fileAnswers, dialogs and messages
    // as with a plain ScriptedPrompter.
    ScriptedPrompter scripted;
    // Must be set before any message can show, since message() reads the workspace through it.
    const frmMain *main = nullptr;
    // One snapshot per message, in the order the messages were shown.
    QList<QStringList> titleBarsAtMessages;

    bool showOpen(QWidget *parent, CommonDialog &dialog) override
    {
        return scripted.showOpen(parent, dialog);
    }
    bool showSave(QWidget *parent, CommonDialog &dialog) override
    {
        return scripted.showSave(parent, dialog);
    }
    void message(QWidget *parent, const QString &text, Icon icon, const QString &caption) override
    {
        // The snapshot is taken before the message is forwarded, so it records the title bars as
        // they are when the message box appears.
        titleBarsAtMessages.append(titleBars(*main));
        scripted.message(parent, text, icon, caption);
    }
    SaveChoice askToSave(QWidget *parent, const QString &name) override
    {
        return scripted.askToSave(parent, name);
    }
};

// Texts of every row in a list widget, top to bottom.
QStringList listEntries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

class TestProjectWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Full path of a name inside the shared temporary folder; a name may include a subfolder, as
    // in pick/x.gly.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    /// Writes the macros a, b, c (a holds high bytes and CR LF, c has no line break).
    void writeMacros()
    {
        // These exact bytes are what the previews and opened documents are compared with, so
        // changing them changes many expectations.
        writeBytes(path("a.gly"), "\xAB a \xBB\r\n|-|\r\n");
        writeBytes(path("b.gly"), "second\r\n");
        writeBytes(path("c.gly"), "\xA4 third");
    }

    /// A project file naming `names` in the temporary folder, each followed by a comma.
    QString project(const QString &file, const QStringList &names)
    {
        // Each full path is encoded with cp1252, as the reader decodes it. For names a.gly and
        // b.gly the file holds folder/a.gly,folder/b.gly, with a comma after each.
        QByteArray bytes;
        for (const QString &n : names)
            bytes += cp1252::encode(path(n)).bytes + ',';
        writeBytes(path(file), bytes);
        return path(file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every later slot relies on this folder and on the pick folder's three files, x.gly,
        // y.txt and z.gly, each holding its own name as text.
        QVERIFY(m_dir.isValid());
        writeMacros();
        QVERIFY(QDir(m_dir.path()).mkpath("pick"));
        for (const char *name : {"x.gly", "y.txt", "z.gly"})
            writeBytes(path("pick/") + name, name);
    }

    // Make Macro Project ------------------------------------------------------------------

    void makeStartsEmpty()
    {
        // A fresh make window has an empty list and an empty bar. Its folder and file lists start
        // on the current directory, and its save dialog starts in the application folder.
        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Make Macro Project"));
        QCOMPARE(form.Command1->text(), QStringLiteral("Save Project"));
        QCOMPARE(form.Command2->text(), QStringLiteral("Remove from Project"));
        QCOMPARE(form.List1->count(), 0);
        QCOMPARE(form.ProgressBar1->value(), 0);
        // Dir1 reports a cleaned path, so the current directory is cleaned before the comparison.
        QCOMPARE(form.Dir1->path(), QDir::cleanPath(QDir::currentPath()));
        QCOMPARE(form.File1->path(), form.Dir1->path());
        QCOMPARE(form.CMDialog1.InitDir, QCoreApplication::applicationDirPath());
        // A normal top-level window that stays on top and has minimise and maximise buttons, not a
        // tool window.
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::Tool));

        // A sizable window whose controls stay where they are.
        const QList<QWidget *> controls{form.Drive1, form.Dir1,     form.File1,   form.ProgressBar1,
                                        form.List1,  form.Command1, form.Command2};
        QList<QRect> before;
        for (QWidget *w : controls)
            before.append(w->geometry());
        // Before the resize, List1 sits at x 0, y 112 and is 281 wide and 30 high.
        QCOMPARE(before[4], QRect(0, 112, 281, 30)); // List1 spans the window's width
        // Growing the window must neither move nor stretch any control; each geometry is compared
        // with its snapshot.
        form.resize(700, 500);
        QCOMPARE(form.size(), QSize(700, 500));
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }

    void makePicksFiles_data()
    {
        QTest::addColumn<QString>("actions"); // digit: click that row; d/u: arrow down/up
        QTest::addColumn<QStringList>("names");
        // Each click on a file appends its full path, so clicking row 0, then 2, then 0 adds x.gly
        // twice.
        QTest::newRow("clicks with a repeat") << "020" << QStringList{"x.gly", "z.gly", "x.gly"};
        QTest::newRow("any extension") << "1" << QStringList{"y.txt"};
        // Moving the current row with the arrow keys adds each file it lands on. Click 0 adds x, d
        // adds y, d adds z, and u adds y again.
        QTest::newRow("arrow keys add every file passed")
            << "0ddu" << QStringList{"x.gly", "y.txt", "z.gly", "y.txt"};
        QTest::newRow("click then arrow") << "2u" << QStringList{"z.gly", "y.txt"};
        // With no current row yet, the first Down lands on row 0 and adds x.gly, and the second
        // lands on row 1.
        QTest::newRow("keyboard only starts at the first file") << "dd" << QStringList{"x.gly", "y.txt"};
    }

    void makePicksFiles()
    {
        QFETCH(QString, actions);
        QFETCH(QStringList, names);
        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Dir1->setPath(path("pick")));
        QCOMPARE(form.File1->count(), 3); // the file list followed the folder
        // Focus is needed so the arrow key presses reach the file list.
        form.File1->setFocus();
        for (QChar a : actions) {
            if (a == 'd' || a == 'u') {
                QTest::keyClick(form.File1, a == 'd' ? Qt::Key_Down : Qt::Key_Up);
            } else {
                // The click goes to the centre of the row's rectangle, in viewport coordinates as
                // visualItemRect gives them.
                const QRect r = form.File1->visualItemRect(form.File1->item(a.digitValue()));
                QTest::mouseClick(form.File1->viewport(), Qt::LeftButton, {}, r.center());
            }
        }
        QStringList expected;
        for (const QString &n : names)
            expected.append(QDir::cleanPath(path("pick")) + '/' + n);
        QStringList entries;
        for (int i = 0; i < form.List1->count(); ++i)
            entries.append(form.List1->item(i)->text());
        QCOMPARE(entries, expected);

        prompter.fileAnswers << path("picked.mrp");
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        // Saving writes the entries in cp1252, each followed by a comma. For x then z that is
        // pick/x.gly,pick/z.gly, under the temporary folder.
        QCOMPARE(readFile(path("picked.mrp")), cp1252::encode(expected.join(',') + ',').bytes);
        QCOMPARE(form.List1->count(), expected.size()); // the list stays for another save
        QVERIFY(prompter.messages.isEmpty());

        // Exactly one dialog was shown, of the Open kind, carrying the save title, the project
        // filter, FilterIndex 0 and the application folder.
        QCOMPARE(prompter.dialogs.size(), 1);
        QCOMPARE(prompter.dialogs[0].kind, ScriptedPrompter::DialogKind::Open);
        const CommonDialog &d = prompter.dialogs[0].settings;
        QCOMPARE(d.DialogTitle, QStringLiteral("Glyphsmith ²·º  by Tavrin - Save Macro Project"));
        QCOMPARE(d.Filter, QStringLiteral("Glyphsmith ²·º Macro Project (*.mrp)|*.mrp|All Files (*.*)|*.*|"));
        QCOMPARE(d.FilterIndex, 0);
        QCOMPARE(d.InitDir, QCoreApplication::applicationDirPath());
    }

    // At the filesystem root the entry is two slashes followed by the file name. The test skips
    // when the root holds no file to pick.
    void makeAtTheRootDoublesTheSeparator()
    {
        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(form.Dir1->setPath(QDir::rootPath()));
        if (form.File1->count() == 0)
            QSKIP("the root folder holds no file to pick");
        // Setting the current row from code adds the file just as a click does.
        form.File1->setCurrentRow(0);
        QCOMPARE(form.List1->count(), 1);
        QCOMPARE(form.List1->item(0)->text(), QStringLiteral("//") + form.File1->item(0)->text());
    }

    void makeRemoves_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("clicks");   // digit: select that row, r: Remove
        QTest::addColumn<QStringList>("left"); // the names left, in order
        QTest::addColumn<int>("messages");

        // Remove with nothing selected, on an empty or a full list, removes nothing and shows one
        // message.
        QTest::newRow("empty list") << 0 << "r" << QStringList{} << 1;
        QTest::newRow("nothing selected") << 3 << "r" << QStringList{"x.gly", "y.txt", "z.gly"} << 1;
        QTest::newRow("the middle one") << 3 << "1r" << QStringList{"x.gly", "z.gly"} << 0;
        QTest::newRow("the last one") << 3 << "2r" << QStringList{"x.gly", "y.txt"} << 0;
        // After a remove no row is selected, so the second Remove removes nothing and shows the
        // message.
        QTest::newRow("second remove asks") << 3 << "0rr" << QStringList{"y.txt", "z.gly"} << 1;
    }

    void makeRemoves()
    {
        QFETCH(int, entries);
        QFETCH(QString, clicks);
        QFETCH(QStringList, left);
        QFETCH(int, messages);
        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Dir1->setPath(path("pick")));
        // Setting rows 0 up to entries minus 1 fills List1 with that many files from pick, in
        // order.
        for (int i = 0; i < entries; ++i)
            form.File1->setCurrentRow(i);
        for (QChar c : clicks) {
            if (c == 'r') {
                QTest::mouseClick(form.Command2, Qt::LeftButton);
            } else {
                const QRect r = form.List1->visualItemRect(form.List1->item(c.digitValue()));
                QTest::mouseClick(form.List1->viewport(), Qt::LeftButton, {}, r.center());
            }
        }
        QStringList names;
        for (int i = 0; i < form.List1->count(); ++i)
            names.append(QDir(form.List1->item(i)->text()).dirName());
        QCOMPARE(names, left);
        QCOMPARE(prompter.messages.size(), messages);
        // Every message has the same prompt text and the program title as its caption.
        for (const auto &m : prompter.messages) {
            QCOMPARE(m.text, QStringLiteral("umm... Select the Macro to remove from the Project"));
            QCOMPARE(m.caption, QString::fromUtf8(kProgramTitle));
        }
    }

    void makeSavesAgainAndCancels()
    {
        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(form.Dir1->setPath(path("pick")));
        const QString dir = QDir::cleanPath(path("pick"));

        // An empty list makes an empty file, and the bar fills.
        prompter.fileAnswers << path("again.mrp");
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(readFile(path("again.mrp")), QByteArray());
        QCOMPARE(form.ProgressBar1->value(), 100);

        // Saving again over the same file replaces it; the bar is full again.
        form.File1->setCurrentRow(2);
        prompter.fileAnswers << path("again.mrp");
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(readFile(path("again.mrp")), cp1252::encode(dir + "/z.gly,").bytes);
        QCOMPARE(form.ProgressBar1->value(), 100);

        // Cancelling writes nothing and keeps the list and the bar.
        form.File1->setCurrentRow(0);
        // An empty answer cancels the dialog.
        prompter.fileAnswers << QString();
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(readFile(path("again.mrp")), cp1252::encode(dir + "/z.gly,").bytes);
        QCOMPARE(form.List1->count(), 2);
        QCOMPARE(form.ProgressBar1->value(), 100);
        // Three dialogs were shown, one per Save click, the cancelled one included.
        QCOMPARE(prompter.dialogs.size(), 3);
        QVERIFY(prompter.messages.isEmpty());
    }

    // A path that a project file would store as another (a comma splits it, spaces at its
    // ends are trimmed, a line break splits every listing) or cannot store is refused when
    // it is picked, with a message naming it; the other files go in as usual.
    void makeRefusesPathsAProjectCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("outside Windows-1252") << QStringLiteral("\u0436.gly") << "holds characters";
        QTest::newRow("comma") << "a,b.gly"
                               << "holds a comma";
        QTest::newRow("space at the end") << "sp.gly "
                                          << "starts or ends with a space";
        QTest::newRow("line break") << "two\nlines.gly"
                                    << "holds a line break";
    }
    void makeRefusesPathsAProjectCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir odd;
        QVERIFY(odd.isValid());
        // The file is created under the odd name, so the file list offers it like any other file.
        writeBytes(odd.filePath(name), "x");
        writeBytes(odd.filePath("~good.gly"), "x"); // sorted after the odd one

        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(form.Dir1->setPath(odd.path()));
        QCOMPARE(form.File1->count(), 2);
        // Picking both rows refuses the odd file with one warning, while the good file still goes
        // into List1.
        form.File1->setCurrentRow(0);
        form.File1->setCurrentRow(1);
        QCOMPARE(form.List1->count(), 1);
        QCOMPARE(form.List1->item(0)->text(), QDir::cleanPath(odd.path()) + "/~good.gly");
        QCOMPARE(prompter.messages.size(), 1);
        const QString bad = QDir::cleanPath(odd.path()) + '/' + name;
        // The message starts with Cannot add and the quoted full path. The 13 counts the eleven
        // characters of Cannot add with its trailing space, plus the two quotes.
        QCOMPARE(prompter.messages[0].text.left(bad.size() + 13), "Cannot add \"" + bad + '"');
        QVERIFY2(prompter.messages[0].text.contains(reason), qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
    }

    void makeFailedSaveKeepsTheOldFile()
    {
        // taken.mrp is made a folder with a file inside, so saving over it must fail without
        // harming what it holds.
        QVERIFY(QDir().mkpath(path("taken.mrp")));
        writeBytes(path("taken.mrp/inside.gly"), "inside");

        ScriptedPrompter prompter;
        Form3 form(prompter);
        form.show();
        QVERIFY(form.Dir1->setPath(path("pick")));
        form.File1->setCurrentRow(0);
        QCOMPARE(form.List1->count(), 1);
        // Two answers for two Save clicks: first the folder, then a path whose parent folders do
        // not exist.
        prompter.fileAnswers << path("taken.mrp") << path("no/such/folder/new.mrp");
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(readFile(path("taken.mrp/inside.gly")), QByteArray("inside"));
        QCOMPARE(form.List1->count(), 1); // the list stays for another try
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        // No parent folders are made for the second target.
        QVERIFY(!QFile::exists(path("no/such/folder/new.mrp")));

        QCOMPARE(prompter.messages.size(), 2);
        QVERIFY2(prompter.messages[0].text.contains(QStringLiteral("taken.mrp")),
                 qPrintable(prompter.messages[0].text));
        QVERIFY2(prompter.messages[1].text.contains(QStringLiteral("new.mrp")),
                 qPrintable(prompter.messages[1].text));
        for (const auto &m : prompter.messages)
            QCOMPARE(m.icon, Prompter::Icon::Warning);
        // Neither failed save filled the bar, so it stays at zero.
        QCOMPARE(form.ProgressBar1->value(), 0);
    }

    // Open a Macro Project ----------------------------------------------------------------

    void openProjectOpensEachMacro_data()
    {
        QTest::addColumn<QByteArray>("project");     // "@" stands for the temporary folder
        QTest::addColumn<QStringList>("entries");    // ditto
        QTest::addColumn<QStringList>("sources");    // the file each window holds; "" for empty
        QTest::addColumn<QStringList>("unreadable"); // names the one message must list

        // A missing macro still gets a window, left empty and captioned with its path, and is
        // named in the one warning. c.gly reads fine and must not be named.
        QTest::newRow("A, missing B, C") << QByteArray("@/a.gly,@/missing.gly,@/c.gly,")
                                         << QStringList{"@/a.gly", "@/missing.gly", "@/c.gly"}
                                         << QStringList{"a.gly", "", "c.gly"} << QStringList{"missing.gly"};
        QTest::newRow("same file twice")
            << QByteArray("@/c.gly,@/c.gly,") << QStringList{"@/c.gly", "@/c.gly"}
            << QStringList{"c.gly", "c.gly"} << QStringList{};
        QTest::newRow("empty macro file") << QByteArray("@/empty.gly,") << QStringList{"@/empty.gly"}
                                          << QStringList{"empty.gly"} << QStringList{};
        QTest::newRow("spaces and no final comma")
            << QByteArray("  @/b.gly ,@/a.gly") << QStringList{"@/b.gly", "@/a.gly"}
            << QStringList{"b.gly", "a.gly"} << QStringList{};
        // With CR LF in the project, the entries after the first begin with CR LF and name no
        // file. Both of those windows open empty, and both are listed as unreadable.
        QTest::newRow("entries after line breaks")
            << QByteArray("@/a.gly,\r\n@/b.gly,\r\n") << QStringList{"@/a.gly", "\r\n@/b.gly", "\r\n"}
            << QStringList{"a.gly", "", ""} << QStringList{"b.gly", "\r\n"};
        // A lone comma is a valid project with no entries, so no window opens and the first
        // document stays active.
        QTest::newRow("only a comma") << QByteArray(",") << QStringList{} << QStringList{} << QStringList{};
    }

    void openProjectOpensEachMacro()
    {
        QFETCH(QByteArray, project);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, unreadable);
        // empty.gly is rewritten for every row, so the empty-macro row always finds a zero-byte
        // file.
        writeBytes(path("empty.gly"), {});
        // The folder is encoded the way the project bytes are read, then put in place of each @ in
        // both the bytes and the expected entries.
        const QByteArray folder = cp1252::encode(m_dir.path()).bytes;
        writeBytes(path("open.mrp"), project.replace('@', folder));
        entries.replaceInStrings(QStringLiteral("@"), m_dir.path());

        TitleNotingPrompter noting;
        // The scripted part holds the answers and records; the noting wrapper only adds the
        // title-bar snapshots.
        ScriptedPrompter &prompter = noting.scripted;
        frmMain main(&noting);
        // Must be set before any menu action, since message() reads the workspace through it.
        noting.main = &main;
        main.load(false);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // After load, the main window holds one document, captioned Macro 1, which the project's
        // windows must leave in first place.
        frmDocument *first = main.activeDocument();
        QVERIFY(first);
        prompter.fileAnswers << path("open.mrp");
        trigger(main, "mnuProjecto");

        // List2 holds the entries as read, one row each, including ones that name no file.
        QCOMPARE(listEntries(main.List2()), entries);
        // The windows the project opens follow the document that was already there, in entry
        // order, and each is captioned with its entry.
        const QList<frmDocument *> opened = main.documents().mid(1);
        QCOMPARE(main.documents().first(), first);
        QCOMPARE(captions(opened), entries);
        QCOMPARE(titleBars(main), QStringList{QStringLiteral("Macro 1")} + entries);
        for (int i = 0; i < opened.size(); ++i) {
            const QByteArray expected = sources[i].isEmpty() ? QByteArray() : readFile(path(sources[i]));
            // Each window holds its macro's bytes unchanged, or nothing when the entry could not
            // be read.
            QCOMPARE(opened[i]->rtfText()->Text(), expected);
        }
        // The last window opened becomes active; with no entries, the first document stays active.
        QCOMPARE(main.activeDocument(), opened.isEmpty() ? first : opened.last());
        QCOMPARE(main.DocumentCount(), 1 + entries.size());

        if (unreadable.isEmpty()) {
            QVERIFY(prompter.messages.isEmpty());
        } else {
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
            // The windows carry their captions before the message shows.
            QCOMPARE(noting.titleBarsAtMessages[0], QStringList{QStringLiteral("Macro 1")} + entries);
            for (const QString &name : unreadable)
                QVERIFY2(prompter.messages[0].text.contains(name), qPrintable(prompter.messages[0].text));
            // Only unreadable entries are named; c.gly, which is read fine in the first row, must
            // not appear.
            QVERIFY(!prompter.messages[0].text.contains(QStringLiteral("c.gly")));
        }
    }

    void openProjectCountsOn()
    {
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        // Two new macros make three documents; the project then adds three more, for six.
        trigger(main, "mnuFileNew");
        trigger(main, "mnuFileNew");
        QCOMPARE(main.DocumentCount(), 3);
        prompter.fileAnswers << project("count.mrp", {"a.gly", "b.gly", "c.gly"});
        trigger(main, "mnuProjecto");
        QCOMPARE(main.DocumentCount(), 6);
        QCOMPARE(main.documents().size(), 6);
        // The next new window is Macro 7, so the number in new captions counts the project's
        // windows too.
        trigger(main, "mnuFileNew");
        QCOMPARE(main.activeDocument()->windowTitle(), QStringLiteral("Macro 7"));
        // Every title bar, of the windows open before the project too, shows its caption.
        QCOMPARE(titleBars(main), (QStringList{"Macro 1", "Macro 2", "Macro 3", path("a.gly"), path("b.gly"),
                                               path("c.gly"), "Macro 7"}));
    }

    void openProjectStacksTheWindows_data()
    {
        QTest::addColumn<bool>("firstStaysOnTop");
        QTest::newRow("no window stays on top") << false;
        QTest::newRow("the first window stays on top") << true;
    }

    // The project's windows go on top of the pile in entry order, unless the first window is
    // flagged to stay on top, in which case it stays above them all.
    void openProjectStacksTheWindows()
    {
        QFETCH(bool, firstStaysOnTop);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QMdiSubWindow *first = main.workspace()->subWindowList().first();
        if (firstStaysOnTop) {
            // Changing window flags hides a widget, so the window is shown again.
            first->setWindowFlags(first->windowFlags() | Qt::WindowStaysOnTopHint);
            first->show();
        }
        prompter.fileAnswers << project("stack.mrp", {"a.gly", "b.gly", "c.gly"});
        trigger(main, "mnuProjecto");

        // From the bottom of the pile to the top, as the workspace draws them.
        QStringList pile;
        for (QObject *child : main.workspace()->viewport()->children()) {
            // Only sub-window children are counted; any other child of the viewport is skipped.
            if (auto *window = qobject_cast<QMdiSubWindow *>(child))
                pile.append(window->windowTitle());
        }
        const QStringList opened{path("a.gly"), path("b.gly"), path("c.gly")};
        QCOMPARE(pile, firstStaysOnTop ? opened + QStringList{"Macro 1"} : QStringList{"Macro 1"} + opened);
        const QList<QMdiSubWindow *> windows = main.workspace()->subWindowList(QMdiArea::CreationOrder);
        // The last window created is active, and none of the project's windows carries the
        // stay-on-top flag.
        QCOMPARE(main.workspace()->activeSubWindow(), windows.last());
        for (const QMdiSubWindow *window : windows.mid(1))
            QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void openProjectRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // "" : a warning naming the file
        // The bad files are written in the data function, so they exist before any row runs.
        writeBytes(path("nocomma.mrp"), "a.gly");
        writeBytes(path("zero.mrp"), {});
        QTest::newRow("no comma") << "nocomma.mrp" << kInvalid;
        QTest::newRow("empty file") << "zero.mrp" << kInvalid;
        // A missing file and a folder each give a warning naming the path, not the invalid-project
        // message.
        QTest::newRow("missing file") << "absent.mrp" << QString();
        QTest::newRow("a folder") << "pick" << QString();
    }

    void openProjectRefusesBadFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        // A good project is opened first, so the test can check that a refused one clears List2
        // yet keeps the window already opened.
        prompter.fileAnswers << project("earlier.mrp", {"a.gly"}) << path(file);
        trigger(main, "mnuProjecto");
        QCOMPARE(main.List2()->count(), 1);
        trigger(main, "mnuProjecto");

        QCOMPARE(main.List2()->count(), 0); // nothing left of the earlier project
        // Two documents remain, Macro 1 and the earlier project's window; the refused file opens
        // none.
        QCOMPARE(main.documents().size(), 2);
        QCOMPARE(main.DocumentCount(), 2);
        QCOMPARE(prompter.messages.size(), 1);
        if (message.isEmpty()) {
            QVERIFY2(prompter.messages[0].text.contains(file), qPrintable(prompter.messages[0].text));
            QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        } else {
            QCOMPARE(prompter.messages[0].text, message);
            QCOMPARE(prompter.messages[0].caption, QString::fromUtf8(kProgramTitle));
        }
        QCOMPARE(QFile::exists(path(file)), file != QLatin1String("absent.mrp")); // never made
    }

    // A cancelled second open keeps the first project's two windows and two List2 rows, and shows
    // no message.
    void openProjectCancelOpensNothing()
    {
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        prompter.fileAnswers << project("keep.mrp", {"a.gly", "b.gly"}) << QString();
        trigger(main, "mnuProjecto");
        trigger(main, "mnuProjecto");
        QCOMPARE(prompter.dialogs.size(), 2);
        QCOMPARE(main.documents().size(), 3);
        QCOMPARE(main.DocumentCount(), 3);
        QCOMPARE(main.List2()->count(), 2);
        QVERIFY(prompter.messages.isEmpty());
    }

    void openProjectLeavesItsTitleOnTheSharedDialog()
    {
        // A first start: the dialogs start in no folder of an earlier run.
        QSettings().clear();
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        // Four answers for four dialogs: cancel Open, open t.mrp, cancel Open again, then cancel
        // Save.
        prompter.fileAnswers << QString() << project("t.mrp", {"a.gly"}) << QString() << QString();
        trigger(main, "mnuFileOpen");
        trigger(main, "mnuProjecto");
        trigger(main, "mnuFileOpen");
        trigger(main, "mnuFileSave");
        QCOMPARE(prompter.dialogs.size(), 4);

        // The main window's dialog is shared. The project open leaves its load title on it, so the
        // later Open and Save dialogs show that title too, and the dialog still carries it at the
        // end.
        QVERIFY(prompter.dialogs[0].settings.DialogTitle.isEmpty());
        const CommonDialog &project = prompter.dialogs[1].settings;
        QCOMPARE(prompter.dialogs[1].kind, ScriptedPrompter::DialogKind::Open);
        QCOMPARE(project.DialogTitle, kLoadTitle);
        QCOMPARE(project.Filter, kProjectFilterText);
        // The project type is preselected, though Open left the index at 2 before.
        QCOMPARE(prompter.dialogs[0].settings.FilterIndex, 2);
        QCOMPARE(project.FilterIndex, 1);
        QVERIFY(project.selectedNameFilter().startsWith(QStringLiteral("Glyphsmith ²·º Macro Project")));
        // With the settings cleared, the project dialog has no starting folder.
        QVERIFY(project.InitDir.isEmpty());
        QCOMPARE(prompter.dialogs[2].settings.DialogTitle, kLoadTitle);
        QCOMPARE(prompter.dialogs[2].kind, ScriptedPrompter::DialogKind::Open);
        QCOMPARE(prompter.dialogs[3].settings.DialogTitle, kLoadTitle);
        QCOMPARE(prompter.dialogs[3].kind, ScriptedPrompter::DialogKind::Save);
        QCOMPARE(main.dlgCommonDialog().DialogTitle, kLoadTitle);
    }

    void projectWindowsOpenFromTheMenu()
    {
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        // The two menu items open the preview window and the make window as children of the main
        // window, both visible.
        trigger(main, "mnuProjectOpen");
        trigger(main, "mnuProjectCompile");
        auto *preview = main.findChild<Form4 *>();
        auto *make = main.findChild<Form3 *>();
        QVERIFY(preview && make);
        QVERIFY(preview->isVisible() && make->isVisible());

        // Both ask through the main window's prompter, each with its own dialog.
        prompter.fileAnswers << project("menu.mrp", {"b.gly"}) << QString();
        // The preview's Open Project takes the first answer and shows b.gly's text; the make
        // window's Save takes the cancel.
        QTest::mouseClick(preview->Command3, Qt::LeftButton);
        QCOMPARE(preview->Text1->toPlainText(), shown(readFile(path("b.gly"))));
        QTest::mouseClick(make->Command1, Qt::LeftButton);
        QCOMPARE(prompter.dialogs.size(), 2);
        // The make window's save dialog carries its own title, while the main window's shared
        // dialog keeps an empty title.
        QCOMPARE(prompter.dialogs[1].settings.DialogTitle,
                 QStringLiteral("Glyphsmith ²·º  by Tavrin - Save Macro Project"));
        QVERIFY(main.dlgCommonDialog().DialogTitle.isEmpty());
        QCOMPARE(main.documents().size(), 1); // neither touches the document windows
    }

    // Preview Macro Project ---------------------------------------------------------------

    void previewStartsEmpty()
    {
        // In a fresh preview, Prev and Next are disabled until a project is open, and List1 and
        // Text2 are hidden with Text2 at 0. The text box is empty, read-only, in Arial 9.75 and
        // does not wrap.
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project"));
        QCOMPARE(form.Command1->text(), QStringLiteral("<- Prev Macro"));
        QCOMPARE(form.Command2->text(), QStringLiteral("Next Macro ->"));
        QCOMPARE(form.Command3->text(), QStringLiteral("Open Project"));
        QVERIFY(!form.Command1->isEnabled());
        QVERIFY(!form.Command2->isEnabled());
        QVERIFY(form.Command3->isEnabled());
        QVERIFY(!form.List1->isVisible());
        QVERIFY(!form.Text2->isVisible());
        QCOMPARE(form.Text2->text(), QStringLiteral("0"));
        QVERIFY(form.Text1->toPlainText().isEmpty());
        QVERIFY(form.Text1->isReadOnly());
        QCOMPARE(form.Text1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(form.Text1->font().pointSizeF(), 9.75);
        QCOMPARE(form.Text1->lineWrapMode(), QPlainTextEdit::NoWrap);
        // A fixed-size tool window of 417 by 356 that stays on top, with no minimise or maximise
        // buttons.
        QVERIFY(form.windowFlags().testFlag(Qt::Tool));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.size(), QSize(417, 356));
        QVERIFY(prompter.dialogs.isEmpty());
    }

    void previewIsCentredOnFirstShow()
    {
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The frame's centre must lie within 2 pixels of the available screen area's centre,
        // counting the x and y offsets together.
        const QPoint centre = form.screen()->availableGeometry().center();
        QVERIFY2((form.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre %1,%2")
                                .arg(form.frameGeometry().center().x())
                                .arg(form.frameGeometry().center().y())));
    }

    void previewWalksTheProject_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("clicks"); // p = Prev, n = Next
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // the macro in view

        const QStringList abc{"a.gly", "b.gly", "c.gly"};
        // The title counts from 0 and shows the last index, so three entries read Macro 0 of 2.
        QTest::newRow("open shows entry 0") << abc << ""
                                            << "Macro 0 of 2"
                                            << "a.gly";
        QTest::newRow("next") << abc << "n"
                              << "Macro 1 of 2"
                              << "b.gly";
        QTest::newRow("next, next") << abc << "nn"
                                    << "Macro 2 of 2"
                                    << "c.gly";
        // Next stops at the last entry and Prev at the first; a click there changes nothing.
        QTest::newRow("next past the end stays") << abc << "nnn"
                                                 << "Macro 2 of 2"
                                                 << "c.gly";
        QTest::newRow("back to the start") << abc << "nnnppp"
                                           << "Macro 0 of 2"
                                           << "a.gly";
        QTest::newRow("prev at the start stays") << abc << "p"
                                                 << "Macro 0 of 2"
                                                 << "a.gly";
        QTest::newRow("one entry: next stays") << QStringList{"b.gly"} << "n"
                                               << "Macro 0 of 0"
                                               << "b.gly";
        QTest::newRow("one entry: prev stays") << QStringList{"b.gly"} << "p"
                                               << "Macro 0 of 0"
                                               << "b.gly";
        // Stepping onto a missing entry moves the count but keeps the last text shown, with no
        // message. The next step shows c.gly.
        QTest::newRow("missing entry keeps the text") << QStringList{"a.gly", "missing.gly", "c.gly"} << "n"
                                                      << "Macro 1 of 2"
                                                      << "a.gly";
        QTest::newRow("step over a missing entry") << QStringList{"a.gly", "missing.gly", "c.gly"} << "nn"
                                                   << "Macro 2 of 2"
                                                   << "c.gly";
        QTest::newRow("same file twice") << QStringList{"c.gly", "c.gly"} << "n"
                                         << "Macro 1 of 1"
                                         << "c.gly";
    }

    void previewWalksTheProject()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, clicks);
        QFETCH(QString, title);
        QFETCH(QString, text);

        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        prompter.fileAnswers << project("walk.mrp", names);
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        // Opening a project enables Prev and Next.
        QVERIFY(form.Command1->isEnabled());
        QVERIFY(form.Command2->isEnabled());
        for (QChar c : clicks)
            QTest::mouseClick(c == 'p' ? form.Command1 : form.Command2, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - ") + title);
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path(text))));
        QVERIFY(prompter.messages.isEmpty());

        QCOMPARE(prompter.dialogs.size(), 1);
        const CommonDialog &d = prompter.dialogs[0].settings;
        QCOMPARE(prompter.dialogs[0].kind, ScriptedPrompter::DialogKind::Open);
        QCOMPARE(d.DialogTitle, QStringLiteral("Glyphsmith ²·º  by Tavrin - Load Macro Project"));
        QCOMPARE(d.Filter, QStringLiteral("Glyphsmith ²·º Macro Project (*.mrp)|*.mrp|All Files (*.*)|*.*|"));
        // The preview's own dialog starts at FilterIndex 0 with no starting folder.
        QCOMPARE(d.FilterIndex, 0);
        QVERIFY(d.InitDir.isEmpty());
    }

    void previewInvalidProjectKeepsTheText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no comma") << QByteArray("a.gly");
        QTest::newRow("empty file") << QByteArray();
    }

    // After a good project viewed at entry 1, an invalid one shows the invalid message and empties
    // List1. The title becomes Macro 0 of -1, the last index of an empty list, while c.gly's text
    // stays in view.
    void previewInvalidProjectKeepsTheText()
    {
        QFETCH(QByteArray, content);
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        prompter.fileAnswers << project("good.mrp", {"b.gly", "c.gly"});
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);

        writeBytes(path("bad.mrp"), content);
        prompter.fileAnswers << path("bad.mrp");
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text, kInvalid);
        QCOMPARE(prompter.messages[0].caption, QString::fromUtf8(kProgramTitle));
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 0 of -1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("c.gly"))));
        QCOMPARE(form.List1->count(), 0);
        QVERIFY(form.Command1->isEnabled());
        QVERIFY(form.Command2->isEnabled());

        // With no entries Next keeps counting, and nothing new is shown.
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        // From 0, two Next clicks give 2, shown against -1, since there is no last entry to stop
        // at.
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 2 of -1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("c.gly"))));
        // The reader never makes the file.
        QCOMPARE(readFile(path("bad.mrp")), content);
    }

    // A second project resets the count to 0 and shows its own first entry.
    void previewSecondProjectRestarts()
    {
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        prompter.fileAnswers << project("first.mrp", {"a.gly", "b.gly", "c.gly"});
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 2 of 2"));

        prompter.fileAnswers << project("second.mrp", {"b.gly", "a.gly"});
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 0 of 1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("b.gly"))));
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 1 of 1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("a.gly"))));
        QVERIFY(prompter.messages.isEmpty());
    }

    void previewCancelChangesNothing()
    {
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        prompter.fileAnswers << project("p.mrp", {"a.gly", "b.gly"}) << QString();
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command3, Qt::LeftButton); // cancelled
        QCOMPARE(prompter.dialogs.size(), 2);
        // The view stays at entry 1 of the first project, showing b.gly.
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 1 of 1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("b.gly"))));
        QCOMPARE(form.List1->count(), 2);
        QVERIFY(prompter.messages.isEmpty());
    }

    // A missing project file gives a warning naming it, creates no file, and leaves the project in
    // view.
    void previewMissingProjectNamesTheFile()
    {
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        prompter.fileAnswers << project("p.mrp", {"a.gly", "b.gly"}) << path("nowhere.mrp");
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(QStringLiteral("nowhere.mrp")),
                 qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        QVERIFY(!QFile::exists(path("nowhere.mrp")));
        // The project in view stays.
        QCOMPARE(form.windowTitle(), QStringLiteral("Preview Macro Project - Macro 1 of 1"));
        QCOMPARE(form.Text1->toPlainText(), shown(readFile(path("b.gly"))));
    }

    void previewTextCannotBeEdited()
    {
        ScriptedPrompter prompter;
        Form4 form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        prompter.fileAnswers << project("p.mrp", {"b.gly"});
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        form.Text1->setFocus();
        // Typing, Delete and Backspace change neither the text box nor the macro file on disk.
        QTest::keyClicks(form.Text1, "typed");
        QTest::keyClick(form.Text1, Qt::Key_Delete);
        QTest::keyClick(form.Text1, Qt::Key_Backspace);
        QCOMPARE(form.Text1->toPlainText(), shown("second\r\n"));
        QCOMPARE(readFile(path("b.gly")), QByteArray("second\r\n"));
    }
};

GLYPHSMITH_TEST(TestProjectWindows)
#include "tst_windows.moc"
