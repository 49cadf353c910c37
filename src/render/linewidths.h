#pragma once

#include "effects/linelayout.h"

#include <QByteArrayView>
#include <QFontMetricsF>

#include <array>
#include <memory>
#include <vector>

namespace glyphsmith {

/// The width in pixels of lines of Windows-1252 text as a document window lays them out,
/// at a size of the document font: glyphs with the font's kerning, tabs at every eighth
/// space width, and control characters as boxes. The pictures of `renderText` and the
/// width gutter of a document window measure with it. Needs a QGuiApplication; use one
/// object on one thread.
class LineMeasure : public LineWidths
{
public:
    explicit LineMeasure(double pointSize = 9.75);

    /// The advance width of one line, which holds no line end.
    double width(QByteArrayView line) const override;

    /// The width of `line` with `count` blanks before or after it, without going through
    /// the blanks one by one.
    double widthWithBlanks(QByteArrayView line, qsizetype count, char blank, bool blanksFirst) const override;

    /// The width of the line made of `runs`, a run of one byte repeated at the cost of one.
    double widthOfRuns(std::span<const Run> runs) const override;
    Pen advance(Pen pen, QByteArrayView piece) const override;
    Pen advanceBlanks(Pen pen, qsizetype count, char blank) const override;

    /// The width of every line of a text, split at CR LF, LF and a bare CR; a line end
    /// at the very end adds no empty line.
    std::vector<double> lineWidths(QByteArrayView text) const;

    /// The width of one space.
    double spaceWidth() const { return m_advance[static_cast<unsigned char>(' ')]; }

    double pointSize() const { return m_pointSize; }

private:
    double kerning(uchar left, uchar right) const;

    double m_pointSize;
    QFontMetricsF m_metrics;
    double m_advance[256];
    bool m_box[256]; // drawn as a control character's box, which no kerning reaches
    double m_tabWidth;
    // The kerning of each pair of glyphs, found the first time the pair is met: the font
    // kerns a hundred or so of the fifty thousand pairs, and a layout's width is the sum of
    // the glyphs' own widths and the kerning of each neighbouring pair.
    // A row of 256 for each left glyph, made when the glyph is first met: a measure is made
    // for every picture drawn, and a text meets a few dozen left glyphs of the 256.
    mutable std::array<std::unique_ptr<float[]>, 256> m_kerning;
};

} // namespace glyphsmith
