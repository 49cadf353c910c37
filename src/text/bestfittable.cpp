#include "bestfittable.h"

#include <algorithm>
#include <iterator>

namespace glyphsmith::bestfit {
namespace {

// The choices, so that boxes and pictures keep their shape and, apart from arrows, hearts and
// boxes to tick, their width:
// - Lines: light horizontals "-", heavy and double ones "="; light verticals the broken bar
//   "¦" (as the program's own pictures draw strokes), heavy and double ones "|". Corners,
//   tees and crosses "+", round corners "." at the top and "'" at the bottom, diagonals
//   "/", "\" and "X".
// - Blocks: full and nearly full "#", the shades "." ":" "%" from light to dark, the upper
//   half '"' and the upper eighth "¯", lower ones "_", left and right halves "[" and "]",
//   thin left and right ones "|"; quadrants "'" above, "," below, "#" for three, "\" and
//   "/" for the two diagonal pairs.
// - Arrows: "->", "<-", "^", "v", "<->", double arrows "=>", "<=", "<=>"; long arrows
//   take one more stroke; the triangles that point ">" "<" "^" "v".
// - Stars "*", hearts "<3", filled bullets and small squares "•", hollow ones "o",
//   squares "#" and "[]", diamonds "<>", ticks "v", crosses "x", ballot boxes "[ ]",
//   "[v]" and "[x]".
// - Dashes "-", quotes and primes "'" and '"'; the invisible zero-width characters become
//   nothing.
constexpr TableRow kRows[] = {
    {0x02B9, 0x02B9, u"'"},      // modifier letter prime
    {0x02BA, 0x02BA, u"\""},     // modifier letter double prime
    {0x02BB, 0x02BC, u"'"},      // modifier letter turned comma, apostrophe
    {0x200B, 0x200B, u""},       // zero width space
    {0x2010, 0x2012, u"-"},      // hyphen, non-breaking hyphen, figure dash
    {0x2015, 0x2015, u"\u2014"}, // horizontal bar: em dash
    {0x201B, 0x201B, u"'"},      // reversed single quotation mark
    {0x201F, 0x201F, u"\""},     // reversed double quotation mark
    {0x2023, 0x2023, u">"},      // triangular bullet
    {0x2032, 0x2032, u"'"},      // prime
    {0x2033, 0x2033, u"\""},     // double prime
    {0x2035, 0x2035, u"`"},      // reversed prime
    {0x2043, 0x2043, u"-"},      // hyphen bullet
    {0x2060, 0x2060, u""},       // word joiner
    {0x2190, 0x2190, u"<-"},     // ←
    {0x2191, 0x2191, u"^"},      // ↑
    {0x2192, 0x2192, u"->"},     // →
    {0x2193, 0x2193, u"v"},      // ↓
    {0x2194, 0x2194, u"<->"},    // ↔
    {0x2195, 0x2195, u"|"},      // ↕
    {0x2196, 0x2196, u"\\"},     // ↖
    {0x2197, 0x2197, u"/"},      // ↗
    {0x2198, 0x2198, u"\\"},     // ↘
    {0x2199, 0x2199, u"/"},      // ↙
    {0x21D0, 0x21D0, u"<="},     // ⇐
    {0x21D1, 0x21D1, u"^"},      // ⇑
    {0x21D2, 0x21D2, u"=>"},     // ⇒
    {0x21D3, 0x21D3, u"v"},      // ⇓
    {0x21D4, 0x21D4, u"<=>"},    // ⇔
    {0x2212, 0x2212, u"-"},      // minus sign
    {0x2217, 0x2217, u"*"},      // asterisk operator
    {0x2219, 0x2219, u"\u00B7"}, // bullet operator: middle dot
    {0x2500, 0x2500, u"-"},      // ─
    {0x2501, 0x2501, u"="},      // ━
    {0x2502, 0x2502, u"\u00A6"}, // │
    {0x2503, 0x2503, u"|"},      // ┃
    {0x2504, 0x2504, u"-"},      // ┄
    {0x2505, 0x2505, u"="},      // ┅
    {0x2506, 0x2506, u"\u00A6"}, // ┆
    {0x2507, 0x2507, u"|"},      // ┇
    {0x2508, 0x2508, u"-"},      // ┈
    {0x2509, 0x2509, u"="},      // ┉
    {0x250A, 0x250A, u"\u00A6"}, // ┊
    {0x250B, 0x250B, u"|"},      // ┋
    {0x250C, 0x254B, u"+"},      // ┌ ... ╋ corners, tees and crosses
    {0x254C, 0x254C, u"-"},      // ╌
    {0x254D, 0x254D, u"="},      // ╍
    {0x254E, 0x254E, u"\u00A6"}, // ╎
    {0x254F, 0x254F, u"|"},      // ╏
    {0x2550, 0x2550, u"="},      // ═
    {0x2551, 0x2551, u"|"},      // ║
    {0x2552, 0x256C, u"+"},      // ╒ ... ╬ double corners, tees and crosses
    {0x256D, 0x256E, u"."},      // ╭ ╮
    {0x256F, 0x2570, u"'"},      // ╯ ╰
    {0x2571, 0x2571, u"/"},      // ╱
    {0x2572, 0x2572, u"\\"},     // ╲
    {0x2573, 0x2573, u"X"},      // ╳
    {0x2574, 0x2574, u"-"},      // ╴
    {0x2575, 0x2575, u"\u00A6"}, // ╵
    {0x2576, 0x2576, u"-"},      // ╶
    {0x2577, 0x2577, u"\u00A6"}, // ╷
    {0x2578, 0x2578, u"="},      // ╸
    {0x2579, 0x2579, u"|"},      // ╹
    {0x257A, 0x257A, u"="},      // ╺
    {0x257B, 0x257B, u"|"},      // ╻
    {0x257C, 0x257C, u"-"},      // ╼
    {0x257D, 0x257D, u"|"},      // ╽
    {0x257E, 0x257E, u"-"},      // ╾
    {0x257F, 0x257F, u"|"},      // ╿
    {0x2580, 0x2580, u"\""},     // ▀ upper half
    {0x2581, 0x2584, u"_"},      // ▁ ▂ ▃ ▄ lower eighths to half
    {0x2585, 0x258B, u"#"},      // ▅ ... █ ... ▋ nearly full to full
    {0x258C, 0x258C, u"["},      // ▌ left half
    {0x258D, 0x258F, u"|"},      // ▍ ▎ ▏ thin left
    {0x2590, 0x2590, u"]"},      // ▐ right half
    {0x2591, 0x2591, u"."},      // ░
    {0x2592, 0x2592, u":"},      // ▒
    {0x2593, 0x2593, u"%"},      // ▓
    {0x2594, 0x2594, u"\u00AF"}, // ▔ upper eighth: macron
    {0x2595, 0x2595, u"|"},      // ▕ right eighth
    {0x2596, 0x2597, u","},      // ▖ ▗
    {0x2598, 0x2598, u"'"},      // ▘
    {0x2599, 0x2599, u"#"},      // ▙
    {0x259A, 0x259A, u"\\"},     // ▚
    {0x259B, 0x259C, u"#"},      // ▛ ▜
    {0x259D, 0x259D, u"'"},      // ▝
    {0x259E, 0x259E, u"/"},      // ▞
    {0x259F, 0x259F, u"#"},      // ▟
    {0x25A0, 0x25A0, u"#"},      // ■
    {0x25A1, 0x25A1, u"[]"},     // □
    {0x25AA, 0x25AA, u"\u2022"}, // ▪ small square: bullet
    {0x25AB, 0x25AB, u"o"},      // ▫
    {0x25AC, 0x25AC, u"="},      // ▬
    {0x25B2, 0x25B3, u"^"},      // ▲ △
    {0x25B4, 0x25B5, u"^"},      // ▴ ▵
    {0x25B6, 0x25BB, u">"},      // ▶ ▷ ▸ ▹ ► ▻
    {0x25BC, 0x25BF, u"v"},      // ▼ ▽ ▾ ▿
    {0x25C0, 0x25C5, u"<"},      // ◀ ◁ ◂ ◃ ◄ ◅
    {0x25C6, 0x25C7, u"<>"},     // ◆ ◇
    {0x25C9, 0x25C9, u"@"},      // ◉
    {0x25CA, 0x25CA, u"<>"},     // ◊
    {0x25CB, 0x25CB, u"o"},      // ○
    {0x25CE, 0x25CE, u"@"},      // ◎
    {0x25CF, 0x25CF, u"\u2022"}, // ● black circle: bullet
    {0x25E6, 0x25E6, u"o"},      // ◦
    {0x25EF, 0x25EF, u"O"},      // ◯
    {0x2605, 0x2606, u"*"},      // ★ ☆
    {0x2610, 0x2610, u"[ ]"},    // ☐
    {0x2611, 0x2611, u"[v]"},    // ☑
    {0x2612, 0x2612, u"[x]"},    // ☒
    {0x2661, 0x2661, u"<3"},     // ♡
    {0x2662, 0x2662, u"<>"},     // ♢
    {0x2665, 0x2665, u"<3"},     // ♥
    {0x2666, 0x2666, u"<>"},     // ♦
    {0x2713, 0x2714, u"v"},      // ✓ ✔
    {0x2715, 0x2718, u"x"},      // ✕ ✖ ✗ ✘
    {0x2726, 0x2727, u"*"},      // ✦ ✧
    {0x2729, 0x273D, u"*"},      // ✩ ... ✽
    {0x275B, 0x275C, u"'"},      // ❛ ❜
    {0x275D, 0x275E, u"\""},     // ❝ ❞
    {0x2763, 0x2765, u"<3"},     // ❣ ❤ ❥
    {0x2794, 0x2794, u"->"},     // ➔
    {0x279C, 0x279C, u"->"},     // ➜
    {0x27A1, 0x27A1, u"->"},     // ➡
    {0x27F5, 0x27F5, u"<--"},    // ⟵
    {0x27F6, 0x27F6, u"-->"},    // ⟶
    {0x27F7, 0x27F7, u"<-->"},   // ⟷
    {0x27F8, 0x27F8, u"<=="},    // ⟸
    {0x27F9, 0x27F9, u"==>"},    // ⟹
    {0x27FA, 0x27FA, u"<==>"},   // ⟺
    {0x2B05, 0x2B05, u"<-"},     // ⬅
    {0x2B06, 0x2B06, u"^"},      // ⬆
    {0x2B07, 0x2B07, u"v"},      // ⬇
    {0x2B50, 0x2B50, u"*"},      // ⭐
    {0xFEFF, 0xFEFF, u""},       // zero width no-break space
};

// Sorted and without overlaps, for the binary search.
constexpr bool isSorted()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].last < kRows[i].first || (i > 0 && kRows[i].first <= kRows[i - 1].last))
            return false;
    }
    return true;
}
static_assert(isSorted());

} // namespace

std::span<const TableRow> table()
{
    return kRows;
}

const char16_t *tableFit(char32_t ch)
{
    const auto row = std::upper_bound(std::begin(kRows), std::end(kRows), ch,
                                      [](char32_t c, const TableRow &r) { return c < r.first; });
    if (row == std::begin(kRows))
        return nullptr;
    const TableRow &r = *std::prev(row);
    return ch <= r.last ? r.fit : nullptr;
}

} // namespace glyphsmith::bestfit
