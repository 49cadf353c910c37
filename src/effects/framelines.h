#pragma once

// Frame Lines: a frame of glyphs drawn around lines of glyph art, its right border placed
// by the widths of the lines in pixels. The core knows no fonts, so the caller gives the
// measure of a line (as for Mirror and Align Lines).

#include "effects/linelayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace glyphsmith {

/// The glyphs of a frame, each one Windows-1252 byte: four corners, the top and bottom
/// edges (repeated along the top and bottom lines) and the left and right borders.
struct FrameStyle
{
    QByteArray name; ///< a built-in style's short name; empty for a custom one
    char topLeft = '+';
    char topRight = '+';
    char bottomLeft = '+';
    char bottomRight = '+';
    char top = '-';
    char bottom = '-';
    char left = '|';
    char right = '|';
    QString description; ///< a few words for lists and menus

    friend bool operator==(const FrameStyle &a, const FrameStyle &b)
    {
        return a.topLeft == b.topLeft && a.topRight == b.topRight && a.bottomLeft == b.bottomLeft &&
               a.bottomRight == b.bottomRight && a.top == b.top && a.bottom == b.bottom && a.left == b.left &&
               a.right == b.right;
    }
};

/// The styles the program offers, in the order lists show them: ascii, rounded, line,
/// overline, broken.
const QList<FrameStyle> &builtInFrameStyles();

/// The built-in style named `name`, or null.
const FrameStyle *findFrameStyle(QStringView name);

/// A custom style: `corners` are top left, top right, bottom left and bottom right,
/// `edges` the horizontal edge (top and bottom) and the vertical one (both sides). Sets
/// `error` and returns false when they are not four and two glyphs that a frame can use:
/// no line ends, tabs or control characters; the edges not blanks either, nor the soft
/// hyphen, which takes no room.
bool customFrameStyle(QByteArrayView corners, QByteArrayView edges, FrameStyle *style, QString *error);

/// A style's glyphs in one line, as lists show them: the top line's three, the sides, the
/// bottom line's three ("+-+ || +-+").
QByteArray frameStyleGlyphs(const FrameStyle &style);

/// What Frame Lines does.
struct FrameOptions
{
    FrameStyle style;
    AlignEdge align = AlignEdge::Left;
    double padding = 4; ///< between the borders and the widest line, in pixels
};

/// The largest padding that may be given, in pixels.
inline constexpr double kMaxFramePadding = 1000;

/// The lines inside a frame, when `text` is a frame of one of the built-in styles or of
/// `style`: its first line the top (a corner, edges, a corner; a blank right corner may
/// be missing), its last the bottom, and every line between starts with the left border
/// and ends with the right one (blanks after it aside). The inside loses its borders, the
/// blanks at the ends of its lines and the blanks at the start that all of its lines
/// share; the last line takes the bottom line's end. Returns false when `text` is no such
/// frame.
bool unframeLines(QByteArrayView text, const FrameStyle &style, QByteArray *inside);

/// Frame Lines: puts a frame of `options.style` around the lines of `text`, replacing the
/// frame it already has when unframeLines recognises one. Each line is the left border,
/// blanks, the line, blanks and the right border. Left keeps the shape of the lines (only
/// the blanks at the start that all share go, and those at their ends); Centre and Right
/// line each line up alone, as Align Lines does. The padding goes in as whole spaces
/// between the borders and the widest line. Every right border then starts within half a
/// space of the same x, found by measuring whole lines, kerning included: the x is chosen
/// within half a space of the widest line's border so that the border farthest from it is
/// as near as whole spaces allow. Only spaces go in: in the document font a no-break space
/// is exactly as wide, so it would bring no border nearer. The top and bottom lines are their
/// corners and as many edge glyphs as bring them closest to the width of the framed lines,
/// so the corners meet the borders within half an edge glyph. Line ends
/// stay as they are; the top line takes the first line's end (CR LF in a text without
/// one), as does the last line when it had none. The work is linear in the size of the
/// text and the result, and a result larger than kMaxDocumentText is refused.
LaidOutText frameLines(QByteArrayView text, const FrameOptions &options, const LineWidths &widths);

} // namespace glyphsmith
