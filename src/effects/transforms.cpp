#include "transforms.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace glyphsmith {
namespace {

// What fn5198 does at a position, decided by the byte there and the next one.
// Rows 1 and 2 (three-character patterns " / " and " \ ") are tried first, then rows
// 3 to 12 in order; each replacement is as long as its pattern.
struct Rule2
{
    char first, second;
    char out[2];
};

constexpr std::array<Rule2, 10> kRules2 = {{
    {' ', '/', {';', '/'}},          // 3: " /"  -> ";/"
    {'\\', ' ', {'\\', ';'}},        // 4: "\ "  -> "\;"
    {' ', '<', {'\x8B', '<'}},       // 5: " <"  -> "‹<"
    {'>', ' ', {'>', '\x9B'}},       // 6: "> "  -> ">›"
    {'O', ' ', {'O', ')'}},          // 7: "O "  -> "O)"
    {' ', 'O', {'(', 'O'}},          // 8: " O"  -> "(O"
    {'0', ' ', {'0', ')'}},          // 9: "0 "  -> "0)"
    {' ', '0', {'(', '0'}},          // 10: " 0" -> "(0"
    {' ', '\xA6', {'\'', '\xA6'}},   // 11: " ¦" -> "'¦"
    {'\xA6', ' ', {'\xA6', '\''}},   // 12: "¦ " -> "¦'"
}};

// Bytes that can start a pattern; everything else is copied (or skipped) at once.
constexpr std::array<bool, 256> kStarts = [] {
    std::array<bool, 256> t{};
    for (const Rule2 &r : kRules2)
        t[uchar(r.first)] = true;
    return t;
}();

constexpr const char *kFlameLines[5] = {
    "\xA0\x20\x20\x20\x20\xB7\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x2C\x20\x20\xB8\x20\x20\x20\xB7\xB8\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\xB7\x20\x20\xB7\x20\x20\x2E\xB8\x20\x20\x20\x20\x2C\xB8\x20\x20\x27\x20\x20\x20\x20\x20\x20\xB7\x2C\xB8\x20",
    "\xA0\x20\x20\x20\x20\x20\x20\x27\x3B\xB8\x20\x20\xB8\x2E\xB7\xB4\x2C\x27\x20\x2C\x27\x20\x60\xB7\x2C\x2C\x27\x60\xB7\x2C\x20\x20\x20\x27\x20\x20\xB8\xB7\xB4\x27\x2C\x20\x20\x20\x20\x20\x20\x60\x2C\x60\xB7\x2C\x20\x27\x2C\x60\xB7\x2C\x20\x20\x20\x20\x20\x20\x60\x3B\x60\xB7\x2C",
    "\xA0\x20\x20\x20\x20\xB8\x2E\x27\x20\x27\xB7\xB4\x20\x20\x20\x20\x27\x2D\x2E\x2C\xB8\x2C\x2E\x2C\x27\x20\x3B\x3A\x3A\x20\x60\xB7\x2D\xB7\xB4\x20\x20\x20\x20\x60\xB7\x2C\xB8\x20\x2C\x2D\x27\x20\x20\x20\x27\x60\x2C\x3B\x20\x20\x20\x27\x2C\x2C\xB8\x2C\x2E\xB7\x27\x27\x20\x20\x20\x27\xB7\xB8",
    "\x20\xB8\xB7\xB4\x20\x3B\x3B\x3B\x20\x2C\x27\x27\x3B\x20\x20\x20\x20\x3B\x3B\x20\x2C\xB7\x27\x20\x20\x20\x20\x20\x3B\x3B\x3B\x2C\x27\xB7\x2C\x20\x20\x20\x20\x3B\x3B\x3B\x3B\x60\x27\x20\x20\x20\x20\x20\x2C\x20\x27\x20\x20\x20\x2C\x27\x5C\x20\x20\x20\x20\x20\x3B\xA6\x3B\xA6\x3B\x20\x20\x27\x3B",
    "\x2C\x27\x20\x20\x20\x20\x60\xB7\x2C\x20\x20\x20\x27\x2C\x20\x20\x20\x27\x3B\x3B\x3B\x3B\x27\x20\x20\x20\x20\x20\x3B\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\xB8\xB7\xB4\x20\x20\x20\x60\xB7\x2C\xB8\x20\x20\x20\x20\x20\x27\xB8\xB7\xB4",
};

} // namespace

QByteArray fn5128(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    std::reverse_copy(text.begin(), text.end(), out.begin());
    return out;
}

QByteArray fn5198(QByteArrayView text)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(n + n / 8 + 16);
    int skip = 0;
    qsizetype i = 0;
    while (i < n) {
        // Runs of bytes that start no pattern: copy what is not being skipped in one go.
        if (!kStarts[uchar(s[i])]) {
            qsizetype j = i + 1;
            while (j < n && !kStarts[uchar(s[j])])
                ++j;
            const qsizetype skipped = std::min<qsizetype>(skip, j - i);
            skip -= int(skipped);
            out.append(s + i + skipped, j - i - skipped);
            i = j;
            continue;
        }
        const char a = s[i];
        const char b = i + 1 < n ? s[i + 1] : '\0';
        if (a == ' ' && (b == '/' || b == '\\') && i + 2 < n && s[i + 2] == ' ') {
            const char rep[3] = {';', b, ';'};
            out.append(rep, 3);
            skip = 2;
        } else if (i + 1 < n) {
            const Rule2 *hit = nullptr;
            for (const Rule2 &r : kRules2) {
                if (r.first == a && r.second == b) {
                    hit = &r;
                    break;
                }
            }
            if (hit) {
                out.append(hit->out, 2);
                skip = 1;
            } else if (skip > 0) {
                --skip;
            } else {
                out.append(a);
            }
        } else if (skip > 0) {
            --skip;
        } else {
            out.append(a);
        }
        ++i;
    }
    return out;
}

QByteArray flipText(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    const char *s = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    auto appendReversed = [&](qsizetype from, qsizetype to) {
        // While nothing has been written, a separator is not added: this is what drops
        // the empty lines at the top.
        if (!out.isEmpty())
            out.append("\r\n", 2);
        const qsizetype at = out.size();
        out.resize(at + (to - from));
        std::reverse_copy(s + from, s + to, out.data() + at);
    };
    while (true) {
        const char *cr = nullptr;
        for (qsizetype p = start; p + 1 < n;) {
            const void *hit = std::memchr(s + p, '\r', size_t(n - 1 - p));
            if (!hit)
                break;
            const qsizetype q = static_cast<const char *>(hit) - s;
            if (s[q + 1] == '\n') {
                cr = s + q;
                break;
            }
            p = q + 1;
        }
        if (!cr)
            break;
        appendReversed(start, cr - s);
        start = (cr - s) + 2;
    }
    appendReversed(start, n);
    return out;
}

QByteArray flameBlock()
{
    QByteArray block;
    block.reserve(359);
    for (const char *line : kFlameLines)
        block.append(line).append("\r\n");
    return block;
}

QByteArray applyFlame(QByteArrayView text)
{
    QByteArray out = flameBlock();
    out.append(text);
    return out;
}

} // namespace glyphsmith
