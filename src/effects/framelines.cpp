// Frame Lines: the frame around lines, and the frame a text already has taken away.

#include "framelines.h"

#include "documents/documentfile.h"
#include "text/lines.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace glyphsmith {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\xA0' || c == '\t';
}

QByteArrayView withoutTrailingBlanks(QByteArrayView v)
{
    qsizetype n = v.size();
    while (n > 0 && isBlank(v[n - 1]))
        --n;
    return v.first(n);
}

QByteArrayView withoutLeadingBlanks(QByteArrayView v)
{
    qsizetype n = 0;
    while (n < v.size() && isBlank(v[n]))
        ++n;
    return v.sliced(n);
}

// The blanks that every line of `text` that is not blanks only starts with, each line
// taken as `lineOf(body)` gives it.
template <typename LineOf> QByteArrayView sharedLead(QByteArrayView text, const LineOf &lineOf)
{
    bool any = false;
    QByteArrayView lead;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView) {
        const QByteArrayView line = withoutTrailingBlanks(lineOf(body));
        if (line.isEmpty())
            return;
        if (!any) {
            lead = line.first(line.size() - withoutLeadingBlanks(line).size());
            any = true;
            return;
        }
        qsizetype n = 0;
        while (n < lead.size() && n < line.size() && line[n] == lead[n])
            ++n;
        lead = lead.first(n);
    });
    return lead;
}

// Whether `body` is `first`, edges and `last`; a blank `last` may have gone with the blanks
// at the end.
bool isEdgeLine(QByteArrayView body, char first, char edge, char last)
{
    const QByteArrayView b = withoutTrailingBlanks(body);
    auto edgesOnly = [edge](QByteArrayView v) {
        return std::all_of(v.begin(), v.end(), [edge](char c) { return c == edge; });
    };
    if (b.size() >= 2 && b.front() == first && b.back() == last && edgesOnly(b.sliced(1, b.size() - 2)))
        return true;
    return isBlank(last) && !b.isEmpty() && b.front() == first && edgesOnly(b.sliced(1));
}

// A framed line's inside, without its borders; empty when `body` has no such borders.
bool insideBorders(QByteArrayView body, const FrameStyle &style, QByteArrayView *inside)
{
    const QByteArrayView b = withoutTrailingBlanks(body);
    if (b.size() < 2 || b.front() != style.left || b.back() != style.right)
        return false;
    *inside = b.sliced(1, b.size() - 2);
    return true;
}

// The lines of a text that may be a frame: how many, and where the middle ones lie.
struct FrameLines
{
    qsizetype count = 0;
    QByteArrayView top;
    QByteArrayView middle; // the lines between the top and the bottom, with their ends
    QByteArrayView bottom;
    QByteArrayView bottomEnd;
};

FrameLines frameLinesOf(QByteArrayView text)
{
    FrameLines lines;
    const char *middleStart = nullptr;
    const char *middleEnd = nullptr;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        if (lines.count == 0)
            lines.top = body;
        else if (lines.count == 1)
            middleStart = body.data();
        if (lines.count > 0) {
            middleEnd = body.data();
            lines.bottom = body;
            lines.bottomEnd = end;
        }
        ++lines.count;
    });
    if (lines.count >= 3)
        lines.middle = QByteArrayView(middleStart, middleEnd - middleStart);
    return lines;
}

bool isFrameOf(const FrameLines &lines, const FrameStyle &style)
{
    if (lines.count < 3 || !isEdgeLine(lines.top, style.topLeft, style.top, style.topRight) ||
        !isEdgeLine(lines.bottom, style.bottomLeft, style.bottom, style.bottomRight))
        return false;
    bool borders = true;
    forEachLine(lines.middle, [&](QByteArrayView body, QByteArrayView) {
        QByteArrayView inside;
        borders = borders && insideBorders(body, style, &inside);
    });
    return borders;
}

// The end the top line takes: the text's first line end, or CR LF.
QByteArrayView firstLineEnd(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return "\n";
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? QByteArrayView("\r\n") : QByteArrayView("\r");
    }
    return "\r\n";
}

// The count from `lowest` up, within `reach` of `estimate`, for which `miss` is least; the
// first such count on a tie.
template <typename Miss>
qsizetype nearestCount(qsizetype estimate, qsizetype lowest, qsizetype reach, const Miss &miss)
{
    const qsizetype from = std::max(lowest, estimate - reach);
    const qsizetype to = std::max(from, estimate + reach);
    qsizetype best = from;
    double least = miss(from);
    for (qsizetype count = from + 1; count <= to; ++count) {
        const double m = miss(count);
        if (m < least) {
            least = m;
            best = count;
        }
    }
    return best;
}

// The count from `lowest` up for which `place(count)`, which grows with the count, is nearest
// `target`, walking from `estimate`; the lower count on a tie.
template <typename Place>
qsizetype nearestPlace(qsizetype estimate, qsizetype lowest, double target, const Place &place)
{
    qsizetype count = std::max(lowest, estimate);
    double miss = std::abs(place(count) - target);
    for (double next = 0; (next = std::abs(place(count + 1) - target)) < miss;) {
        miss = next;
        ++count;
    }
    for (double next = 0; count > lowest && (next = std::abs(place(count - 1) - target)) <= miss;) {
        miss = next;
        --count;
    }
    return count;
}

// The result, made only while it stays within a document's size; counted always.
struct Output
{
    QByteArray text;
    qint64 size = 0;
    bool over = false;

    void add(QByteArrayView bytes, qsizetype count = 1)
    {
        size += qint64(bytes.size()) * count;
        if (over)
            return;
        if (size > kMaxDocumentText) {
            over = true;
            text = QByteArray();
            return;
        }
        if (bytes.size() == 1)
            text.append(count, bytes.front());
        else
            for (qsizetype i = 0; i < count; ++i)
                text.append(bytes);
    }
};

constexpr double kFar = 1e300;

// The resolution of the phases of the borders within the step of a blank.
constexpr std::size_t kPhases = 64;

// The places of one framed line, in blanks: `lead` before the line, `trail` after it.
struct Blanks
{
    qsizetype lead = 0;
    qsizetype trail = 0;
};

class Framer
{
public:
    Framer(const FrameOptions &options, const LineWidths &widths)
        : m_style(options.style), m_align(options.align), m_widths(widths)
    {
        m_space = std::max(1.0, widths.width(" "));
        // What each blank after the first adds, kerning with the one before included.
        m_step = std::max(1.0, widths.width("  ") - widths.width(" "));
        m_padding = qsizetype(std::llround(std::clamp(options.padding, 0.0, kMaxFramePadding) / m_space));
        m_rightWidth = widths.width(QByteArrayView(&m_style.right, 1));
    }

    // Pass one: the right border's x and the place of the lines, from every line inside.
    void measure(QByteArrayView line)
    {
        const double border = borderAt(line, {m_padding, m_padding});
        m_border = m_any ? std::max(m_border, border) : border;
        m_target = m_border;
        m_any = true;
        if (!line.isEmpty())
            m_end = std::max(m_end, endAt(line, m_padding));
    }

    // Pass two: where the line's right border lands aiming at the widest line's, as a
    // phase of the step of a blank. A whole blank more or less moves a border by a step, so
    // the borders can all aim at the point of the step nearest the farthest of them.
    void measurePhase(QByteArrayView line)
    {
        const Blanks blanks = place(line);
        const double at = borderAt(line, blanks) - m_border;
        // A line without blanks after it cannot move left.
        if (blanks.trail == 0)
            m_fixed = std::max(m_fixed, at);
        const double phase = at - std::floor(at / m_step) * m_step;
        m_phases.set(std::min<std::size_t>(kPhases - 1, std::size_t(phase / m_step * kPhases)));
    }

    // After pass two: the target in the middle of the shortest arc that holds the phases,
    // within half a step of the widest line's border, so that its padding stays as asked.
    void aim()
    {
        std::size_t longest = 0, end = 0, run = 0;
        for (std::size_t i = 0; i < 2 * kPhases; ++i) {
            run = m_phases[i % kPhases] ? 0 : run + 1;
            if (run > longest && run <= kPhases) {
                longest = run;
                end = i;
            }
        }
        if (longest == 0 || longest == kPhases)
            return;
        // The arc runs from just after the empty run to just before it.
        const double first = double(end + 1);
        const double last = double(end + kPhases - longest);
        const double middle = ((first + last) / 2 + 0.5) / kPhases * m_step;
        double shift = middle - std::floor(middle / m_step) * m_step;
        if (shift > m_step / 2)
            shift -= m_step;
        m_target = m_border + std::max(shift, m_fixed - m_step / 2);
    }

    // Pass three: the blanks of a line.
    Blanks place(QByteArrayView line) const
    {
        // Blanks before a line move it by whole blanks, so the estimate is off by less than
        // one, but a tab in the line moves from stop to stop.
        const bool tabs = line.contains('\t');
        const qsizetype reach = tabs ? 8 : 1;
        Blanks blanks{m_padding, 0};
        // A place from which blanks after the line can bring its border to the others': a
        // tab in the line may carry it past them. Without tabs, fewer blanks before the line
        // never carry it further.
        auto reachable = [&](qsizetype l) { return borderAt(line, {l, 0}) <= m_border + m_space / 2; };
        // Where the line sits with `l` blanks before it, against where it should.
        auto lead = [&](double estimate, double target, auto place) {
            const qsizetype from = m_padding + std::llround(estimate);
            if (tabs) {
                const qsizetype l = nearestCount(from, m_padding, reach, [&](qsizetype n) {
                    return reachable(n) ? std::abs(place(n) - target) : kFar;
                });
                return reachable(l) ? l : m_padding;
            }
            qsizetype l = nearestPlace(from, m_padding, target, place);
            while (l > m_padding && !reachable(l))
                --l;
            return l;
        };
        if (!line.isEmpty() && m_align == AlignEdge::Right) {
            blanks.lead = lead((m_end - endAt(line, m_padding)) / m_step, m_end,
                               [&](qsizetype l) { return endAt(line, l); });
        } else if (!line.isEmpty() && m_align == AlignEdge::Centre) {
            const double middle = (m_widths.width(QByteArrayView(&m_style.left, 1)) + m_border) / 2;
            auto centre = [&](qsizetype l) { return (startAt(line, l) + endAt(line, l)) / 2; };
            blanks.lead = lead((middle - centre(m_padding)) / m_step, middle, centre);
        }
        const double estimate = (m_target - borderAt(line, {blanks.lead, 0})) / m_step;
        blanks.trail = nearestPlace(std::llround(estimate), 0, m_target, [&](qsizetype r) {
            return borderAt(line, {blanks.lead, r});
        });
        return blanks;
    }

    // The count of edge glyphs that brings the top or bottom line closest to the width of
    // the framed lines.
    qsizetype edges(char first, char edge, char last) const
    {
        const double outer = m_target + m_rightWidth;
        const double corners =
            m_widths.width(QByteArrayView(&first, 1)) + m_widths.width(QByteArrayView(&last, 1));
        const double one = std::max(1.0, m_widths.width(QByteArrayView(&edge, 1)));
        return nearestCount(std::llround((outer - corners) / one), 0, 2, [&](qsizetype n) {
            const LineWidths::Run runs[] = {
                {QByteArrayView(&first, 1)}, {QByteArrayView(&edge, 1), n}, {QByteArrayView(&last, 1)}};
            return std::abs(m_widths.widthOfRuns(runs) - outer);
        });
    }

private:
    // Where the right border starts with `blanks` around `line`, measuring the whole line.
    double borderAt(QByteArrayView line, Blanks blanks) const
    {
        const LineWidths::Run runs[] = {{QByteArrayView(&m_style.left, 1)},
                                        {" ", blanks.lead},
                                        {line},
                                        {" ", blanks.trail},
                                        {QByteArrayView(&m_style.right, 1)}};
        return m_widths.widthOfRuns(runs) - m_rightWidth;
    }
    // Where `line` ends after the left border and `lead` blanks.
    double endAt(QByteArrayView line, qsizetype lead) const
    {
        const LineWidths::Run runs[] = {{QByteArrayView(&m_style.left, 1)}, {" ", lead}, {line}};
        return m_widths.widthOfRuns(runs);
    }
    // Where the first glyph of `line` starts after the left border and `lead` blanks.
    double startAt(QByteArrayView line, qsizetype lead) const
    {
        const LineWidths::Run runs[] = {{QByteArrayView(&m_style.left, 1)}, {" ", lead}, {line.first(1)}};
        return m_widths.widthOfRuns(runs) - m_widths.width(line.first(1));
    }

    const FrameStyle &m_style;
    AlignEdge m_align;
    const LineWidths &m_widths;
    double m_space = 1;
    double m_step = 1;
    qsizetype m_padding = 0;
    double m_rightWidth = 0;
    bool m_any = false;
    double m_border = 0; // where the widest line's right border starts, padded
    double m_target = 0; // where every right border aims to start
    std::bitset<kPhases> m_phases;
    double m_fixed = -kFar; // the farthest border right of the target that cannot move left
    double m_end = 0;
};

} // namespace

bool unframeLines(QByteArrayView text, const FrameStyle &style, QByteArray *inside)
{
    const FrameLines lines = frameLinesOf(text);
    const FrameStyle *found = nullptr;
    for (const FrameStyle &s : builtInFrameStyles()) {
        if (isFrameOf(lines, s)) {
            found = &s;
            break;
        }
    }
    if (!found && isFrameOf(lines, style))
        found = &style;
    if (!found)
        return false;
    auto middle = [found](QByteArrayView body) {
        QByteArrayView in;
        insideBorders(body, *found, &in);
        return in;
    };
    const QByteArrayView lead = sharedLead(lines.middle, middle);
    QByteArray out;
    out.reserve(lines.middle.size());
    qsizetype index = 0;
    forEachLine(lines.middle, [&](QByteArrayView body, QByteArrayView end) {
        const QByteArrayView line = withoutTrailingBlanks(middle(body));
        if (!line.isEmpty())
            out.append(line.sliced(lead.size()));
        out.append(++index == lines.count - 2 ? lines.bottomEnd : end);
    });
    *inside = out;
    return true;
}

LaidOutText frameLines(QByteArrayView text, const FrameOptions &options, const LineWidths &widths)
{
    QByteArray unframed;
    const QByteArrayView source =
        unframeLines(text, options.style, &unframed) ? QByteArrayView(unframed) : text;
    const bool left = options.align == AlignEdge::Left;
    const QByteArrayView lead =
        left ? sharedLead(source, [](QByteArrayView body) { return body; }) : QByteArrayView();
    // A line as it goes inside the frame.
    auto inner = [&](QByteArrayView body) {
        const QByteArrayView line = withoutTrailingBlanks(body);
        if (line.isEmpty())
            return line;
        return left ? line.sliced(lead.size()) : withoutLeadingBlanks(line);
    };
    Framer framer(options, widths);
    forEachLine(source, [&](QByteArrayView body, QByteArrayView) { framer.measure(inner(body)); });
    forEachLine(source, [&](QByteArrayView body, QByteArrayView) { framer.measurePhase(inner(body)); });
    framer.aim();

    const FrameStyle &style = options.style;
    const QByteArrayView firstEnd = firstLineEnd(source);
    Output out;
    auto edgeLine = [&](char first, char edge, char last) {
        out.add(QByteArrayView(&first, 1));
        out.add(QByteArrayView(&edge, 1), framer.edges(first, edge, last));
        out.add(QByteArrayView(&last, 1));
    };
    edgeLine(style.topLeft, style.top, style.topRight);
    out.add(firstEnd);
    QByteArrayView lastEnd;
    forEachLine(source, [&](QByteArrayView body, QByteArrayView end) {
        const QByteArrayView line = inner(body);
        const Blanks blanks = framer.place(line);
        out.add(QByteArrayView(&style.left, 1));
        out.add(" ", blanks.lead);
        out.add(line);
        out.add(" ", blanks.trail);
        out.add(QByteArrayView(&style.right, 1));
        out.add(end.isEmpty() ? firstEnd : end);
        lastEnd = end;
    });
    edgeLine(style.bottomLeft, style.bottom, style.bottomRight);
    out.add(lastEnd);
    if (out.over)
        return {QByteArray(), out.size, true};
    return {out.text, out.size, false};
}

} // namespace glyphsmith
