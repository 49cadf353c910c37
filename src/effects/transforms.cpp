#include "transforms.h"

#include <QtEndian>

#include <cstring>

namespace glyphsmith {
namespace {

constexpr const char *kFlameLines[5] = {
    "\xA0\x20\x20\x20\x20\xB7\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x2C\x20\x20\xB8\x20\x20\x20\xB7\xB8\x20"
    "\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\xB7\x20\x20\xB7\x20\x20\x2E\xB8\x20\x20\x20\x20\x2C\xB8\x20"
    "\x20\x27\x20\x20\x20\x20\x20\x20\xB7\x2C\xB8\x20",
    "\xA0\x20\x20\x20\x20\x20\x20\x27\x3B\xB8\x20\x20\xB8\x2E\xB7\xB4\x2C\x27\x20\x2C\x27\x20\x60\xB7\x2C\x2C"
    "\x27\x60\xB7\x2C\x20\x20\x20\x27\x20\x20\xB8\xB7\xB4\x27\x2C\x20\x20\x20\x20\x20\x20\x60\x2C\x60\xB7\x2C"
    "\x20\x27\x2C\x60\xB7\x2C\x20\x20\x20\x20\x20\x20\x60\x3B\x60\xB7\x2C",
    "\xA0\x20\x20\x20\x20\xB8\x2E\x27\x20\x27\xB7\xB4\x20\x20\x20\x20\x27\x2D\x2E\x2C\xB8\x2C\x2E\x2C\x27\x20"
    "\x3B\x3A\x3A\x20\x60\xB7\x2D\xB7\xB4\x20\x20\x20\x20\x60\xB7\x2C\xB8\x20\x2C\x2D\x27\x20\x20\x20\x27\x60"
    "\x2C\x3B\x20\x20\x20\x27\x2C\x2C\xB8\x2C\x2E\xB7\x27\x27\x20\x20\x20\x27\xB7\xB8",
    "\x20\xB8\xB7\xB4\x20\x3B\x3B\x3B\x20\x2C\x27\x27\x3B\x20\x20\x20\x20\x3B\x3B\x20\x2C\xB7\x27\x20\x20\x20"
    "\x20\x20\x3B\x3B\x3B\x2C\x27\xB7\x2C\x20\x20\x20\x20\x3B\x3B\x3B\x3B\x60\x27\x20\x20\x20\x20\x20\x2C\x20"
    "\x27\x20\x20\x20\x2C\x27\x5C\x20\x20\x20\x20\x20\x3B\xA6\x3B\xA6\x3B\x20\x20\x27\x3B",
    "\x2C\x27\x20\x20\x20\x20\x60\xB7\x2C\x20\x20\x20\x27\x2C\x20\x20\x20\x27\x3B\x3B\x3B\x3B\x27\x20\x20\x20"
    "\x20\x20\x3B\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20"
    "\xB8\xB7\xB4\x20\x20\x20\x60\xB7\x2C\xB8\x20\x20\x20\x20\x20\x27\xB8\xB7\xB4",
};

// Writes the bytes from `from` to `to` in reverse order at `d`, eight at a time
// through a byte swap; returns the end of what was written.
char *reverseCopy(const char *from, const char *to, char *d)
{
    while (to - from >= 8) {
        to -= 8;
        quint64 word;
        std::memcpy(&word, to, 8);
        word = qbswap(word);
        std::memcpy(d, &word, 8);
        d += 8;
    }
    while (to != from)
        *d++ = *--to;
    return d;
}

} // namespace

QByteArray fn5128(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    reverseCopy(text.data(), text.data() + text.size(), out.data());
    return out;
}

namespace {

// Every CR LF-separated line of `text` mirrored, joined again by CR LF. With
// `dropTopEmptyLines`, no separator is written while nothing has been written, which
// is what drops the empty lines at the top of a text.
QByteArray flipLines(QByteArrayView text, bool dropTopEmptyLines)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *const begin = out.data();
    char *d = begin;
    bool first = true;
    // The end of the line before, which goes out in front of the next line once there
    // is something to separate.
    qsizetype endFrom = 0, endLength = 0;
    auto appendReversed = [&](qsizetype from, qsizetype to) {
        if (dropTopEmptyLines ? d != begin : !first) {
            std::memcpy(d, s + endFrom, size_t(endLength));
            d += endLength;
        }
        first = false;
        d = reverseCopy(s + from, s + to, d);
    };
    // A line ends at CR LF, at LF or at a lone CR. The next CR and the next LF are
    // each looked for once and kept until passed, so the text is scanned once.
    auto find = [&](char c, qsizetype from) {
        const void *hit = from < n ? std::memchr(s + from, c, size_t(n - from)) : nullptr;
        return hit ? static_cast<const char *>(hit) - s : n;
    };
    qsizetype nextCr = find('\r', 0), nextLf = find('\n', 0);
    qsizetype start = 0;
    while (true) {
        const qsizetype at = qMin(nextCr, nextLf);
        if (at == n)
            break;
        const qsizetype length = (at == nextCr && at + 1 < n && s[at + 1] == '\n') ? 2 : 1;
        appendReversed(start, at);
        endFrom = at;
        endLength = length;
        start = at + length;
        if (nextCr < start)
            nextCr = find('\r', start);
        if (nextLf < start)
            nextLf = find('\n', start);
    }
    appendReversed(start, n);
    out.resize(d - begin);
    return out;
}

} // namespace

QByteArray flipText(QByteArrayView text)
{
    return flipLines(text, true);
}

QByteArray flipFollowingText(QByteArrayView text)
{
    return flipLines(text, false);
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
