/*
 * Qt Test cases check what the main window keeps in QSettings between runs: the recent-files list,
 * the window geometry with the palette's row count, and the last folder used by file dialogs. Each
 * case starts a window through startMain with a ScriptedPrompter, which hands out queued
 * file-dialog answers and records the messages and dialogs it is asked for. Persistence is shown
 * by ending the first window and starting a second against the same settings. Settings are cleared
 * before and after every case, so no case sees state left by another.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "app/palettebar.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "projects/projectfile.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::captions;
using glyphsmith::testing::readFile;
using glyphsmith::testing::startMain;
using glyphsmith::testing::writeFile;

namespace {

// findChild returns null when no QAction carries that object name, and callers use the result
// directly, so the name must match the one the window gives its action.
QAction *action(QObject &holder, const QString &name)
{
    return holder.findChild<QAction *>(name);
}

// The entries of File > Recent Files as the user sees them when it opens.
QStringList recentEntries(frmMain &main)
{
    auto *menu = main.findChild<QMenu *>(QStringLiteral("mnuFileRecent"));
    // Emitting aboutToShow runs what the menu does just before it opens, so the entries read
    // afterwards match what the user would see.
    Q_EMIT menu->aboutToShow();
    QStringList out;
    for (const QAction *entry : menu->actions()) {
        // Separators are skipped, so "Clear" directly follows the file entries in the returned
        // list.
        if (!entry->isSeparator())
            out.append(entry->text());
    }
    return out;
}

} // namespace

// What the program keeps between runs: recent files, the window as the user left it, and
// the folder the file dialogs used last.
class TestProgramMemory : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Creates the file inside the temporary folder and returns its path even when writing fails,
    // which only logs a warning.
    QString file(const QString &name, const QByteArray &bytes = "text")
    {
        const QString path = m_dir.filePath(name);
        if (!writeFile(path, bytes))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // A default QSettings uses the application's own settings store, so clearing it here
        // starts each case with nothing remembered.
        QSettings().clear();
    }
    void cleanup() { QSettings().clear(); }

    void recentFilesKeepTheNewestTenOnce()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // With nothing remembered, the menu shows only a placeholder and Clear, and Clear is
        // disabled.
        QCOMPARE(recentEntries(*main), (QStringList{"No recent files", "Clear"}));
        QVERIFY(!action(*main, QStringLiteral("mnuFileRecentClear"))->isEnabled());
        QStringList opened;
        // Prepending keeps opened newest-first like the program's list: after the loop it runs
        // m12, m11, …, m1.
        for (int i = 1; i <= 12; ++i) {
            opened.prepend(file(QStringLiteral("m%1.gly").arg(i)));
            main->OpenFile(opened.first());
        }
        // Opening one again moves it to the top instead of listing it twice.
        main->OpenFile(opened[3]);
        // opened[3] is m9, so opened becomes m9, m12, m11, m10, m8, …, and its first ten end at
        // m3, leaving out m2 and m1.
        opened.move(3, 0);
        QStringList expected;
        // Entries one to nine get the mnemonics &1 to &9 and the tenth gets 1&0, so for i = 9 the
        // label is "1&0 " followed by the path.
        for (int i = 0; i < 10; ++i)
            expected.append(QStringLiteral("%1%2 %3")
                                .arg(i < 9 ? QStringLiteral("&") : QStringLiteral("1&"))
                                .arg(i < 9 ? i + 1 : 0)
                                .arg(opened[i]));
        QCOMPARE(main->memory().recentFiles(), opened.mid(0, 10));
        QCOMPARE(recentEntries(*main), expected + QStringList{"Clear"});

        // Kept in the settings: the next start lists the same files.
        main.reset();
        ScriptedPrompter next;
        auto again = startMain(next);
        QCOMPARE(recentEntries(*again), expected + QStringList{"Clear"});
        // Clear empties both the visible menu and the stored list.
        action(*again, QStringLiteral("mnuFileRecentClear"))->trigger();
        QCOMPARE(recentEntries(*again), (QStringList{"No recent files", "Clear"}));
        QVERIFY(again->memory().recentFiles().isEmpty());
    }

    void savedFilesAndProjectsAreListedToo()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QString macro = file(QStringLiteral("in project.gly"), "\xB7\xB8 macro\r\n");
        const QString project = m_dir.filePath(QStringLiteral("set.mrp"));
        QString error;
        QVERIFY2(writeProjectFile(project, {macro}, &error), qPrintable(error));
        const QString saved = m_dir.filePath(QStringLiteral("saved.gly"));
        // Answers are taken in order: the project command's dialog gets the project, then Save
        // gets the new file name.
        prompter.fileAnswers << project << saved;
        action(*main, QStringLiteral("mnuProjecto"))->trigger();
        action(*main, QStringLiteral("mnuFileSave"))->trigger();
        QVERIFY(prompter.messages.isEmpty());
        // Only the saved file and the project are listed, newest first; the macro opened through
        // the project gets no entry of its own.
        QCOMPARE(main->memory().recentFiles(), (QStringList{saved, project}));

        // Each entry opens as its command would: the project's macros in their windows,
        // a document in a window captioned with its path.
        ScriptedPrompter next;
        auto again = startMain(next);
        // Entry 2 is the older one, the project.
        action(*again, QStringLiteral("mnuFileRecent2"))->trigger();
        QCOMPARE(captions(*again), (QStringList{"Macro 1", macro}));
        QCOMPARE(again->List2()->count(), 1);
        QCOMPARE(again->activeDocument()->rtfText()->Text(), QByteArray("\xB7\xB8 macro\r\n"));
        action(*again, QStringLiteral("mnuFileRecent1"))->trigger();
        QCOMPARE(captions(*again), (QStringList{"Macro 1", macro, saved}));
        // The saved file holds the text and the CR LF that Save puts after it.
        QCOMPARE(readFile(saved), QByteArray("\xB7\xB8 macro\r\n\r\n"));
        QCOMPARE(again->activeDocument()->rtfText()->Text(), readFile(saved));
        QCOMPARE(again->memory().recentFiles(), (QStringList{saved, project}));
        QVERIFY(next.messages.isEmpty());
    }

    // Runs the case once for a document and once for a project, which are opened by different
    // paths below.
    void aMissingFileIsNamedAndLeavesTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("document") << "gone.gly";
        QTest::newRow("project") << "gone.mrp";
    }
    void aMissingFileIsNamedAndLeavesTheList()
    {
        QFETCH(QString, name);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QString kept = file(QStringLiteral("kept.gly"));
        const QString gone = m_dir.filePath(name);
        // A project is opened as a dropped file and lists kept as its macro; a document goes
        // through OpenFile.
        if (name.endsWith(QLatin1String(".mrp"))) {
            QString error;
            QVERIFY2(writeProjectFile(gone, {kept}, &error), qPrintable(error));
            main->openDroppedFiles({gone});
        } else {
            QVERIFY(writeFile(gone, "text"));
            main->OpenFile(gone);
        }
        main->OpenFile(kept);
        // kept was opened last, so it is entry 1 and the file about to vanish is entry 2.
        QCOMPARE(main->memory().recentFiles(), (QStringList{kept, gone}));
        QVERIFY(prompter.messages.isEmpty());
        // Removing the file after it is listed stands for a file deleted since it was opened.
        QVERIFY(QFile::remove(gone));
        const int windows = main->documents().size();

        // Opening the menu does not yet drop the missing file: two files plus Clear are still
        // shown until the entry is chosen.
        QCOMPARE(recentEntries(*main).size(), 3); // the user opens the menu
        action(*main, QStringLiteral("mnuFileRecent2"))->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(gone), qPrintable(prompter.messages[0].text));
        QVERIFY2(prompter.messages[0].text.contains(QLatin1String("No such file")),
                 qPrintable(prompter.messages[0].text));
        // The failed entry opens no window and only removes itself from the list.
        QCOMPARE(main->documents().size(), windows);
        QCOMPARE(main->memory().recentFiles(), QStringList{kept});
    }

    void theWindowComesBackAsTheUserLeftIt()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        auto *palette = main->findChild<PaletteBar *>(QStringLiteral("Toolbar1"));
        // List1's height with the default two palette rows is the base the drag is measured
        // against.
        const int twoRows = main->List1()->height();
        // The user drags the grip under the palette two rows down.
        auto *grip = main->findChild<QWidget *>(QStringLiteral("Toolbar1Grip"));
        QVERIFY(grip && grip->isVisible());
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 2));
        // The move carries LeftButton in its buttons so the grip sees a drag; it ends two row
        // heights below the press point.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 2 + 2 * palette->rowHeight()),
                         grip->mapToGlobal(QPointF(5, 2 + 2 * palette->rowHeight())), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(5, 2 + 2 * palette->rowHeight()));
        // Two rows down from the default two gives four.
        QCOMPARE(palette->rows(), 4);
        QCOMPARE(main->List1()->height(), twoRows + 2 * palette->rowHeight());
        main->resize(700, 480);
        main->move(40, 30);
        // QTRY_COMPARE waits, since the window system may apply the resize later.
        QTRY_COMPARE(main->size(), QSize(700, 480));
        const QRect left = main->geometry();
        QVERIFY(main->close());

        ScriptedPrompter next;
        auto again = startMain(next);
        // The second start must restore exactly the geometry recorded before close.
        QTRY_COMPARE(again->geometry(), left);
        QCOMPARE(again->findChild<PaletteBar *>(QStringLiteral("Toolbar1"))->rows(), 4);
        QCOMPARE(again->List1()->height(), twoRows + 2 * palette->rowHeight());
    }

    // A path longer than the system takes is not one; a long path is shown in the menu by
    // its start and end, the whole in its tooltip.
    void longPathsAreLeftOutOrShortened()
    {
        // 1 << 20 is 1,048,576 characters, far more than any path the system takes, so this entry
        // is dropped on load.
        const QString tooLong = QLatin1Char('/') + QString(1 << 20, QLatin1Char('d'));
        // 7 + 300 + 8 makes a 315-character path that is kept but too long to show whole.
        const QString longPath =
            QStringLiteral("/start/") + QString(300, QLatin1Char('m')) + QStringLiteral("/end.gly");
        QSettings().setValue(QStringLiteral("files/recent"), QStringList{tooLong, longPath});
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QCOMPARE(main->memory().recentFiles(), QStringList{longPath});
        const QStringList entries = recentEntries(*main);
        QCOMPARE(entries.size(), 2);
        // The label is the three-character "&1 " plus at most 80 characters of path, with U+2026
        // where the middle was cut.
        QVERIFY2(entries.first().size() <= 83, qPrintable(entries.first()));
        QVERIFY(entries.first().startsWith(QStringLiteral("&1 /start/mmm")));
        QVERIFY(entries.first().endsWith(QStringLiteral("mmm/end.gly")));
        QVERIFY(entries.first().contains(QChar(0x2026)));
        QCOMPARE(action(*main, QStringLiteral("mnuFileRecent1"))->toolTip(), longPath);
    }

    void settingsOfTheWrongKindAreNotUsed()
    {
        QSettings settings;
        // Only the absolute path survives; the relative one and the empty string are dropped.
        settings.setValue(QStringLiteral("files/recent"),
                          QStringList{QStringLiteral("relative.gly"), QString(), QStringLiteral("/abs.gly")});
        settings.setValue(QStringLiteral("window/geometry"), QStringLiteral("not a geometry"));
        settings.setValue(QStringLiteral("files/lastFolder"), QStringLiteral("relative/folder"));
        settings.sync();
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QCOMPARE(main->memory().recentFiles(), QStringList{"/abs.gly"});
        // The unreadable geometry is ignored and the window takes its default 632 by 394 size.
        QCOMPARE(main->size(), QSize(632, 394));
        QVERIFY(main->dlgCommonDialog().InitDir.isEmpty());
        // A palette taller than it can be is as tall as it can be.
        main.reset();
        // A stored row count above the limit is clamped to PaletteBar::kMaxRows on start.
        QSettings().setValue(QStringLiteral("window/paletteRows"), 1000);
        ScriptedPrompter next;
        auto again = startMain(next);
        QCOMPARE(again->findChild<PaletteBar *>(QStringLiteral("Toolbar1"))->rows(), PaletteBar::kMaxRows);
    }

    void fileDialogsStartInTheFolderUsedLast()
    {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        const QString chosen = QDir(other.path()).filePath(QStringLiteral("x.gly"));
        QVERIFY(writeFile(chosen, "x"));
        {
            ScriptedPrompter prompter;
            auto main = startMain(prompter);
            QVERIFY(prompter.dialogs.isEmpty());
            prompter.fileAnswers << chosen;
            // Opening a file from another folder is what makes that folder the one remembered.
            action(*main, QStringLiteral("mnuFileOpen"))->trigger();
            QVERIFY(main->close());
        }
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Empty answers cancel both dialogs; only the folder each dialog was started in is
        // checked.
        prompter.fileAnswers << QString() << QString();
        action(*main, QStringLiteral("mnuFileSave"))->trigger();
        action(*main, QStringLiteral("mnuProjecto"))->trigger();
        QCOMPARE(prompter.dialogs.size(), 2);
        // Save and the project command both start in the folder used by Open, so one remembered
        // folder serves every file dialog.
        QCOMPARE(prompter.dialogs[0].settings.InitDir, other.path());
        QCOMPARE(prompter.dialogs[1].settings.InitDir, other.path());
    }
};

GLYPHSMITH_TEST(TestProgramMemory)
#include "tst_memory.moc"
