#pragma once

// The glyphs of Picture to Glyphs, drawn by the font engine that draws the document
// windows and the pictures of glyphsmith-cli render.

#include "effects/pictureart.h"

#include <QByteArrayView>

namespace glyphsmith {

class LineWidths;

/// The glyph bank of `glyphs` (from pictureGlyphs) at `pointSize` of the document font:
/// each glyph drawn alone at the two phases, with its advance and the kerning of every
/// pair as `widths` measures them (a LineMeasure of the same size). Needs a
/// QGuiApplication; call it on the thread of the windows.
GlyphBank makeGlyphBank(QByteArrayView glyphs, double pointSize, const LineWidths &widths);

} // namespace glyphsmith
