/*
 * Converts Windows-1252 text to UTF-8 for export and chat: a helper rewrites every line break as
 * one chosen ending, then cp1252::toUtf8 converts; chatText first drops the last break and may
 * swap spaces for byte 0xA0.
 */
#include "chattext.h"

#include "text/codec.h"
#include "text/lines.h"

#include <algorithm>

namespace glyphsmith {
namespace {

// The text with every line break made `lineEnd`, still in Windows-1252.
QByteArray withLineEnds(QByteArrayView text, QByteArrayView lineEnd)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    forEachLine(text, [&](QByteArrayView line, QByteArrayView end) {
        out.append(line);
        if (!end.isEmpty())
            out.append(lineEnd);
    });
    return out;
}

} // namespace

QByteArray utf8ExportText(QByteArrayView text, LineEnd lineEnd)
{
    return cp1252::toUtf8(withLineEnds(text, lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n") : "\n"));
}

QByteArray chatText(QByteArrayView text, ChatSpaces spaces)
{
    QByteArray lines = withLineEnds(text, "\n");
    // Only one LF is dropped, so a text that ends in a blank line keeps that line.
    if (lines.endsWith('\n'))
        lines.chop(1);
    if (spaces == ChatSpaces::Plain)
        return cp1252::toUtf8(lines);
    // 0xA0 is the no-break space in Windows-1252; toUtf8 makes it U+00A0.
    constexpr char kNoBreakSpace = '\xA0';
    for (qsizetype i = 0, n = lines.size(); i < n;) {
        if (lines[i] != ' ') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && lines[end] == ' ')
            ++end;
        const bool atLineStart = i == 0 || lines[i - 1] == '\n';
        // In "a b  c" the lone space stays and the two-space run becomes two 0xA0 bytes; a single
        // space at a line's start changes too.
        if (atLineStart || end - i >= 2)
            std::fill(lines.begin() + i, lines.begin() + end, kNoBreakSpace);
        i = end;
    }
    return cp1252::toUtf8(lines);
}

} // namespace glyphsmith
