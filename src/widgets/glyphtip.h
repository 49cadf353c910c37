#pragma once

#include <QString>

namespace glyphsmith {

struct GlyphEntry;

/// The tooltip of a glyph in the palette and the glyph map: for each character its
/// Unicode name, code point and Windows-1252 byte, and how many pixels wide the glyph
/// draws in the document font.
QString glyphToolTip(const GlyphEntry &entry);

/// How many pixels wide `text` draws in the document font.
int documentAdvance(const QString &text);

} // namespace glyphsmith
