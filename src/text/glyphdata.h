#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace glyphsmith {

/// The groups of the glyph map, in the order it shows them.
enum class GlyphGroup { Palette, Letters, Digits, Punctuation, Symbols, Accented, Blanks, Control };

/// The heading of a group as the glyph map shows it.
QString glyphGroupTitle(GlyphGroup group);

/// One entry of the glyph map: a palette item (one or more characters) or one character
/// of the code page.
struct GlyphEntry
{
    GlyphGroup group = GlyphGroup::Palette;
    QByteArray bytes; ///< the Windows-1252 bytes it inserts
    QString text;     ///< the same as Unicode text
    QString label;    ///< for a blank or a byte without a glyph, what its box says ("NBSP", "81"); else empty
    QStringList names; ///< the Unicode name of each character, as the tooltip shows it
};

/// The Unicode name of a character from ICU: its name, else its alias (DELETE for
/// U+007F), else a descriptive one such as "<control-0081>".
QString unicodeName(char32_t ch);

/// The label drawn in place of a character that draws nothing or has no glyph, such as
/// "SP", "NBSP", "SHY", "DEL" or the byte in hex; empty for a character that draws.
QString blankLabel(uchar byte);

/// Every entry of the glyph map in its order: the 190 palette items as the palette has
/// them, then every byte 20-FF of the code page once, by group (so a glyph of the
/// palette shows in its group too). Made once.
const QList<GlyphEntry> &glyphMapEntries();

/// True when `entry` answers a search: words that each begin a word of one of its names
/// ("degree", "dot", "sign deg"; "line" does not find "MASCULINE"),
/// a code point ("U+00B0", "u+b0", "b0" or "0xb0", which also matches the byte), or the
/// glyph itself. Case does not matter; an empty query matches everything.
bool glyphMatches(const GlyphEntry &entry, const QString &query);

/// What text art draws with, from the code page, in place of a shape it has no character
/// for (boxes, corners, lines, blocks, arrows, hearts, stars).
struct StandIns
{
    QString shape;            ///< what the code page lacks, as a message names it: "arrows"
    QList<GlyphEntry> glyphs; ///< the stand-ins, in the order offered; empty when none
};

/// The stand-ins for what a search asks, found by its words ("box", "arrows", "hearts").
StandIns standInsFor(const QString &query);

/// What the glyph map says when nothing answers `query`: that nothing was found and, when
/// the query asks for a shape the code page lacks, its stand-ins.
QString noGlyphFoundText(const QString &query);

/// A code point as the tooltip writes it: "U+00B0".
QString codePointText(char32_t ch);

} // namespace glyphsmith
