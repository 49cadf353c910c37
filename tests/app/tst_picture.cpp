// A picture of a text, as glyphsmith-cli render draws it, shows the same ink as a document
// window showing that text: the same font, line height, glyphs, tabs and control boxes.

#include "testmain.h"

#include "documents/documenteditor.h"
#include "effects/generator.h"
#include "effects/transforms.h"
#include "render/render.h"

#include <QImage>

using namespace glyphsmith;

namespace {

// Any pixel darker than gray level 160 counts as ink, so faint edge shading on either side is
// ignored.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// Where `a` has ink that `b` lacks within one pixel, or "" when there is none.
QString strayInk(const QImage &a, const QImage &b)
{
    // Each ink pixel in a must have an ink pixel in b within its 3x3 neighbourhood; the first one
    // that has none is reported as its coordinates.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!isInk(a.pixel(x, y)))
                continue;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = b.valid(x + dx, y + dy) && isInk(b.pixel(x + dx, y + dy));
            }
            if (!matched)
                return QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return {};
}

QByteArray everyByte()
{
    QByteArray text;
    // Every byte value from 00 to FF appears once, with CR LF after each 32, giving 8 lines; the
    // bytes 0A and 0D also appear on their own inside the lines.
    for (int b = 0; b < 256; ++b) {
        text.append(char(b));
        if (b % 32 == 31)
            text.append("\r\n");
    }
    return text;
}

} // namespace

class PictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameInkAsTheDocumentWindow_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("fontSize");
        QTest::newRow("every byte, its line ends among them") << everyByte() << 9.75;
        QTest::newRow("tabs after glyphs of each width")
            << QByteArray("\t|\r\na\t|\r\nWW\t|\r\n.........\t|") << 9.75;
        QTest::newRow("a tab just short of a tab stop")
            << QByteArray("       i\t|\r\n       l\t|\r\n      ii\t|") << 9.75;
        QTest::newRow("kerning pairs, and one across a soft hyphen")
            << QByteArray("AVAVA To Yo LT\r\nT\xado WA.AW") << 9.75;
        QTest::newRow("CR LF, LF and a bare CR")
            << QByteArray("\xab\xa4\xbb\r\n\x95\xb7\n\xb4\xaf\r\x80\x83\x8c") << 9.75;
        std::uint64_t seed = 5;
        QTest::newRow("decorated lines under the Flame effect")
            << applyFlame(buildDecoratedLine(drawsFromSequence(seed)) + "\r\n" +
                          buildDecoratedLine(drawsFromSequence(seed)))
            << 9.75;
        QTest::newRow("large type") << QByteArray(
                                           "\xab\x1b\t\xbb\r\n\x95\xb7 Glyphsmith \xb4\xaf\r\n\x01\x81\x9d")
                                    << 20.0;
        QTest::newRow("small type") << QByteArray("\xab\x1b\t\xbb\r\n\x95\xb7 Glyphsmith \xb4\xaf") << 7.0;
    }
    void sameInkAsTheDocumentWindow()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, fontSize);
        RenderStyle style;
        // With no margin, the rendered picture starts at the text's first pixel, so it can be laid
        // over the viewport grab.
        style.margin = 0;
        style.fontSize = fontSize;
        QString error;
        const QImage picture = renderText(text, style, &error).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!picture.isNull(), qPrintable(error));

        DocumentEditor editor;
        // A zero-width caret leaves no ink in the grab that the picture would lack.
        editor.setCaretWidth(0);
        editor.setFont(documentFont(fontSize));
        // The extra 100 pixels each way keep the editor from cropping or wrapping the text before
        // the grab is cut down to the picture's size.
        editor.resize(picture.width() + 100, picture.height() + 100);
        editor.show();
        editor.setText(text);
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The editor keeps one pixel of paper before the text.
        const QImage shown = editor.viewport()
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(1, 0, picture.width(), picture.height());
        QCOMPARE(shown.size(), picture.size());
        // Both directions are checked, so the two images must match within a pixel each way:
        // neither may add ink the other lacks.
        QCOMPARE(strayInk(picture, shown), QString());
        QCOMPARE(strayInk(shown, picture), QString());
    }
};

GLYPHSMITH_TEST(PictureTest)
#include "tst_picture.moc"
