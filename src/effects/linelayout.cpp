#include "linelayout.h"

#include "text/lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace glyphsmith {
namespace {

constexpr char kNoBreakSpace = '\xA0';

// Blanks at the starts and ends of lines, which Mirror and Align Lines may take away.
bool isBlank(char c)
{
    return c == ' ' || c == kNoBreakSpace || c == '\t';
}

// One line of a text: what it holds and the line end after it (CR LF, LF, CR or none).
struct TextLine
{
    QByteArrayView body;
    QByteArrayView end;
};

std::vector<TextLine> splitLines(QByteArrayView text)
{
    std::vector<TextLine> lines;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) { lines.push_back({body, end}); });
    return lines;
}

// A line taken apart: the blanks it starts with, what lies between, and the blanks it ends
// with. `core` is empty for a line of blanks only.
struct Parts
{
    QByteArrayView lead;
    QByteArrayView core;
    QByteArrayView trail;
};

Parts parts(QByteArrayView body)
{
    qsizetype first = 0;
    while (first < body.size() && isBlank(body[first]))
        ++first;
    qsizetype last = body.size();
    while (last > first && isBlank(body[last - 1]))
        --last;
    return {body.first(first), body.sliced(first, last - first), body.sliced(last)};
}

QByteArray mirrored(QByteArrayView core)
{
    QByteArray out(core.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < core.size(); ++i)
        out[core.size() - 1 - i] = char(mirrorPartner(uchar(core[i])));
    return out;
}

// A width that is never zero, to divide by.
double unitWidth(const LineWidthFunction &widthOf, char blank)
{
    const double width = widthOf(QByteArrayView(&blank, 1));
    return width > 0 ? width : 1.0;
}

// The count of blanks near `estimate` for which `miss` is least; the first such count on a
// tie. `miss` is how far the line with that many blanks is from its place. Counts as far as
// a tab's width either side are tried, since a tab in the line moves only from stop to stop.
qsizetype bestCount(qsizetype estimate, const std::function<double(qsizetype)> &miss)
{
    constexpr qsizetype kReach = 8; // a tab's width in spaces
    qsizetype best = std::max<qsizetype>(0, estimate - kReach);
    double least = miss(best);
    for (qsizetype count = best + 1; count <= std::max<qsizetype>(0, estimate + kReach); ++count) {
        const double m = miss(count);
        if (m < least) {
            least = m;
            best = count;
        }
    }
    return best;
}

} // namespace

uchar mirrorPartner(uchar byte)
{
    switch (byte) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    case '<':
        return '>';
    case '>':
        return '<';
    case '/':
        return '\\';
    case '\\':
        return '/';
    case 0xAB: // «
        return 0xBB;
    case 0xBB: // »
        return 0xAB;
    case 0x8B: // ‹
        return 0x9B;
    case 0x9B: // ›
        return 0x8B;
    case '`':
        return 0xB4; // ´
    case 0xB4:
        return '`';
    default:
        return byte;
    }
}

QByteArray mirrorText(QByteArrayView text, const LineWidthFunction &widthOf)
{
    const double space = unitWidth(widthOf, ' ');
    struct Line
    {
        TextLine line;
        QByteArray picture; // the line's glyphs mirrored, without its blanks
        double lead = 0;    // the blanks before them, in spaces
        double width = 0;   // their width, in spaces, the same forwards and mirrored
        qsizetype padding = 0;
    };
    std::vector<Line> lines;
    const Line *widest = nullptr;
    for (const TextLine &line : splitLines(text)) {
        const Parts p = parts(line.body);
        Line l{line, mirrored(p.core)};
        if (!p.core.isEmpty()) {
            l.lead = std::round(widthOf(p.lead) / space);
            l.width = (widthOf(p.core) + widthOf(l.picture)) / 2 / space;
        }
        lines.push_back(std::move(l));
    }
    for (const Line &l : lines) {
        if (!l.picture.isEmpty() && (!widest || l.width > widest->width))
            widest = &l;
    }
    if (!widest) {
        // Blanks only: every line becomes empty.
        QByteArray out;
        for (const Line &l : lines)
            out.append(l.line.end);
        return out;
    }
    // A line's padding counts the spaces from its own right edge to the widest line's,
    // rounded to the nearest; the lines then move together so that the leftmost starts
    // without blanks.
    qsizetype shift = std::numeric_limits<qsizetype>::min();
    for (Line &l : lines) {
        if (l.picture.isEmpty())
            continue;
        l.padding = qsizetype(std::lround(widest->width - l.width));
        shift = std::max(shift, qsizetype(l.lead) - l.padding);
    }
    QByteArray out;
    out.reserve(text.size());
    for (const Line &l : lines) {
        if (!l.picture.isEmpty())
            out.append(QByteArray(shift - qsizetype(l.lead) + l.padding, ' ')).append(l.picture);
        out.append(l.line.end);
    }
    return out;
}

QByteArray alignLines(QByteArrayView text, const AlignOptions &options, const LineWidthFunction &widthOf)
{
    const std::vector<TextLine> lines = splitLines(text);
    double target = options.width;
    if (target <= 0) {
        target = 0;
        for (const TextLine &line : lines)
            target = std::max(target, widthOf(parts(line.body).core));
    }
    const char filler = options.filler;
    const double blank = unitWidth(widthOf, filler);
    QByteArray out;
    out.reserve(text.size());
    QByteArray trial;
    for (const TextLine &line : lines) {
        const Parts p = parts(line.body);
        if (p.core.isEmpty()) {
            out.append(line.body).append(line.end);
            continue;
        }
        const double coreWidth = widthOf(p.core);
        // The line with `count` blanks added, where the blanks go for this edge.
        auto with = [&](qsizetype count) -> const QByteArray & {
            trial.clear();
            if (options.edge == AlignEdge::Left)
                trial.append(p.core).append(QByteArray(count, filler));
            else
                trial.append(QByteArray(count, filler)).append(p.core);
            return trial;
        };
        qsizetype estimate = 0;
        std::function<double(qsizetype)> miss;
        switch (options.edge) {
        case AlignEdge::Left:
        case AlignEdge::Right:
            estimate = qsizetype(std::lround((target - coreWidth) / blank));
            miss = [&](qsizetype count) { return std::abs(widthOf(with(count)) - target); };
            break;
        case AlignEdge::Centre:
            estimate = qsizetype(std::lround((target - coreWidth) / 2 / blank));
            miss = [&](qsizetype count) {
                return std::abs(widthOf(with(count)) - coreWidth / 2 - target / 2);
            };
            break;
        }
        out.append(with(bestCount(estimate, miss)));
        if (options.edge != AlignEdge::Left)
            out.append(p.trail);
        out.append(line.end);
    }
    return out;
}

} // namespace glyphsmith
