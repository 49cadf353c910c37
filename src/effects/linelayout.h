#pragma once

// The effects that lay lines out by their widths in pixels in the document font: Mirror
// and Align Lines. The core knows no fonts, so the caller gives the measure of a line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

namespace glyphsmith {

/// How Mirror and Align Lines measure lines in pixels; the caller knows the font.
class LineWidths
{
public:
    virtual ~LineWidths() = default;

    /// The width of one line, which holds no line end.
    virtual double width(QByteArrayView line) const = 0;

    /// The width of the line made of `count` copies of `blank` followed by `line`, or
    /// (`blanksFirst` false) of `line` followed by them: what width() gives for that line,
    /// at a cost that grows with `line` only. `blank` is a space or a no-break space.
    virtual double widthWithBlanks(QByteArrayView line, qsizetype count, char blank,
                                   bool blanksFirst) const = 0;

    /// A piece of a line for widthOfRuns: the bytes `bytes` repeated `count` times.
    struct Run
    {
        QByteArrayView bytes;
        qsizetype count = 1;
    };

    /// The width of the line made of `runs` one after the other, kerning where they meet
    /// included: what width() gives for that line. This one puts the line together and
    /// measures it; a measure may do better, at a cost that does not grow with the
    /// repeats of a run of one byte.
    virtual double widthOfRuns(std::span<const Run> runs) const;

    /// Where the next glyph of a line goes: the pen's place in pixels and the glyph before
    /// it, which may kern with the next one (-1 for none).
    struct Pen
    {
        double x = 0;
        int previous = -1;
    };

    /// The pen after `piece` is laid out from `pen`: width() of a line is advance({}, line).x.
    virtual Pen advance(Pen pen, QByteArrayView piece) const = 0;

    /// The pen after `count` copies of `blank` are laid out from `pen`, at a cost that does
    /// not grow with `count`.
    virtual Pen advanceBlanks(Pen pen, qsizetype count, char blank) const = 0;
};

/// What Mirror or Align Lines made. A text that would be larger than a document may be
/// (kMaxDocumentText) is not made: `refused` is set, `text` is empty and `size` is the
/// size it would have had, worked out before any of it was made.
struct LaidOutText
{
    QByteArray text;
    qint64 size = 0;
    bool refused = false;
};

/// The message for a refused result of the effect `effect` ("Mirror", "Align Lines").
QString laidOutTooLargeText(const QString &effect, qint64 size);

/// The glyph that is the mirror image of `byte` in the document font, or `byte` itself.
/// The pairs, each two glyphs of the same width: ( ) [ ] { } < > / \ « » ‹ › and the
/// grave and acute accents ` ´. Letters keep their shapes, so words stay readable, and
/// quotation marks and commas keep theirs, since their mirror images are not glyphs of
/// the code page.
uchar mirrorPartner(uchar byte);

/// The Mirror effect: the text turned into its mirror image. Each line is padded on the
/// right with spaces to the width of the widest line, then reversed with every glyph
/// replaced by its mirror partner; blanks and tabs at the ends of lines are dropped. The padding is
/// counted against the widest line's own width, which is taken as the mean of its width
/// forwards and mirrored, so that Mirror twice gives back every line that has no blanks at
/// its end, as long as some line starts without blanks. Lines of blanks only become empty;
/// line ends stay as they are. A line of blanks only between a line ended by a lone CR and
/// an LF keeps its blanks, since emptied it would join the two ends into one CR LF. The
/// work is linear in the size of the text and the result.
LaidOutText mirrorText(QByteArrayView text, const LineWidths &widths);

/// Which edge of the lines Align Lines lines up.
enum class AlignEdge { Left, Centre, Right };

/// What Align Lines does.
struct AlignOptions
{
    AlignEdge edge = AlignEdge::Left;
    double width = 0;  ///< the width to align to in pixels; 0 or less: the widest line's
    char filler = ' '; ///< the blank added: a space, or the no-break space '\xA0'
};

/// Align Lines: lines up the lines of a text on their left edges, centres or right edges
/// against the widest line or a given width. Spaces and no-break spaces are added or
/// removed at the starts of lines, and for Left at their ends, so that each line reaches
/// the width (Left and Right) or is centred in it; tabs there are taken away too, and no
/// other character changes. Blanks go in whole, so each line comes within half a blank's
/// width of its place, unless it is wider than the width already or holds a tab, which
/// moves only from tab stop to tab stop. Lines of blanks only, and line ends, stay as
/// they are. The blanks each line takes are worked out from widths, never by measuring
/// padded lines, so the work is linear in the size of the text and the result.
LaidOutText alignLines(QByteArrayView text, const AlignOptions &options, const LineWidths &widths);

} // namespace glyphsmith
