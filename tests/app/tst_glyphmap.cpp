/*
 * Tests the glyph map dock on its own and docked beside the main window's workspace. Helpers find
 * the grid, labels and lists by object name and read each glyph's bytes from an item's UserRole
 * data; heading rows carry none, which is how they are told apart. The first class builds a
 * GlyphMapDock directly and checks its grid, search, preview, signals and what it keeps in
 * QSettings. The second starts the main window and checks what a chosen glyph does to the active
 * editor, where focus goes, and the recent row. Both clear the settings around each case, so kept
 * glyphs, sizes and lists from one case cannot shape the next.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "glyphmap/glyphmapdock.h"
#include "text/glyphdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

using namespace glyphsmith;

namespace {

// The glyphs the grid shows, as their bytes, in order.
QList<QByteArray> shownGlyphs(GlyphMapDock &map)
{
    auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
    QList<QByteArray> out;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            // Heading cells have null UserRole data, so skipping them leaves only glyph cells, in
            // row order and left to right within a row.
            if (const QTableWidgetItem *cell = grid->item(row, column);
                cell && !cell->data(Qt::UserRole).isNull())
                out.append(cell->data(Qt::UserRole).toByteArray());
        }
    }
    return out;
}

// Returns null when no cell holds the bytes; otherwise, by default, the last matching cell in row
// order, and with paletteOne the first one, returned at once.
QTableWidgetItem *cellOf(GlyphMapDock &map, const QByteArray &bytes, bool paletteOne = false)
{
    auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
    QTableWidgetItem *found = nullptr;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            QTableWidgetItem *cell = grid->item(row, column);
            // Compared as bytes, so a multi-byte entry only matches a cell holding exactly those
            // bytes.
            if (cell && cell->data(Qt::UserRole).toByteArray() == bytes) {
                if (paletteOne)
                    return cell;
                found = cell;
            }
        }
    }
    return found;
}

// Items are read in display order, which is the order the recent and favourite rows keep.
QList<QByteArray> rowGlyphs(GlyphMapDock &map, const char *name)
{
    auto *row = map.findChild<QListWidget *>(QLatin1String(name));
    QList<QByteArray> out;
    for (int i = 0; i < row->count(); ++i)
        out.append(row->item(i)->data(Qt::UserRole).toByteArray());
    return out;
}

} // namespace

// The glyph map on its own: what it shows, what it finds, what it gives to insert and what
// it keeps between runs.
class TestGlyphMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clearing before the case as well as after means settings left by anything earlier cannot
    // seed the recent, favourite or size values read at construction.
    void init() { QSettings().clear(); }
    void cleanup() { QSettings().clear(); }

    void theGridShowsEveryGlyphByGroup()
    {
        GlyphMapDock map;
        // Only glyph cells are counted, so this checks that the grid holds as many glyphs as
        // glyphMapEntries gives.
        QCOMPARE(shownGlyphs(map).size(), glyphMapEntries().size());
        auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
        QStringList headings;
        for (int row = 0; row < grid->rowCount(); ++row) {
            // A row whose first cell has no UserRole data is a heading, and its text is the
            // group's name; the expected list fixes both the names and their order.
            if (const QTableWidgetItem *first = grid->item(row, 0);
                first && first->data(Qt::UserRole).isNull())
                headings.append(first->text());
        }
        QCOMPARE(headings, (QStringList{"Palette", "Letters", "Digits", "Punctuation", "Symbols",
                                        "Accented letters", "Blanks", "Control bytes"}));
        // Blanks and bytes without a glyph show a labelled box.
        QCOMPARE(cellOf(map, "\xA0")->text(), QStringLiteral("NBSP"));
        // A byte with no glyph is labelled with its value in hex, while a printable one, like the
        // degree sign below, shows the glyph itself.
        QCOMPARE(cellOf(map, "\x81")->text(), QStringLiteral("81"));
        QCOMPARE(cellOf(map, "\xB0")->text(), QStringLiteral("°"));
        // The tooltip must carry all four parts: name, code point, byte and pixel width.
        const QString tip = cellOf(map, "\xB0")->toolTip();
        for (const char *part : {"DEGREE SIGN", "U+00B0", "byte B0", "px wide"})
            QVERIFY2(tip.contains(QLatin1String(part)), qPrintable(tip));
    }

    void theSearchNarrowsTheGrid_data()
    {
        // Each row gives one kind of query and one byte it must find.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("found");
        QTest::newRow("a name") << "degree" << QByteArray("\xB0");
        QTest::newRow("a code point") << "U+00A7" << QByteArray("\xA7");
        QTest::newRow("a byte") << "80" << QByteArray("\x80");
        QTest::newRow("the glyph") << "¶" << QByteArray("\xB6");
    }
    void theSearchNarrowsTheGrid()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, found);
        GlyphMapDock map;
        // Typed key by key into the search field, so the field's own handling does the filtering
        // rather than a direct setFilter call.
        QTest::keyClicks(map.findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch")), query);
        const QList<QByteArray> shown = shownGlyphs(map);
        QVERIFY(shown.contains(found));
        // Fewer than ten left proves the query narrowed the grid instead of only keeping the
        // match.
        QVERIFY2(shown.size() < 10, qPrintable(QString::number(shown.size())));
        // An empty filter must restore every glyph.
        map.setFilter(QString());
        QCOMPARE(shownGlyphs(map).size(), glyphMapEntries().size());
    }

    // Words match from their start; a search that finds nothing says so and offers the
    // stand-ins for what the code page lacks; the preview shows the first glyph found, not
    // the one hovered before.
    void theSearchFindsWordsOrOffersStandIns_data()
    {
        // present must be shown and absent must not; an empty message means the not-found label
        // stays hidden, and standIns is then the exact grid.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("present");
        QTest::addColumn<QByteArray>("absent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<QByteArray>>("standIns");
        QTest::newRow("line") << "line" << QByteArray("_") << QByteArray("\xBA") << QString()
                              << QList<QByteArray>{};
        QTest::newRow("degree") << "degree" << QByteArray("\xB0") << QByteArray("\xBA") << QString()
                                << QList<QByteArray>{};
        QTest::newRow("box") << "box" << QByteArray("+") << QByteArray("a")
                             << "No glyph is found for \"box\". Windows-1252 has no box drawing characters; "
                                "text art draws them with: + - | ¦ ¯ _ # ="
                             << QList<QByteArray>{"+", "-", "|", "\xA6", "\xAF", "_", "#", "="};
        QTest::newRow("heart") << "heart" << QByteArray("<3") << QByteArray("a")
                               << "No glyph is found for \"heart\". Windows-1252 has no hearts; text art "
                                  "draws them with: <3"
                               << QList<QByteArray>{"<3"};
        QTest::newRow("star") << "star" << QByteArray("*") << QByteArray("a")
                              << "No glyph is found for \"star\". Windows-1252 has no stars; text art "
                                 "draws them with: * ¤ ° · × +"
                              << QList<QByteArray>{"*", "\xA4", "\xB0", "\xB7", "\xD7", "+"};
        QTest::newRow("nothing at all") << "zzzzqq" << QByteArray() << QByteArray("a")
                                        << "No glyph is found for \"zzzzqq\"." << QList<QByteArray>{};
    }
    void theSearchFindsWordsOrOffersStandIns()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, present);
        QFETCH(QByteArray, absent);
        QFETCH(QString, message);
        QFETCH(QList<QByteArray>, standIns);
        GlyphMapDock map;
        // Shown and exposed first, because isVisible on the not-found label is false whenever its
        // window is hidden, whatever the search did.
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
        auto *preview = map.findChild<QLabel *>(QStringLiteral("lblGlyphPreview"));
        auto *name = map.findChild<QLabel *>(QStringLiteral("lblGlyphName"));
        auto *notFound = map.findChild<QLabel *>(QStringLiteral("lblGlyphNotFound"));
        // A glyph hovered before the search.
        grid->setCurrentItem(cellOf(map, "\xA7"));
        QCOMPARE(preview->text(), QStringLiteral("§"));

        QTest::keyClicks(map.findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch")), query);
        const QList<QByteArray> shown = shownGlyphs(map);
        // An empty present means the row expects nothing found.
        if (!present.isEmpty())
            QVERIFY(shown.contains(present));
        QVERIFY(!shown.contains(absent));
        QCOMPARE(notFound->isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(notFound->text(), message);
            QCOMPARE(shown, standIns);
        }
        // The preview shows the first glyph the grid shows, with its name.
        if (shown.isEmpty()) {
            QVERIFY(preview->text().isEmpty());
            QVERIFY(name->text().isEmpty());
        } else {
            // paletteOne picks the first cell in row order, the same cell that gives
            // shown.first(), so the preview is compared with what the grid shows first.
            QCOMPARE(preview->text(), cellOf(map, shown.first(), true)->text());
            QVERIFY2(name->text().contains(QStringLiteral("px wide")), qPrintable(name->text()));
            if (message.isEmpty())
                QVERIFY2(name->text().contains(query, Qt::CaseInsensitive), qPrintable(name->text()));
        }
        // Enter chooses the first glyph, a stand-in too.
        QSignalSpy chosen(&map, &GlyphMapDock::glyphChosen);
        QTest::keyClick(map.findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch")), Qt::Key_Return);
        QCOMPARE(chosen.size(), shown.isEmpty() ? 0 : 1);
        // Cleared, the search shows every glyph again and says nothing.
        map.setFilter(QString());
        // After clearing, the full grid returns and the not-found label hides again.
        QCOMPARE(shownGlyphs(map).size(), glyphMapEntries().size());
        QVERIFY(!notFound->isVisible());
    }

    void aClickEnterOrTheSearchChoosesAGlyph()
    {
        GlyphMapDock map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QSignalSpy chosen(&map, &GlyphMapDock::glyphChosen);
        auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
        QTableWidgetItem *degree = cellOf(map, "\xB0");
        // Scrolled into view first, so its visual rectangle lies inside the viewport and the click
        // lands on it.
        grid->scrollToItem(degree);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(degree).center());
        // Making a cell current emits nothing by itself, as the final count of three shows; only
        // Return on the grid chooses it.
        grid->setCurrentItem(cellOf(map, "\xA7"));
        QTest::keyClick(grid, Qt::Key_Return);
        auto *search = map.findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch"));
        QTest::keyClicks(search, QStringLiteral("pilcrow"));
        QTest::keyClick(search, Qt::Key_Return);
        // Click, Return on the grid, and Return in the search each emit once, in that order, with
        // the chosen bytes as the first argument.
        QCOMPARE(chosen.size(), 3);
        QCOMPARE(chosen[0][0].toByteArray(), QByteArray("\xB0"));
        QCOMPARE(chosen[1][0].toByteArray(), QByteArray("\xA7"));
        QCOMPARE(chosen[2][0].toByteArray(), QByteArray("\xB6"));
        // Esc asks to go back to the document.
        QSignalSpy leave(&map, &GlyphMapDock::leaveRequested);
        // Esc in the search field emits leaveRequested once.
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(leave.size(), 1);
    }

    void hoverShowsTheGlyphLargeWithItsName()
    {
        GlyphMapDock map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
        // Making the cell current stands in for hovering it, and fills both the large preview and
        // the name line.
        grid->setCurrentItem(cellOf(map, "\xB0"));
        QCOMPARE(map.findChild<QLabel *>(QStringLiteral("lblGlyphPreview"))->text(), QStringLiteral("°"));
        QVERIFY(
            map.findChild<QLabel *>(QStringLiteral("lblGlyphName"))->text().contains("U+00B0  DEGREE SIGN"));
    }

    void recentAndFavouritesAreKeptBetweenRuns()
    {
        {
            // The inner scope ends the first dock before a second is built from the same settings,
            // so anything kept must come back through QSettings.
            GlyphMapDock map;
            map.noteInserted("\xB0");
            map.noteInserted("\xA7");
            // Noting a glyph again moves it to the front rather than adding a copy, and a
            // multi-byte string counts as one entry, giving the newest-first list checked next.
            map.noteInserted("\xB0");
            map.noteInserted("-=\xB7=-");
            QCOMPARE(rowGlyphs(map, "lstGlyphRecent"), (QList<QByteArray>{"-=\xB7=-", "\xB0", "\xA7"}));
            // Twenty single letters, a to t, push the row past its limit; the newest, t ('a' +
            // 19), is first and the oldest drop off the end.
            for (int i = 0; i < 20; ++i)
                map.noteInserted(QByteArray(1, char('a' + i)));
            QCOMPARE(map.recent().size(), GlyphMapDock::kMaxRecent);
            QCOMPARE(map.recent().first(), QByteArray("t"));
            // Favourites keep the order they were pinned in, and pinning one again adds nothing.
            map.setFavourite("\xB6", true);
            map.setFavourite("\x81", true);
            map.setFavourite("\xB6", true);
        }
        GlyphMapDock again;
        QCOMPARE(again.recent().size(), GlyphMapDock::kMaxRecent);
        QCOMPARE(again.recent().first(), QByteArray("t"));
        QCOMPARE(rowGlyphs(again, "lstGlyphFavourites"), (QList<QByteArray>{"\xB6", "\x81"}));
        // Unpinning is kept too: a fresh dock built afterwards sees only the other favourite.
        again.setFavourite("\xB6", false);
        QCOMPARE(GlyphMapDock().favourites(), QList<QByteArray>{"\x81"});
    }

    void theGlyphSizeIsTheUsersAndKept()
    {
        int smallRow = 0;
        {
            GlyphMapDock map;
            auto *grid = map.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
            // The grid starts at 14 points when no size is kept.
            QCOMPARE(grid->font().pointSize(), 14);
            smallRow = grid->rowHeight(1);
            map.findChild<QSpinBox *>(QStringLiteral("spnGlyphSize"))->setValue(28);
            QCOMPARE(grid->font().pointSize(), 28);
            // Rows grow with the glyph size, so row height follows the spin box, not only the
            // font.
            QVERIFY(grid->rowHeight(1) > smallRow);
        }
        GlyphMapDock again;
        QCOMPARE(again.glyphSize(), 28);
        QCOMPARE(again.findChild<QTableWidget *>(QStringLiteral("tblGlyphs"))->font().pointSize(), 28);
        // A kept size beyond the limit is clamped to kMaxGlyphSize when read.
        QSettings().setValue(QStringLiteral("glyphMap/size"), 5000);
        QCOMPARE(GlyphMapDock().glyphSize(), GlyphMapDock::kMaxGlyphSize);
    }

    // The settings may hold any number of glyphs: the first of them, each once, up to the
    // rows' limits, and pinning waits until one is unpinned.
    void keptGlyphsAreCapped()
    {
        // Entries are the glyph bytes as hex text; a string of 1 << 20 letters is not used, "b0"
        // is used only once, and 5000 further entries from 300000 to 301387 in hex overfill both
        // rows.
        QStringList many{QString(1 << 20, QLatin1Char('a')), QStringLiteral("b0"), QStringLiteral("b0")};
        for (int i = 0; i < 5000; ++i)
            many.append(QString::fromLatin1(QByteArray::number(0x300000 + i, 16)));
        QSettings().setValue(QStringLiteral("glyphMap/favourites"), many);
        QSettings().setValue(QStringLiteral("glyphMap/recent"), many);
        GlyphMapDock map;
        QCOMPARE(map.favourites().size(), GlyphMapDock::kMaxFavourites);
        // The oversize entry is skipped, so the first used entry is the byte B0 and the second the
        // first generated one.
        QCOMPARE(map.favourites().first(), QByteArray("\xB0"));
        QCOMPARE(map.favourites()[1], QByteArray::fromHex("300000"));
        QCOMPARE(map.recent().size(), GlyphMapDock::kMaxRecent);
        // With favourites at their limit, pinning another is ignored rather than pushing one out.
        map.setFavourite("\xB6", true);
        QVERIFY(!map.favourites().contains("\xB6"));
        map.setFavourite("\xB0", false);
        // Unpinning makes room, and the new favourite goes at the end while the count returns to
        // the limit.
        map.setFavourite("\xB6", true);
        QCOMPARE(map.favourites().last(), QByteArray("\xB6"));
        QCOMPARE(map.favourites().size(), GlyphMapDock::kMaxFavourites);
    }

    void keptGlyphsOfTheWrongKindAreNotUsed()
    {
        // Not hex, empty, too long and repeated entries are dropped, leaving only one B0 byte.
        QSettings().setValue(QStringLiteral("glyphMap/recent"),
                             QStringList{"zz", "", "b0", QString(200, QLatin1Char('a')), "b0"});
        // A value that is not a list of glyphs leaves favourites empty instead of failing.
        QSettings().setValue(QStringLiteral("glyphMap/favourites"), 42);
        GlyphMapDock map;
        QCOMPARE(map.recent(), QList<QByteArray>{"\xB0"});
        QVERIFY(map.favourites().isEmpty());
    }
};

// The glyph map beside the workspace: what it puts into the document and where the focus goes.
class TestGlyphMapInMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QSettings().clear(); }
    void cleanup()
    {
        // Every top-level window is closed so nothing the main window opened lives on into the
        // next case.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QSettings().clear();
    }

    void aChosenGlyphGoesInAtTheCaretAsOneStep_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("search") << "search";
    }
    void aChosenGlyphGoesInAtTheCaretAsOneStep()
    {
        QFETCH(QString, way);
        ScriptedPrompter prompter;
        auto main = glyphsmith::testing::startMain(prompter);
        GlyphMapDock *map = main->glyphMap();
        QVERIFY(map->isVisible());
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText("one two");
        // Selects "two" on the first line, so the chosen glyph must replace the selection, not go
        // in beside it.
        editor->setSelection(0, 4, 0, 7);
        auto *grid = map->findChild<QTableWidget *>(QStringLiteral("tblGlyphs"));
        auto *search = map->findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch"));
        if (way == QLatin1String("click")) {
            QTableWidgetItem *degree = cellOf(*map, "\xB0");
            grid->scrollToItem(degree);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(degree).center());
        } else if (way == QLatin1String("Enter")) {
            grid->setFocus();
            grid->setCurrentItem(cellOf(*map, "\xB0"));
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            // The View action moves focus to the search field; QTRY waits because the focus
            // arrives later than the trigger returns.
            main->findChild<QAction *>(QStringLiteral("mnuViewGoToGlyphMap"))->trigger();
            QTRY_VERIFY(search->hasFocus());
            QTest::keyClicks(search, QStringLiteral("degree"));
            QTest::keyClick(search, Qt::Key_Return);
        }
        // Each of the three ways must give the same bytes, with the selection replaced by the
        // single byte B0.
        QCOMPARE(editor->Text(), QByteArray("one \xB0"));
        // After inserting, focus goes back to the editor.
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(map->recent().value(0), QByteArray("\xB0"));
        // One undo restores the original text, so the replacement counts as a single step.
        editor->undo();
        QCOMPARE(editor->Text(), QByteArray("one two"));
        QVERIFY(prompter.messages.isEmpty());
    }

    void escapeGoesBackAndF8ShowsOrHidesTheMap()
    {
        ScriptedPrompter prompter;
        auto main = glyphsmith::testing::startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        auto *search = main->glyphMap()->findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch"));
        main->findChild<QAction *>(QStringLiteral("mnuViewGoToGlyphMap"))->trigger();
        QTRY_VERIFY(search->hasFocus());
        QTest::keyClick(search, Qt::Key_Escape);
        QTRY_VERIFY(editor->hasFocus());
        // F8 pressed in the editor hides the map, and pressed again shows it.
        QTest::keyClick(editor, Qt::Key_F8);
        QTRY_VERIFY(!main->glyphMap()->isVisible());
        QTest::keyClick(editor, Qt::Key_F8);
        QTRY_VERIFY(main->glyphMap()->isVisible());
    }

    void withNoDocumentNothingHappens()
    {
        ScriptedPrompter prompter;
        auto main = glyphsmith::testing::startMain(prompter);
        // Closing every document window; QTRY waits until the main window's list of documents is
        // empty.
        main->workspace()->closeAllSubWindows();
        QTRY_VERIFY(main->documents().isEmpty());
        // Emitting the signal directly, with no document open, must neither open one, record the
        // glyph as recent, nor show a message.
        Q_EMIT main->glyphMap()->glyphChosen("\xB0");
        QVERIFY(main->documents().isEmpty());
        QVERIFY(main->glyphMap()->recent().isEmpty());
        QVERIFY(prompter.messages.isEmpty());
    }

    void thePalettesInsertsAreRecentToo()
    {
        ScriptedPrompter prompter;
        auto main = glyphsmith::testing::startMain(prompter);
        main->List1()->setCurrentRow(165);
        // Inserting from the palette list also records that item's bytes as the only recent glyph.
        main->List1_DblClick();
        QCOMPARE(main->glyphMap()->recent(),
                 QList<QByteArray>{main->List1()->item(165)->data(Qt::UserRole).toByteArray()});
    }
};

GLYPHSMITH_TEST(TestGlyphMap)
GLYPHSMITH_TEST(TestGlyphMapInMainWindow)
#include "tst_glyphmap.moc"
