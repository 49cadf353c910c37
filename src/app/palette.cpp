/*
 * Builds the fixed list of palette items once: single bytes from four ranges, then the multi-byte
 * fragments of a table, all kept as raw Windows-1252 bytes. paletteItems shares that one list with
 * every caller, so the order never changes between calls.
 */
#include "palette.h"

namespace glyphsmith {
namespace {

// The trailing numbers are the items' 1-based palette positions: the four single-byte runs take 13
// + 7 + 6 + 133 = 159 places, so the first fragment is item 160.
constexpr const char *kFragments[] = {
    "\x28\x5C\x2F",                                 // 160
    "\xAF\x5C\x2F",                                 // 161
    "\x2F\xB2\x9B",                                 // 162
    "\x5C\x9B",                                     // 163
    "\xB7\x2E\xB7",                                 // 164
    "\x5C\x2F\x5C\x2F",                             // 165
    "\x7C\x2D\x7C",                                 // 166
    "\x2F\x3C",                                     // 167
    "\x7C\x3C",                                     // 168
    "\xB4\xAF\xAF\x60",                             // 169
    "\xB7\xB4\x60\xB7",                             // 170
    "\x7C\x32",                                     // 171
    "\x76\x5E\x76",                                 // 172
    "\x28\x56\xAF\x29",                             // 173
    "\x2F\x58\x5C",                                 // 174
    "\x5C\x58\x2F",                                 // 175
    "\x5C\x5C\x27",                                 // 176
    "\x2E\xB7\xB4\xAF\x60\xB7\x2E",                 // 177
    "\x5F\x2C\x29\x5C\x5F",                         // 178
    "\xAF\x60\x29\x2F\xAF\xAF",                     // 179
    "\xAF\x60\x27\xAF\x29",                         // 180
    "\xB7\xB4\x5C\x2F\x60\xB7",                     // 181
    "\x3A\xB7\x2E",                                 // 182
    "\x27\x98\xA8\x60\x27\x7E\xB7",                 // 183
    "\xB8\x2C\x2E\x2D\x7E\xB7",                     // 184
    "\x7E\x2D\x2E\x2C\xB8",                         // 185
    "\xB8\x2E\xB7\xB4\x5C\xB8\x2E",                 // 186
    "\xB8\x2E\x2D\x7E\xB7\xB7\xB4\x27\xB4\xA8",     // 187
    "\xB8\x2E\x2E\x2D\xB7\x7E\xB7\x2D\x2E",         // 188
    "\xB8\x2C\x2E\x2D\x7E\x7E\x2D\x2C\xB8",         // 189
    "\xA8\x60\xB7\x2E\x2C\xB8\x2C\x2E\xB7\xB4\xA8", // 190
};

QList<QByteArray> buildItems()
{
    QList<QByteArray> items;
    items.reserve(190);
    // Both bounds are inclusive: run(0x23, 0x2F) appends 13 one-byte items.
    auto run = [&](int from, int to) {
        for (int b = from; b <= to; ++b)
            items.append(QByteArray(1, char(b)));
    };
    run(0x23, 0x2F);
    run(0x3A, 0x40);
    run(0x5B, 0x60);
    run(0x7B, 0xFF);
    // QByteArray(const char *) stops at the first zero byte, so no fragment can hold one.
    for (const char *fragment : kFragments)
        items.append(QByteArray(fragment));
    return items;
}

} // namespace

const QList<QByteArray> &paletteItems()
{
    // A function-local static is initialised once, thread-safely, on the first call; later calls
    // return the same list.
    static const QList<QByteArray> items = buildItems();
    return items;
}

} // namespace glyphsmith
