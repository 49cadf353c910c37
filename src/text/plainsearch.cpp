#include "plainsearch.h"

#include "text/codec.h"

#include <QChar>

#include <algorithm>

namespace glyphsmith {
namespace {

// A character that no needle holds: one the code page lacks.
constexpr int kNoCharacter = 256;

// For each length of a prefix of `needle`, the length of its longest proper prefix that
// is also its suffix.
std::vector<int> failureTable(const std::vector<int> &needle)
{
    std::vector<int> fail(needle.size(), 0);
    int k = 0;
    for (size_t i = 1; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[size_t(k)])
            k = fail[size_t(k) - 1];
        if (needle[i] == needle[size_t(k)])
            ++k;
        fail[i] = k;
    }
    return fail;
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0xC0)
        return 1;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

PlainTextSearch::PlainTextSearch(QByteArrayView needle, bool matchCase)
{
    for (int b = 0; b < 256; ++b) {
        m_fold[size_t(b)] = b;
        if (matchCase)
            continue;
        const QChar ch(cp1252::toUnicode(uchar(b)));
        const int lower = cp1252::fromUnicode(ch.toLower().unicode());
        if (lower >= 0)
            m_fold[size_t(b)] = lower;
    }
    for (const char c : needle)
        m_forward.push_back(m_fold[uchar(c)]);
    m_backward.assign(m_forward.rbegin(), m_forward.rend());
    m_forwardFail = failureTable(m_forward);
    m_backwardFail = failureTable(m_backward);
}

PlainMatch PlainTextSearch::find(QByteArrayView text, bool forward,
                                 const std::function<bool(qsizetype, qsizetype)> &accept) const
{
    const std::vector<int> &needle = forward ? m_forward : m_backward;
    const std::vector<int> &fail = forward ? m_forwardFail : m_backwardFail;
    const size_t m = needle.size();
    if (m == 0)
        return {};
    // The character at `at`, folded, and its length in bytes.
    auto characterAt = [&](qsizetype at, int *length) {
        const uchar lead = uchar(text[at]);
        *length = std::min<int>(sequenceLength(lead), int(text.size() - at));
        if (lead < 0x80)
            return m_fold[lead];
        if (*length == 1)
            return kNoCharacter;
        char32_t code = lead & (0xFF >> (*length + 1));
        for (int i = 1; i < *length; ++i)
            code = code << 6 | (uchar(text[at + i]) & 0x3F);
        const int byte = cp1252::fromUnicode(code);
        return byte < 0 ? kNoCharacter : m_fold[size_t(byte)];
    };
    // Where each of the last m characters starts (forward) or ends (backward), to tell
    // where a match ends when its last character is met.
    std::vector<qsizetype> edges(m);
    size_t matched = 0;
    qint64 counted = 0;
    qsizetype at = forward ? 0 : text.size();
    while (forward ? at < text.size() : at > 0) {
        qsizetype start = at;
        if (!forward) {
            start = at - 1;
            while (start > 0 && at - start < 4 && (uchar(text[start]) & 0xC0) == 0x80)
                --start;
        }
        int length = 0;
        const int c = characterAt(start, &length);
        if (!forward && start + length != at) {
            // Stray continuation bytes: each stands alone.
            start = at - 1;
            length = 1;
        }
        edges[size_t(counted % qint64(m))] = forward ? start : start + length;
        ++m_steps;
        while (matched > 0 && needle[matched] != c) {
            matched = size_t(fail[matched - 1]);
            ++m_steps;
        }
        if (needle[matched] == c)
            ++matched;
        if (matched == m) {
            const qsizetype other = edges[size_t((counted + 1) % qint64(m))];
            const PlainMatch match = forward ? PlainMatch{other, start + length} : PlainMatch{start, other};
            if (!accept || accept(match.start, match.end))
                return match;
            matched = size_t(fail[m - 1]);
        }
        ++counted;
        at = forward ? start + length : start;
    }
    return {};
}

} // namespace glyphsmith
