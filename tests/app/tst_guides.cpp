// The caret in pixels, the guide lines and the chat targets in the main window: what the
// status bar says of the caret and of a chat's budget, checked against pictures drawn by
// `render` and against what Copy for Chat puts on the clipboard; the guides drawn over the
// text and marked in the width gutter.

#include "startmain.h"
#include "testmain.h"

#include "app/statusbar.h"
#include "commands/caretpanel.h"
#include "commands/chatbudget.h"
#include "commands/guidecommands.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/guideoverlay.h"
#include "documents/guides.h"
#include "documents/widthgutter.h"
#include "render/render.h"
#include "text/chattargets.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::startMain;

// Opens a new document window through the main window and puts the given bytes into its editor as
// they are, so CR LF line ends stay CR LF. It returns that editor so a test can drive the text,
// the caret and the selection directly.
DocumentEditor *newDocument(frmMain &main, const QByteArray &text)
{
    frmDocument *document = main.NewDocument();
    document->rtfText()->setText(text);
    return document->rtfText();
}

// Finds a menu action by its object name anywhere under the main window and triggers it as a click
// would. When the action is missing, QVERIFY2 records the failure and returns from this helper
// only, so the calling test goes on running.
void trigger(frmMain &main, const char *name)
{
    auto *action = main.findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// The rightmost column of `image` with ink darker than mid grey; -1 when none.
int rightmostInk(const QImage &image)
{
    // Columns are scanned from the right and each column from the top, so the first pixel darker
    // than 128 grey ends the search at the rightmost inked column.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

// How far the pen stands after `prefix` in a picture drawn by render: a bar drawn after it
// lands that much further right than a bar drawn alone.
int penAfterInPicture(const QByteArray &prefix)
{
    QString error;
    // Both pictures use the same default style, so only the prefix differs between them, and the
    // bar's own width cancels in the subtraction. For example, a lone bar inked up to x 3 and a
    // bar after "ab" inked up to x 17 give a pen of 14.
    const QImage alone = renderText("|", RenderStyle(), &error);
    const QImage after = renderText(prefix + "|", RenderStyle(), &error);
    return rightmostInk(after) - rightmostInk(alone);
}

// The x that the caret panel shows.
int panelX(const QLabel *panel)
{
    // The panel text is searched for "x N px". A missing match gives -1, which then fails the
    // within-a-pixel check of the caller.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("x (\\d+) px")).match(panel->text());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The pixel of a grabbed widget.
QColor pixelAt(QWidget *widget, int x, int y)
{
    // grab() paints the widget into a pixmap, so x and y are in the widget's own coordinates.
    return QColor(widget->grab().toImage().pixel(x, y));
}

void resetGuides()
{
    // Stored settings are cleared first and the guides are read again from them, so no positions
    // carry over. The target width is then set to 0 as well. init and cleanup both run this, so
    // each test starts with no guides and leaves none behind.
    QSettings().clear();
    Guides::instance().reload();
    Guides::instance().setTargetWidth(0);
}

} // namespace

class TestGuides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetGuides(); }
    void cleanup() { resetGuides(); }

    // Each row puts the caret at a zero-based line and at a byte column within that line: at a
    // line's start, in the middle, after kerned pairs, at the line's end, after high glyphs and
    // after tabs. All three texts use CR LF line ends.
    void caretPanelShowsThePixelsUpToTheCaret_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        const QByteArray prose = "The quick brown fox jumps over the lazy dog.\r\nAVA Wolf, To yo.";
        const QByteArray art =
            "  (\\_/)\r\n \xab\xa4\xb0`\xb0\xa4\xbb  \xaf\xaf\xaf|\r\n\x95\x95 \xa6\xa6 \x89";
        const QByteArray tabs = "a\tb\t\tc|\r\n\t\xbb";
        QTest::newRow("line start") << prose << 0 << 0;
        QTest::newRow("prose, middle") << prose << 0 << 19;
        QTest::newRow("prose, kerned pairs") << prose << 1 << 9;
        QTest::newRow("prose, line end") << prose << 1 << 16;
        QTest::newRow("glyph art, high glyphs") << art << 1 << 8;
        QTest::newRow("glyph art, after macrons") << art << 1 << 13;
        QTest::newRow("glyph art, last line") << art << 2 << 7;
        QTest::newRow("after a tab") << tabs << 0 << 2;
        QTest::newRow("after two tabs") << tabs << 0 << 5;
        QTest::newRow("tab at the line's start") << tabs << 1 << 1;
    }
    void caretPanelShowsThePixelsUpToTheCaret()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(int, column);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, text);
        // Lines and columns are zero based here, while the panel counts from one, hence the +1
        // below.
        editor->setCursorPosition(line, column);
        auto *panel = main->findChild<CaretPanel *>();
        QVERIFY(panel && panel->isVisible());
        // The panel may update after the caret moves, so QTRY_VERIFY polls until the "Ln, Col"
        // prefix for this caret shows.
        QTRY_VERIFY(panel->text().startsWith(QStringLiteral("Ln %1, Col %2,").arg(line + 1).arg(column + 1)));
        const QByteArray prefix = QByteArray(text).replace("\r\n", "\n").split('\n').at(line).left(column);
        // Within a pixel: the panel rounds, and the picture's antialiasing may shift the bar.
        QVERIFY2(
            std::abs(panelX(panel) - penAfterInPicture(prefix)) <= 1,
            qPrintable(
                QStringLiteral("panel %1, picture %2").arg(panel->text()).arg(penAfterInPicture(prefix))));
    }

    void caretPanelCountsTheSelection()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, "ab\xab\xbb|\r\nxyz");
        auto *panel = main->findChild<CaretPanel *>();
        editor->setSelection(0, 1, 0, 4);
        QTRY_VERIFY(panel->text().contains(QStringLiteral("(3 selected, ")));
        const QRegularExpressionMatch wide =
            QRegularExpression(QStringLiteral(", (\\d+) px wide")).match(panel->text());
        QVERIFY(wide.hasMatch());
        QVERIFY(std::abs(wide.captured(1).toInt() -
                         (penAfterInPicture("ab\xab\xbb") - penAfterInPicture("a"))) <= 1);
        // Over two lines a line break counts one character.
        editor->setSelection(0, 0, 1, 3);
        QTRY_VERIFY(panel->text().contains(QStringLiteral("(9 selected, ")));
        // Hidden from the View menu, and back: the choice is kept.
        trigger(*main, "mnuViewCaretPixels");
        QVERIFY(!panel->isVisible());
        QCOMPARE(QSettings().value(QStringLiteral("view/caretPanel")).toBool(), false);
        trigger(*main, "mnuViewCaretPixels");
        QVERIFY(panel->isVisible());
        QVERIFY(panel->text().startsWith(QStringLiteral("Ln 2, Col 4,")));
    }

    void budgetCountsWhatCopyForChatCopies_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A selectionEnd above 0 selects from byte 3 to that byte. With 0 the whole text is
        // counted.
        QTest::addColumn<int>("selectionEnd"); // 0: nothing selected
        QTest::addColumn<bool>("noBreak");
        // The art has CR LF line ends, a line with trailing spaces, an empty line and a final line
        // end. The "lone CR and LF" row mixes line ends that are not CR LF.
        const QByteArray art = "  (\\_/)\r\n (='.'=)  \r\n\r\n\xab\xa4\xb0`\xb0\xa4\xbb \x80\x95\r\n";
        QTest::newRow("whole text, no-break spaces") << art << 0 << true;
        QTest::newRow("whole text, plain spaces") << art << 0 << false;
        QTest::newRow("selection over line ends") << art << 20 << true;
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc\r\r\n") << 0 << true;
        QTest::newRow("empty") << QByteArray() << 0 << true;
    }
    void budgetCountsWhatCopyForChatCopies()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, selectionEnd);
        QFETCH(bool, noBreak);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Twitch is expected as the second entry of the chat target submenu. The text check below
        // fails the test if that order differs.
        auto *twitch =
            main->findChild<QAction *>(QStringLiteral("mnuViewChatTarget"))->menu()->actions().at(1);
        QVERIFY(twitch->text().startsWith(QStringLiteral("Twitch")));
        twitch->trigger();
        auto *panel = main->findChild<ChatBudgetPanel *>();
        QVERIFY(panel && panel->isVisible());
        DocumentEditor *editor = newDocument(*main, text);
        if (selectionEnd > 0)
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, 3, selectionEnd);
        // Triggering flips the no-break option, so it is triggered only when its state differs
        // from the row's.
        if (main->findChild<QAction *>(QStringLiteral("mnuEditChatNoBreak"))->isChecked() != noBreak)
            trigger(*main, "mnuEditChatNoBreak");
        trigger(*main, "mnuEditCopyForChat");
        // The length is counted in the clipboard string's characters, not in the document's bytes.
        const qsizetype copied = QGuiApplication::clipboard()->text().size();
        // With Twitch chosen, the panel shows the count over a budget of 500. An empty text is
        // expected to show "0 / 500".
        QTRY_COMPARE(panel->text(), QStringLiteral("%1 / 500").arg(copied));
        // The panel, the static count and chatLength on the same bytes must all agree with what
        // Copy for Chat put on the clipboard.
        QCOMPARE(ChatBudgetPanel::chatCharacters(editor), copied);
        QCOMPARE(chatLength(selectionEnd > 0 ? editor->SelText() : text), copied);
    }

    void overTheBudgetTurnsRedAndCopyForChatSaysSo()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QList<QAction *> target =
            main->findChild<QAction *>(QStringLiteral("mnuViewChatTarget"))->menu()->actions();
        // YouTube is found by the start of its text, so its place in the menu does not matter.
        const auto youTube = std::find_if(target.begin(), target.end(), [](QAction *a) {
            return a->text().startsWith(QStringLiteral("YouTube"));
        });
        QVERIFY(youTube != target.end());
        (*youTube)->trigger();
        auto *panel = main->findChild<ChatBudgetPanel *>();
        // 200 characters against a budget of 200: at exactly the budget the panel must show no
        // style sheet, so the limit itself is not over.
        DocumentEditor *editor = newDocument(*main, QByteArray(200, '\xaf'));
        QTRY_COMPARE(panel->text(), QStringLiteral("200 / 200"));
        QVERIFY(panel->styleSheet().isEmpty());
        // The caret is moved to the end first, so the typed key adds a 201st character rather than
        // replacing one.
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(editor, Qt::Key_X);
        QTRY_COMPARE(panel->text(), QStringLiteral("201 / 200"));
        QVERIFY(panel->styleSheet().contains(ChatBudgetPanel::kOverInk.name()));
        trigger(*main, "mnuEditCopyForChat");
        // Going over the budget does not stop the copy: all 201 characters still reach the
        // clipboard, and the status bar names the count and the target's budget.
        QCOMPARE(QGuiApplication::clipboard()->text().size(), 201);
        auto *status = main->findChild<StatusBar *>();
        QCOMPARE(status->text(),
                 QStringLiteral("The whole text was copied for chat, but its 201 characters are "
                                "over YouTube Live Chat's 200."));
        // The choice is kept for the next run, and None hides the panel.
        QCOMPARE(QSettings().value(QStringLiteral("chat/target")).toString(),
                 QStringLiteral("YouTube Live Chat"));
        // Choosing None hides the budget panel.
        trigger(*main, "mnuChatTargetNone");
        QVERIFY(!panel->isVisible());
    }

    void ownTargetWithAWidthDrawsItsGuide()
    {
        ScriptedPrompter prompter;
        // The dialog answer fills in a name, a budget of 120 and a width of 90, then accepts.
        prompter.dialogAnswer = [](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Forum"));
            dialog.findChild<QSpinBox *>(QStringLiteral("spnBudget"))->setValue(120);
            dialog.findChild<QSpinBox *>(QStringLiteral("spnWidth"))->setValue(90);
            return true;
        };
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, "abc");
        trigger(*main, "mnuChatTargetOwn");
        auto *panel = main->findChild<ChatBudgetPanel *>();
        QTRY_COMPARE(panel->text(), QStringLiteral("3 / 120"));
        // The target's width becomes the only guide.
        QCOMPARE(Guides::instance().all(), QList<int>{90});
        // The target's guide is drawn, dashed, where 90 pixels of text end.
        auto *overlay = editor->findChild<GuideOverlay *>();
        QVERIFY(overlay);
        // viewX maps text pixels to a viewport x, and floor picks the pixel column the line falls
        // in.
        const int x = int(std::floor(overlay->viewX(90)));
        bool drawn = false;
        const QImage image = editor->viewport()->grab().toImage();
        // The guide is dashed, so the check looks at eight rows from the middle of the viewport
        // for a pixel whose red exceeds its blue by more than 40, in case one row falls in a gap.
        for (int y = 0; y < 8 && !drawn; ++y)
            drawn = QColor(image.pixel(x, image.height() / 2 + y)).red() >
                    QColor(image.pixel(x, image.height() / 2 + y)).blue() + 40;
        QVERIFY(drawn);
        // Next run, the same target, read from the settings.
        main.reset();
        auto again = startMain(prompter);
        QTRY_COMPARE(again->findChild<ChatBudgetPanel *>()->target().name, QStringLiteral("Forum"));
        QCOMPARE(again->findChild<ChatBudgetPanel *>()->target().widthPixels, 90);
    }

    void guidesAreDrawnAtTheirPixelsAndFollowTheZoom()
    {
        ScriptedPrompter prompter;
        prompter.dialogAnswer = [](QDialog &dialog) {
            // "120; 40, 40" is expected to give {40, 120}: semicolons and commas both separate,
            // duplicates are dropped and the positions are sorted. Only two values are stored.
            dialog.findChild<QLineEdit *>(QStringLiteral("txtGuides"))
                ->setText(QStringLiteral("120; 40, 40"));
            return true;
        };
        auto main = startMain(prompter);
        // The text is only line breaks, so row 5 of the viewport is white wherever no guide is
        // drawn.
        DocumentEditor *editor = newDocument(*main, "\r\n\r\n");
        trigger(*main, "mnuViewGuides");
        QCOMPARE(Guides::instance().positions(), (QList<int>{40, 120}));
        QCOMPARE(QSettings().value(QStringLiteral("view/guides")).toList().size(), 2);
        auto *overlay = editor->findChild<GuideOverlay *>();
        const auto drawnAt = [&](int pixels) {
            const int x = int(std::floor(overlay->viewX(pixels)));
            return pixelAt(editor->viewport(), x, 5) != QColor(Qt::white);
        };
        QVERIFY(drawnAt(40));
        QVERIFY(drawnAt(120));
        // At 80, between the two guides, nothing is drawn.
        QVERIFY(pixelAt(editor->viewport(), int(std::floor(overlay->viewX(80))), 5) == QColor(Qt::white));
        // Zoomed in, the guide moves with the text: 40 px of text are wider on the screen.
        const double before = overlay->viewX(40);
        // After zooming in, 40 pixels of text must lie more than 10 screen pixels further right
        // than before, and the guide must still be drawn there.
        editor->zoomIn(4);
        QVERIFY(overlay->viewX(40) > before + 10);
        QVERIFY(drawnAt(40));
    }

    void badGuidesKeepTheDialogOpen()
    {
        ScriptedPrompter prompter;
        QString error;
        bool stayedOpen = false;
        // The answer enters a bad position, shows the dialog and tries to accept it. The dialog
        // counts as kept open only if it is still visible and its result is not Accepted. The
        // error label is read, then the dialog is rejected and the answer reports a cancel.
        prompter.dialogAnswer = [&](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtGuides"))->setText(QStringLiteral("40, 2x0"));
            dialog.show();
            dialog.accept();
            stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
            error = dialog.findChild<QLabel *>(QStringLiteral("lblError"))->text();
            dialog.reject();
            return false;
        };
        // A guide set beforehand must survive the refused dialog unchanged.
        Guides::instance().setPositions({77});
        auto main = startMain(prompter);
        newDocument(*main, "x");
        trigger(*main, "mnuViewGuides");
        QVERIFY(stayedOpen);
        QCOMPARE(error, QStringLiteral("\"2x0\" is not a position: give whole pixels from 1 to 100000."));
        QCOMPARE(Guides::instance().positions(), QList<int>{77});
        QList<int> read;
        // 0 is outside the 1 to 100000 range and 17 positions exceed the limit of 16. An empty
        // string is accepted and gives no guides.
        QVERIFY(!GuideCommands::parsePositions(QStringLiteral("0"), &read, &error));
        QVERIFY(!GuideCommands::parsePositions(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"),
                                               &read, &error));
        QCOMPARE(error, QStringLiteral("17 guides are given; at most 16 can be set."));
        QVERIFY(GuideCommands::parsePositions(QString(), &read, &error) && read.isEmpty());
    }

    void guideAtTheCaretAndTheGutterMarksLinesPastIt()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Only the middle line is longer than "short", so only its row should be marked past the
        // guide set after the first line's fifth character.
        DocumentEditor *editor = newDocument(*main, "short\r\nsomewhat longer line\r\nshort");
        auto *gutter = editor->findChild<WidthGutter *>();
        QVERIFY(gutter);
        editor->setCursorPosition(0, 5);
        trigger(*main, "mnuViewGuideAtCaret");
        // The guide lands at the caret's x rounded to a whole pixel.
        const int x = int(std::lround(WidthGutter::caretX(editor)));
        QCOMPARE(Guides::instance().positions(), QList<int>{x});
        QTRY_VERIFY(gutter->measured());
        const int row = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT));
        const QImage strip = gutter->strip()->grab().toImage();
        const int middle = strip.width() / 2;
        QCOMPARE(QColor(strip.pixel(middle, row + row / 2)), WidthGutter::kPastPaper);
        QVERIFY(QColor(strip.pixel(middle, row / 2)) != WidthGutter::kPastPaper);
        QVERIFY(QColor(strip.pixel(middle, 2 * row + row / 2)) != WidthGutter::kPastPaper);
        // A click on the gutter takes the guide at the caret away again.
        QTest::mouseClick(gutter->strip(), Qt::LeftButton, {}, QPoint(middle, 2));
        QVERIFY(Guides::instance().positions().isEmpty());
    }
};

GLYPHSMITH_TEST(TestGuides)
#include "tst_guides.moc"
