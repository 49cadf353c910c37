#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace glyphsmith {

/// Reverses a text: the characters in opposite order. Used by the Flip effect.
QByteArray fn5128(QByteArrayView text);

/// The Compress effect's substitution: spaces beside strokes, "<", ">", "O", "0" and
/// the broken bar are filled with punctuation by twelve fixed patterns. Overlapping
/// matches share their characters, so the result may be longer than the input.
/// No pattern holds a line break, so a text may be cut after any LF and its pieces
/// transformed one by one.
QByteArray fn5198(QByteArrayView text);

namespace detail {
/// fn5198 as it runs on processors without AVX2 and on other processors than x86, which
/// the tests hold to the same results as the path this processor takes.
QByteArray fn5198WithoutAvx2(QByteArrayView text);
} // namespace detail

/// The Flip effect on a whole text: every line mirrored in place. A line ends at
/// CR LF, at LF or at a lone CR, and keeps its own end. Empty lines before the first
/// non-empty line are dropped with their ends; a final line end is kept.
QByteArray flipText(QByteArrayView text);

/// The Flip effect on a piece of text that follows lines already flipped, the text
/// before it ending in a line end: as flipText, but empty lines at the top of the
/// piece are kept, since they are not at the top of the whole text. Flipping a text
/// piece by piece, each cut after a line end (never between the CR and LF of one),
/// gives flipText of the whole once the first non-empty result has been written.
QByteArray flipFollowingText(QByteArrayView text);

/// The fixed five-line flame picture, each line followed by CR LF (359 bytes).
QByteArray flameBlock();

/// The Flame effect: the flame block followed by the text.
QByteArray applyFlame(QByteArrayView text);

} // namespace glyphsmith
