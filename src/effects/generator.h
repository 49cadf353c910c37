#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

namespace glyphsmith {

/// One row of a decoration table: the decoration put before and after the text.
struct DecorationPair
{
    const char *left;
    const char *right;
};

/// The three decoration tables of the generator, selected by draw values from 1.
std::span<const DecorationPair> outerDecorations();  ///< first draw, 11 rows
std::span<const DecorationPair> middleDecorations(); ///< second draw, 14 rows
std::span<const DecorationPair> innerDecorations();  ///< third draw, 11 rows

/// The placeholder framed by the decorations.
inline constexpr char kPlaceholder[] = " Put Text Here ";

/// The three draw values of one generated line, each counting from 1.
struct Draws
{
    int outer = 1;
    int middle = 1;
    int inner = 1;
};

/// Builds the decorated line (Windows-1252 bytes) for three draw values.
/// Values out of range are clamped into their table.
QByteArray buildDecoratedLine(const Draws &draws);

/// One draw: a generator freshly seeded with `seed` yields r in [0, 1), and the value is
/// the integer part of r * count + 1, uniform over 1..count.
int drawFromSeed(std::uint64_t seed, int count);

/// Three draws for one line from a seeded sequence (the command-line tool's --seed):
/// each draw is seeded from the next value of a splitmix64 sequence started at `state`.
Draws drawsFromSequence(std::uint64_t &state);

/// Three draws each seeded afresh from a fine clock, as the Generate command does.
Draws drawsFromClock();

} // namespace glyphsmith
