/*
 * Builds a decorated line from three tables of left and right decorations and draws its rows at
 * random. buildDecoratedLine nests the inner pair around the placeholder, the middle pair around
 * that and the outer pair outside, choosing each row by a draw value counted from 1 and clamped
 * into its table. Each draw comes from drawFromSeed, which seeds a fresh Mersenne Twister with one
 * 64-bit value. drawsFromSequence takes those seeds from a caller-held splitmix64 state, so the
 * same starting state repeats the same lines, while drawsFromClock mixes the two clocks with each
 * draw's position.
 */
#include "generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>

namespace glyphsmith {
namespace {

// Each entry is a pair of NUL-terminated Windows-1252 byte strings, appended whole by
// buildDecoratedLine; the array sizes are the counts the draws range over.
constexpr std::array<DecorationPair, 11> kOuter = {{
    {"\xAB\x97\xB7", "\xB7\x97\xBB"},                                                 // 1
    {"\xB7\x20\xB7\xB7\x20\xB7\xB7\xB7", "\xB7\xB7\xB7\x20\xB7\xB7\x20\xB7"},         // 2
    {"\x8B\x96\xB7\xB4\x60\xB7", "\xB7\xB4\x60\xB7\x96\x9B"},                         // 3
    {"\x8B\xAB\x2D\xB7\xB4\xAF\x60\xB7", "\xB7\xB4\xAF\x60\xB7\x2D\xBB\x9B"},         // 4
    {"\x8B\x29\x97\x95", "\x95\x97\x28\x9B"},                                         // 5
    {"\xAD\xB7\xB7\x2E\xB7\xB4\x60\xB7\xF7", "\xF7\xB7\xB4\x60\xB7\x2E\xB7\xB7\x2D"}, // 6
    {"\x8B\x96\xB7\x98\x60\xB7", "\xB7\xB4\x98\xB7\x96\x9B"},                         // 7
    {"\xAB\xAD\x2E\x5F\x2E\x96", "\x96\x2E\x5F\x2E\x2D\xBB"},                         // 8
    {"\x8B\x2F\x60\xB7\x96\x95\xB7", "\xB7\x95\x96\xB7\xB4\x5C\x9B"},                 // 9
    {"\x95\x29", "\x28\x95"},                                                         // 10
    {"\xB7\x20\x20\x20\xB7\x20\x20\xB7\x20\xB7\xB7\xF7\xF7",
     "\xF7\xF7\xB7\xB7\x20\xB7\x20\x20\xB7\x20\x20\x20\xB7"}, // 11
}};

constexpr std::array<DecorationPair, 14> kMiddle = {{
    {"\xB4\xAF\xAF\x60\x76\xB4\xAF\x60", "\xB4\xAF\x60\x76\xB4\xAF\xAF\x60"},                         // 1
    {"\xF7\xB7\x20\xF7", "\x20\xF7\x20\xB7\xF7"},                                                     // 2
    {"\xF7\xB7\xB4\xA8\x5C\x2E\xB7", "\xB7\x2E\x2F\xA8\x60\xB7\xF7"},                                 // 3
    {"\x96\xB7\x96\xB7", "\xB7\x96\xB7\x96"},                                                         // 4
    {"\xB7\xB4\x5C\x2F\x60\xB7", "\xB7\xB4\x5C\x2F\x60\xB7"},                                         // 5
    {"\x8B\x20\xB4\xAF\x27\xB7\x2E\xB7", "\xB7\x2E\xB7\x91\xAF\x60\x20\x9B"},                         // 6
    {"\xB7\x2E\xB8\x2E\xB7\xA8\xB7", "\xB7\xA8\xB7\x2E\xB8\x2E\xB7"},                                 // 7
    {"\x2E\x2F\xAF\x60\xB7", "\xB7\xB4\xAF\x5C\x2E"},                                                 // 8
    {"\xB4\x60\xB4\x5C\x2E\xB7\xF7", "\x20\xF7\xB7\x2E\x2F\x60\xB4\x60"},                             // 9
    {"\x2E\xB7\xB4\xAF\x60\xB7\x2E", "\x2E\xB7\xB4\xAF\x60\xB7\x2E"},                                 // 10
    {"\xB7\xB4\x60\xB7", "\xB7\xB4\x60\xB7"},                                                         // 11
    {"\xA8\x60\xB7\x2E\x2C\xB8\x2C\x2E\xB7\xB4\xA8", "\xA8\x60\xB7\x2E\x2C\xB8\x2C\x2E\xB7\xB4\xA8"}, // 12
    {"\xB8\x2E\xB7\xB4\x5C\xB8\x2E", "\xB8\x2E\xB7\xB4\x5C\xB8\x2E"},                                 // 13
    {"\x27\x98\xA8\x60\x27\x7E\xB7", "\xB7\x7E\x27\x60\xA8\x98\x27"},                                 // 14
}};

constexpr std::array<DecorationPair, 11> kInner = {{
    {"\xB7\x95\x20", "\x95\xB7"},             // 1
    {"\x96\x28\x20", "\x20\x29\x96"},         // 2
    {"\xB7\xB7\x5B\x20", "\x20\x5D\xB7\xB7"}, // 3
    {"\xB4\x60\xB7\x95", "\x95\xB7\xB4\x60"}, // 4
    {"\x2D\xB7\x7B", "\x7D\xB7\x2D"},         // 5
    {"\xB7\x95\x95", "\x95\x95\xB7"},         // 6
    {"\x7B", "\x7D"},                         // 7
    {"\x96\xB7\x95", "\x95\xB7\x96"},         // 8
    {"\xAD\xAD\x8B\x28", "\x29\x9B\x2D\x2D"}, // 9
    {"\xB7\x2D\x7B\x29", "\x28\x7D\x2D\xB7"}, // 10
    {"\x95\x29", "\x28\x95"},                 // 11
}};

// Maps a 1-based draw value to a row, clamping out-of-range values: 0 gives row 1, and 20 in the
// 11-row outer table gives row 11.
const DecorationPair &row(std::span<const DecorationPair> table, int value)
{
    return table[std::clamp(value, 1, int(table.size())) - 1];
}

// One splitmix64 step: it advances `state` by a fixed increment and mixes the new value, so
// repeated calls on one state variable walk its sequence.
std::uint64_t splitmix64(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

std::span<const DecorationPair> outerDecorations()
{
    return kOuter;
}
std::span<const DecorationPair> middleDecorations()
{
    return kMiddle;
}
std::span<const DecorationPair> innerDecorations()
{
    return kInner;
}

QByteArray buildDecoratedLine(const Draws &draws)
{
    const DecorationPair &o = row(kOuter, draws.outer);
    const DecorationPair &m = row(kMiddle, draws.middle);
    const DecorationPair &i = row(kInner, draws.inner);
    QByteArray line;
    // A capacity guess only; a longer line still grows as needed.
    line.reserve(80);
    // Left halves go outer to inner and right halves inner to outer, so each pair encloses the
    // ones nested inside it.
    line.append(o.left).append(m.left).append(i.left).append(kPlaceholder);
    line.append(i.right).append(m.right).append(o.right);
    return line;
}

int drawFromSeed(std::uint64_t seed, int count)
{
    // A fresh engine per draw, so the value depends on `seed` alone and not on earlier draws.
    std::mt19937_64 engine(seed);
    // 53 random bits make r exactly uniform over the doubles k / 2^53 in [0, 1).
    const double r = double(engine() >> 11) * 0x1.0p-53;
    // The min keeps the value at most `count` should r * count round up to count; for example r =
    // 0.5 with count 14 gives int(7) + 1 = 8.
    return std::min(int(r * count) + 1, count);
}

// `state` is advanced three times per call, so successive calls continue one sequence, and the
// order outer, middle, inner fixes which seed goes to which table.
Draws drawsFromSequence(std::uint64_t &state)
{
    Draws d;
    d.outer = drawFromSeed(splitmix64(state), int(kOuter.size()));
    d.middle = drawFromSeed(splitmix64(state), int(kMiddle.size()));
    d.inner = drawFromSeed(splitmix64(state), int(kInner.size()));
    return d;
}

Draws drawsFromClock()
{
    // Each draw takes its own seed from the nanosecond clock. The clock may not have
    // moved between two draws, so the draw's position is mixed in as well: three draws
    // in one tick are still three independent draws.
    auto seed = [](std::uint64_t which) {
        // The steady and system clock counts are combined by XOR into one starting value.
        std::uint64_t s = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        // The position 1, 2 or 3 times a fixed odd multiplier is XORed in before the splitmix64
        // step, so the three seeds differ even when both clocks read the same.
        s ^= which * 0xD1B54A32D192ED03ULL;
        return splitmix64(s);
    };
    Draws d;
    d.outer = drawFromSeed(seed(1), int(kOuter.size()));
    d.middle = drawFromSeed(seed(2), int(kMiddle.size()));
    d.inner = drawFromSeed(seed(3), int(kInner.size()));
    return d;
}

} // namespace glyphsmith
