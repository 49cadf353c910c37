#include "render.h"

#include "render/layoutrules.h"
#include "render/linewidths.h"
#include "text/codec.h"
#include "text/lines.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace glyphsmith {
namespace {

// A document window measures and draws at the screen's 96 dots per inch; the pictures
// do the same, whatever the image format's default.
constexpr int kDotsPerMeter = 3780; // 96 dpi
using layout::controlName;
using layout::nextTabStop;

// One piece of a line: a run of glyphs, a tab, or one control character.
struct Piece
{
    enum Kind { Glyphs, Tab, Control } kind;
    QString text; // the glyphs, or the control character's name
    double x = 0;
    double width = 0;
};

struct Line
{
    std::vector<Piece> pieces;
    double width = 0;
};

// The number of lines and the width of the widest one, in one pass that makes nothing of
// the size of the text.
struct Extent
{
    qsizetype lines = 0;
    double width = 0;
};

Extent measureText(QByteArrayView text, const LineMeasure &measure)
{
    Extent extent;
    forEachLine(text, [&](QByteArrayView line, QByteArrayView) {
        ++extent.lines;
        extent.width = std::max(extent.width, measure.width(line));
    });
    return extent;
}

Line layoutLine(QByteArrayView bytes, const QFontMetricsF &metrics)
{
    Line line;
    const double tabWidth = layout::kTabSpaces * metrics.horizontalAdvance(QLatin1Char(' '));
    double x = 0;
    QString run;
    auto endRun = [&] {
        if (run.isEmpty())
            return;
        const double width = metrics.horizontalAdvance(run);
        line.pieces.push_back({Piece::Glyphs, run, x, width});
        x += width;
        run.clear();
    };
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        if (byte == '\t') {
            endRun();
            const double next = nextTabStop(x, tabWidth);
            line.pieces.push_back({Piece::Tab, {}, x, next - x});
            x = next;
        } else if (const char *name = controlName(byte)) {
            endRun();
            const QString text = QLatin1String(name);
            const double width = metrics.horizontalAdvance(text) + layout::kBoxPadding;
            line.pieces.push_back({Piece::Control, text, x, width});
            x += width;
        } else {
            run.append(QChar(cp1252::toUnicode(byte)));
        }
    }
    endRun();
    line.width = x;
    return line;
}

// Entry v is the colour of a pixel whose coverage drawing left at grey v: paper at 255,
// ink at 0, and between them the mix, taken on premultiplied colours so that ink over a
// transparent paper keeps its own colour.
QList<QRgb> inkTable(const QColor &paper, const QColor &ink)
{
    const QRgb p = qPremultiply(paper.rgba()), k = qPremultiply(ink.rgba());
    QList<QRgb> table(256);
    for (int v = 0; v < 256; ++v) {
        const int a = 255 - v; // how much ink
        auto mix = [a](int from, int to) { return (from * (255 - a) + to * a + 127) / 255; };
        table[v] = qUnpremultiply(qRgba(mix(qRed(p), qRed(k)), mix(qGreen(p), qGreen(k)),
                                        mix(qBlue(p), qBlue(k)), mix(qAlpha(p), qAlpha(k))));
    }
    return table;
}

} // namespace

QFont documentFont(double pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    return font;
}

QImage renderText(QByteArrayView text, const RenderStyle &style, QString *error)
{
    const QFont font = documentFont(style.fontSize);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(kDotsPerMeter);
    probe.setDotsPerMeterY(kDotsPerMeter);
    const QFontMetricsF metrics(font, &probe);
    // The editor's line height: whole pixels above the baseline (rounded down) and below
    // it (rounded up).
    const double ascent = std::floor(metrics.ascent());
    const double lineHeight = ascent + std::ceil(metrics.descent());

    double pixelWidth = 0;
    double pixelHeight = 0;
    auto tooLarge = [&](double width, qsizetype lineCount, const char *about) {
        const double logicalWidth = std::ceil(width) + 2.0 * style.margin;
        const double logicalHeight = lineHeight * double(lineCount) + 2.0 * style.margin;
        pixelWidth = std::ceil(logicalWidth * style.scale);
        pixelHeight = std::ceil(logicalHeight * style.scale);
        if (pixelWidth > kMaxRenderSide || pixelHeight > kMaxRenderSide) {
            *error = QStringLiteral("The picture would be %1%2 x %3 pixels; the largest side is %4.")
                         .arg(QLatin1String(about))
                         .arg(pixelWidth, 0, 'f', 0)
                         .arg(pixelHeight, 0, 'f', 0)
                         .arg(kMaxRenderSide);
            return true;
        }
        if (pixelWidth * pixelHeight > double(kMaxRenderPixels)) {
            *error = QStringLiteral("The picture would be %1%2 x %3 pixels (%4 million); the most a picture "
                                    "may have is %5 million pixels.")
                         .arg(QLatin1String(about))
                         .arg(pixelWidth, 0, 'f', 0)
                         .arg(pixelHeight, 0, 'f', 0)
                         .arg(pixelWidth * pixelHeight / 1e6, 0, 'f', 1)
                         .arg(kMaxRenderPixels / 1'000'000);
            return true;
        }
        return false;
    };
    // The size is known from one pass over the text before anything of its size is made.
    const Extent extent = measureText(text, LineMeasure(style.fontSize));
    if (tooLarge(extent.width, extent.lines, "about "))
        return {};

    std::vector<Line> lines;
    lines.reserve(size_t(extent.lines));
    double width = 0;
    forEachLine(text, [&](QByteArrayView bytes, QByteArrayView) {
        lines.push_back(layoutLine(bytes, metrics));
        width = std::max(width, lines.back().width);
    });
    if (tooLarge(width, qsizetype(lines.size()), ""))
        return {};

    // The text is drawn as ink coverage, black on white, and the colours come in through a
    // table of 256 mixes of paper and ink: the same pixels as drawing in colour, and an
    // image of one byte per pixel, which codes as PNG several times faster and smaller.
    QImage image(std::max(1, int(pixelWidth)), std::max(1, int(pixelHeight)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.setDevicePixelRatio(style.scale);
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    // Control characters' boxes reach from the font's full ascent, rounded up, to one pixel
    // under the baseline, as the editor draws them.
    const double boxHeight = std::ceil(metrics.ascent());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double top = style.margin + lineHeight * double(i);
        const double baseline = top + ascent;
        for (const Piece &piece : lines[i].pieces) {
            const double x = style.margin + piece.x;
            switch (piece.kind) {
            case Piece::Glyphs:
                painter.setPen(Qt::black);
                painter.drawText(QPointF(x, baseline), piece.text);
                break;
            case Piece::Tab:
                break;
            case Piece::Control: {
                // As the editor shows it: the name in paper colour on a box of ink
                // whose corners are cut by a pixel.
                const QRectF box(x + 1, baseline - boxHeight, piece.width - 1, boxHeight + 1);
                painter.fillRect(box.adjusted(0, 1, 0, -1), Qt::black);
                painter.fillRect(box.adjusted(1, 0, -1, 0), Qt::black);
                painter.setPen(Qt::white);
                painter.drawText(QPointF(x + 2, baseline), piece.text);
                break;
            }
            }
        }
    }
    painter.end();

    QImage coloured(image.size(), QImage::Format_Indexed8);
    coloured.setDotsPerMeterX(kDotsPerMeter);
    coloured.setDotsPerMeterY(kDotsPerMeter);
    coloured.setColorTable(inkTable(style.background, style.foreground));
    for (int y = 0; y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *to = coloured.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            to[x] = uchar((qRed(from[x]) + 2 * qGreen(from[x]) + qBlue(from[x])) >> 2);
    }
    return coloured;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace glyphsmith
