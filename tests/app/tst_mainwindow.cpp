/*
 * Exercises the main window, frmMain, through Qt Test slots. Each test either starts it with
 * startMain or builds it and calls load(false), and passes a ScriptedPrompter. The prompter hands
 * out queued file, ask and save answers in order and records every dialog, message and question it
 * sees, so tests can script a user and then check what was asked. The helpers in the anonymous
 * namespace find actions by object name, sub-windows by document, palette items by their stored
 * bytes, and top-level windows by class name. cleanup runs after every test and row, so no window
 * or saved setting carries over into the next.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "app/scratchtext.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/prompter.h"
#include "widgets/toolwindow.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;

using glyphsmith::testing::fixturePath;

using glyphsmith::testing::captions;
using glyphsmith::testing::startMain;

// Looks the action up by its objectName among all of the window's children. Callers trigger the
// result at once, so the name must match an existing action exactly.
QAction *action(frmMain &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

// Scans the workspace's sub-windows for the one hosting this document. It returns nullptr when the
// document has no frame, for example after its window was closed.
QMdiSubWindow *subWindowOf(frmMain &main, frmDocument *document)
{
    for (QMdiSubWindow *window : main.workspace()->subWindowList()) {
        if (window->widget() == document)
            return window;
    }
    return nullptr;
}

// Selects from byte offset `from` to `to` of the editor's text (the editor counts UTF-8).
void selectBytes(DocumentEditor *editor, int from, int to)
{
    // The test data counts bytes of the document's code page, but Scintilla positions count UTF-8
    // bytes. Each offset is therefore turned into the UTF-8 length of the text before it. For "one
    // two three", offsets 4 and 8 have plain ASCII prefixes and stay 4 and 8, which selects "two
    // ". A byte that the codec turns into a multi-byte character shifts every later position by
    // the extra bytes.
    const QByteArray text = editor->Text();
    auto position = [&](int offset) { return ulong(cp1252::toUtf8(text.left(offset)).size()); };
    // SCI_SETSEL takes the anchor first and the caret second, so the caret ends at `to`. An insert
    // then lands there.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, position(from), long(position(to)));
}

// Matches on the raw bytes kept in Qt::UserRole, not on the displayed text, so an item can be
// found by the bytes it inserts. It returns nullptr when no item holds exactly those bytes.
QListWidgetItem *paletteItem(frmMain &main, const QByteArray &bytes)
{
    for (int i = 0; i < main.List1()->count(); ++i) {
        if (main.List1()->item(i)->data(Qt::UserRole).toByteArray() == bytes)
            return main.List1()->item(i);
    }
    return nullptr;
}

void doubleClickItem(QListWidget *list, QListWidgetItem *item)
{
    // The item is scrolled into view first, so its visual rectangle lies inside the viewport and
    // the clicks land on it.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    // The single click comes before the double click, as with a real mouse, so the item is current
    // when the double click arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A style that draws an item view's text from the item's left edge without cutting it
// at the item's edge, as some platform styles do.
class UncutItemTextStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Only item-view items are drawn differently. Every other element goes to the wrapped
        // style unchanged, so the list still looks normal around the items.
        if (element != CE_ItemViewItem) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        // The text is drawn in black from 2 pixels right of the item's left edge, with the
        // baseline one ascent below the top. No clip is set here, so any cutting seen in a test
        // must come from the list's own delegate.
        painter->setPen(Qt::black);
        painter->setFont(item->font);
        painter->drawText(item->rect.topLeft() + QPoint(2, item->fontMetrics.ascent()), item->text);
    }
};

// Returns the first visible top-level widget whose meta-object class name matches exactly. The
// name must include the namespace, as in "glyphsmith::frmHelp". Hidden windows are skipped, and
// the result is nullptr when none match.
QWidget *topLevelOfClass(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String(className))
            return w;
    }
    return nullptr;
}

// Like topLevelOfClass but collects every visible match in the order QApplication lists them. A
// test uses it to prove that only one instance of a tool window is showing.
QList<QWidget *> visibleTopLevelsOfClass(const char *className)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String(className))
            out.append(w);
    }
    return out;
}

} // namespace

// The test class. Each private slot is one test function, and a slot ending in _data supplies its
// rows.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function, and after each row of a data-driven one.
    void cleanup()
    {
        // No tool window outlives its test.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        // Closing a window can schedule deleteLater. Delivering the pending DeferredDelete events
        // here destroys those widgets now, so they cannot show up in the next test's search of the
        // top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each test starts as a first start: no geometry, recent files or folder kept.
        QSettings().clear();
    }

    void startsWithOneDocumentAndTheFullPalette()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // A fresh start shows the program title, a single empty document captioned "Macro 1" that
        // is also the active one, and the full palette of 190 items. The second list and the text
        // box stay hidden.
        QCOMPARE(main->windowTitle(), QString::fromUtf8(kProgramTitle));
        QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
        QCOMPARE(main->DocumentCount(), 1);
        QCOMPARE(main->activeDocument(), main->documents().constFirst());
        QCOMPARE(main->List1()->count(), 190);
        QVERIFY(main->List1()->isVisible());
        QVERIFY(!main->List2()->isVisible());
        QVERIFY(!main->Text1()->isVisible());
        QCOMPARE(main->sbStatusBar()->findChild<QLabel *>(QStringLiteral("Panel1"))->text(),
                 QStringLiteral("Welcome to Glyphsmith ²·º"));
    }

    void paletteItemsAsShown_data()
    {
        // Item numbers count from 1, as a user would count the palette. The test subtracts 1 to
        // get the list row. Each row pairs the bytes an item inserts with the text it shows.
        QTest::addColumn<int>("item");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << 1 << QByteArray("#") << QStringLiteral("#");
        QTest::newRow("30") << 30 << QByteArray("~") << QStringLiteral("~");
        QTest::newRow("31") << 31 << QByteArray("\x7F") << QStringLiteral("\u007F");
        QTest::newRow("159") << 159 << QByteArray("\xFF") << QStringLiteral("ÿ");
        QTest::newRow("160") << 160 << QByteArray("(\\/") << QStringLiteral("(\\/");
        QTest::newRow("190") << 190 << QByteArray("\xA8`\xB7.,\xB8,.\xB7\xB4\xA8")
                             << QStringLiteral("¨`·.,¸,.·´¨");
    }
    void paletteItemsAsShown()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        ScriptedPrompter prompter;
        // The window is built and loaded but never shown. The palette contents must exist after
        // load(false) alone.
        frmMain main(&prompter);
        main.load(false);
        // UserRole holds the bytes that get inserted, and text() holds what the user sees. Both
        // are checked, because the two differ for bytes outside ASCII.
        QCOMPARE(main.List1()->item(item - 1)->data(Qt::UserRole).toByteArray(), bytes);
        QCOMPARE(main.List1()->item(item - 1)->text(), shown);
    }

    // A long fragment is cut at its own column's edge, whatever the style does: painted
    // into a cell in the middle of a strip three cells wide, through a style that draws
    // item texts without cutting them, no ink lands in the cells on either side.
    void paletteItemsStayInTheirColumns()
    {
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        QListWidget *list = main.List1();
        // QWidget::setStyle does not take ownership of the style, so it is parented to the list
        // and freed with it.
        auto *uncut = new UncutItemTextStyle;
        uncut->setParent(list);
        list->setStyle(uncut);
        const QSize cell = list->gridSize();
        // The grid size defines the column width. Without a valid one there would be no edge to
        // test against.
        QVERIFY(cell.isValid());
        // At a larger type, as on a screen of more dots per inch, the longest fragments
        // run past their columns.
        QFont larger = list->font();
        // 16 points stands in for a high-density screen, where fragments grow wider than their
        // grid cells.
        larger.setPointSize(16);
        list->setFont(larger);
        const QFontMetrics metrics(list->font());
        QList<int> wide;
        // Collects the 1-based numbers of the items whose text is wider than a cell. Only these
        // can spill into a neighbouring column, so only they are painted below.
        for (int i = 0; i < list->count(); ++i) {
            if (metrics.horizontalAdvance(list->item(i)->text()) > cell.width())
                wide.append(i + 1);
        }
        // With no wide items the loop would check nothing and pass vacuously, so the test insists
        // on at least one.
        QVERIFY2(!wide.isEmpty(), "some items are wider than a column");
        for (int item : wide) {
            // The strip is three cells wide: columns [0, w) and [2w, 3w) stand for the neighbours,
            // and [w, 2w) is the item's own cell.
            QImage strip(3 * cell.width(), cell.height(), QImage::Format_RGB32);
            strip.fill(Qt::white);
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.font = list->font();
            option.fontMetrics = QFontMetrics(list->font());
            // The item is given its real visual size but placed at the start of the middle cell.
            // Any ink left of x = w or from x = 2w onward has escaped the cell.
            option.rect = QRect(QPoint(cell.width(), 0), list->visualItemRect(list->item(item - 1)).size());
            // An empty decoration size leaves no room reserved for an icon, so the text starts
            // where a list item's text would.
            option.decorationSize = QSize();
            option.textElideMode = list->textElideMode();
            option.state = QStyle::State_Enabled;
            option.widget = list;
            {
                // The painter lives in its own scope so that painting ends before the pixels are
                // read.
                QPainter painter(&strip);
                list->itemDelegate()->paint(&painter, option, list->model()->index(item - 1, 0));
            }
            int inkInside = 0;
            for (int y = 0; y < strip.height(); ++y) {
                for (int x = 0; x < strip.width(); ++x) {
                    // A grey level below 200 counts as ink. This ignores the faint antialiasing
                    // edges but catches real glyph strokes.
                    const bool ink = qGray(strip.pixel(x, y)) < 200;
                    const bool inside = x >= cell.width() && x < 2 * cell.width();
                    QVERIFY2(inside || !ink,
                             qPrintable(QStringLiteral("item %1 paints at x %2").arg(item).arg(x)));
                    inkInside += ink ? 1 : 0;
                }
            }
            // Without this check, an item that painted nothing at all would also keep out of its
            // neighbours and pass.
            QVERIFY2(inkInside > 0, "the item is drawn");
        }
    }

    // The window starts at its design size, centred, and may be made that small again.
    void mainWindowStartsAtItsDesignSize()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // 632 by 394 is the client size the window is expected to open at on a first start, with
        // no saved geometry. cleanup clears the settings before each test.
        QCOMPARE(main->size(), QSize(632, 394));
        const QRect screen = main->screen()->availableGeometry();
        // Centred up to the frame, which the window system adds around it.
        const QPoint off = main->geometry().center() - screen.center();
        // Allows 32 pixels each way, because the window system's frame shifts the geometry's
        // centre off the screen centre.
        QVERIFY2(
            qAbs(off.x()) <= 32 && qAbs(off.y()) <= 32,
            qPrintable(QStringLiteral("%1 px right, %2 px down of the centre").arg(off.x()).arg(off.y())));
        // The minimum size hint must not be larger than the design size, or the resize back below
        // would be refused.
        QVERIFY(main->minimumSizeHint().width() <= 632);
        QVERIFY(main->minimumSizeHint().height() <= 394);
        main->resize(900, 700);
        // QTRY_COMPARE waits, because the window system may apply the resize after an event-loop
        // turn.
        QTRY_COMPARE(main->size(), QSize(900, 700));
        main->resize(632, 394);
        QTRY_COMPARE(main->size(), QSize(632, 394));
        QVERIFY(main->List1()->isVisible());
    }

    // However many windows open, each lands whole inside the visible workspace.
    void newWindowsLandInsideTheWorkspace()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.gly"));
        QVERIFY(glyphsmith::testing::writeFile(file, "text\r\n"));
        QList<QPoint> places;
        // Twelve windows alternate between File New, for even i, and opening the same file, for
        // odd i. This mixes blank and loaded documents. Processing events after each one lets the
        // workspace place the window before the next arrives.
        for (int i = 0; i < 12; ++i) {
            if (i % 2)
                main->OpenFile(file);
            else
                action(*main, "mnuFileNew")->trigger();
            QCoreApplication::processEvents();
        }
        // Sub-windows are children of the workspace viewport, so their geometry shares the
        // viewport's coordinates and can be checked against its rect directly.
        const QRect visible = main->workspace()->viewport()->rect();
        for (QMdiSubWindow *window : main->workspace()->subWindowList(QMdiArea::CreationOrder)) {
            QVERIFY2(visible.contains(window->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(window->windowTitle())
                                    .arg(window->x())
                                    .arg(window->y())
                                    .arg(window->width())
                                    .arg(window->height())
                                    .arg(visible.width())
                                    .arg(visible.height())));
            places.append(window->pos());
        }
        // Visible scroll bars would mean that some window reaches past the workspace, even if the
        // checks above passed.
        QVERIFY(!main->workspace()->horizontalScrollBar()->isVisible());
        QVERIFY(!main->workspace()->verticalScrollBar()->isVisible());
        // They cascade: the second window is below and right of the first; the first,
        // made before the main window showed, is as large as the others.
        QVERIFY(places.size() > 2 && places[1].x() > places[0].x() && places[1].y() > places[0].y());
        const QList<QMdiSubWindow *> windows = main->workspace()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows[0]->size(), windows[1]->size());
    }

    // Taking the focus never chooses an item of a list.
    void focusChoosesNoPaletteItem()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // A Tab focus reason is used because keyboard focus is the case that can make a list
        // select its first row.
        main->List1()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(main->List1()->hasFocus());
        QCOMPARE(main->List1()->currentRow(), -1);
        const QByteArray before = main->activeDocument()->rtfText()->Text();
        // Calling the double-click handler with no current row must leave the document exactly as
        // it was.
        main->List1_DblClick();
        QCOMPARE(main->activeDocument()->rtfText()->Text(), before);
    }

    void newDocumentsCountOnPastWindows_data()
    {
        // The four ways a user can ask for a new document. Each must number documents the same
        // way.
        QTest::addColumn<QString>("how");
        QTest::newRow("File New") << QStringLiteral("mnuFileNew");
        QTest::newRow("Window New Window") << QStringLiteral("mnuWindowNewWindow");
        QTest::newRow("toolbar New") << QStringLiteral("toolbar");
        QTest::newRow("Ctrl+N") << QStringLiteral("Ctrl+N");
    }
    void newDocumentsCountOnPastWindows()
    {
        QFETCH(QString, how);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        auto run = [&] {
            if (how == QLatin1String("toolbar")) {
                QAction *button = main->tbToolBar()->findChild<QAction *>(QStringLiteral("tbNew"));
                QVERIFY(button);
                auto *tool = qobject_cast<QToolButton *>(main->tbToolBar()->widgetForAction(button));
                QVERIFY(tool);
                QTest::mouseClick(tool, Qt::LeftButton);
            } else if (how == QLatin1String("Ctrl+N")) {
                // Ctrl+N goes to the document's editor, where a user would be typing. It goes to
                // the main window only when no document is active.
                QTest::keyClick(main->activeDocument()
                                    ? static_cast<QWidget *>(main->activeDocument()->rtfText())
                                    : main.get(),
                                Qt::Key_N, Qt::ControlModifier);
            } else {
                action(*main, qPrintable(how))->trigger();
            }
        };
        run();
        QCOMPARE(main->activeDocument()->windowTitle(), QStringLiteral("Macro 2"));
        // Closing "Macro 2" must not free its number. The next document is "Macro 3", so numbers
        // count every document ever made.
        subWindowOf(*main, main->activeDocument())->close();
        QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
        run();
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), QStringLiteral("Macro 3")}));
        QCOMPARE(main->activeDocument()->windowTitle(), QStringLiteral("Macro 3"));
        // DocumentCount is 3 while only two windows remain open, so it counts documents created,
        // not documents open.
        QCOMPARE(main->DocumentCount(), 3);
    }

    void menusHoldTheirItemsInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // Each list is the menu's actions in display order, by object name. Separators have object
        // names too, so their positions are checked as well.
        QTest::newRow("File") << "mnuFile" << QStringList{"mnuFileNew",  "mnuFileOpen", "mnuFileRecent",
                                                          "mnuFileBar0", "mnuFileSave", "mnuFileExportUtf8",
                                                          "sep1",        "mnuFileExit"};
        QTest::newRow("Edit") << "mnuEdit" << QStringList{"mnuEditUndo",        "mnuEditRedo",
                                                          "sepEdit0",           "mnuEditCut",
                                                          "mnuEditCopy",        "mnuEditPaste",
                                                          "mnuEditCopyForChat", "mnuEditChatNoBreak",
                                                          "sepEdit1",           "mnuEditSelectAll",
                                                          "sepEdit2",           "mnuEditFind",
                                                          "mnuEditFindNext",    "mnuEditFindPrevious",
                                                          "mnuEditReplace"};
        QTest::newRow("View") << "mnuView"
                              << QStringList{
                                     "mnuViewZoomIn",      "mnuViewZoomOut",     "mnuViewZoomReset",
                                     "sepView0",           "mnuViewLineNumbers", "mnuViewLineWidths",
                                     "sepView1",           "mnuViewGlyphMap",    "mnuViewGoToGlyphMap",
                                     "sepViewGuides",      "mnuViewGuides",      "mnuViewGuideAtCaret",
                                     "mnuViewCaretPixels", "mnuViewChatTarget"};
        QTest::newRow("Tools") << "mnuTools" << QStringList{"mnuToolsGenerate",
                                                            "sep6",
                                                            "mnuCompress",
                                                            "mnuProject",
                                                            "sep3",
                                                            "mnuFilters",
                                                            "sepToolsAlign",
                                                            "mnuToolsAlignLines",
                                                            "mnuToolsFrameLines",
                                                            "mnuToolsFitMonospaceArt",
                                                            "sepToolsBanner",
                                                            "mnuToolsBanner",
                                                            "mnuToolsPicture"};
        QTest::newRow("Compress") << "mnuCompress" << QStringList{"mnuCompressMac", "mnuDeCompressMac"};
        QTest::newRow("Project") << "mnuProject"
                                 << QStringList{"mnuProjectCompile", "mnuProjecto", "sep8", "mnuProjectOpen"};
        QTest::newRow("Effects") << "mnuFilters"
                                 << QStringList{"mnuFilterCompress", "mnuFilterFlame", "mnuFilterFlip",
                                                "mnuFilterMirror"};
        QTest::newRow("Window") << "mnuWindow"
                                << QStringList{"mnuWindowNewWindow",    "mnuWindowBar0",
                                               "mnuWindowCascade",      "mnuWindowTileHorizontal",
                                               "mnuWindowTileVertical", "mnuWindowArrangeIcons"};
        QTest::newRow("Help") << "mnuHelp" << QStringList{"mnuHelpa", "sep5", "mnuHelpAbout"};
        // An empty menu name selects the menu bar itself, whose actions are the top-level menus.
        QTest::newRow("menu bar") << "" << QStringList{"mnuFile",  "mnuEdit",   "mnuView",
                                                       "mnuTools", "mnuWindow", "mnuHelp"};
    }
    void menusHoldTheirItemsInOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        ScriptedPrompter prompter;
        // The window is only constructed here, neither loaded nor shown, so menus and actions must
        // already exist after the constructor.
        frmMain main(&prompter);
        const QList<QAction *> actions =
            menu.isEmpty() ? main.menuBar()->actions() : main.findChild<QMenu *>(menu)->actions();
        QStringList names;
        for (const QAction *a : actions)
            names.append(a->objectName());
        QCOMPARE(names, items);
    }

    void menuItemsShowCaptionAndShortcut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // The shortcut defaults to an empty key sequence, so a row without one also asserts that
        // the item has no shortcut. A "&" in a caption marks the mnemonic letter.
        auto row = [](const char *name, const char *caption, QKeySequence key = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << key;
        };
        row("mnuFile", "&File");
        row("mnuFileNew", "&New", QKeySequence(QStringLiteral("Ctrl+N")));
        row("mnuFileOpen", "&Open...", QKeySequence(QStringLiteral("Ctrl+O")));
        row("mnuFileSave", "&Save", QKeySequence(QStringLiteral("Ctrl+S")));
        row("mnuFileExportUtf8", "Export as &UTF-8\u2026");
        row("mnuFileExit", "E&xit");
        row("mnuEdit", "&Edit");
        row("mnuEditCut", "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")));
        row("mnuEditCopy", "&Copy", QKeySequence(QStringLiteral("Ctrl+C")));
        row("mnuEditPaste", "&Paste", QKeySequence(QStringLiteral("Ctrl+V")));
        row("mnuEditCopyForChat", "Copy for C&hat");
        row("mnuEditChatNoBreak", "Chat with No-&Break Spaces");
        row("mnuEditUndo", "&Undo", QKeySequence(QStringLiteral("Ctrl+Z")));
        row("mnuEditRedo", "&Redo", QKeySequence(QStringLiteral("Ctrl+Y")));
        row("mnuEditSelectAll", "Select &All", QKeySequence(QStringLiteral("Ctrl+A")));
        row("mnuEditFind", "&Find...", QKeySequence(QStringLiteral("Ctrl+F")));
        row("mnuEditFindNext", "Find &Next", QKeySequence(QStringLiteral("Ctrl+G")));
        row("mnuEditFindPrevious", "Find Pre&vious", QKeySequence(QStringLiteral("Ctrl+Shift+G")));
        row("mnuEditReplace", "R&eplace...", QKeySequence(QStringLiteral("Ctrl+H")));
        row("mnuView", "&View");
        row("mnuViewZoomIn", "Zoom &In", QKeySequence(QStringLiteral("Ctrl++")));
        row("mnuViewZoomOut", "Zoom &Out", QKeySequence(QStringLiteral("Ctrl+-")));
        row("mnuViewZoomReset", "&Reset Zoom", QKeySequence(QStringLiteral("Ctrl+0")));
        row("mnuViewLineNumbers", "&Line Numbers");
        row("mnuViewLineWidths", "Line &Widths");
        row("mnuViewGlyphMap", "&Glyph Map", QKeySequence(QStringLiteral("F8")));
        row("mnuViewGoToGlyphMap", "&Go to Glyph Map", QKeySequence(QStringLiteral("Ctrl+Shift+M")));
        row("mnuViewGuides", "&Guides\u2026");
        row("mnuViewGuideAtCaret", "Guide at &Caret", QKeySequence(QStringLiteral("Ctrl+Shift+D")));
        row("mnuViewCaretPixels", "Caret in &Pixels");
        row("mnuViewChatTarget", "C&hat Target");
        row("mnuTools", "&Tools");
        row("mnuToolsGenerate", "&Generate Ascii", QKeySequence(QStringLiteral("F3")));
        row("mnuCompress", "&Compress");
        row("mnuCompressMac", "&Compress Macro");
        row("mnuDeCompressMac", "&DeCompress Macro");
        row("mnuProject", "Pr&oject");
        row("mnuProjectCompile", "&Make a Macro Project");
        row("mnuProjecto", "&Open a Macro Project");
        row("mnuProjectOpen", "&Preview a Macro Project");
        row("mnuFilters", "&Effects");
        row("mnuFilterMirror", "&Mirror");
        row("mnuToolsAlignLines", "&Align Lines\u2026");
        row("mnuToolsFrameLines", "&Frame Lines\u2026");
        row("mnuToolsBanner", "&Banner\u2026");
        row("mnuToolsPicture", "&Picture to Glyphs\u2026");
        row("mnuToolsFitMonospaceArt", "Fit &Monospace Art");
        row("mnuFilterCompress", "&Compress");
        row("mnuFilterFlame", "Fl&ame");
        row("mnuFilterFlip", "&Flip");
        row("mnuWindow", "&Window");
        row("mnuWindowNewWindow", "&New Window");
        row("mnuWindowCascade", "&Cascade");
        row("mnuWindowTileHorizontal", "Tile &Horizontal");
        row("mnuWindowTileVertical", "Tile &Vertical");
        row("mnuWindowArrangeIcons", "&Arrange Icons");
        row("mnuHelp", "&Help");
        row("mnuHelpa", "H&elp", QKeySequence(QStringLiteral("F1")));
        // The trailing space in "&About " is part of the expected caption and is compared exactly.
        row("mnuHelpAbout", "&About ");
    }
    void menuItemsShowCaptionAndShortcut()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        const QAction *item = main.findChild<QAction *>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
    }

    void toolbarButtons()
    {
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        QStringList entries;
        for (const QAction *a : main.tbToolBar()->actions()) {
            // A separator is recorded as "|" and any other action by its data string. The string
            // doubles as the tooltip, and each button must have an icon.
            entries.append(a->isSeparator() ? QStringLiteral("|") : a->data().toString());
            if (!a->isSeparator()) {
                QCOMPARE(a->toolTip(), a->data().toString());
                QVERIFY(!a->icon().isNull());
            }
        }
        QCOMPARE(entries,
                 (QStringList{"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "|", "Help"}));
    }

    // The keys work while the document has the focus, as the user types in it.
    void shortcutsRunTheirCommands_data()
    {
        // Keys and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers
        // in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "mnuFileNew";
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "mnuFileOpen";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "mnuFileSave";
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "mnuEditCut";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "mnuEditCopy";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "mnuEditPaste";
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "mnuHelpa";
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "mnuToolsGenerate";
    }
    void shortcutsRunTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        // The key must reach the action while the editor has the focus, because a focused editor
        // could consume it as a key of its own.
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QSignalSpy ran(action(*main, qPrintable(command)), &QAction::triggered);
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Exactly one trigger means the key ran the command once: it was neither swallowed by the
        // editor nor handled twice.
        QCOMPARE(ran.size(), 1);
        // For F1 the help window must also be showing as a visible top-level window.
        if (command == QLatin1String("mnuHelpa"))
            QVERIFY(topLevelOfClass("glyphsmith::frmHelp"));
    }

    void openAndSaveKeepEveryByte()
    {
        QTemporaryDir dir;
        const QString source = fixturePath(QStringLiteral("allbytes.gly"));
        const QByteArray original = readFile(source);
        // The fixture holds more than 256 bytes, enough to include every byte value. A lossy codec
        // path would then change at least one byte.
        QVERIFY(original.size() > 256);
        const QString saved = dir.filePath(QStringLiteral("saved.gly"));
        ScriptedPrompter prompter;
        // The answers are used in order: the first Open, the Save, then the second Open.
        prompter.fileAnswers = {source, saved, saved};
        auto main = startMain(prompter);

        action(*main, "mnuFileOpen")->trigger();
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), source}));
        QCOMPARE(main->activeDocument()->windowTitle(), source);
        QCOMPARE(main->activeDocument()->rtfText()->Text(), original);
        QCOMPARE(prompter.dialogs.size(), 1);
        QCOMPARE(prompter.dialogs[0].kind, ScriptedPrompter::DialogKind::Open);
        // The Open dialog is given the document filter with the second entry preselected.
        QCOMPARE(prompter.dialogs[0].settings.Filter, QString::fromUtf8(kDocumentFilter));
        QCOMPARE(prompter.dialogs[0].settings.FilterIndex, 2);

        action(*main, "mnuFileSave")->trigger();
        // Save appends one CR LF to the text. A file with no final line break therefore comes back
        // one line break longer.
        QCOMPARE(readFile(saved), original + "\r\n");
        QCOMPARE(prompter.dialogs[1].kind, ScriptedPrompter::DialogKind::Save);
        QCOMPARE(prompter.dialogs[1].settings.FilterIndex, 2);
        // Saving under another name leaves the caption alone.
        QCOMPARE(main->activeDocument()->windowTitle(), source);
        QVERIFY(prompter.messages.isEmpty());

        // Each further round adds one more line break.
        action(*main, "mnuFileOpen")->trigger();
        // The second Open reads the saved file, so each open-and-save round adds one more CR LF.
        QCOMPARE(main->activeDocument()->rtfText()->Text(), original + "\r\n");
    }

    void dialogKeepsWhatItWasLastGiven()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // The common dialog's fields persist between uses. The title and file name set here, as
        // another command would leave them, are what Save shows next.
        main->dlgCommonDialog().DialogTitle = QStringLiteral("Open a Macro Project");
        main->dlgCommonDialog().FileName = QStringLiteral("/some/where.mrp");
        // An empty answer stands for a cancelled dialog, so nothing is written.
        prompter.fileAnswers = {QString()};
        action(*main, "mnuFileSave")->trigger();
        QCOMPARE(prompter.dialogs.size(), 1);
        QCOMPARE(prompter.dialogs[0].settings.DialogTitle, QStringLiteral("Open a Macro Project"));
        QCOMPARE(prompter.dialogs[0].settings.FileName, QStringLiteral("/some/where.mrp"));
        // Save replaces only the filter. The title and file name stay as last given.
        QCOMPARE(prompter.dialogs[0].settings.Filter, QString::fromUtf8(kDocumentFilter));
    }

    // The dialog proposes the name it last had, often another document's file: Save
    // replaces a file that is there only when the user says so.
    void saveAsksBeforeReplacingAFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("cancel") << false;
    }
    void saveAsksBeforeReplacingAFile()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("A.gly"));
        QVERIFY(glyphsmith::testing::writeFile(other, "the other macro\r\n"));
        ScriptedPrompter prompter;
        // The first answer opens A.gly. The second is the name Save proposes and the user accepts,
        // which is the same existing file.
        prompter.fileAnswers = {other, other};
        prompter.askAnswers = {replace};
        auto main = startMain(prompter);
        action(*main, "mnuFileOpen")->trigger();
        action(*main, "mnuFileNew")->trigger();
        main->activeDocument()->rtfText()->setSelText("new macro");
        action(*main, "mnuFileSave")->trigger();
        QCOMPARE(prompter.dialogs.constLast().settings.FileName, other);
        // Exactly one question is asked, and it names the file by its display path.
        QCOMPARE(prompter.questions,
                 QStringList{QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
                                 .arg(displayPath(other))});
        QCOMPARE(readFile(other), replace ? QByteArray("new macro\r\n") : QByteArray("the other macro\r\n"));
        // A declined replacement leaves the document marked changed, so its work can still be
        // saved elsewhere.
        QCOMPARE(main->activeDocument()->rtfText()->isChanged(), !replace);
    }

    void saveEmptyDocumentWritesOneLineBreak()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.gly"));
        ScriptedPrompter prompter;
        prompter.fileAnswers = {path};
        auto main = startMain(prompter);
        // Calls the slot directly rather than through the action. The outcome must match: an empty
        // document saves as one CR LF.
        main->mnuFileSave_Click();
        QCOMPARE(readFile(path), QByteArray("\r\n"));
    }

    void openWithoutActiveDocument_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("file chosen") << false;
        QTest::newRow("dialog cancelled") << true;
    }
    void openWithoutActiveDocument()
    {
        QFETCH(bool, cancel);
        const QString source = fixturePath(QStringLiteral("allbytes.gly"));
        ScriptedPrompter prompter;
        prompter.fileAnswers = {cancel ? QString() : source};
        auto main = startMain(prompter);
        // With the only document closed, Open has no window to load into.
        subWindowOf(*main, main->activeDocument())->close();
        QVERIFY(!main->activeDocument());
        main->mnuFileOpen_Click();
        if (cancel) {
            // Even a cancelled Open leaves a new empty document, "Macro 2", which counts towards
            // DocumentCount.
            QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 2")});
            QCOMPARE(main->DocumentCount(), 2);
        } else {
            // A chosen file opens in a window of its own, next to the new empty one, and that
            // window becomes active.
            QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 2"), source}));
            QCOMPARE(main->DocumentCount(), 3);
            QCOMPARE(main->activeDocument()->windowTitle(), source);
        }
        // The new blank document stays empty in both rows. The file never loads into it.
        QCOMPARE(main->documents().constFirst()->rtfText()->Text(), QByteArray());
    }

    void unreadableFileLeavesEmptyWindowAndSaysWhy()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.gly"));
        ScriptedPrompter prompter;
        prompter.fileAnswers = {missing};
        auto main = startMain(prompter);
        main->mnuFileOpen_Click();
        // A file that cannot be read still gets a window, captioned with its path and left empty.
        // One message box, titled with the program name, names the file.
        QCOMPARE(main->activeDocument()->windowTitle(), missing);
        QCOMPARE(main->activeDocument()->rtfText()->Text(), QByteArray());
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(displayPath(missing)),
                 qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].caption, QString::fromUtf8(kProgramTitle));
    }

    void failedSaveKeepsTheOldFile()
    {
#ifdef Q_OS_LINUX
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.gly"));
        QVERIFY(writeWholeFile(path, "old contents\r\n", nullptr));
        ScriptedPrompter prompter;
        prompter.fileAnswers = {path};
        prompter.askAnswers = {true}; // replace it
        auto main = startMain(prompter);
        // 4096 bytes is well over the 1024-byte file size limit set below, so the write cannot
        // finish.
        main->activeDocument()->rtfText()->setSelText(QByteArray(4096, 'x'));

        // A file size limit makes the write fail even for a user whom permissions do not stop.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes the write fail with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        main->mnuFileSave_Click();
        // The limit and the handler are restored right after the save, before any check that could
        // end the test early. Later tests can then write files again.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        // The old contents must survive a save that failed part way, and one message names the
        // file.
        QCOMPARE(readFile(path), QByteArray("old contents\r\n"));
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(displayPath(path)),
                 qPrintable(prompter.messages[0].text));
        // The document stays marked changed, since its text reached no file.
        QVERIFY(main->activeDocument()->rtfText()->isChanged());
#else
        QSKIP("needs a file size limit");
#endif
    }

    void clipboardCommands_data()
    {
        // from and to are offsets in code page bytes, converted by selectBytes. clipboardBefore is
        // placed on the clipboard before the command runs.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("clipboardBefore");
        QTest::addColumn<QByteArray>("textAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("cut a word") << QByteArray("one two three") << 4 << 8 << "mnuEditCut"
                                    << "old" << QByteArray("one three") << "two ";
        // Cutting an empty selection leaves the text unchanged and empties the clipboard.
        QTest::newRow("cut nothing") << QByteArray("one two") << 3 << 3 << "mnuEditCut"
                                     << "old" << QByteArray("one two") << "";
        QTest::newRow("copy glyphs") << QByteArray("a\xB7\xB8\x9B\r\nb") << 1 << 6 << "mnuEditCopy"
                                     << "old" << QByteArray("a\xB7\xB8\x9B\r\nb")
                                     << QStringLiteral("·¸›\r\n");
        QTest::newRow("paste over selection") << QByteArray("one two three") << 4 << 7 << "mnuEditPaste"
                                              << "|-|" << QByteArray("one |-| three") << "|-|";
        // LF, lone CR and CR LF each become CR LF in the document. The clipboard keeps the text as
        // it was.
        QTest::newRow("paste makes line breaks CR LF") << QByteArray("ab") << 1 << 1 << "mnuEditPaste"
                                                       << "x\ny\rz\r\n"
                                                       << QByteArray("ax\r\ny\r\nz\r\nb") << "x\ny\rz\r\n";
        // Each pasted character gives one byte, and the character the code page lacks becomes "?".
        QTest::newRow("paste outside the code page")
            << QByteArray("ab") << 2 << 2 << "mnuEditPaste" << QStringLiteral("€Ω·")
            << QByteArray("ab\x80?\xB7") << QStringLiteral("€Ω·");
        // An empty clipboard still replaces the selection, removing " two".
        QTest::newRow("paste nothing deletes selection") << QByteArray("one two") << 3 << 7 << "mnuEditPaste"
                                                         << "" << QByteArray("one") << "";
    }
    void clipboardCommands()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, command);
        QFETCH(QString, clipboardBefore);
        QFETCH(QByteArray, textAfter);
        QFETCH(QString, clipboardAfter);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText(text);
        selectBytes(editor, from, to);
        // The clipboard is filled after the selection is made, so the command sees both.
        QGuiApplication::clipboard()->setText(clipboardBefore);
        action(*main, qPrintable(command))->trigger();
        QCOMPARE(editor->Text(), textAfter);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    }

    // Edit > Paste, Shift+Insert, the editor's context menu and a dropped text all give
    // the same bytes for the same text.
    void everyPastePathGivesTheSameBytes_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QByteArray>("expected");
        // Each row's expected bytes sit between the "<" and ">" of the starting text, because
        // every path pastes at position 1.
        QTest::newRow("LF, CR and CR LF") << QStringLiteral("x\ny\rz\r\n") << QByteArray("<x\r\ny\r\nz\r\n>");
        // "\n\r" is LF followed by CR. This makes two line breaks, not one CR LF read backwards.
        QTest::newRow("LF CR is two breaks") << QStringLiteral("\n\r") << QByteArray("<\r\n\r\n>");
        QTest::newRow("outside the code page")
            << QStringLiteral("a\u03A9\u00B7\nb") << QByteArray("<a?\xB7\r\nb>");
        QTest::newRow("glyphs") << QStringLiteral("¸.·´¯`·.¸") << QByteArray("<\xB8.\xB7\xB4\xAF`\xB7.\xB8>");
    }
    void everyPastePathGivesTheSameBytes()
    {
        QFETCH(QString, clipboard);
        QFETCH(QByteArray, expected);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        QGuiApplication::clipboard()->setText(clipboard);
        const std::function<void()> paths[] = {
            [&] { action(*main, "mnuEditPaste")->trigger(); },
            [&] { QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier); },
            [&] { editor->paste(); }, // what the context menu's Paste runs
            [&] {
                QMimeData data;
                data.setText(clipboard);
                // Dropped where the caret is: just after "<".
                const int lineHeight = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
                const QPoint at(
                    int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 1L)),
                    int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 1L)) +
                        lineHeight / 2);
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(editor->viewport(), &enter);
                QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(editor->viewport(), &move);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(editor->viewport(), &drop);
            },
        };
        const char *const names[] = {"Edit > Paste", "Shift+Insert", "context menu", "drop"};
        for (int i = 0; i < 4; ++i) {
            // Each path starts from the same "<>" with the caret between the two characters. A
            // difference between paths then shows up as different bytes.
            editor->setText("<>");
            editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
            paths[i]();
            // On failure the message names the path and shows the bytes it produced in hex.
            QVERIFY2(editor->Text() == expected,
                     qPrintable(QStringLiteral("%1 gave %2")
                                    .arg(QLatin1String(names[i]), QLatin1String(editor->Text().toHex(' ')))));
        }
    }

    void clipboardCommandsWithoutDocumentDoNothing()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        subWindowOf(*main, main->activeDocument())->close();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // With no document open, Cut, Copy and Paste must not touch the clipboard, and Save must
        // open no dialog.
        for (const char *name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuFileSave"})
            action(*main, name)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(main->documents().isEmpty());
        QVERIFY(prompter.dialogs.isEmpty());
    }

    void paletteDoubleClickInserts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<QByteArray>>("items");
        // Several items in a row insert one after another, with the caret moving past each. The
        // test then inserts "#" at the caret to show where it ended.
        QTest::addColumn<QByteArray>("expected"); // "#" marks where the caret ends
        QTest::newRow("three at the caret")
            << QByteArray("abcdef") << 3 << 3 << QList<QByteArray>{"\xB8", ",", "."}
            << QByteArray("abc\xB8,.#def");
        QTest::newRow("over a selected word") << QByteArray("one two three") << 4 << 7
                                              << QList<QByteArray>{"|-|"} << QByteArray("one |-|# three");
        // Some palette entries are a single byte, and each must insert exactly that one byte.
        QTest::newRow("soft hyphen is one byte")
            << QByteArray("ab") << 1 << 1 << QList<QByteArray>{"\xAD"} << QByteArray("a\xAD#b");
        QTest::newRow("DEL is one byte")
            << QByteArray("ab") << 2 << 2 << QList<QByteArray>{"\x7F"} << QByteArray("ab\x7F#");
        QTest::newRow("longest fragment")
            << QByteArray("\r\n") << 0 << 0 << QList<QByteArray>{"\xA8`\xB7.,\xB8,.\xB7\xB4\xA8"}
            << QByteArray("\xA8`\xB7.,\xB8,.\xB7\xB4\xA8#\r\n");
    }
    void paletteDoubleClickInserts()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<QByteArray>, items);
        QFETCH(QByteArray, expected);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText(text);
        selectBytes(editor, from, to);
        for (const QByteArray &bytes : items) {
            QListWidgetItem *item = paletteItem(*main, bytes);
            QVERIFY(item);
            doubleClickItem(main->List1(), item);
            // The focus stays on the palette after each double click, so the user can keep picking
            // items without clicking back.
            QCOMPARE(QApplication::focusWidget(), main->List1());
        }
        editor->setSelText("#");
        QCOMPARE(editor->Text(), expected);
    }

    void paletteWithoutDocumentDoesNothing()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        subWindowOf(*main, main->activeDocument())->close();
        // Row 165 is the 166th palette item. Double-clicking it with no document open must neither
        // create a document nor show a message.
        doubleClickItem(main->List1(), main->List1()->item(165));
        QVERIFY(main->documents().isEmpty());
        QVERIFY(prompter.messages.isEmpty());
    }

    void windowMenuListsTheDocuments()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->NewDocument();
        main->NewDocument()->setWindowTitle(QStringLiteral("/tmp/R&B.gly"));
        // The middle document is made active, so the check mark can be told apart from "last
        // created".
        main->workspace()->setActiveSubWindow(subWindowOf(*main, main->documents()[1]));
        auto *menu = main->findChild<QMenu *>(QStringLiteral("mnuWindow"));
        // aboutToShow is emitted by hand to make the menu rebuild its document list, as it would
        // when opened.
        Q_EMIT menu->aboutToShow();
        auto listed = [&] {
            QList<QAction *> out;
            const QList<QAction *> all = menu->actions();
            // The document entries follow Arrange Icons. Separators are skipped, so only one
            // action per document remains.
            for (qsizetype i = all.indexOf(action(*main, "mnuWindowArrangeIcons")) + 1; i < all.size(); ++i) {
                if (!all[i]->isSeparator())
                    out.append(all[i]);
            }
            return out;
        };
        QStringList texts;
        QStringList checked;
        for (QAction *a : listed()) {
            texts.append(a->text());
            if (a->isChecked())
                checked.append(a->text());
        }
        // The "&" in the file name is doubled in the action text, so it shows as a literal
        // ampersand instead of a mnemonic.
        QCOMPARE(texts, (QStringList{"Macro 1", "Macro 2", "/tmp/R&&B.gly"}));
        QCOMPARE(checked, QStringList{"Macro 2"});
        // Triggering the last entry activates that document.
        listed().constLast()->trigger();
        QCOMPARE(main->activeDocument()->windowTitle(), QStringLiteral("/tmp/R&B.gly"));
        // A closed window leaves the list.
        subWindowOf(*main, main->activeDocument())->close();
        // After the close the menu is rebuilt again, and the closed document must be gone from it.
        Q_EMIT menu->aboutToShow();
        texts.clear();
        for (QAction *a : listed())
            texts.append(a->text());
        QCOMPARE(texts, (QStringList{"Macro 1", "Macro 2"}));
    }

    void arrangementCommands()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Room beside the glyph map for two icons side by side.
        main->resize(1000, 600);
        QTRY_COMPARE(main->width(), 1000);
        main->NewDocument();
        main->NewDocument();
        const QRect space = main->workspace()->viewport()->rect();
        // The list is taken once in creation order, so windows[0] stays "Macro 1" whatever the
        // later arrangements do.
        QList<QMdiSubWindow *> windows = main->workspace()->subWindowList(QMdiArea::CreationOrder);
        main->mnuWindowTileHorizontal_Click();
        for (QMdiSubWindow *w : windows)
            QCOMPARE(w->width(), space.width());
        // Tiled horizontally, each window spans the full width and they stack top to bottom
        // without overlap.
        QVERIFY(windows[0]->geometry().bottom() < windows[1]->geometry().top());
        main->mnuWindowTileVertical_Click();
        for (QMdiSubWindow *w : windows)
            QCOMPARE(w->height(), space.height());
        // Tiled vertically, each spans the full height and they stand side by side.
        QVERIFY(windows[0]->geometry().right() < windows[1]->geometry().left());
        windows[0]->showMinimized();
        windows[2]->showMinimized();
        main->mnuWindowArrangeIcons_Click();
        // Arranged icons sit on the workspace's bottom edge, starting at x = 0, with the second
        // starting one pixel past the first's right edge.
        QCOMPARE(windows[0]->geometry().bottom(), space.bottom());
        QCOMPARE(windows[2]->geometry().bottom(), space.bottom());
        QCOMPARE(windows[0]->x(), 0);
        QCOMPARE(windows[2]->x(), windows[0]->geometry().right() + 1);
    }

    void closingChangedDocumentAsks_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged closes at once")
            << false << int(Prompter::SaveChoice::Cancel) << true << false;
        QTest::newRow("save") << true << int(Prompter::SaveChoice::Save) << true << true;
        QTest::newRow("discard") << true << int(Prompter::SaveChoice::Discard) << true << false;
        QTest::newRow("cancel") << true << int(Prompter::SaveChoice::Cancel) << false << false;
    }
    void closingChangedDocumentAsks()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.gly"));
        ScriptedPrompter prompter;
        // Choosing Save uses the queued file answer as the save target.
        prompter.saveAnswers = {Prompter::SaveChoice(answer)};
        prompter.fileAnswers = {path};
        auto main = startMain(prompter);
        frmDocument *first = main->activeDocument();
        if (changed)
            first->rtfText()->setSelText("work");
        main->NewDocument(); // the changed one is not the active one
        // The document being closed is not the active one. The question must still name it, and a
        // Save must write its text, not the active document's.
        subWindowOf(*main, first)->close();
        QCOMPARE(prompter.saveQuestions, changed ? QStringList{QStringLiteral("Macro 1")} : QStringList{});
        QCOMPARE(captions(*main).contains(QStringLiteral("Macro 1")), !closes);
        QCOMPARE(QFile::exists(path), written);
        if (written)
            QCOMPARE(readFile(path), QByteArray("work\r\n"));
    }

    void closingMainWindow_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged") << false << int(Prompter::SaveChoice::Cancel) << true;
        QTest::newRow("discard") << true << int(Prompter::SaveChoice::Discard) << true;
        QTest::newRow("cancel") << true << int(Prompter::SaveChoice::Cancel) << false;
    }
    void closingMainWindow()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        ScriptedPrompter prompter;
        prompter.saveAnswers = {Prompter::SaveChoice(answer)};
        auto main = startMain(prompter);
        if (changed)
            main->activeDocument()->rtfText()->setSelText("work");
        // Two tool windows are opened first, so that closing the main window has them to deal with
        // too.
        main->mnuCompressMac_Click();
        main->mnuHelpa_Click();
        QPointer<QWidget> compress = topLevelOfClass("glyphsmith::Form1");
        QPointer<QWidget> help = topLevelOfClass("glyphsmith::frmHelp");
        QVERIFY(compress && help);
        main->mnuFileExit_Click();
        // Only a changed document asks. Exit then closes everything, or nothing when the answer is
        // Cancel.
        QCOMPARE(prompter.saveQuestions.size(), changed ? 1 : 0);
        QCOMPARE(main->isVisible(), !closes);
        if (closes) {
            // The tool windows are destroyed rather than just hidden. QTRY waits for their
            // deferred deletion.
            QTRY_VERIFY(compress.isNull());
            QTRY_VERIFY(help.isNull());
        } else {
            // After Cancel the tool window is still open and visible, and the document remains.
            QVERIFY(compress && compress->isVisible());
            QCOMPARE(main->documents().size(), 1);
        }
    }

    void toolWindowsOpenOnceAndStayOnTop_data()
    {
        // Each command is paired with the fully qualified class name of the tool window it opens.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("Compress Macro") << "mnuCompressMac"
                                        << "glyphsmith::Form1";
        QTest::newRow("DeCompress Macro") << "mnuDeCompressMac"
                                          << "glyphsmith::Form2";
        QTest::newRow("Make a Macro Project") << "mnuProjectCompile"
                                              << "glyphsmith::Form3";
        QTest::newRow("Preview a Macro Project") << "mnuProjectOpen"
                                                 << "glyphsmith::Form4";
        QTest::newRow("Help") << "mnuHelpa"
                              << "glyphsmith::frmHelp";
    }
    void toolWindowsOpenOnceAndStayOnTop()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        const QByteArray className = window.toLatin1();
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        action(*main, qPrintable(command))->trigger();
        QPointer<QWidget> first = topLevelOfClass(className.constData());
        QVERIFY(first);
        QVERIFY(first->isWindow());
        // The tool window is a separate top-level window flagged to stay above the others.
        QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The document stays the active one while the tool window has the focus.
        QCOMPARE(main->activeDocument(), main->documents().constFirst());
        action(*main, qPrintable(command))->trigger();
        // Running the command again must not add a second visible window of the same class.
        QCOMPARE(visibleTopLevelsOfClass(className.constData()), QList<QWidget *>{first.data()});
        first->close();
        // Closing the window destroys it, so a later command must build a new one.
        QTRY_VERIFY(first.isNull());
        action(*main, qPrintable(command))->trigger();
        QVERIFY(topLevelOfClass(className.constData()));
    }

    void keepOnTopSetsTheFlagWithoutMoving()
    {
        // keepOnTop is tested on a plain widget, apart from the main window.
        QWidget window;
        window.setGeometry(40, 50, 200, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect before = window.geometry();
        // Changing a shown window's flags reparents it, which hides it and can let it be placed
        // again. The checks confirm that keepOnTop leaves it visible where it was.
        keepOnTop(&window);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);
    }

    void statusBarText()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        auto *panel = main->sbStatusBar()->findChild<QLabel *>(QStringLiteral("Panel1"));
        // A click on the status bar replaces the panel text.
        QTest::mouseClick(main->sbStatusBar(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(panel->text(), QStringLiteral("I am a StatusBar =P"));
        QWidget *workspace = main->workspace()->viewport();
        // The move event is sent directly to the workspace viewport, 5 pixels in from its
        // bottom-right corner. It must bring back the welcome text.
        QMouseEvent move(QEvent::MouseMove, QPointF(workspace->width() - 5, workspace->height() - 5),
                         workspace->mapToGlobal(QPointF(workspace->width() - 5, workspace->height() - 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(workspace, &move);
        QCOMPARE(panel->text(), QStringLiteral("Welcome to Glyphsmith ²·º"));
    }

    void pauseKeepsEventsFlowing()
    {
        bool ran = false;
        // A zero-length timer queued before the pause can fire only if pause runs the event loop.
        QTimer::singleShot(0, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        // The argument is in seconds: 0.05 must take at least 50 milliseconds.
        frmMain::pause(0.05);
        QVERIFY(ran);
        QVERIFY(clock.elapsed() >= 50);
    }
};

GLYPHSMITH_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
