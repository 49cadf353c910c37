// The width gutter, Align Lines, Frame Lines and Mirror in the main window: what the gutter shows while
// the text changes, and each command on the selected lines or the whole text as one step
// of Undo.

#include "startmain.h"
#include "testmain.h"

#include "commands/layoutcommands.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/widthgutter.h"
#include "effects/alignlinesdialog.h"
#include "effects/framelinesdialog.h"
#include "effects/linelayout.h"
#include "render/linewidths.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::startMain;

// Five lines joined by CR LF: the third is empty and the last has no line end, so the gutter
// checks meet a line without glyphs and a final line.
const QByteArray kArt = "  (\\_/)\r\n (='.'=)\r\n\r\n(\")_(\")  <-- AVA\r\n\xab\xa4\xb0`\xb0\xa4\xbb";

// The room the editor leaves left of its text, where the gutter's strip goes.
int roomLeftOfText(const DocumentEditor *editor)
{
    // The width is 0 when the line widths are turned off.
    return editor->leftRoom().width();
}

// What the window shows of a widget now, as it was last painted there.
QImage onScreen(const QWidget *widget)
{
    // The widget's origin is mapped into window coordinates, and that rectangle is taken from the
    // screen. grab() paints the widget afresh, while this shows what was last painted, so
    // comparing the two tells whether the screen lags behind the text. Both are converted to RGB32
    // so they compare equal when their pixels match.
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    // CR LF is turned into LF before splitting, so a text ending in a line break gives an empty
    // last line, as the editor shows it.
    QList<QByteArray> lines = QByteArray(text).replace("\r\n", "\n").split('\n');
    return lines;
}

// What the gutter shows matches the measure of each line on the screen, and marks the
// widest line of the text; what the window shows of it is no older than the text.
void checkGutter(DocumentEditor *editor)
{
    // A failed QVERIFY here returns from this helper only, so each caller checks
    // QTest::currentTestFailed after calling it.
    auto *gutter = editor->findChild<WidthGutter *>();
    QVERIFY(gutter);
    QWidget *strip = gutter->strip();
    QVERIFY(strip->isVisible());
    // The strip must fill exactly the room left of the text and be as tall as the viewport.
    QCOMPARE(strip->geometry(), editor->leftRoom());
    QCOMPARE(strip->height(), editor->viewport()->height());
    const QList<QByteArray> lines = linesOf(editor->Text());
    // Only a strictly greater width replaces the widest line, so on a tie the first line wins.
    // When every line measures 0, widest stays -1.
    const LineMeasure measure;
    int widest = -1;
    double widestWidth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const double width = measure.width(lines[i]);
        if (width > widestWidth) {
            widest = i;
            widestWidth = width;
        }
    }
    // The labels follow the text by themselves, a moment after it changes.
    QTRY_COMPARE(onScreen(strip), strip->grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The lines on the screen show their widths: ink on their rows, on the widest line's
    // colour for the widest, and nothing beside a line without glyphs.
    const int first = int(editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int shown = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    const int height = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT));
    QVERIFY(shown > 3);
    // Only lines on the screen are checked, and never past the last line of the text.
    for (int i = first; i < std::min(first + shown, int(lines.size())); ++i) {
        // An empty line must show no label. Any other line shows its measured width rounded to a
        // whole number: 41.6 shows "42".
        const QString expected =
            lines[i].isEmpty() ? QString() : QString::number(std::lround(measure.width(lines[i])));
        QVERIFY2(
            gutter->label(i) == expected,
            qPrintable(
                QStringLiteral("line %1 shows \"%2\", not \"%3\"").arg(i).arg(gutter->label(i), expected)));
        const int top = (i - first) * height;
        const QColor paper = i == widest ? WidthGutter::kWidestPaper : WidthGutter::kPaper;
        // Column 1 is right of the rule. At the middle of a row it shows the row's paper, the
        // widest line's colour on the widest line and the plain colour elsewhere.
        QCOMPARE(QColor(image.pixel(1, top + height / 2)), paper);
        // A row counts as inked when any pixel right of the rule differs from its paper, which
        // must happen exactly when the line has a label.
        bool inked = false;
        for (int y = top; y < top + height && !inked; ++y)
            for (int x = 1; x < image.width() && !inked; ++x) // right of the rule
                inked = QColor(image.pixel(x, y)) != paper;
        QVERIFY2(inked == !expected.isEmpty(), qPrintable(QStringLiteral("line %1's row").arg(i)));
    }
    // The gutter's widest line must match the first line of greatest measured width found above.
    QCOMPARE(gutter->widestLine(), widest);
}

DocumentEditor *newDocument(frmMain &main, const QByteArray &text)
{
    frmDocument *document = main.NewDocument();
    document->rtfText()->setText(text);
    return document->rtfText();
}

void waitUntilMeasured(DocumentEditor *editor)
{
    auto *gutter = editor->findChild<WidthGutter *>();
    QVERIFY(gutter);
    // repaint() paints at once, unlike update(), so painting has taken place before the wait for
    // the gutter to report it has measured.
    editor->viewport()->repaint();
    QTRY_VERIFY(gutter->measured());
}

} // namespace

class TestLayoutCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clearing the settings before and after each test keeps a choice such as hidden line widths
    // from reaching the next test.
    void init() { QSettings().clear(); }
    void cleanup() { QSettings().clear(); }

    void gutterFollowsTheText()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        waitUntilMeasured(editor);
        QVERIFY(roomLeftOfText(editor) > 0);
        checkGutter(editor);
        // Each checkGutter ends the test here if it failed, because the helper could only return
        // from itself.
        if (QTest::currentTestFailed())
            return;
        // Typing, a new line, a deletion that joins lines, and Undo.
        editor->setFocus();
        editor->setCursorPosition(0, 0);
        QTest::keyClicks(editor, "WW");
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        editor->setCursorPosition(3, 4);
        QTest::keyClick(editor, Qt::Key_Return);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        editor->setSelection(0, 3, 2, 1);
        QTest::keyClick(editor, Qt::Key_Delete);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        // Two steps of Undo must leave the gutter as right as the edits did.
        editor->undo();
        editor->undo();
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        // A paste of many lines, and a whole new text.
        editor->setCursorPosition(1, 0);
        editor->setSelText("\xab\xbb\r\n\r\nWWWWWWWWWWWWWWWWWWWWWW\r\n");
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        // A whole new text, so the test waits for the gutter to measure again.
        editor->setText("x\r\nxx");
        waitUntilMeasured(editor);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
    }

    // The widest line is found beyond the screen, and found again when it goes.
    void widestLineOfALongText()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QByteArray text;
        for (int i = 0; i < 20000; ++i)
            text.append(i == 15000   ? "(\\_/) (\\_/) (\\_/) (\\_/)"
                        : i == 17000 ? "(\\_/) (\\_/) (\\_/)"
                                     : "(\\_/)")
                .append("\r\n");
        DocumentEditor *editor = newDocument(*main, text);
        waitUntilMeasured(editor);
        auto *gutter = editor->findChild<WidthGutter *>();
        QCOMPARE(gutter->widestLine(), 15000);
        editor->setSelection(14000, 0, 14002, 0);
        editor->removeSelectedText();
        // QCOMPARE rather than QTRY_COMPARE: once the repaint has run, the widest line must
        // already be right.
        editor->viewport()->repaint();
        QCOMPARE(gutter->widestLine(), 14998);
        // Removing the widest line itself leaves the three-group line, now at 17000 less the three
        // removed lines, 16997.
        editor->setSelection(14998, 0, 14999, 0);
        editor->removeSelectedText();
        editor->viewport()->repaint();
        QCOMPARE(gutter->widestLine(), 16997);
        editor->setCursorPosition(10, 0);
        QTest::keyClicks(editor, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        editor->viewport()->repaint();
        QCOMPARE(gutter->widestLine(), 10);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
        // A whole new text as one step of Undo, as an effect puts it: every line is measured
        // again, the first one too, which keeps its place.
        QByteArray replaced = "(\\_/) (\\_/) (\\_/) (\\_/) (\\_/) (\\_/)\r\n";
        for (int i = 1; i < 20000; ++i)
            replaced.append(i == 18000 ? "(\\_/) (\\_/) (\\_/) (\\_/) (\\_/) (\\_/) (\\_/)" : "(\\_/)")
                .append("\r\n");
        editor->replaceAllText(replaced);
        waitUntilMeasured(editor);
        QCOMPARE(gutter->widestLine(), 18000);
        editor->setCursorPosition(0, 0);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
    }

    // Line numbers come first, as in every editor, then a rule, then the widths in a colour
    // of their own, then the text: a width is never read as part of a line number.
    void gutterShowsLineNumbersThenWidths()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // Line numbers are off after cleared settings, so this trigger turns them on.
        main->findChild<QAction *>(QStringLiteral("mnuViewLineNumbers"))->trigger();
        // Lines of spaces only: whatever the window shows is the gutter and the line numbers.
        QByteArray text;
        // Line i holds 3 × i spaces, so the lines have widths yet the text puts no ink on the
        // screen.
        for (int i = 1; i <= 12; ++i)
            text.append(QByteArray(i * 3, ' ')).append("\r\n");
        DocumentEditor *editor = newDocument(*main, text);
        // A caret of width 0 is not drawn, so it cannot be taken for ink.
        editor->setCaretWidth(0);
        waitUntilMeasured(editor);
        QCoreApplication::processEvents();
        const QRect view = editor->viewport()->geometry();
        // At most 12 lines are in the text, so only the rows of lines that exist and show are
        // scanned.
        const int shown = std::min(12, int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
        QVERIFY(shown >= 3);
        const int rows = shown * int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT));
        const QImage image = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Dark means the brightest channel is below 110 and the channels lie within 25 of each
        // other, a grey or black such as the line numbers use. Blue means blue exceeds red by more
        // than 60.
        auto dark = [](QColor c) {
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            return high < 110 && high - low < 25;
        };
        auto blue = [](QColor c) { return c.blue() - c.red() > 60; };
        int numbersRight = -1;
        int widthsLeft = view.right() + 1;
        int widthsRight = -1;
        int rule = -1;
        // Each column of the scanned rows is checked: the rightmost dark column ends the numbers,
        // blue columns other than the rule give the span of the widths, and the first column that
        // is kRule all the way down is the rule.
        for (int x = view.left(); x <= view.right(); ++x) {
            bool ruled = true;
            for (int y = view.top(); y < view.top() + rows; ++y) {
                const QColor c(image.pixel(x, y));
                ruled = ruled && c == WidthGutter::kRule;
                if (dark(c))
                    numbersRight = x;
                if (blue(c) && c != WidthGutter::kRule) {
                    widthsLeft = std::min(widthsLeft, x);
                    widthsRight = x;
                }
            }
            if (ruled && rule < 0)
                rule = x;
        }
        QVERIFY2(numbersRight >= view.left(), "no line numbers show");
        QVERIFY2(widthsRight >= 0, "no widths show in their colour");
        QVERIFY2(numbersRight < rule && rule < widthsLeft,
                 qPrintable(QStringLiteral("numbers to x %1, rule at %2, widths from %3")
                                .arg(numbersRight)
                                .arg(rule)
                                .arg(widthsLeft)));
        // The text begins right of the widths.
        const int textLeft =
            view.left() + int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L));
        QVERIFY2(widthsRight < textLeft,
                 qPrintable(QStringLiteral("widths to %1, text from %2").arg(widthsRight).arg(textLeft)));
        // Without line numbers the strip moves to the left edge, and back when they return.
        QWidget *strip = editor->findChild<WidthGutter *>()->strip();
        // Without line numbers the strip must start at the viewport's left edge and still fill the
        // room left of the text. When they return, it must go back to the same place.
        const QRect withNumbers = strip->geometry();
        main->findChild<QAction *>(QStringLiteral("mnuViewLineNumbers"))->trigger();
        QTRY_COMPARE(strip->geometry().left(), view.left());
        QCOMPARE(strip->geometry(), editor->leftRoom());
        main->findChild<QAction *>(QStringLiteral("mnuViewLineNumbers"))->trigger();
        QTRY_COMPARE(strip->geometry(), withNumbers);
    }

    void lineWidthsChoiceIsKept()
    {
        ScriptedPrompter prompter;
        {
            auto main = startMain(prompter);
            DocumentEditor *first = newDocument(*main, kArt);
            DocumentEditor *second = newDocument(*main, kArt);
            // With cleared settings, line widths are shown by default.
            QVERIFY(main->layoutCommands()->lineWidthsShown());
            QVERIFY(roomLeftOfText(first) > 0);
            QAction *lineWidths = main->findChild<QAction *>(QStringLiteral("mnuViewLineWidths"));
            QVERIFY(lineWidths->isChecked());
            // Turning the widths off applies to every open document and removes their gutters, and
            // a document opened afterwards gets none either.
            lineWidths->trigger();
            for (DocumentEditor *editor : {first, second}) {
                QCOMPARE(roomLeftOfText(editor), 0);
                QVERIFY(!editor->findChild<WidthGutter *>());
            }
            QCOMPARE(roomLeftOfText(newDocument(*main, kArt)), 0);
        }
        auto main = startMain(prompter);
        QVERIFY(!main->findChild<QAction *>(QStringLiteral("mnuViewLineWidths"))->isChecked());
        DocumentEditor *editor = newDocument(*main, kArt);
        QCOMPARE(roomLeftOfText(editor), 0);
        main->findChild<QAction *>(QStringLiteral("mnuViewLineWidths"))->trigger();
        QVERIFY(roomLeftOfText(editor) > 0);
        waitUntilMeasured(editor);
        checkGutter(editor);
        if (QTest::currentTestFailed())
            return;
    }

    void mirrorSelectionOrWholeText()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        const LineMeasure measure;
        // The expected text comes from the same mirror function and the same measure that the
        // command uses.
        auto mirrorText = [&](const QByteArray &text) { return glyphsmith::mirrorText(text, measure).text; };
        main->findChild<QAction *>(QStringLiteral("mnuFilterMirror"))->trigger();
        QCOMPARE(editor->Text(), mirrorText(kArt));
        QVERIFY(editor->isChanged());
        editor->undo();
        QCOMPARE(editor->Text(), kArt);
        // The first two lines only: the rest stays byte for byte, and the mirror is selected.
        const QByteArray firstTwo = "  (\\_/)\r\n (='.'=)";
        // The selection covers the first two lines without the line break after the second,
        // matching firstTwo.
        editor->setSelection(0, 0, 1, 8);
        QCOMPARE(editor->SelText(), firstTwo);
        main->findChild<QAction *>(QStringLiteral("mnuFilterMirror"))->trigger();
        // Only the selected bytes change: the rest follows them unchanged, and the mirrored lines
        // stay selected.
        QCOMPARE(editor->Text(), mirrorText(firstTwo) + kArt.mid(firstTwo.size()));
        QCOMPARE(editor->SelText(), mirrorText(firstTwo));
        editor->undo();
        QCOMPARE(editor->Text(), kArt);
    }

    // A mirror larger than a document may be is refused with a message, the text as it was.
    void mirrorTooLargeIsRefused()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        // One line of 200000 W followed by 200 short lines. Mirror must show exactly one message
        // starting "Mirror would make a text of " and leave the text unchanged.
        const QByteArray text = QByteArray(200000, 'W') + "\r\n" + QByteArray("x\r\n").repeated(200);
        DocumentEditor *editor = newDocument(*main, text);
        main->findChild<QAction *>(QStringLiteral("mnuFilterMirror"))->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages.first().text.startsWith(QStringLiteral("Mirror would make a text of ")),
                 qPrintable(prompter.messages.first().text));
        QCOMPARE(editor->Text(), text);
    }

    void alignSelectedLinesOrWholeText_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("selectedLinesOnly");
        // The second row has a selection but chooses the whole text. The third has no selection,
        // where the answer below cancels if the selected-lines option is disabled.
        QTest::newRow("selected lines") << true << true;
        QTest::newRow("whole text with a selection") << true << false;
        QTest::newRow("whole text") << false << false;
    }
    void alignSelectedLinesOrWholeText()
    {
        QFETCH(bool, selection);
        QFETCH(bool, selectedLinesOnly);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        if (selection)
            editor->setSelection(1, 3, 3, 2); // lines 1 to 3, partly
        // The expected options mirror the dialog choices: right edge and the filler at index 1 of
        // the filler box.
        AlignOptions asked;
        asked.edge = AlignEdge::Right;
        asked.filler = '\xa0';
        // Any other dialog, or a disabled scope, cancels. The comparisons below then fail, because
        // the text stays as it was.
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *align = qobject_cast<AlignLinesDialog *>(&dialog);
            if (!align)
                return false;
            dialog.findChild<QRadioButton *>(QStringLiteral("optRight"))->setChecked(true);
            dialog.findChild<QComboBox *>(QStringLiteral("cboFiller"))->setCurrentIndex(1);
            auto *scope = dialog.findChild<QRadioButton *>(
                QLatin1String(selectedLinesOnly ? "optSelectedLines" : "optWholeText"));
            if (!scope->isEnabled())
                return false;
            scope->setChecked(true);
            return true;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsAlignLines"))->trigger();
        // Exactly one dialog is shown, the align dialog.
        QCOMPARE(prompter.shownDialogs, QStringList{QStringLiteral("dlgAlignLines")});
        const LineMeasure measure;
        auto alignLines = [&](const QByteArray &text, const AlignOptions &options) {
            return glyphsmith::alignLines(text, options, measure).text;
        };
        if (selectedLinesOnly) {
            const QByteArray lines = " (='.'=)\r\n\r\n(\")_(\")  <-- AVA";
            const qsizetype at = kArt.indexOf(lines);
            QCOMPARE(editor->Text(), kArt.left(at) + alignLines(lines, asked) + kArt.mid(at + lines.size()));
            QCOMPARE(editor->SelText(), alignLines(lines, asked));
        } else {
            QCOMPARE(editor->Text(), alignLines(kArt, asked));
        }
        // A single Undo gives the art back, so aligning takes one step.
        editor->undo();
        QCOMPARE(editor->Text(), kArt);
        // The choices come back the next time, and cancelling changes nothing.
        AlignOptions shown;
        // The second time the answer only reads the options the dialog offers and cancels. The
        // width stays 0.0 because no width was asked for.
        prompter.dialogAnswer = [&](QDialog &dialog) {
            shown = qobject_cast<AlignLinesDialog *>(&dialog)->options();
            return false;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsAlignLines"))->trigger();
        QCOMPARE(int(shown.edge), int(AlignEdge::Right));
        QCOMPARE(shown.filler, '\xa0');
        QCOMPARE(shown.width, 0.0);
        QCOMPARE(editor->Text(), kArt);
    }

    void alignToAGivenWidth()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        prompter.dialogAnswer = [](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("optCentre"))->setChecked(true);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnWidth"))->setValue(300);
            // Setting a width is expected to select the width option by itself. If it does not,
            // the answer cancels and the comparison fails.
            return dialog.findChild<QRadioButton *>(QStringLiteral("optWidth"))->isChecked();
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsAlignLines"))->trigger();
        AlignOptions asked;
        asked.edge = AlignEdge::Centre;
        asked.width = 300;
        const LineMeasure measure;
        QCOMPARE(editor->Text(), alignLines(kArt, asked, measure).text);
    }

    // Frame Lines on the selected lines frames those only and selects the frame; on the
    // whole text it frames all of it; Undo gives the text back byte for byte, and the
    // choices come back the next time.
    void frameSelectedLinesOrWholeText_data() { alignSelectedLinesOrWholeText_data(); }
    void frameSelectedLinesOrWholeText()
    {
        QFETCH(bool, selection);
        QFETCH(bool, selectedLinesOnly);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        if (selection)
            editor->setSelection(1, 3, 3, 2); // lines 1 to 3, partly
        prompter.dialogAnswer = [&](QDialog &dialog) {
            if (!qobject_cast<FrameLinesDialog *>(&dialog))
                return false;
            // Index 1 of the style box is expected to be builtInFrameStyles().at(1), the style the
            // expected options use.
            dialog.findChild<QComboBox *>(QStringLiteral("cboStyle"))->setCurrentIndex(1);
            dialog.findChild<QRadioButton *>(QStringLiteral("optCentre"))->setChecked(true);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnPadding"))->setValue(10);
            auto *scope = dialog.findChild<QRadioButton *>(
                QLatin1String(selectedLinesOnly ? "optSelectedLines" : "optWholeText"));
            if (!scope->isEnabled())
                return false;
            scope->setChecked(true);
            return true;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsFrameLines"))->trigger();
        QCOMPARE(prompter.shownDialogs, QStringList{QStringLiteral("dlgFrameLines")});
        FrameOptions asked;
        asked.style = builtInFrameStyles().at(1);
        asked.align = AlignEdge::Centre;
        asked.padding = 10;
        const LineMeasure measure;
        auto frame = [&](const QByteArray &text) { return frameLines(text, asked, measure).text; };
        if (selectedLinesOnly) {
            const QByteArray lines = " (='.'=)\r\n\r\n(\")_(\")  <-- AVA";
            const qsizetype at = kArt.indexOf(lines);
            QCOMPARE(editor->Text(), kArt.left(at) + frame(lines) + kArt.mid(at + lines.size()));
            QCOMPARE(editor->SelText(), frame(lines));
            // Framed again, the selected frame is replaced: still one frame.
            main->findChild<QAction *>(QStringLiteral("mnuToolsFrameLines"))->trigger();
            QCOMPARE(editor->Text(), kArt.left(at) + frame(lines) + kArt.mid(at + lines.size()));
            editor->undo();
        } else {
            QCOMPARE(editor->Text(), frame(kArt));
        }
        editor->undo();
        QCOMPARE(editor->Text(), kArt);
        FrameOptions shown;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            // options() fills the given FrameOptions with what the dialog shows.
            qobject_cast<FrameLinesDialog *>(&dialog)->options(&shown);
            return false;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsFrameLines"))->trigger();
        QVERIFY(shown.style == asked.style);
        QCOMPARE(int(shown.align), int(AlignEdge::Centre));
        QCOMPARE(shown.padding, 10.0);
        QCOMPARE(editor->Text(), kArt);
    }

    // A custom style: its glyphs are checked as they are typed, OK waits for good ones, and
    // the custom frame framed again stays one frame.
    void frameWithACustomStyle()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = newDocument(*main, kArt);
        QString problem;
        bool okWithBadEdges = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *style = dialog.findChild<QComboBox *>(QStringLiteral("cboStyle"));
            // The last style in the box is the custom one, where corners and edges are typed.
            style->setCurrentIndex(style->count() - 1);
            dialog.findChild<QLineEdit *>(QStringLiteral("txtCorners"))->setText(QStringLiteral("#*#*"));
            auto *edges = dialog.findChild<QLineEdit *>(QStringLiteral("txtEdges"));
            auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            // An edge outside Windows-1252 must disable OK and name the character in the problem
            // label. The answer then types good edges and accepts only if OK came back on.
            edges->setText(QStringLiteral("=\u2192"));
            okWithBadEdges = ok->isEnabled();
            problem = dialog.findChild<QLabel *>(QStringLiteral("lblProblem"))->text();
            edges->setText(QStringLiteral("=!"));
            return ok->isEnabled();
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsFrameLines"))->trigger();
        QVERIFY(!okWithBadEdges);
        QCOMPARE(problem, QStringLiteral("\"\u2192\" is not a character of Windows-1252"));
        FrameOptions asked;
        QString error;
        // The expected frame is built from the same corners and edges through customFrameStyle.
        QVERIFY(customFrameStyle("#*#*", "=!", &asked.style, &error));
        const LineMeasure measure;
        const QByteArray framed = frameLines(kArt, asked, measure).text;
        QCOMPARE(editor->Text(), framed);
        // Per this check, the first edge glyph runs along the top after the corner, and the second
        // starts a framed line after a CR LF.
        QVERIFY(framed.startsWith("#==") && framed.contains("\r\n! "));
        // Framing the custom frame again keeps one frame, so two Undos are needed: one for the
        // second framing and one for the first.
        main->findChild<QAction *>(QStringLiteral("mnuToolsFrameLines"))->trigger();
        QCOMPARE(editor->Text(), framed);
        editor->undo();
        editor->undo();
        QCOMPARE(editor->Text(), kArt);
    }

    // Tools > Frame Lines comes right after Align Lines.
    void frameLinesFollowsAlignLines()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QAction *align = main->findChild<QAction *>(QStringLiteral("mnuToolsAlignLines"));
        QList<QAction *> tools;
        // The actions come from the menu that holds Align Lines. If several menus hold it, the
        // last one found is used.
        for (QObject *holder : align->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(holder))
                tools = menu->actions();
        }
        const qsizetype at = tools.indexOf(align);
        QVERIFY(at >= 0 && at + 1 < tools.size());
        QCOMPARE(tools.at(at + 1)->objectName(), QStringLiteral("mnuToolsFrameLines"));
        // The text carries the & of its shortcut key and ends in an ellipsis, as it opens a
        // dialog.
        QCOMPARE(tools.at(at + 1)->text(), QStringLiteral("&Frame Lines\u2026"));
    }
};

GLYPHSMITH_TEST(TestLayoutCommands)
#include "tst_layoutcommands.moc"
