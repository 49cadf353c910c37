#pragma once

// How a document window lays out a line, shared by the pictures and the line widths:
// control characters as boxes with their short names, and tab stops.

#include <QtGlobal>

#include <cmath>

namespace glyphsmith::layout {

/// A tab reaches the next multiple of this many space widths.
inline constexpr int kTabSpaces = 8;
/// A tab is never narrower than this many pixels.
inline constexpr double kTabMinimumWidth = 2.0;
/// A control character's box is its name's width and this much more: a blank in front and
/// a cut corner on each side.
inline constexpr double kBoxPadding = 3.0;

/// The short name a control character is shown by, or null for a byte with a glyph. The
/// five bytes that Windows-1252 leaves unassigned stand for C1 control characters; DEL is
/// no exception: the editor draws it with the font, as the missing-glyph box.
inline const char *controlName(uchar byte)
{
    static const char *const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (byte < 0x20)
        return names[byte];
    switch (byte) {
    case 0x81:
        return "HOP";
    case 0x8D:
        return "RI";
    case 0x8F:
        return "SS3";
    case 0x90:
        return "DCS";
    case 0x9D:
        return "OSC";
    default:
        return nullptr;
    }
}

/// The next tab stop from `x`: as in the editor, a tab is never narrower than two pixels,
/// so a glyph ending closer than that to a tab stop sends the tab on to the next one.
inline double nextTabStop(double x, double tabWidth)
{
    return (std::floor((x + kTabMinimumWidth) / tabWidth) + 1) * tabWidth;
}

} // namespace glyphsmith::layout
