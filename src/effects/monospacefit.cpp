#include "monospacefit.h"

#include "documents/documentfile.h"
#include "text/lines.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

// How a line of fixed-width art is laid out again.
//
// Each non-blank character of a line has a target: its column (tabs reach the next multiple
// of 8) times the cell, in pixels from the start of the line. A character is "placed" when
// it starts within half a blank (half a space's width) of its target. Before each character
// the fit puts some number k >= 0 of spaces; with k spaces its start is the pen after the
// character before it and the spaces, with the font's kerning of each pair, so that the
// starts a character can take form a ladder with one space's width between rungs, from the
// start it has with no blank on. When that lowest rung lies left of the target's window, a
// rung lands in the window (the window is one blank wide) and the character can be placed;
// when the character before it, wider than its cell, pushed the lowest rung past the window,
// it cannot, and takes the lowest rung, so that the excess goes back at the next character
// with room to spare and lines never drift.
//
// Drawn, a glyph stands on the quarter pixel at or left of its pen, so the fit counts a
// character as placed only when its rung is a quarter pixel inside the window's left edge;
// a character whose ladder has no rung there takes the nearer of the two rungs around the
// window. Where the rungs of a character fall against its window is set by the widths of
// the glyphs before it in its line, whatever blanks they get, so the one free choice that
// moves them all is the cell (chooseFitCell).
//
// Placing each character on the rung nearest its target, one after another, loses every
// character that a wide one before it pushed out. Taking a lower rung for a character, or
// even leaving it out of its window, can give the characters after it the room they lack:
// in a run of wide letters, one letter set a little early lets the next land. So each line
// is a small dynamic programme over its characters, whose states are the pens after a
// character along with how many characters they placed and how far all of them are from
// their targets. A state is dropped when another stands as far left, placed as many and
// misses no more; of the rest, none more than two placed characters behind the best, only
// the leftmost and the one that misses least of each count stay: at most six states. A
// character is offered its placed rung (or its lowest one), and the rungs below it down to
// three fewer blanks only when the character after it would otherwise have no room for a
// blank before it: lower rungs help nothing else. At the end of a line the state that
// placed most, missing least, is taken. When a single state is left, the choices before it
// are final and written out; a long stretch without one is settled every 4096 characters
// on the best state, so that memory and time stay linear in a line of any length. The
// line's own blanks go, those at its end too, and the chosen spaces take their place.
//
// Space and no-break space have the same width in the document font and kern alike with
// every glyph (measured at 500 points: no pair differs), so a mix of them would move nothing:
// the fit puts plain spaces only.

namespace glyphsmith {
namespace {

constexpr char kNoBreakSpace = '\xA0';
constexpr int kLowerRungs = 3;    // rungs a character may take below the one it is placed on
constexpr qint64 kMostBehind = 2; // a state this many placed characters behind the best goes
constexpr std::size_t kMostPending = 4096;
constexpr int kTabCells = 8;
constexpr double kCloseShare = 0.01;
// Drawn, a glyph stands on the quarter pixel at or left of its pen, so a glyph counts as
// placed only this far inside the window of half a blank either side of its target.
constexpr double kLeftMargin = 0.25;
constexpr double kRightMargin = 0.0;

bool isBlank(char c)
{
    return c == ' ' || c == kNoBreakSpace || c == '\t';
}

// Appends to the result while it stays within what a document holds, and counts it all;
// without a text it counts only.
struct Output
{
    QByteArray *text = nullptr;
    qint64 size = 0;

    void append(QByteArrayView bytes)
    {
        size += bytes.size();
        if (text && size <= kMaxDocumentText)
            text->append(bytes);
    }
    void appendSpaces(qsizetype count)
    {
        size += count;
        if (text && size <= kMaxDocumentText) {
            for (qsizetype i = 0; i < count; ++i)
                text->append(' ');
        }
    }
    void append(char c)
    {
        ++size;
        if (text && size <= kMaxDocumentText)
            text->append(c);
    }
};

class LineFitter
{
public:
    LineFitter(const LineWidths &widths, double cell) : m_widths(widths), m_cell(cell)
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            m_glyphWidth[b] = widths.width(QByteArrayView(&c, 1));
        }
        m_half = m_glyphWidth[uchar(' ')] / 2;
    }

    // Lays out one line, which holds no line end, into `out`.
    void fit(QByteArrayView line, Output &out)
    {
        m_line = line;
        m_out = &out;
        m_states.assign(1, State{});
        m_root = m_states.front();
        m_history.clear();
        m_frontierStart.clear();
        m_pendingAt.clear();
        qsizetype column = 0;
        qsizetype waiting = -1; // the character whose turn comes when the next one is known
        qsizetype waitingColumn = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (isBlank(c)) {
                column = c == '\t' ? (column / kTabCells + 1) * kTabCells : column + 1;
                continue;
            }
            if (waiting >= 0)
                place(waiting, waitingColumn, i, column);
            waiting = i;
            waitingColumn = column;
            ++column;
        }
        if (waiting >= 0)
            place(waiting, waitingColumn, -1, 0);
        if (!m_pendingAt.empty())
            commit(bestState());
        m_score.placed += m_root.placed;
    }

    const FitScore &score() const { return m_score; }

private:
    struct State
    {
        LineWidths::Pen pen;
        qint64 placed = 0; // characters placed since the line's start
        double miss = 0;   // the sum of their distances from their targets
        int parent = -1;   // the state before, in the previous frontier
        qsizetype blanks = 0;
    };

    static bool better(const State &a, const State &b)
    {
        return a.placed > b.placed || (a.placed == b.placed && a.miss < b.miss);
    }

    double target(qsizetype column) const { return double(column) * m_cell; }

    // The state after `glyph` with `count` spaces before it, from `from`.
    State after(const State &from, int parent, char glyph, qsizetype count, double aim) const
    {
        State s;
        const LineWidths::Pen before = count > 0 ? m_widths.advanceBlanks(from.pen, count, ' ') : from.pen;
        s.pen = m_widths.advance(before, QByteArrayView(&glyph, 1));
        const double start = s.pen.x - m_glyphWidth[uchar(glyph)];
        const double distance = std::abs(start - aim);
        s.placed = from.placed +
                   (start >= aim - m_half + kLeftMargin && start <= aim + m_half - kRightMargin ? 1 : 0);
        s.miss = from.miss + distance;
        s.parent = parent;
        s.blanks = count;
        return s;
    }

    // The character at `at` in `column`; `nextAt` is the next one's place in the line (-1
    // for none) and `nextColumn` its column.
    void place(qsizetype at, qsizetype column, qsizetype nextAt, qsizetype nextColumn)
    {
        const char glyph = m_line[at];
        const double aim = target(column);
        m_next.clear();
        for (std::size_t si = 0; si < m_states.size(); ++si) {
            const State &from = m_states[si];
            const int parent = int(si);
            const State lowest = after(from, parent, glyph, 0, aim);
            const double lowestStart = lowest.pen.x - m_glyphWidth[uchar(glyph)];
            if (lowestStart >= aim - m_half + kLeftMargin) {
                m_next.push_back(lowest);
                continue;
            }
            // The rung in the window: the least count of spaces that reaches its left edge.
            const State one = after(from, parent, glyph, 1, aim);
            const double oneStart = one.pen.x - m_glyphWidth[uchar(glyph)];
            const double step = m_glyphWidth[uchar(' ')] > 0 ? m_glyphWidth[uchar(' ')] : 1.0;
            const qsizetype count =
                1 + std::max<qsizetype>(
                        0, qsizetype(std::ceil((aim - m_half + kLeftMargin - oneStart) / step - 1e-9)));
            const State placed = count == 1 ? one : after(from, parent, glyph, count, aim);
            m_next.push_back(placed);
            if (placed.placed == from.placed) // between two rungs: the one below may be nearer
                m_next.push_back(count == 1   ? lowest
                                 : count == 2 ? one
                                              : after(from, parent, glyph, count - 1, aim));
            if (nextAt < 0)
                continue;
            // Lower rungs, only when the next character would have no room for a blank.
            const char next = m_line[nextAt];
            const double nextStart =
                m_widths.advance(placed.pen, QByteArrayView(&next, 1)).x - m_glyphWidth[uchar(next)];
            if (nextStart < target(nextColumn) - m_half)
                continue;
            for (qsizetype k = std::max<qsizetype>(0, count - kLowerRungs); k < count; ++k)
                m_next.push_back(k == 0 ? lowest : k == 1 ? one : after(from, parent, glyph, k, aim));
        }
        keepFrontier();
        m_frontierStart.push_back(uint32_t(m_history.size()));
        m_history.insert(m_history.end(), m_next.begin(), m_next.end());
        m_pendingAt.push_back(at);
        m_states.swap(m_next);
        if (m_states.size() == 1 || m_pendingAt.size() >= kMostPending)
            commit(bestState());
    }

    // Keeps of m_next the states that no other state beats in all of standing further
    // left, placing more and missing less; of those, within kMostBehind of the best, for
    // each count of placed characters the leftmost and the one that misses least.
    void keepFrontier()
    {
        std::sort(m_next.begin(), m_next.end(), [](const State &a, const State &b) {
            if (a.pen.x != b.pen.x)
                return a.pen.x < b.pen.x;
            return better(a, b);
        });
        qint64 best = 0;
        for (const State &s : m_next)
            best = std::max(best, s.placed);
        std::size_t count = 0;
        for (std::size_t i = 0; i < m_next.size(); ++i) {
            const State s = m_next[i];
            if (s.placed < best - kMostBehind)
                continue;
            // Every state kept stands at least as far left.
            bool beaten = false;
            std::size_t sameCount = 0, second = 0;
            for (std::size_t k = 0; k < count && !beaten; ++k) {
                beaten = m_next[k].placed >= s.placed && m_next[k].miss <= s.miss;
                if (m_next[k].placed == s.placed && ++sameCount == 2)
                    second = k;
            }
            if (beaten)
                continue;
            if (sameCount >= 2)
                m_next[second] = s; // misses less than the one it replaces
            else
                m_next[count++] = s;
        }
        m_next.resize(count);
    }

    std::size_t bestState() const
    {
        std::size_t best = 0;
        for (std::size_t i = 1; i < m_states.size(); ++i) {
            if (better(m_states[i], m_states[best]))
                best = i;
        }
        return best;
    }

    // Writes out every pending character on the way to state `chosen` of the frontier, which
    // becomes the only state.
    void commit(std::size_t chosen)
    {
        const std::size_t pending = m_pendingAt.size();
        m_blanks.resize(pending);
        std::size_t index = m_frontierStart[pending - 1] + chosen;
        const State last = m_history[index];
        for (std::size_t g = pending; g-- > 0;) {
            const State &s = m_history[index];
            m_blanks[g] = s.blanks;
            if (g > 0)
                index = m_frontierStart[g - 1] + std::size_t(s.parent);
        }
        for (std::size_t g = 0; g < pending; ++g) {
            m_out->appendSpaces(m_blanks[g]);
            m_out->append(m_line[m_pendingAt[g]]);
        }
        m_score.glyphs += qint64(pending);
        m_root = last;
        m_root.parent = -1;
        m_root.blanks = 0;
        m_states.resize(1);
        m_states.front() = m_root;
        m_history.clear();
        m_frontierStart.clear();
        m_pendingAt.clear();
    }

    const LineWidths &m_widths;
    double m_cell;
    double m_half = 0;
    double m_glyphWidth[256];
    QByteArrayView m_line;
    Output *m_out = nullptr;
    State m_root;
    std::vector<State> m_states, m_next;
    std::vector<State> m_history;          // the frontier after each pending character
    std::vector<uint32_t> m_frontierStart; // where each one starts in m_history
    std::vector<qsizetype> m_pendingAt;    // the pending characters' places in the line
    std::vector<qsizetype> m_blanks;
    FitScore m_score;
};

// The start of a long text that is enough to choose a cell by: whole lines up to 32 KB, or
// the first 32 KB of a longer first line.
QByteArrayView sampleOf(QByteArrayView text)
{
    constexpr qsizetype kSample = 32 * 1024;
    if (text.size() <= kSample)
        return text;
    const qsizetype lastEnd = text.first(kSample).lastIndexOf('\n');
    return text.first(lastEnd > 0 ? lastEnd : kSample);
}

} // namespace

FitCellRange fitCellRange(double pointSize)
{
    const double em = pointSize * 96.0 / 72.0;
    return {em * 7.0 / 13.0, em * 8.5 / 13.0, em * 0.6};
}

QString fitCellText(double cell, bool chosen)
{
    const QString size = QString::number(cell, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return chosen ? QStringLiteral("Fitted to cells of %1 pixels, the width that places the most characters.")
                        .arg(size)
                  : QStringLiteral("Fitted to cells of %1 pixels.").arg(size);
}

FitScore scoreFit(QByteArrayView text, double cell, const LineWidths &widths)
{
    LineFitter fitter(widths, cell);
    Output counter;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView) { fitter.fit(body, counter); });
    return fitter.score();
}

double chooseFitCell(QByteArrayView text, double pointSize, const LineWidths &widths)
{
    // Every cell of the range, in sixtieths of its breadth (fortieths of a pixel at 9.75 pt),
    // is tried on the start of the text: how many characters a cell lets the fit place
    // depends on where the columns fall against the widths of the glyphs and blanks, and so
    // changes from cell to cell. Of the cells that place within a percent as many as the
    // best, the one nearest a fixed-width font's cell is taken, so that the art keeps its
    // proportions where that costs little.
    const FitCellRange range = fitCellRange(pointSize);
    const QByteArrayView sample = sampleOf(text);
    constexpr int kSteps = 60;
    double shares[kSteps + 1] = {};
    double bestShare = -1;
    for (int i = 0; i <= kSteps; ++i) {
        const double cell = range.least + (range.most - range.least) * i / kSteps;
        const FitScore score = scoreFit(sample, cell, widths);
        shares[i] = score.glyphs > 0 ? double(score.placed) / double(score.glyphs) : 1.0;
        bestShare = std::max(bestShare, shares[i]);
    }
    double chosen = range.preferred;
    double nearest = -1;
    for (int i = 0; i <= kSteps; ++i) {
        const double cell = range.least + (range.most - range.least) * i / kSteps;
        if (shares[i] < bestShare - kCloseShare)
            continue;
        if (nearest < 0 || std::abs(cell - range.preferred) < nearest) {
            nearest = std::abs(cell - range.preferred);
            chosen = cell;
        }
    }
    return chosen;
}

FittedText fitMonospaceArt(QByteArrayView text, const FitOptions &options, const LineWidths &widths)
{
    FittedText fitted;
    fitted.cell = options.cell > 0 ? options.cell : chooseFitCell(text, options.pointSize, widths);
    fitted.text.reserve(std::min<qint64>(kMaxDocumentText, text.size() + text.size() / 4));
    Output out{&fitted.text};
    LineFitter fitter(widths, fitted.cell);
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        fitter.fit(body, out);
        out.append(end);
    });
    fitted.size = out.size;
    if (out.size > kMaxDocumentText) {
        fitted.refused = true;
        fitted.text = QByteArray();
    }
    return fitted;
}

FittedLines fitMonospaceLines(const QList<QByteArray> &lines, double pointSize, const LineWidths &widths,
                              double cell)
{
    FittedLines fitted;
    if (cell <= 0) {
        fitted.cell = chooseFitCell(lines.join('\n'), pointSize, widths);
    } else {
        fitted.cell = cell;
    }
    LineFitter fitter(widths, fitted.cell);
    fitted.lines.reserve(lines.size());
    for (const QByteArray &line : lines) {
        QByteArray text;
        Output out{&text};
        fitter.fit(line, out);
        fitted.lines.append(text);
    }
    return fitted;
}

} // namespace glyphsmith
