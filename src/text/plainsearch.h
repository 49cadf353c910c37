#pragma once

// Search for a plain text in a document's text as the editor keeps it: the UTF-8 of
// Windows-1252 characters.

#include <QByteArrayView>

#include <array>
#include <functional>
#include <vector>

namespace glyphsmith {

/// Where a match starts and ends, in bytes of the UTF-8 searched; -1, -1 for none.
struct PlainMatch
{
    qsizetype start = -1;
    qsizetype end = -1;
};

/// Finds a plain text in UTF-8 text, character by character, in time linear in the length
/// of the text whatever the text searched for (the Knuth-Morris-Pratt search, from either
/// end). Ignoring case, a letter matches its other case wherever the code page has both:
/// A and a, \xC9 and \xE9, \x8A and \x9A, \x9F and \xFF.
class PlainTextSearch
{
public:
    /// `needle`: the text searched for, in Windows-1252 bytes.
    PlainTextSearch(QByteArrayView needle, bool matchCase);

    bool isEmpty() const { return m_forward.empty(); }

    /// The first match in `text` (forward) or the last (backward) for which `accept(start,
    /// end)` holds, matches overlapping or not; an empty `accept` takes every match.
    PlainMatch find(QByteArrayView text, bool forward,
                    const std::function<bool(qsizetype, qsizetype)> &accept = {}) const;

    /// The characters looked at and compared so far, which grows with the text searched and
    /// not with the text searched for.
    qint64 steps() const { return m_steps; }

private:
    std::array<int, 256> m_fold{};
    std::vector<int> m_forward;  // the needle's characters, folded
    std::vector<int> m_backward; // the same reversed
    std::vector<int> m_forwardFail, m_backwardFail;
    mutable qint64 m_steps = 0;
};

} // namespace glyphsmith
