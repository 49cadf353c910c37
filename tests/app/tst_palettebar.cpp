/*
 * Starts the real main window through startMain with a ScriptedPrompter, then checks the palette
 * list List1. Each item's tooltip must give the character's name, code point, byte and drawn
 * width. Return or keypad Enter must insert the current item in place of the editor's selection as
 * one undo step. Items are found by the bytes they store under Qt::UserRole.
 */
#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "render/render.h"
#include "widgets/glyphtip.h"
#include "widgets/prompter.h"

#include <QFontMetrics>
#include <QListWidget>

using namespace glyphsmith;
using glyphsmith::testing::startMain;

namespace {

// Walks List1 in order and returns the first item whose Qt::UserRole data equals the bytes, or
// null when none does.
QListWidgetItem *paletteItem(frmMain &main, const QByteArray &bytes)
{
    for (int i = 0; i < main.List1()->count(); ++i) {
        if (main.List1()->item(i)->data(Qt::UserRole).toByteArray() == bytes)
            return main.List1()->item(i);
    }
    return nullptr;
}

} // namespace

// The palette for the eye and the keyboard: what each item is, and Enter to insert it.
class TestPaletteBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Closing every top-level window after each test means the next startMain begins without
    // windows left over from the one before.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    }

    void eachItemSaysWhatItIs_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("degree") << QByteArray("\xB0") << QStringList{"DEGREE SIGN", "U+00B0", "byte B0"};
        // A byte with no name shows a placeholder, which the tooltip escapes as rich text, so the
        // check looks for the escaped form.
        QTest::newRow("a byte without a glyph")
            << QByteArray("\x81") << QStringList{"&lt;control-0081&gt;", "U+0081", "byte 81"};
    }
    void eachItemSaysWhatItIs()
    {
        QFETCH(QByteArray, item);
        QFETCH(QStringList, parts);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QListWidgetItem *entry = paletteItem(*main, item);
        QVERIFY(entry);
        const QString tip = entry->toolTip();
        for (const QString &part : parts)
            QVERIFY2(tip.contains(part), qPrintable(tip));
        // Its width as the document font draws it.
        const int width = QFontMetrics(documentFont(9.75)).horizontalAdvance(entry->text());
        // The byte 0x81 is allowed to draw with zero width; every other row must advance the pen.
        QVERIFY(width > 0 || item == "\x81");
        QVERIFY2(tip.contains(QStringLiteral("%1 px wide").arg(width)), qPrintable(tip));
        // Every item has one.
        for (int i = 0; i < main->List1()->count(); ++i)
            QVERIFY(!main->List1()->item(i)->toolTip().isEmpty());
    }

    void enterInsertsAsADoubleClickDoes()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->activeDocument()->rtfText();
        editor->setText("one two");
        editor->setSelection(0, 4, 0, 7);
        QListWidgetItem *degree = paletteItem(*main, "\xB0");
        main->List1()->setCurrentItem(degree);
        main->List1()->setFocus();
        QTest::keyClick(main->List1(), Qt::Key_Return);
        QCOMPARE(editor->Text(), QByteArray("one \xB0"));
        // The keypad Enter inserts at the caret, which sits after the first insertion, so the byte
        // appears twice.
        QTest::keyClick(main->List1(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(editor->Text(), QByteArray("one \xB0\xB0"));
        // One undo step each, as a double click.
        editor->undo();
        QCOMPARE(editor->Text(), QByteArray("one \xB0"));
    }
};

GLYPHSMITH_TEST(TestPaletteBar)
#include "tst_palettebar.moc"
