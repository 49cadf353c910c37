/*
 * Tests the help window frmHelp and the about box frmAbout by building each widget directly,
 * reaching its controls through accessor methods, and checking titles, window flags, the topic
 * list, each topic's text, layout after resizing or a font change, and the keys that close the
 * box. Each test makes its own window, so no state passes from one test to the next. Each slot
 * with a _data twin is run once per row that the twin adds. Tests that measure geometry show the
 * window and wait until it is exposed or active first, because sizes are not settled before that.
 */
#include "testmain.h"

#include "glyphsmith/version.h"
#include "help/aboutdialog.h"
#include "help/helpwindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace glyphsmith;

// Each private slot runs as one test; the class has no fields, so every test starts from a fresh
// window.
class TestHelpWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpOpensWithItsTopicsAndGreeting()
    {
        frmHelp help;
        QCOMPARE(help.windowTitle(), QStringLiteral("Glyphsmith   by Tavrin - Help File"));
        QVERIFY(help.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(help.windowFlags().testFlag(Qt::Tool));
        // The order matters: other tests pick topics by row, such as 6 for the empty entry, 13 for
        // Guides, 17 for Recovery and 18 for Picture to Glyphs.
        const QStringList expected = {QStringLiteral("Glyphsmith ²·º"),
                                      QStringLiteral("Whats New!"),
                                      QStringLiteral("Macro Compression"),
                                      QStringLiteral("Macro Projects"),
                                      QStringLiteral("Effects"),
                                      QStringLiteral("Ascii Generator"),
                                      QString(),
                                      QStringLiteral("Line Widths"),
                                      QStringLiteral("Align Lines"),
                                      QStringLiteral("Mirror"),
                                      QStringLiteral("Frame Lines"),
                                      QStringLiteral("Fitting Art"),
                                      QStringLiteral("Banner"),
                                      QStringLiteral("Guides"),
                                      QStringLiteral("Chat Targets"),
                                      QStringLiteral("Glyph Map"),
                                      QStringLiteral("UTF-8"),
                                      QStringLiteral("Recovery"),
                                      QStringLiteral("Picture to Glyphs")};
        QStringList entries;
        for (int i = 0; i < help.List1()->count(); ++i)
            entries << help.List1()->item(i)->text();
        QCOMPARE(entries, expected);
        // Row -1 means no topic is chosen, which is why the greeting rather than a topic's text is
        // shown.
        QCOMPARE(help.List1()->currentRow(), -1);
        QCOMPARE(help.Text1()->toPlainText(), QStringLiteral("Select an Item to learn about. - Tavrin\n"));
        // The text box stays editable, so a user can type in it;
        // emptyTopicClearsAndTypedTextIsReplaced checks that choosing a topic overwrites what was
        // typed.
        QVERIFY(!help.Text1()->isReadOnly());
    }

    void choosingATopicShowsItsText_data()
    {
        // Each row gives a list index and the text that topic must start and end with; an empty
        // start, as for row 4, matches any text, so only the end is checked there.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("about") << 0 << QStringLiteral("Sup! I made this program because, i was tired")
                               << QStringLiteral("I hope you like this program! L8ter,   Tavrin");
        QTest::newRow("whats new") << 1 << QStringLiteral("Ok, As you can see Glyphsmith 2 is MUCH BETTER")
                                   << QStringLiteral("is where it will put ascii). ");
        QTest::newRow("compression") << 2 << QStringLiteral("This is for those LARGE macros,")
                                     << QStringLiteral("'encrypting secret macro projects' i guess");
        QTest::newRow("projects") << 3 << QStringLiteral("This is for those Projects, like if u need")
                                  << QStringLiteral("=) Like i said, VERY useful.");
        QTest::newRow("effects") << 4 << QString()
                                 << QStringLiteral(
                                        " There just a few useful things to use with your Macros.");
        QTest::newRow("generator") << 5
                                   << QStringLiteral(
                                          "Generates some Ascii for you. For quick access just press F3!")
                                   << QStringLiteral("You will now get better generated Ascii! YaY!");
        QTest::newRow("guides, after the first topics")
            << 13 << QStringLiteral("View > Guides sets vertical lines at pixel positions")
            << QStringLiteral("and with a selection its characters and width.");
        QTest::newRow("recovery") << 17
                                  << QStringLiteral("While you work, every changed document is copied aside")
                                  << QStringLiteral("Saved documents leave no copy behind.");
        QTest::newRow("picture to glyphs, the last")
            << 18 << QStringLiteral("Tools > Picture to Glyphs turns a photograph or a logo into glyph art")
            << QStringLiteral("Insert puts the art at the caret as one step of Undo, New Document into a new "
                              "document.");
    }
    void choosingATopicShowsItsText()
    {
        QFETCH(int, row);
        QFETCH(QString, start);
        QFETCH(QString, end);
        frmHelp help;
        help.List1()->setCurrentRow(row);
        const QString text = help.Text1()->toPlainText();
        QVERIFY2(text.startsWith(start), qPrintable(text));
        // In the Whats New topic the expected end is followed by one more sentence, so it is found
        // with contains and the true last sentence is checked on its own.
        if (row == 1) {
            QVERIFY(text.contains(end));
            QVERIFY(text.endsWith(QStringLiteral("Read rest of Help to learn about everyting else! =)")));
        } else {
            QVERIFY2(text.endsWith(end), qPrintable(text));
        }
        // Each topic is one paragraph with no line breaks, so the text box does all the wrapping;
        // helpTextFollowsTheWindowsSize depends on this.
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    // Shown and given the focus, as the program opens it, the window still shows its
    // opening text, and the first click on the first topic shows that topic.
    void helpOpensWithNoTopicChosen()
    {
        frmHelp help;
        help.show();
        help.activateWindow();
        // Focus is set only after the window is active, because a widget in an inactive window may
        // not take the focus.
        QVERIFY(QTest::qWaitForWindowActive(&help));
        help.List1()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(help.List1()->hasFocus());
        // Pending events are handled so that any selection the focus change would cause has
        // already happened before row -1 is checked.
        QCoreApplication::processEvents();
        QCOMPARE(help.List1()->currentRow(), -1);
        QVERIFY(help.List1()->selectedItems().isEmpty());
        QCOMPARE(help.Text1()->toPlainText(), QStringLiteral("Select an Item to learn about. - Tavrin\n"));

        QListWidgetItem *first = help.List1()->item(0);
        // The click lands at the centre of row 0's drawn rectangle; since no row is current yet,
        // it changes the current row and so shows that topic.
        QTest::mouseClick(help.List1()->viewport(), Qt::LeftButton, {},
                          help.List1()->visualItemRect(first).center());
        QVERIFY(help.Text1()->toPlainText().startsWith(QStringLiteral("Sup! I made this program because")));
    }

    // Every topic reads whole in the list.
    void topicsAreNotCutOff()
    {
        frmHelp help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QFontMetrics metrics(help.List1()->font());
        for (int i = 0; i < help.List1()->count(); ++i) {
            QListWidgetItem *item = help.List1()->item(i);
            const int needed = metrics.horizontalAdvance(item->text());
            // Each topic's text width must leave at least 4 pixels of the list's viewport to
            // spare.
            QVERIFY2(needed <= help.List1()->viewport()->width() - 4,
                     qPrintable(QStringLiteral("%1 needs %2 px").arg(item->text()).arg(needed)));
        }
    }

    // Made larger, the window gives the room to the text box, which wraps its text again at
    // its new width; the list keeps its width.
    void helpTextFollowsTheWindowsSize()
    {
        frmHelp help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        help.List1()->setCurrentRow(1);
        QPlainTextEdit *text = help.Text1();
        // Events are handled first so that the relayout after a resize has been applied; the Whats
        // New text is a single paragraph, so the first block's line count covers all of it.
        auto wrappedLines = [text] {
            QCoreApplication::processEvents();
            return text->document()->firstBlock().layout()->lineCount();
        };
        const int listWidth = help.List1()->width();
        const int linesBefore = wrappedLines();
        // The text must wrap at the starting size, otherwise a wider box could not show fewer
        // lines.
        QVERIFY(linesBefore > 1);

        // For example, a window 300 by 200 becomes 900 by 400.
        help.resize(help.width() * 3, help.height() * 2);
        // QTRY_COMPARE retries, because the new geometry arrives through events after resize.
        QTRY_COMPARE(text->geometry().right(), help.rect().right());
        QCOMPARE(text->geometry().bottom(), help.rect().bottom());
        QCOMPARE(help.List1()->width(), listWidth);
        // The list keeps its width but stretches over the window's full height.
        QCOMPARE(help.List1()->height(), help.height());
        const int linesAfter = wrappedLines();
        QVERIFY2(linesAfter < linesBefore,
                 qPrintable(QStringLiteral("%1 lines, before %2").arg(linesAfter).arg(linesBefore)));
    }

    void emptyTopicClearsAndTypedTextIsReplaced()
    {
        frmHelp help;
        // Row 6 is the empty entry in the topic list, so the text box is cleared.
        help.List1()->setCurrentRow(6);
        QCOMPARE(help.Text1()->toPlainText(), QString());
        help.Text1()->setPlainText(QStringLiteral("my own notes"));
        help.List1()->setCurrentRow(2);
        QVERIFY(help.Text1()->toPlainText().startsWith(QStringLiteral("This is for those LARGE macros")));
        help.List1()->setCurrentRow(6);
        QCOMPARE(help.Text1()->toPlainText(), QString());
    }

    void aboutShowsTitleVersionAndDescription()
    {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Glyphsmith ²·º  by Tavrin"));
        QCOMPARE(about.lblTitle()->text(), QStringLiteral("Glyphsmith ²·º  by Tavrin"));
        // GLYPHSMITH_VERSION is a string literal that the compiler pastes onto "Version ".
        QCOMPARE(about.lblVersion()->text(), QStringLiteral("Version " GLYPHSMITH_VERSION));
        QVERIFY(about.lblDescription()->text().startsWith(
            QStringLiteral("Sup! Alright here is Version 2 of my Glyphsmith =).")));
        QVERIFY(about.lblDescription()->text().endsWith(
            QStringLiteral("so here you are, a perfect glyphsmith to use =)")));
        // As the default button, OK is pressed by Enter; aboutClosesOnEnterAndEscape relies on
        // this.
        QVERIFY(about.cmdOK()->isDefault());
        QVERIFY(about.isModal());
    }

    // The program's icon shows, and no text is crossed by the separator or cut off: in
    // the controls' own font, and in a larger one that wraps the description further.
    void aboutShowsEveryTextWhole_data()
    {
        QTest::addColumn<int>("pointSize");
        // A point size of 0 keeps the application font unchanged.
        QTest::newRow("the controls' font") << 0;
        QTest::newRow("a larger font") << 11;
    }
    void aboutShowsEveryTextWhole()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont larger = before;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        // The guard puts the application font back even when a failed check returns early, so
        // later tests run with the usual font.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        frmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));

        QVERIFY(!about.picIcon()->pixmap().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());

        QLabel *description = about.lblDescription();
        // heightForWidth gives the height the wrapped description needs at its present width; its
        // bottom edge must lie above the separator.
        const int textBottom = description->y() + description->heightForWidth(description->width());
        QVERIFY2(textBottom < about.separatorY(),
                 qPrintable(
                     QStringLiteral("text to %1, separator at %2").arg(textBottom).arg(about.separatorY())));
        QVERIFY(description->heightForWidth(description->width()) <= description->height());
        QVERIFY(about.cmdOK()->geometry().top() > about.separatorY());
        // With the larger font only the description, which can wrap, is checked.
        if (pointSize > 0)
            return; // the one-line labels are laid out for the controls' font
        for (QLabel *label : {about.lblTitle(), about.lblVersion()}) {
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->sizeHint().height() <= label->height(), qPrintable(label->text()));
            QVERIFY(!label->geometry().intersects(about.picIcon()->geometry()));
        }
        QVERIFY(about.cmdOK()->sizeHint().width() <= about.cmdOK()->width());
        const QRect inside = about.rect();
        // The casts give the braced list a single element type, so it can be iterated.
        for (QWidget *w :
             {static_cast<QWidget *>(about.lblTitle()), static_cast<QWidget *>(about.lblVersion()),
              static_cast<QWidget *>(description), static_cast<QWidget *>(about.cmdOK())})
            QVERIFY(inside.contains(w->geometry()));
    }

    void aboutClosesOnEnterAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void aboutClosesOnEnterAndEscape()
    {
        QFETCH(int, key);
        // The dialog gets a shown owner window, as it would have in the program; exec then runs
        // its own event loop.
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        frmAbout about(&owner);
        bool pressed = false;
        // A zero-delay timer fires only once exec's loop is running, so the key reaches the shown
        // dialog.
        QTimer::singleShot(0, &about, [&] {
            QTest::keyClick(&about, Qt::Key(key));
            pressed = true;
        });
        // If the key did not close it, the guard closes it so the test fails instead of hanging.
        QTimer::singleShot(5000, &about, [&] { about.done(42); });
        const int result = about.exec();
        QVERIFY(pressed);
        // Only the timeout guard ends the dialog with 42, so any other result means the key closed
        // it.
        QVERIFY(result != 42);
        QVERIFY(!about.isVisible());
    }
};

GLYPHSMITH_TEST(TestHelpWindows)
#include "tst_help.moc"
