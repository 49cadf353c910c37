#pragma once

#include <QByteArray>
#include <QList>

namespace glyphsmith {

/// The 190 items of the glyph palette in their fixed order, as Windows-1252 bytes:
/// four runs of single characters (23-2F, 3A-40, 5B-60, 7B-FF) and 31 fragments.
const QList<QByteArray> &paletteItems();

} // namespace glyphsmith
