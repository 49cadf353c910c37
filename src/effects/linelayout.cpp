#include "linelayout.h"

#include "documents/documentfile.h"
#include "text/lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glyphsmith {
namespace {

constexpr char kNoBreakSpace = '\xA0';

// Blanks at the starts and ends of lines, which Mirror and Align Lines may take away.
bool isBlank(char c)
{
    return c == ' ' || c == kNoBreakSpace || c == '\t';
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
double unitWidth(const LineWidths &widths, char blank)
{
    const double width = widths.width(QByteArrayView(&blank, 1));
    return width > 0 ? width : 1.0;
}

// The count of blanks near `estimate` for which `miss` is least; the first such count on a
// tie. `miss` is how far the line with that many blanks is from its place. Counts as far as
// a tab's width either side are tried, since a tab in the line moves only from stop to stop.
template <typename Miss> qsizetype bestCount(qsizetype estimate, const Miss &miss)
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

double LineWidths::widthOfRuns(std::span<const Run> runs) const
{
    QByteArray line;
    for (const Run &run : runs) {
        for (qsizetype i = 0; i < run.count; ++i)
            line.append(run.bytes);
    }
    return width(line);
}

QString laidOutTooLargeText(const QString &effect, qint64 size)
{
    return QStringLiteral("%1 would make a text of %2 bytes, and a document holds at most %3 (%4 bytes). "
                          "Nothing was changed.")
        .arg(effect)
        .arg(size)
        .arg(maxFileSizeText())
        .arg(kMaxDocumentText);
}

LaidOutText mirrorText(QByteArrayView text, const LineWidths &widths)
{
    const double space = unitWidth(widths, ' ');
    // A line's glyphs mirrored, the blanks before them in spaces, and their width in spaces,
    // the same forwards and mirrored. Measured again in each pass rather than kept, so that
    // a text of many short lines takes no memory for each line.
    struct Measured
    {
        Parts parts;
        double lead = 0;
        double width = 0;
    };
    QByteArray picture;
    auto measure = [&](QByteArrayView body) {
        Measured m{parts(body)};
        if (!m.parts.core.isEmpty()) {
            picture = mirrored(m.parts.core);
            m.lead = std::round(widths.width(m.parts.lead) / space);
            m.width = (widths.width(m.parts.core) + widths.width(picture)) / 2 / space;
        }
        return m;
    };
    // A line of blanks only becomes empty, unless that would join a lone CR before it and
    // an LF after it into one line end.
    auto keepsBlanks = [](QByteArrayView previousEnd, QByteArrayView end) {
        return previousEnd == QByteArrayView("\r") && end.startsWith('\n');
    };
    bool any = false;
    double widest = 0;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView) {
        const Measured m = measure(body);
        if (!m.parts.core.isEmpty() && (!any || m.width > widest)) {
            widest = m.width;
            any = true;
        }
    });
    // A line's padding counts the spaces from its own right edge to the widest line's,
    // rounded to the nearest; the lines then move together so that the leftmost starts
    // without blanks.
    auto padding = [&](const Measured &m) { return qint64(std::llround(widest - m.width)); };
    qint64 shift = std::numeric_limits<qint64>::min();
    qint64 size = 0;
    qint64 pictures = 0;
    QByteArrayView previousEnd;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        const Measured m = measure(body);
        if (!m.parts.core.isEmpty()) {
            shift = std::max(shift, qint64(m.lead) - padding(m));
            size += m.parts.core.size() - qint64(m.lead) + padding(m);
            ++pictures;
        } else if (keepsBlanks(previousEnd, end)) {
            size += body.size();
        }
        size += end.size();
        previousEnd = end;
    });
    if (any)
        size += pictures * shift;
    if (size > kMaxDocumentText)
        return {QByteArray(), size, true};
    QByteArray out;
    out.reserve(size);
    previousEnd = QByteArrayView();
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        const Measured m = measure(body);
        if (!m.parts.core.isEmpty())
            out.append(QByteArray(shift - qint64(m.lead) + padding(m), ' ')).append(picture);
        else if (keepsBlanks(previousEnd, end))
            out.append(body);
        out.append(end);
        previousEnd = end;
    });
    return {out, size, false};
}

LaidOutText alignLines(QByteArrayView text, const AlignOptions &options, const LineWidths &widths)
{
    double target = options.width;
    if (target <= 0) {
        target = 0;
        forEachLine(text, [&](QByteArrayView body, QByteArrayView) {
            target = std::max(target, widths.width(parts(body).core));
        });
    }
    const char filler = options.filler;
    const double blank = unitWidth(widths, filler);
    const bool blanksFirst = options.edge != AlignEdge::Left;
    // The count of blanks a line of glyphs `core` takes, from widths of the line with blanks
    // added, each measured at the cost of the line alone.
    auto blanksFor = [&](QByteArrayView core) {
        const double coreWidth = widths.width(core);
        auto widthWith = [&](qsizetype count) {
            return widths.widthWithBlanks(core, count, filler, blanksFirst);
        };
        switch (options.edge) {
        case AlignEdge::Left:
        case AlignEdge::Right:
            return bestCount(qsizetype(std::llround((target - coreWidth) / blank)),
                             [&](qsizetype count) { return std::abs(widthWith(count) - target); });
        case AlignEdge::Centre:
            break;
        }
        return bestCount(qsizetype(std::llround((target - coreWidth) / 2 / blank)), [&](qsizetype count) {
            return std::abs(widthWith(count) - coreWidth / 2 - target / 2);
        });
    };
    // The size first, so that a result larger than a document may be is never made.
    qint64 size = 0;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        const Parts p = parts(body);
        if (p.core.isEmpty())
            size += body.size();
        else
            size += blanksFor(p.core) + p.core.size() + (blanksFirst ? p.trail.size() : 0);
        size += end.size();
    });
    if (size > kMaxDocumentText)
        return {QByteArray(), size, true};
    QByteArray out;
    out.reserve(size);
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        const Parts p = parts(body);
        if (p.core.isEmpty()) {
            out.append(body);
        } else if (blanksFirst) {
            out.append(QByteArray(blanksFor(p.core), filler)).append(p.core).append(p.trail);
        } else {
            out.append(p.core).append(QByteArray(blanksFor(p.core), filler));
        }
        out.append(end);
    });
    return {out, size, false};
}

} // namespace glyphsmith
