#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace glyphsmith {

/// One pair of the coding table: a source character and the control character it becomes.
struct CodingPair
{
    char source;
    char target;
};

/// The fixed coding table of compressed macro files.
///
/// Sources: CR, LF and the eight strokes and dots that glyph art uses most:
/// "." "," "/" "\" "-" and the middle dot, acute accent and macron (B7, B4, AF).
/// Targets: control characters that glyph art and pasted text never hold, so that
/// packing refuses as few real macros as possible. Left out on purpose: NUL, TAB (09),
/// LF, VT (0B, a line break in some editors' clipboards), FF (0C), CR, SUB (1A) and ESC (1B).
inline constexpr std::array<CodingPair, 10> kCodingTable = {{
    {'\r', '\x01'},
    {'\n', '\x02'},
    {'.', '\x03'},
    {',', '\x04'},
    {'/', '\x05'},
    {'\\', '\x06'},
    {'-', '\x0E'},
    {'\xB7', '\x0F'}, // middle dot
    {'\xB4', '\x10'}, // acute accent
    {'\xAF', '\x11'}, // macron
}};

/// Codes a text: every source byte becomes its target, every other byte stays.
QByteArray fn5320(QByteArrayView text);

/// Decodes a text: every target byte becomes its source, every other byte stays.
QByteArray fn5208(QByteArrayView coded);

/// True when `byte` is one of the table's targets (such a byte would not survive coding).
bool isCodingTarget(char byte);

/// The position of the first byte of `text` that is one of the table's targets, or -1.
qsizetype firstCodingTarget(QByteArrayView text);

} // namespace glyphsmith
