/*
 * Builds a GlyphBank for Picture to Glyphs from a set of Windows-1252 bytes. drawnInk paints one
 * glyph black on white with the document font and turns each pixel into ink from 0 to 1.
 * makeGlyphBank draws every byte at each of kGlyphPhases sub-pixel pen offsets and crops each
 * drawing to its inked box: one row span shared by all phases, and a column span per phase. It
 * takes the advances from the given LineWidths, then fills an n by n kerning table from the same
 * LineWidths.
 */
#include "glyphbank.h"

#include "effects/linelayout.h"
#include "render/documentfont.h"
#include "text/codec.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace glyphsmith {
namespace {

constexpr int kDotsPerMeter = 3780; // 96 dpi, as the document windows and the pictures

// A glyph's coverage drawn as a picture of its text is drawn: black on white, at the pen's
// place; ink is how far a pixel went from paper to black.
std::vector<float> drawnInk(const QFont &font, QChar glyph, double penX, double baseline, int width,
                            int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so it is destroyed and its drawing finished before
        // the pixels are read below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(penX, baseline), QString(glyph));
    }
    // Ink is one float per pixel, row by row: (255 - gray) / 255, so white gives 0, black 1 and a
    // gray of 128 about 0.5.
    std::vector<float> ink(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(255 - qGray(row[x])) / 255.0f;
    }
    return ink;
}

} // namespace

GlyphBank makeGlyphBank(QByteArrayView glyphs, double pointSize, const LineWidths &widths)
{
    GlyphBank bank;
    bank.fontSize = pointSize;
    const QFont font = documentFont(pointSize);
    // A 1x1 image at 96 dpi is the paint device for the metrics, so they match the canvases that
    // drawnInk paints on.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(kDotsPerMeter);
    probe.setDotsPerMeterY(kDotsPerMeter);
    const QFontMetricsF metrics(font, &probe);
    // The line height and baseline of a document window and of render.
    const double ascent = std::floor(metrics.ascent());
    bank.lineHeight = int(ascent + std::ceil(metrics.descent()));
    const int pad = int(std::ceil(metrics.height())); // room for accents and overhangs

    for (const char byte : glyphs) {
        GlyphInk glyph;
        glyph.byte = byte;
        glyph.advance = widths.advance({}, QByteArrayView(&byte, 1)).x;
        // The pad on both sides holds overhangs, and the extra pixel holds the largest phase
        // offset, (kGlyphPhases - 1) / kGlyphPhases of a pixel.
        const int canvasWidth = int(std::ceil(glyph.advance)) + 2 * pad + 1;
        const int canvasHeight = bank.lineHeight + 2 * pad;
        std::vector<float> drawn[kGlyphPhases];
        // top and bottom are shared by all phases, so every phase of a glyph has the same top and
        // height. Only left and width differ from phase to phase.
        int top = canvasHeight, bottom = -1;
        int left[kGlyphPhases], right[kGlyphPhases];
        for (int p = 0; p < kGlyphPhases; ++p) {
            // Phase p puts the pen p / kGlyphPhases of a pixel right of the pad, on a baseline pad
            // + ascent from the canvas top.
            drawn[p] = drawnInk(font, QChar(cp1252::toUnicode(uchar(byte))), pad + double(p) / kGlyphPhases,
                                pad + ascent, canvasWidth, canvasHeight);
            left[p] = canvasWidth;
            right[p] = -1;
            for (int y = 0; y < canvasHeight; ++y)
                for (int x = 0; x < canvasWidth; ++x)
                    if (drawn[p][std::size_t(y) * std::size_t(canvasWidth) + std::size_t(x)] > 0) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left[p] = std::min(left[p], x);
                        right[p] = std::max(right[p], x);
                    }
        }
        // A glyph with no ink in any phase, such as a space, keeps the top and height that
        // GlyphInk starts with.
        if (bottom >= top) {
            glyph.top = top - pad;
            glyph.height = bottom - top + 1;
        }
        for (int p = 0; p < kGlyphPhases; ++p) {
            if (right[p] < left[p] || bottom < top)
                continue;
            // Offsets are relative to the whole-pixel pen position and the line top, so a left of
            // -1 means ink starts one pixel before the pen.
            glyph.left[p] = left[p] - pad;
            glyph.width[p] = right[p] - left[p] + 1;
            glyph.ink[p].resize(std::size_t(glyph.width[p]) * std::size_t(glyph.height));
            for (int y = 0; y < glyph.height; ++y)
                std::copy_n(
                    drawn[p].data() + std::size_t(top + y) * std::size_t(canvasWidth) + std::size_t(left[p]),
                    glyph.width[p], glyph.ink[p].data() + std::size_t(y) * std::size_t(glyph.width[p]));
        }
        bank.glyphs.push_back(std::move(glyph));
    }

    const std::size_t n = bank.glyphs.size();
    bank.kerning.resize(n * n);
    // kerning[a * n + b] is how far glyph b's advance after glyph a differs from b's advance
    // alone. For example, 4.5 after a against 5.0 alone stores -0.5.
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            const char right = bank.glyphs[b].byte;
            // The second field of the pen holds glyph a's byte, so widths measures b as the glyph
            // that follows a.
            const LineWidths::Pen pen{0, int(uchar(bank.glyphs[a].byte))};
            bank.kerning[a * n + b] =
                float(widths.advance(pen, QByteArrayView(&right, 1)).x - bank.glyphs[b].advance);
        }
    return bank;
}

} // namespace glyphsmith
