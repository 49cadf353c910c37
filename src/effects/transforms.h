#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace glyphsmith {

/// Reverses a text: the characters in opposite order. Used by the Flip effect.
QByteArray fn5128(QByteArrayView text);

/// The Compress effect's substitution: spaces beside strokes, "<", ">", "O", "0" and
/// the broken bar are filled with punctuation by twelve fixed patterns. Overlapping
/// matches share their characters, so the result may be longer than the input.
QByteArray fn5198(QByteArrayView text);

/// The Flip effect on a whole text: every CR LF-separated line mirrored in place.
/// Empty lines before the first non-empty line are dropped; a final CR LF is kept.
QByteArray flipText(QByteArrayView text);

/// The fixed five-line flame picture, each line followed by CR LF (359 bytes).
QByteArray flameBlock();

/// The Flame effect: the flame block followed by the text.
QByteArray applyFlame(QByteArrayView text);

} // namespace glyphsmith
