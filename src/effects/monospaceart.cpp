// Whether a text looks like art drawn for a fixed-width font.
//
// The text is looked at in blocks: runs of lines that hold something other than blanks,
// parted by lines of blanks only. A block of at least three such lines, fewer than half of
// which read as prose (four words or more, a word being two letters or more in a row, and
// letters making half of the line's non-blank characters), is art when
//  - drawing characters (anything but letters, digits and blanks: _ | / \ ( ) # * - = and
//    the like, and the code page's signs) make at least 35% of its non-blank characters:
//    the lines of figlet banners, cows, boxes and hand-drawn pictures are mostly made of
//    them, while punctuation is a few percent of prose; or
//  - its gaps line up in columns: in at least two pairs of neighbouring lines, and in a third
//    of the block's pairs, a run of two or more blanks inside the first line ends in the same
//    column as one inside the second, as the parts of a picture or the columns of a table
//    stand one above the other. Prose keeps single spaces inside its lines, and where two
//    spaces follow a full stop they seldom end in one column twice in a row; the blanks
//    that indent a paragraph or a quotation are not inside the line and do not count.
// The lines of prose keep out forms with rules to fill in ("Copyright (C) ______") and
// paragraphs in a frame, while the bubble of a cow or the text in a box is a line or two
// among the drawing. Ordinary paragraphs therefore never qualify, however they are indented or wrapped. Only
// the first 256 KB of a text and its first 2000 lines are looked at, so opening a long
// document costs no more than opening a short one.

#include "monospacefit.h"

#include "text/lines.h"

#include <algorithm>
#include <vector>

namespace glyphsmith {
namespace {

constexpr qsizetype kLookedAt = 256 * 1024;
constexpr int kMostLines = 2000;
constexpr int kLeastLines = 3;
constexpr double kLeastDrawing = 0.35;

bool isBlank(char c)
{
    return c == ' ' || c == '\xA0' || c == '\t';
}

bool isLetterOrDigit(uchar c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // The letters of Windows-1252: Š Œ Ž š œ ž Ÿ ª µ º and À-ÿ but × and ÷.
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

// What the rules need of a line: its non-blank and drawing characters, and the columns where
// its inner runs of two or more blanks end.
struct LineFacts
{
    int glyphs = 0;
    int drawing = 0;
    int letters = 0;
    int words = 0;
    std::vector<qsizetype> gapEnds;
};

LineFacts factsOf(QByteArrayView line)
{
    LineFacts facts;
    qsizetype column = 0;
    qsizetype run = 0; // blanks before this character, in cells
    int letterRun = 0; // letters in a row up to this character
    for (const char c : line) {
        const bool letter = isLetterOrDigit(uchar(c)) && !(c >= '0' && c <= '9');
        letterRun = letter ? letterRun + 1 : 0;
        facts.letters += letter ? 1 : 0;
        facts.words += letterRun == 2 ? 1 : 0;
        if (isBlank(c)) {
            const qsizetype next = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
            run += next - column;
            column = next;
            continue;
        }
        if (run >= 2 && facts.glyphs > 0)
            facts.gapEnds.push_back(column);
        run = 0;
        ++facts.glyphs;
        facts.drawing += isLetterOrDigit(uchar(c)) ? 0 : 1;
        ++column;
    }
    return facts;
}

bool shareColumn(const std::vector<qsizetype> &a, const std::vector<qsizetype> &b)
{
    // Both are in increasing order.
    auto i = a.cbegin();
    auto j = b.cbegin();
    while (i != a.cend() && j != b.cend()) {
        if (*i == *j)
            return true;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return false;
}

struct Block
{
    int lines = 0;
    qint64 glyphs = 0;
    qint64 drawing = 0;
    int pairs = 0;
    int alignedPairs = 0;
    int proseLines = 0;
    std::vector<qsizetype> lastGapEnds;

    void add(const LineFacts &facts)
    {
        if (lines > 0) {
            ++pairs;
            alignedPairs += shareColumn(lastGapEnds, facts.gapEnds) ? 1 : 0;
        }
        ++lines;
        proseLines += facts.words >= 4 && 2 * facts.letters >= facts.glyphs ? 1 : 0;
        glyphs += facts.glyphs;
        drawing += facts.drawing;
        lastGapEnds = facts.gapEnds;
    }

    bool isArt() const
    {
        if (lines < kLeastLines || 2 * proseLines >= lines)
            return false;
        if (double(drawing) >= kLeastDrawing * double(glyphs))
            return true;
        return alignedPairs >= 2 && alignedPairs * 3 >= pairs;
    }
};

} // namespace

bool looksLikeMonospaceArt(QByteArrayView text)
{
    if (text.size() > kLookedAt) {
        const qsizetype lastEnd = text.first(kLookedAt).lastIndexOf('\n');
        text = text.first(lastEnd > 0 ? lastEnd : kLookedAt);
    }
    bool art = false;
    int seen = 0;
    Block block;
    forEachLine(text, [&](QByteArrayView line, QByteArrayView) {
        if (art || ++seen > kMostLines)
            return;
        const LineFacts facts = factsOf(line);
        if (facts.glyphs == 0) {
            art = block.isArt();
            block = Block();
            return;
        }
        block.add(facts);
    });
    return art || block.isArt();
}

} // namespace glyphsmith
