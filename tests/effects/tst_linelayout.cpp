// Line widths in pixels, Mirror and Align Lines, checked against pictures of the text
// drawn as a document window draws it.

#include "testmain.h"

#include "documents/documentfile.h"
#include "effects/linelayout.h"
#include "render/linewidths.h"
#include "render/render.h"
#include "text/lines.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using namespace glyphsmith;

namespace {

// The document font's measure, counting the bytes of lines it is given to measure.
class CountingWidths : public LineWidths
{
public:
    double width(QByteArrayView line) const override
    {
        measured += line.size();
        return m_measure.width(line);
    }
    double widthWithBlanks(QByteArrayView line, qsizetype count, char blank, bool blanksFirst) const override
    {
        measured += line.size();
        return m_measure.widthWithBlanks(line, count, blank, blanksFirst);
    }
    Pen advance(Pen pen, QByteArrayView piece) const override
    {
        measured += piece.size();
        return m_measure.advance(pen, piece);
    }
    Pen advanceBlanks(Pen pen, qsizetype count, char blank) const override
    {
        return m_measure.advanceBlanks(pen, count, blank);
    }
    mutable qint64 measured = 0;

private:
    LineMeasure m_measure;
};

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The first and last column with ink in each line of a picture drawn without a margin;
// -1, -1 for a line without ink.
struct Ink
{
    int left = -1;
    int right = -1;
    QList<int> columns; // every column with ink
};

QList<Ink> inkOfLines(const QImage &picture, int lines)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int height = image.height() / lines;
    QList<Ink> out(lines);
    for (int line = 0; line < lines; ++line) {
        for (int x = 0; x < image.width(); ++x) {
            for (int y = line * height; y < (line + 1) * height; ++y) {
                if (!isInk(image.pixel(x, y)))
                    continue;
                Ink &ink = out[line];
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                ink.columns.append(x);
                break;
            }
        }
    }
    return out;
}

QImage picture(const QByteArray &text, double fontSize = 9.75)
{
    RenderStyle style;
    style.margin = 0;
    style.fontSize = fontSize;
    QString error;
    const QImage image = renderText(text, style, &error);
    if (image.isNull())
        qWarning("%s", qPrintable(error));
    return image;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    QByteArray unified = text;
    unified.replace("\r\n", "\n").replace('\r', '\n');
    if (unified.endsWith('\n'))
        unified.chop(1);
    return unified.split('\n');
}

// Glyph art as it is found, each picture's lines ending in CR LF.
QByteArray art(std::initializer_list<const char *> lines)
{
    QByteArray text;
    for (const char *line : lines)
        text.append(line).append("\r\n");
    return text;
}

void addPictures()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("rabbit") << art({"(\\_/)", "(='.'=)", "(\")_(\")"});
    QTest::newRow("cat") << art({" /\\_/\\", "( o.o )", " > ^ <"});
    QTest::newRow("arrow") << art({"      /|", "-----< |", "      \\|"});
    QTest::newRow("frame") << art({"/~~~~~~~~~~~~\\", "|  \xab\xb7\xbb  |", "\\____________/"});
    QTest::newRow("signature") << art(
        {"\xab\xa4\xb0`\xb0\xa4\xbb  {[ Glyphsmith ]}  \xab\xa4\xb0\xb4\xb0\xa4\xbb",
         "   <<<(( \x95\x95\x95 ))>>>"});
    QTest::newRow("kerning pairs") << art({"AV/AV/AV", "  To Yo  \\", "WA.AW"});
    QTest::newRow("LF and CR ends") << QByteArray("/\\\n  /  \\\r(__)");
}

} // namespace

class LineLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A line's width is where a glyph after it starts: drawn after the line, a bar stands
    // that many pixels further right than drawn alone.
    void widthsAgreeWithPictures_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<double>("fontSize");
        for (double size : {9.75, 7.0, 20.0}) {
            const QByteArray at = QByteArray::number(size);
            QTest::newRow("glyph art " + at) << QByteArray("\xab\xa4\xb0`\xb0\xa4\xbb (='.'=) ") << size;
            QTest::newRow("kerning pairs " + at) << QByteArray("AVAVA To Yo LT") << size;
            QTest::newRow("a soft hyphen between a kerning pair " + at) << QByteArray("T\xado") << size;
            QTest::newRow("tabs " + at) << QByteArray("a\tWW\t.\t") << size;
            QTest::newRow("control characters " + at) << QByteArray("x\x01\x1b\x81\x9d\x7fy") << size;
            QTest::newRow("no-break spaces " + at) << QByteArray("\xa0\xa0|\xa0 \xa0") << size;
        }
    }
    void widthsAgreeWithPictures()
    {
        QFETCH(QByteArray, line);
        QFETCH(double, fontSize);
        const LineMeasure measure(fontSize);
        const int bar = inkOfLines(picture("|", fontSize), 1).first().left;
        const int after = inkOfLines(picture(line + '|', fontSize), 1).first().right;
        QVERIFY(bar >= 0 && after >= 0);
        // The bar's ink is one or two columns wide: its last column against its first.
        const int barWidth = inkOfLines(picture("|", fontSize), 1).first().right - bar;
        QVERIFY2(
            std::abs((after - barWidth - bar) - measure.width(line)) <= 1.0,
            qPrintable(
                QStringLiteral("bar at %1, measured %2").arg(after - barWidth).arg(measure.width(line))));
        // Every line of a text is measured alike.
        const std::vector<double> widths = measure.lineWidths(line + "\r\n" + line + "\n\r" + line);
        QCOMPARE(widths.size(), size_t(4));
        QCOMPARE(widths[0], measure.width(line));
        QCOMPARE(widths[2], 0.0);
        QCOMPARE(widths[3], measure.width(line));
    }

    // A line with blanks added is as wide as measured whole, kerning and tabs included.
    void widthWithBlanksIsTheWidthOfThePaddedLine()
    {
        const LineMeasure measure;
        for (const QByteArray &line : {QByteArray("AV To"), QByteArray(" A"), QByteArray("a\tWW\t."),
                                       QByteArray("x\x01y"), QByteArray()}) {
            for (const char blank : {' ', '\xa0'}) {
                for (const qsizetype count : {0, 1, 2, 7, 500}) {
                    const QByteArray blanks(count, blank);
                    QVERIFY(qAbs(measure.widthWithBlanks(line, count, blank, true) -
                                 measure.width(blanks + line)) < 1e-6);
                    QVERIFY(qAbs(measure.widthWithBlanks(line, count, blank, false) -
                                 measure.width(line + blanks)) < 1e-6);
                }
            }
        }
    }

    // The work of Align Lines grows with the text, not with the blanks it adds: the bytes
    // measured are the same for a narrow and a wide result.
    void workDoesNotGrowWithThePadding_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("left") << int(AlignEdge::Left);
        QTest::newRow("centre") << int(AlignEdge::Centre);
        QTest::newRow("right") << int(AlignEdge::Right);
    }
    void workDoesNotGrowWithThePadding()
    {
        QFETCH(int, edge);
        qint64 measured[2] = {};
        qint64 sizes[2] = {};
        for (const int wide : {0, 1}) {
            QByteArray text;
            for (int i = 0; i < 200; ++i)
                text.append("(\\_/) AV\t|\r\n");
            const CountingWidths widths;
            AlignOptions options;
            options.edge = AlignEdge(edge);
            options.width = wide ? 30000 : 300;
            const LaidOutText result = alignLines(text, options, widths);
            QVERIFY(!result.refused);
            QCOMPARE(result.size, result.text.size());
            measured[wide] = widths.measured;
            sizes[wide] = result.size;
        }
        QVERIFY2(sizes[1] > 50 * sizes[0], qPrintable(QString::number(sizes[1])));
        QCOMPARE(measured[1], measured[0]);
    }

    // A result larger than a document may be is refused before it is made, with its size,
    // after work that grows with the text only.
    void resultsLargerThanADocumentAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("width");
        const QByteArray shortLines = QByteArray("ab\n").repeated(100000);
        const QByteArray wideLine = QByteArray(1000000, 'W') + "\n" + QByteArray("x\n").repeated(1000);
        QTest::newRow("mirror under a wide line") << wideLine << -1 << 0.0;
        QTest::newRow("align right to a wide line") << wideLine << int(AlignEdge::Right) << 0.0;
        QTest::newRow("align left to a wide line") << wideLine << int(AlignEdge::Left) << 0.0;
        QTest::newRow("short lines to 32767 px") << shortLines << int(AlignEdge::Right) << 32767.0;
    }
    void resultsLargerThanADocumentAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, edge);
        QFETCH(double, width);
        const CountingWidths widths;
        AlignOptions options;
        options.edge = AlignEdge(std::max(edge, 0));
        options.width = width;
        const LaidOutText result = edge < 0 ? mirrorText(text, widths) : alignLines(text, options, widths);
        QVERIFY(result.refused);
        QVERIFY(result.text.isEmpty());
        QVERIFY2(result.size > kMaxDocumentText, qPrintable(QString::number(result.size)));
        QVERIFY2(widths.measured < 60 * text.size(), qPrintable(QString::number(widths.measured)));
        const QString message = laidOutTooLargeText(QStringLiteral("Mirror"), result.size);
        QVERIFY(message.contains(QString::number(result.size)));
        QVERIFY(message.contains(QStringLiteral("64 MB")));
    }

    // The partners are the same width, so a mirrored line is as wide as the line.
    void mirrorPartnersAreAlike()
    {
        for (double size : {7.0, 9.75, 20.0}) {
            const LineMeasure measure(size);
            for (int b = 0; b < 256; ++b) {
                const char byte = char(b), partner = char(mirrorPartner(uchar(b)));
                QCOMPARE(uchar(mirrorPartner(uchar(partner))), uchar(b));
                QCOMPARE(measure.width(QByteArrayView(&partner, 1)), measure.width(QByteArrayView(&byte, 1)));
            }
        }
        QCOMPARE(mirrorPartner('('), uchar(')'));
        QCOMPARE(mirrorPartner('/'), uchar('\\'));
        QCOMPARE(mirrorPartner(0xab), uchar(0xbb));
        QCOMPARE(mirrorPartner('b'), uchar('b'));
    }

    // Each line of the mirrored picture covers the columns that the line covers in the
    // original seen in a mirror, within a few pixels, the same for every line.
    void mirrorIsTheMirrorImage_data() { addPictures(); }
    void mirrorIsTheMirrorImage()
    {
        QFETCH(QByteArray, text);
        const LineMeasure measure;
        const QByteArray mirroredText = mirrorText(text, measure).text;
        const int lines = int(linesOf(text).size());
        QCOMPARE(int(linesOf(mirroredText).size()), lines);
        const QList<Ink> before = inkOfLines(picture(text), lines);
        const QList<Ink> after = inkOfLines(picture(mirroredText), lines);
        // A column x of the original is at axis - x in the mirror; the axis comes from the
        // widest line.
        int axis = 0, widest = -1;
        for (int i = 0; i < lines; ++i) {
            if (before[i].right - before[i].left > widest) {
                widest = before[i].right - before[i].left;
                axis = before[i].right + after[i].left;
            }
        }
        const double slack = measure.spaceWidth() / 2 + 2;
        for (int i = 0; i < lines; ++i) {
            QVERIFY2(std::abs(axis - before[i].right - after[i].left) <= slack,
                     qPrintable(QStringLiteral("line %1 starts at %2, not %3")
                                    .arg(i)
                                    .arg(after[i].left)
                                    .arg(axis - before[i].right)));
            QVERIFY(std::abs(axis - before[i].left - after[i].right) <= slack);
            // Most columns with ink have ink in the mirror too.
            const int shift = after[i].left - (axis - before[i].right);
            int matched = 0;
            for (int x : before[i].columns) {
                const int there = axis - x + shift;
                matched += std::any_of(after[i].columns.cbegin(), after[i].columns.cend(),
                                       [there](int c) { return std::abs(c - there) <= 1; });
            }
            QVERIFY2(matched >= 0.8 * before[i].columns.size(),
                     qPrintable(QStringLiteral("line %1: %2 of %3 columns")
                                    .arg(i)
                                    .arg(matched)
                                    .arg(before[i].columns.size())));
        }
    }

    void mirrorTwiceGivesTheTextBack_data()
    {
        addPictures();
        QTest::newRow("one line") << QByteArray("<-- (\xab) -->");
        QTest::newRow("decorations") << art(
            {"\x95\xb7\xa4\xb0`\xb0\xa4\xb7\x95 Macro \x95\xb7\xa4\xb0\xb4\xb0\xa4\xb7\x95", "    ~*~ ~*~",
             "\xaf\xaf\xaf\xaf\\_(\x99)_/\xaf\xaf\xaf\xaf"});
        QTest::newRow("lines of blanks between") << art({"[=]", "", "   [==]"});
    }
    void mirrorTwiceGivesTheTextBack()
    {
        QFETCH(QByteArray, text);
        for (double size : {9.75, 7.0, 20.0}) {
            const LineMeasure measure(size);
            const QByteArray once = mirrorText(text, measure).text;
            QVERIFY(once != text || text.contains("(\\_/)"));
            QCOMPARE(mirrorText(once, measure).text, text);
        }
    }

    void mirrorDetails_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("mirrored");
        QTest::newRow("a symmetric picture") << QByteArray("(\\_/)") << QByteArray("(\\_/)");
        QTest::newRow("partners swap") << QByteArray("<-[{(`") << QByteArray("\xb4)}]->");
        QTest::newRow("blanks at the ends dropped")
            << QByteArray("  /|  \r\n /_|\xa0\r\n") << QByteArray(" |\\\r\n|_\\\r\n");
        QTest::newRow("lines of blanks become empty")
            << QByteArray("  \n/\n\xa0\n") << QByteArray("\n\\\n\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("blanks only") << QByteArray("   \r\n ") << QByteArray("\r\n");
        // Emptied, the blanks would join CR and LF into one line end.
        QTest::newRow("blanks after a lone CR keep their line")
            << QByteArray("//\r  \n//\n//") << QByteArray("\\\\\r  \n\\\\\n\\\\");
    }
    void mirrorDetails()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, mirrored);
        const LineMeasure measure;
        QCOMPARE(mirrorText(text, measure).text, mirrored);
        // Every line keeps its own end.
        auto ends = [](const QByteArray &lines) {
            QList<QByteArray> out;
            forEachLine(lines, [&](QByteArrayView, QByteArrayView end) {
                if (!end.isEmpty())
                    out.append(end.toByteArray());
            });
            return out;
        };
        QCOMPARE(ends(mirrorText(text, measure).text), ends(text));
    }

    // The edge that Align Lines lines up ends within half a blank of its place, seen in the
    // picture; the glyphs of each line are left as they were.
    void alignedEdgesWithinHalfABlank_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<char>("filler");
        QTest::addColumn<double>("width");
        const QList<std::pair<const char *, AlignEdge>> edges = {
            {"left", AlignEdge::Left}, {"centre", AlignEdge::Centre}, {"right", AlignEdge::Right}};
        for (const auto &[name, edge] : edges) {
            QTest::newRow(QByteArray(name) + ", widest, spaces") << int(edge) << ' ' << 0.0;
            QTest::newRow(QByteArray(name) + ", widest, no-break spaces") << int(edge) << '\xa0' << 0.0;
            QTest::newRow(QByteArray(name) + ", 250 px") << int(edge) << ' ' << 250.0;
        }
    }
    void alignedEdgesWithinHalfABlank()
    {
        QFETCH(int, edge);
        QFETCH(char, filler);
        QFETCH(double, width);
        const QByteArray text =
            art({"   |(\\_/)|", " |(='.'=)|\xa0 ", "      |(\")_(\")|", "|AV To|", "    ",
                 "|\xab\xa4\xb0`\xb0\xa4\xbb  ~ Glyphsmith ~  \xab\xa4\xb0\xb4\xb0\xa4\xbb|", "\t|tab|"});
        const LineMeasure measure;
        AlignOptions options;
        options.edge = AlignEdge(edge);
        options.filler = filler;
        options.width = width;
        const QByteArray aligned = alignLines(text, options, measure).text;
        const QList<QByteArray> before = linesOf(text), after = linesOf(aligned);
        QCOMPARE(after.size(), before.size());
        auto glyphs = [](QByteArray line) {
            return line.replace(' ', "").replace('\xa0', "").replace('\t', "");
        };
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(glyphs(after[i]), glyphs(before[i]));
            if (glyphs(before[i]).isEmpty())
                QCOMPARE(after[i], before[i]);
            else if (options.edge != AlignEdge::Left)
                QVERIFY(after[i].endsWith(before[i].mid(before[i].lastIndexOf('|') + 1)));
            QVERIFY(!after[i].contains(filler == ' ' ? '\xa0' : ' ') || before[i].contains(' ') ||
                    filler == ' ');
        }
        // In the picture: a bar after each line shows where a left-aligned line's blanks
        // end; the lines' own bars show the other edges.
        QByteArray drawn;
        for (const QByteArray &line : after)
            drawn.append(line).append(options.edge == AlignEdge::Left ? "|\r\n" : "\r\n");
        const QList<Ink> ink = inkOfLines(picture(drawn), int(after.size()));
        const double half = measure.spaceWidth() / 2;
        double target = width;
        if (target <= 0) {
            for (const QByteArray &line : before)
                target = std::max(target, measure.width(line.trimmed().replace("\xa0", "")));
        }
        // A bar alone: where its ink starts and ends, and where the next glyph would start.
        const Ink bar = inkOfLines(picture("|"), 1).first();
        const double barAdvance = measure.width("|");
        for (int i = 0; i < after.size(); ++i) {
            if (glyphs(after[i]).isEmpty())
                continue;
            double at = 0;
            switch (options.edge) {
            case AlignEdge::Left:
                QCOMPARE(ink[i].left, bar.left);
                at = ink[i].right - bar.right; // the bar after the blanks
                break;
            case AlignEdge::Right:
                at = ink[i].right - bar.right + barAdvance;
                break;
            case AlignEdge::Centre:
                at = (ink[i].left - bar.left + ink[i].right - bar.right + barAdvance) / 2.0;
                target = (width > 0 ? width : target);
                break;
            }
            const double place = options.edge == AlignEdge::Centre ? target / 2 : target;
            QVERIFY2(std::abs(at - place) <= half + 1.5,
                     qPrintable(QStringLiteral("line %1 \"%2\" reaches %3, not %4")
                                    .arg(i)
                                    .arg(QString::fromLatin1(after[i]))
                                    .arg(at)
                                    .arg(place)));
        }
    }
};

GLYPHSMITH_TEST(LineLayoutTest)
#include "tst_linelayout.moc"
