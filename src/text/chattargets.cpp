#include "chattargets.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace glyphsmith {
namespace {

// Counts the CR LF pairs of `text`, which Copy for Chat makes one LF each.
qsizetype crLfPairs(QByteArrayView text)
{
    qsizetype pairs = 0;
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!cr)
            break;
        if (cr + 1 < end && cr[1] == '\n')
            ++pairs;
        p = cr + 1;
    }
    return pairs;
}

// 1 when the text ends with a line end (CR LF, LF or a lone CR), which Copy for Chat drops.
qsizetype lastLineEnd(QByteArrayView text)
{
    return !text.isEmpty() && (text.back() == '\n' || text.back() == '\r') ? 1 : 0;
}

} // namespace

std::span<const ChatTarget> builtInChatTargets()
{
    // The budgets are each chat's limit on one message. IRC's is 512 bytes for the whole
    // line a server relays, the command, the channel and the sender's own name included:
    // 400 leaves room for those.
    static const std::array<ChatTarget, 4> targets = {{
        {QStringLiteral("Twitch"), 500, 340},
        {QStringLiteral("Discord"), 2000, 0},
        {QStringLiteral("YouTube Live Chat"), 200, 0},
        {QStringLiteral("IRC"), 400, 0},
    }};
    return targets;
}

qsizetype chatLength(QByteArrayView text)
{
    return text.size() - crLfPairs(text) - lastLineEnd(text);
}

qsizetype chatLengthOfUtf8(QByteArrayView utf8)
{
    // Every byte that does not continue a character starts one.
    const qsizetype characters =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
    return characters - crLfPairs(utf8) - lastLineEnd(utf8);
}

} // namespace glyphsmith
