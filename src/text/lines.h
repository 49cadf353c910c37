#pragma once

// The lines of a Windows-1252 text, as the document window breaks them.

#include <QByteArrayView>

namespace glyphsmith {

/// Calls `visit(body, end)` for each line of `text`, in order: a line ends at CR LF, at LF
/// or at a lone CR, and `end` is that line end as it stands (empty for a last line without
/// one). A line end at the very end of the text adds no empty line; an empty text is one
/// empty line.
template <typename Visit> void forEachLine(QByteArrayView text, Visit &&visit)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype endLength = c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
        visit(text.sliced(start, i - start), text.sliced(i, endLength));
        i += endLength - 1;
        start = i + 1;
    }
    if (start < n || n == 0)
        visit(text.sliced(start), QByteArrayView());
}

} // namespace glyphsmith
