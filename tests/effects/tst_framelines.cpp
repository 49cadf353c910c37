// Frame Lines, checked against pictures of the framed text drawn as a document window
// draws it: where each right border's ink starts, and where the corners end.

#include "testmain.h"

#include "documents/documentfile.h"
#include "effects/framelines.h"
#include "render/linewidths.h"
#include "render/render.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace glyphsmith;

// Registers FrameStyle as a metatype so addColumn and QFETCH can carry it in test data.
Q_DECLARE_METATYPE(glyphsmith::FrameStyle)

namespace {

QImage picture(QByteArrayView line)
{
    RenderStyle style;
    style.margin = 0;
    QString error;
    // Converting to RGB32 makes pixel() return plain RGB; a failed render gives a null image,
    // whose zero width makes both scans below return -1.
    const QImage image = renderText(line, style, &error).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        qWarning("%s", qPrintable(error));
    return image;
}

bool isInk(QRgb pixel)
{
    // Only pixels darker than grey 250 count as ink, so the faintest antialiasing next to white is
    // ignored.
    return qGray(pixel) < 250;
}

// The leftmost column where `with` has ink that `without` lacks: where the glyph that
// `with` has more starts to show.
int firstNewInk(const QImage &with, const QImage &without)
{
    // Scans column by column from the left, so the first hit is the leftmost column. Pixels
    // outside `without` count as white, and ink that `without` also has at the same place is
    // skipped.
    for (int x = 0; x < with.width(); ++x) {
        for (int y = 0; y < with.height(); ++y) {
            const QRgb old =
                x < without.width() && y < without.height() ? without.pixel(x, y) : qRgb(255, 255, 255);
            if (isInk(with.pixel(x, y)) && with.pixel(x, y) != old)
                return x;
        }
    }
    return -1;
}

// The rightmost column with ink.
int lastInk(const QImage &image)
{
    // Scans from the right edge, so the first column with any ink is returned.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isInk(image.pixel(x, y)))
                return x;
        }
    }
    return -1;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    QByteArray unified = text;
    // Turns CR LF and lone CR into LF, then drops a single trailing break, so "a\r\nb\r\n" gives
    // ["a", "b"] and an empty text gives one empty line.
    unified.replace("\r\n", "\n").replace('\r', '\n');
    if (unified.endsWith('\n'))
        unified.chop(1);
    return unified.split('\n');
}

QByteArray crlf(std::initializer_list<const char *> lines)
{
    QByteArray text;
    // Every line gets CR LF, the last one too.
    for (const char *line : lines)
        text.append(line).append("\r\n");
    return text;
}

QList<std::pair<QByteArray, QByteArray>> texts()
{
    // Prose, glyph art, tabs with high bytes, and one line ended by LF only, so that frames are
    // measured on glyphs of many widths and on breaks other than CR LF.
    return {
        {"prose", crlf({"Tried as a new user would, making a framed sign:", "the borders still landed at",
                        "128, 126 and 125 px. To You, AV LT", "", "Yours, W."})},
        {"glyph art", crlf({"  (\\_/)", " (='.'=)", "(\")_(\")  <-- AVA",
                            "\xab\xa4\xb0`\xb0\xa4\xbb  {[ Glyphsmith ]}  \xab\xa4\xb0\xb4\xb0\xa4\xbb",
                            "   <<<(( \x95\x95\x95 ))>>>"})},
        {"tabs and high glyphs", crlf({"\tTab\tstops\t.", "\xaf\xaf\xaf \xa6 \xab\xbb \x89", "x\t\xaf\xa6",
                                       "\xbb\xbb\xbb\xbb\xbb\xbb\xbb", "\x89\x89 W\xaf"})},
        {"one line, LF", "AVAVA To Yo\n"},
    };
}

FrameStyle custom()
{
    FrameStyle style;
    QString error;
    // Corners go top left, top right, bottom left, bottom right, and edges horizontal then
    // vertical, so '=' runs along the top and bottom and '!' down the sides. On a refusal the
    // error is only logged and a default FrameStyle is returned.
    if (!customFrameStyle("#*#*", "=!", &style, &error))
        qWarning("%s", qPrintable(error));
    return style;
}

QList<FrameStyle> allStyles()
{
    // The custom style comes last and has an empty name, which the rows below call "custom".
    return builtInFrameStyles() + QList<FrameStyle>{custom()};
}

const char *alignName(AlignEdge edge)
{
    return edge == AlignEdge::Left ? "left" : edge == AlignEdge::Centre ? "center" : "right";
}

} // namespace

class FrameLinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every right border starts within half a space of the same x in the picture, found
    // as the first column where the line drawn whole has ink that the line drawn without
    // its border lacks; the top and bottom lines end where the borders end, within half an
    // edge glyph.
    void bordersLineUpInPictures_data()
    {
        QTest::addColumn<FrameStyle>("style");
        QTest::addColumn<int>("align");
        QTest::addColumn<QByteArray>("text");
        // One row for each style, alignment and sample text.
        for (const FrameStyle &style : allStyles()) {
            for (const AlignEdge edge : {AlignEdge::Left, AlignEdge::Centre, AlignEdge::Right}) {
                for (const auto &[name, text] : texts()) {
                    const QByteArray styleName = style.name.isEmpty() ? QByteArray("custom") : style.name;
                    QTest::addRow("%s %s %s", styleName.constData(), alignName(edge), name.constData())
                        << style << int(edge) << text;
                }
            }
        }
    }
    void bordersLineUpInPictures()
    {
        QFETCH(FrameStyle, style);
        QFETCH(int, align);
        QFETCH(QByteArray, text);
        const LineMeasure measure;
        FrameOptions options;
        options.style = style;
        options.align = AlignEdge(align);
        const LaidOutText framed = frameLines(text, options, measure);
        QVERIFY(!framed.refused);
        const QList<QByteArray> lines = linesOf(framed.text);
        // Framing adds exactly two lines, the top and the bottom.
        QCOMPARE(lines.size(), linesOf(text).size() + 2);
        QList<int> borders;
        int borderEnd = 0;
        // Only the lines between the top and bottom carry the left and right borders.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QByteArray &line = lines[i];
            QCOMPARE(line.front(), style.left);
            QCOMPARE(line.back(), style.right);
            const QImage whole = picture(line);
            // chopped(1) drops the right border glyph, so the first column of new ink is where
            // that border starts.
            borders.append(firstNewInk(whole, picture(line.chopped(1))));
            // borderEnd ends up as the rightmost ink over all bordered lines, which the top and
            // bottom lines are compared with.
            borderEnd = std::max(borderEnd, lastInk(whole));
        }
        const auto [least, most] = std::minmax_element(borders.cbegin(), borders.cend());
        const double halfSpace = measure.spaceWidth() / 2;
        // Half the spread must stay within half a space plus a pixel: borders at 125 and 128 px
        // give 1.5, which passes if half a space is at least 0.5 px.
        QVERIFY2((*most - *least) / 2.0 <= halfSpace + 1,
                 qPrintable(QStringLiteral("right borders start from x %1 to %2 px").arg(*least).arg(*most)));
        // Checks only the first line, the top, and the last line, the bottom.
        for (const qsizetype at : {qsizetype(0), lines.size() - 1}) {
            const char edge = at == 0 ? style.top : style.bottom;
            const double halfEdge = measure.width(QByteArrayView(&edge, 1)) / 2;
            const int end = lastInk(picture(lines[at]));
            // The glyphs' own margins differ by a pixel or so, beside the antialiasing.
            QVERIFY2(std::abs(end - borderEnd) <= halfEdge + 2,
                     qPrintable(QStringLiteral("line %1 ends at x %2 px, the borders at %3 px")
                                    .arg(at)
                                    .arg(end)
                                    .arg(borderEnd)));
        }
    }

    // Framing a frame replaces it, in the same style or another, and a custom style's frame
    // too; a text that only starts like a frame gets one around it.
    void framingAgainReplacesTheFrame_data()
    {
        QTest::addColumn<FrameStyle>("first");
        QTest::addColumn<FrameStyle>("second");
        QTest::addColumn<int>("align");
        const QList<FrameStyle> styles = allStyles();
        for (const AlignEdge edge : {AlignEdge::Left, AlignEdge::Centre, AlignEdge::Right}) {
            for (qsizetype i = 0; i < styles.size(); ++i) {
                // Each style is paired with the next one, and the modulo pairs the last style with
                // the first.
                const FrameStyle &other = styles[(i + 1) % styles.size()];
                const QByteArray a = styles[i].name.isEmpty() ? QByteArray("custom") : styles[i].name;
                const QByteArray b = other.name.isEmpty() ? QByteArray("custom") : other.name;
                QTest::addRow("%s twice, %s", a.constData(), alignName(edge))
                    << styles[i] << styles[i] << int(edge);
                // A custom frame is known to a frame of the same style only.
                if (!styles[i].name.isEmpty())
                    QTest::addRow("%s then %s, %s", a.constData(), b.constData(), alignName(edge))
                        << styles[i] << other << int(edge);
            }
        }
    }
    void framingAgainReplacesTheFrame()
    {
        QFETCH(FrameStyle, first);
        QFETCH(FrameStyle, second);
        QFETCH(int, align);
        const LineMeasure measure;
        for (const auto &[name, text] : texts()) {
            FrameOptions options;
            options.style = first;
            options.align = AlignEdge(align);
            // The two passes use different padding, 9 then 4, so a second framing that kept any
            // part of the first frame would not equal framing the raw text once.
            options.padding = 9;
            const QByteArray once = frameLines(text, options, measure).text;
            options.style = second;
            options.padding = 4;
            const QByteArray twice = frameLines(once, options, measure).text;
            QCOMPARE(twice, frameLines(text, options, measure).text);
            QByteArray inside;
            // unframeLines must strip exactly one frame: what is left inside must not unframe
            // again.
            QVERIFY(unframeLines(twice, second, &inside));
            QVERIFY(!unframeLines(inside, second, &inside));
        }
    }

    void onlyAWholeFrameIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("another custom style") << crlf({"#=====*", "! a !", "#=====*"});
        // Each text below looks only partly like a frame, so framing must wrap it rather than
        // replace anything.
        QTest::newRow("a top line only") << crlf({"+---+", "| a |", "text"});
        QTest::newRow("a bottom line only") << crlf({"text", "| a |", "+---+"});
        QTest::newRow("a line without its right border") << crlf({"+---+", "| a |", "| b", "+---+"});
        QTest::newRow("two lines") << crlf({"+---+", "+---+"});
        QTest::newRow("another style's corners") << crlf({".---+", "| a |", "'---+"});
    }
    void onlyAWholeFrameIsReplaced()
    {
        QFETCH(QByteArray, text);
        const LineMeasure measure;
        FrameOptions options;
        // Every original line must appear inside the framed line just below the top, showing that
        // the text was wrapped, not rewritten.
        const QList<QByteArray> framed = linesOf(frameLines(text, options, measure).text);
        const QList<QByteArray> lines = linesOf(text);
        QCOMPARE(framed.size(), lines.size() + 2);
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(framed[i + 1].contains(lines[i]), framed[i + 1].constData());
    }

    // Line ends stay as they are; the top line takes the first, and a last line without
    // one gets it too. An empty text is one empty line.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("framed");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n")
                               << QByteArray("+-----+\r\n| a |\r\n| b |\r\n+-----+\r\n");
        QTest::newRow("LF, none at the end")
            << QByteArray("a\nb") << QByteArray("+-----+\n| a |\n| b |\n+-----+");
        // The top takes the first break "\r", and the bottom takes the last line's "\n".
        QTest::newRow("mixed") << QByteArray("a\rb\n") << QByteArray("+-----+\r| a |\r| b |\n+-----+\n");
        // A text with no break at all gets CR LF after the top and after its line, and the bottom
        // line gets none.
        QTest::newRow("no line end") << QByteArray("a") << QByteArray("+-----+\r\n| a |\r\n+-----+");
        // An empty text is framed as a single blank line.
        QTest::newRow("empty") << QByteArray() << QByteArray("+----+\r\n|   |\r\n+----+");
    }
    void lineEnds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, framed);
        const LineMeasure measure;
        const QByteArray made = frameLines(text, FrameOptions(), measure).text;
        // The counts of blanks and edges belong to the font; the line ends are what is checked.
        auto ends = [](QByteArray t) { return t.replace(' ', "").replace('-', ""); };
        QCOMPARE(ends(made), ends(framed));
    }

    // Left keeps the shape of glyph art: only the blanks all lines share go.
    void leftKeepsTheShape()
    {
        const LineMeasure measure;
        FrameOptions options;
        // With no padding, the shared blanks go: the lines start with 5, 4 and 3 blanks, 3 are
        // dropped, and 2, 1 and 0 remain after the border.
        options.padding = 0;
        const QList<QByteArray> lines =
            linesOf(frameLines(crlf({"     /\\", "    /  \\", "   /____\\"}), options, measure).text);
        QCOMPARE(lines[1].left(4), QByteArray("|  /"));
        QCOMPARE(lines[2].left(4), QByteArray("| / "));
        QCOMPARE(lines[3].left(3), QByteArray("|/_"));
    }

    // A frame larger than a document may be is refused before it is made.
    void tooLargeIsRefused()
    {
        const LineMeasure measure;
        // The 400 short lines are widened towards the width of the 200,000-character line, so the
        // framed size goes past kMaxDocumentText.
        const QByteArray text = QByteArray(200000, 'W') + "\r\n" + QByteArray("x\r\n").repeated(400);
        const LaidOutText framed = frameLines(text, FrameOptions(), measure);
        QVERIFY(framed.refused);
        QVERIFY(framed.text.isEmpty());
        // size still reports how large the refused frame would be, even though text is empty.
        QVERIFY(framed.size > kMaxDocumentText);
    }

    void customStylesAreChecked_data()
    {
        QTest::addColumn<QByteArray>("corners");
        QTest::addColumn<QByteArray>("edges");
        QTest::addColumn<QString>("error");
        QTest::newRow("three corners") << QByteArray("+++") << QByteArray("-|")
                                       << QStringLiteral("The corners are four glyphs (top left, top right, "
                                                         "bottom left, bottom right), not 3");
        QTest::newRow("one edge") << QByteArray("++++") << QByteArray("-")
                                  << QStringLiteral("The edges are two glyphs (the horizontal one, then the "
                                                    "vertical one), not 1");
        QTest::newRow("a tab") << QByteArray("++\t+") << QByteArray("-|")
                               << QStringLiteral("A corner cannot be the control character 0x09");
        QTest::newRow("a blank edge") << QByteArray("++++") << QByteArray("- ")
                                      << QStringLiteral("An edge must be a visible glyph, not a blank or the "
                                                        "soft hyphen (0x20)");
        // An empty expected error marks a row that must be accepted; a blank corner is allowed
        // while a blank edge is not.
        QTest::newRow("a blank corner") << QByteArray(" ++ ") << QByteArray("-|") << QString();
    }
    void customStylesAreChecked()
    {
        QFETCH(QByteArray, corners);
        QFETCH(QByteArray, edges);
        QFETCH(QString, error);
        FrameStyle style;
        QString said;
        // Acceptance must match an empty message, and any message must match word for word.
        QCOMPARE(customFrameStyle(corners, edges, &style, &said), error.isEmpty());
        QCOMPARE(said, error);
    }

    // One picture of each style, for the eye: under $GLYPHSMITH_FRAME_PICTURES when set.
    void picturesForTheEye()
    {
        const QString folder = qEnvironmentVariable("GLYPHSMITH_FRAME_PICTURES");
        if (folder.isEmpty())
            QSKIP("GLYPHSMITH_FRAME_PICTURES names no folder");
        QDir().mkpath(folder);
        const LineMeasure measure;
        for (const FrameStyle &style : allStyles()) {
            FrameOptions options;
            options.style = style;
            options.align = AlignEdge::Centre;
            // texts()[1] is the glyph art sample, drawn at twice the scale so the frame can be
            // inspected by eye.
            const QByteArray framed = frameLines(texts()[1].second, options, measure).text;
            RenderStyle look;
            look.scale = 2;
            QString error;
            const QString path =
                folder + QLatin1Char('/') +
                QString::fromLatin1(style.name.isEmpty() ? QByteArray("custom") : style.name) +
                QStringLiteral(".png");
            QVERIFY(renderText(framed, look, &error).save(path));
            qInfo("%s", qPrintable(path));
        }
    }
};

GLYPHSMITH_TEST(FrameLinesTest)
#include "tst_framelines.moc"
