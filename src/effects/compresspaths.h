#pragma once

// The two paths of the Compress effect, for compress.cpp and compresswide.cpp: the rows
// of two characters that both look up, and the wide path for processors with AVX2.

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// On x86 the Compress effect has a second, wider path for processors with AVX2, chosen
// when the program runs; the build itself assumes no more than the base instruction set.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLYPHSMITH_COMPRESS_AVX2 1
#endif

namespace glyphsmith::detail {

// What fn5198 does at a position, decided by the byte there and the next one.
// Rows 1 and 2 (three-character patterns " / " and " \ ") are tried first, then rows
// 3 to 12 in order; each replacement is as long as its pattern.
struct Rule2
{
    char first, second;
    char out[2];
};

constexpr std::array<Rule2, 10> kRules2 = {{
    {' ', '/', {';', '/'}},        // 3: " /"  -> ";/"
    {'\\', ' ', {'\\', ';'}},      // 4: "\ "  -> "\;"
    {' ', '<', {'\x8B', '<'}},     // 5: " <"  -> "‹<"
    {'>', ' ', {'>', '\x9B'}},     // 6: "> "  -> ">›"
    {'O', ' ', {'O', ')'}},        // 7: "O "  -> "O)"
    {' ', 'O', {'(', 'O'}},        // 8: " O"  -> "(O"
    {'0', ' ', {'0', ')'}},        // 9: "0 "  -> "0)"
    {' ', '0', {'(', '0'}},        // 10: " 0" -> "(0"
    {' ', '\xA6', {'\'', '\xA6'}}, // 11: " ¦" -> "'¦"
    {'\xA6', ' ', {'\xA6', '\''}}, // 12: "¦ " -> "¦'"
}};

#if defined(GLYPHSMITH_COMPRESS_AVX2)
/// True when this processor has AVX2 (and POPCNT), which the wide path needs.
bool processorHasAvx2();

/// fn5198 thirty-two positions at a time; only where processorHasAvx2().
QByteArray compressWide(QByteArrayView text);
#endif

} // namespace glyphsmith::detail
