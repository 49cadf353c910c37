#include "linewidths.h"

#include "render/layoutrules.h"
#include "render/render.h"
#include "text/codec.h"
#include "text/lines.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace glyphsmith {
namespace {

// A document window measures at the screen's 96 dots per inch.
QFontMetricsF metricsAt(double pointSize)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    return QFontMetricsF(documentFont(pointSize), &probe);
}

constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();

} // namespace

LineMeasure::LineMeasure(double pointSize) : m_pointSize(pointSize), m_metrics(metricsAt(pointSize))
{
    // Measured as a text, as lines are: as a character alone the soft hyphen would be as
    // wide as a hyphen, while in a line it takes no room.
    for (int b = 0; b < 256; ++b) {
        const char *name = layout::controlName(uchar(b));
        m_box[b] = name != nullptr;
        m_advance[b] = name ? m_metrics.horizontalAdvance(QLatin1String(name)) + layout::kBoxPadding
                            : m_metrics.horizontalAdvance(QString(QChar(cp1252::toUnicode(uchar(b)))));
    }
    m_tabWidth = layout::kTabSpaces * m_advance[static_cast<unsigned char>(' ')];
}

double LineMeasure::kerning(uchar left, uchar right) const
{
    std::unique_ptr<float[]> &row = m_kerning[left];
    if (!row) {
        row = std::make_unique<float[]>(256);
        std::fill_n(row.get(), 256, kUnknown);
    }
    float &known = row[right];
    if (std::isnan(known)) {
        const QString pair = QString(QChar(cp1252::toUnicode(left))) + QChar(cp1252::toUnicode(right));
        known = float(m_metrics.horizontalAdvance(pair) - m_advance[left] - m_advance[right]);
    }
    return known;
}

double LineMeasure::width(QByteArrayView line) const
{
    return advance(Pen(), line).x;
}

double LineMeasure::widthWithBlanks(QByteArrayView line, qsizetype count, char blank, bool blanksFirst) const
{
    if (blanksFirst)
        return advance(advanceBlanks(Pen(), count, blank), line).x;
    return advanceBlanks(advance(Pen(), line), count, blank).x;
}

double LineMeasure::widthOfRuns(std::span<const Run> runs) const
{
    Pen pen;
    for (const Run &run : runs) {
        if (run.count == 1)
            pen = advance(pen, run.bytes);
        else if (run.bytes.size() == 1)
            pen = advanceBlanks(pen, run.count, run.bytes[0]);
        else
            for (qsizetype i = 0; i < run.count; ++i)
                pen = advance(pen, run.bytes);
    }
    return pen.x;
}

LineMeasure::Pen LineMeasure::advanceBlanks(Pen pen, qsizetype count, char blank) const
{
    const uchar byte = uchar(blank);
    if (count <= 0)
        return pen;
    pen = advance(pen, QByteArrayView(&blank, 1));
    if (byte == '\t' || m_box[byte] || m_advance[byte] == 0) {
        // Not a blank that repeats alike: one at a time.
        for (qsizetype i = 1; i < count; ++i)
            pen = advance(pen, QByteArrayView(&blank, 1));
        return pen;
    }
    // After the first, each blank adds its own width and the kerning of a pair of blanks.
    pen.x += double(count - 1) * (m_advance[byte] + kerning(byte, byte));
    return pen;
}

LineMeasure::Pen LineMeasure::advance(Pen pen, QByteArrayView line) const
{
    double x = pen.x;
    int previous = pen.previous;
    for (const char c : line) {
        const uchar byte = uchar(c);
        if (byte == '\t') {
            x = layout::nextTabStop(x, m_tabWidth);
            previous = -1;
        } else if (m_box[byte]) {
            x += m_advance[byte];
            previous = -1;
        } else if (m_advance[byte] != 0) {
            x += m_advance[byte];
            if (previous >= 0)
                x += kerning(uchar(previous), byte);
            previous = byte;
        }
        // A glyph of no width, the soft hyphen, lets its neighbours kern across it.
    }
    return {x, previous};
}

std::vector<double> LineMeasure::lineWidths(QByteArrayView text) const
{
    std::vector<double> widths;
    forEachLine(text, [&](QByteArrayView line, QByteArrayView) { widths.push_back(width(line)); });
    return widths;
}

} // namespace glyphsmith
