#include "textsearch.h"

#include "documents/documenteditor.h"
#include "text/codec.h"

#include <cstring>
#include <utility>

namespace glyphsmith {
namespace {

// One search of a document's text for a plain text. The editor keeps UTF-8, so the
// search is for the UTF-8 of the text's Windows-1252 bytes; a text with a character the
// code page lacks cannot occur in a document and matches nothing.
//
// The editor's own search ignores the case of ASCII letters only. When the case is to
// be ignored and the text holds a letter of the code page's upper half that has another
// case there (\xC9 and \xE9, \x8A and \x9A, \x9F and \xFF ...), this search compares
// each character with both of its forms itself, over the editor's buffer in place.
class Search
{
public:
    Search(DocumentEditor *editor, const QString &text, const SearchOptions &options) : m_editor(editor)
    {
        if (!editor || text.isEmpty())
            return;
        const cp1252::Encoded encoded = cp1252::encode(text);
        if (encoded.unmappable != 0)
            return;
        m_needle = cp1252::toUtf8(encoded.bytes);
        m_wholeWord = options.wholeWord;
        // Without SCFIND_REGEXP the editor's search is literal: "." and "\" are themselves.
        m_flags = (options.matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0) |
                  (options.wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0);
        if (!options.matchCase && needsOwnFolding(encoded.bytes)) {
            for (const char byte : std::as_const(encoded.bytes))
                m_forms.append(formsOf(uchar(byte)));
        }
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, m_flags);
    }

    bool isValid() const { return !m_needle.isEmpty(); }

    // Searches from `start` towards `end` (backward when end < start) for a match that
    // lies wholly between them; on a match the target holds it.
    long in(long start, long end)
    {
        if (m_forms.isEmpty()) {
            send(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
            return m_editor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                           static_cast<uintptr_t>(m_needle.size()), m_needle.constData());
        }
        const long low = qMin(start, end), high = qMax(start, end);
        if (high == low)
            return -1;
        // The range's own pointer moves the buffer's gap only when the range spans it.
        static_assert(sizeof(long) >= sizeof(const char *), "the editor answers pointers as long");
        const auto *text =
            reinterpret_cast<const char *>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, low, high - low));
        const long length = high - low;
        const bool forward = start <= end;
        for (long i = forward ? 0 : length - 1; forward ? i < length : i >= 0; forward ? ++i : --i) {
            if ((uchar(text[i]) & 0xC0) == 0x80)
                continue; // inside a character
            const long matchEnd = matchAt(text, i, length);
            if (matchEnd < 0)
                continue;
            if (m_wholeWord && !send(QsciScintillaBase::SCI_ISRANGEWORD, low + i, low + matchEnd))
                continue;
            send(QsciScintillaBase::SCI_SETTARGETRANGE, low + i, low + matchEnd);
            return low + i;
        }
        return -1;
    }

private:
    long send(unsigned int message, long wParam, long lParam)
    {
        return m_editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    }

    // The UTF-8 of a byte's character and of its other case, when the code page has one.
    static QList<QByteArray> formsOf(uchar byte)
    {
        const QChar ch(cp1252::toUnicode(byte));
        QList<QByteArray> forms{cp1252::toUtf8(QByteArrayView(reinterpret_cast<const char *>(&byte), 1))};
        for (const QChar other : {ch.toLower(), ch.toUpper()}) {
            const int otherByte = cp1252::fromUnicode(other.unicode());
            if (other != ch && otherByte >= 0) {
                const char b = char(otherByte);
                forms.append(cp1252::toUtf8(QByteArrayView(&b, 1)));
            }
        }
        return forms;
    }

    static bool needsOwnFolding(const QByteArray &bytes)
    {
        for (const char byte : bytes) {
            if (uchar(byte) >= 0x80 && formsOf(uchar(byte)).size() > 1)
                return true;
        }
        return false;
    }

    // Where a match that starts at `at` ends, or -1.
    long matchAt(const char *text, long at, long length) const
    {
        for (const QList<QByteArray> &forms : m_forms) {
            bool matched = false;
            for (const QByteArray &form : forms) {
                if (at + form.size() <= length &&
                    std::memcmp(text + at, form.constData(), form.size()) == 0) {
                    at += form.size();
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return -1;
        }
        return at;
    }

    DocumentEditor *m_editor;
    QByteArray m_needle;
    unsigned long m_flags = 0;
    bool m_wholeWord = false;
    QList<QList<QByteArray>> m_forms; ///< per character, when this search folds case itself
};

} // namespace

bool findText(DocumentEditor *editor, const QString &text, const SearchOptions &options,
              SearchDirection direction)
{
    Search search(editor, text, options);
    if (!search.isValid())
        return false;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long selectionStart = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selectionEnd = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const bool forward = direction == SearchDirection::Forward;
    long found = forward ? search.in(selectionEnd, length) : search.in(selectionStart, 0);
    // Wrapping searches the whole text again, so a single match is found once more.
    if (found < 0 && options.wrapAround)
        found = forward ? search.in(0, length) : search.in(length, 0);
    if (found < 0)
        return false;
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(found), end);
    editor->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(found), end);
    return true;
}

bool selectionMatches(DocumentEditor *editor, const QString &text, const SearchOptions &options)
{
    Search search(editor, text, options);
    if (!search.isValid())
        return false;
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    return start != end && search.in(start, end) == start &&
           editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND) == end;
}

qsizetype replaceAllMatches(DocumentEditor *editor, const QString &text, const QString &replacement,
                            const SearchOptions &options)
{
    Search search(editor, text, options);
    if (!search.isValid())
        return 0;
    const QByteArray stored = cp1252::toUtf8(cp1252::fromClipboardText(replacement).bytes);
    // Every change of the text costs the editor time that grows with the text (its
    // accessibility layer counts the characters before the change), so the matches are
    // found first and the stretch from the first to the last goes back as one change:
    // linear in the length of the text, and one step for Undo.
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QList<QPair<long, long>> matches;
    for (long from = 0; search.in(from, length) >= 0;) {
        const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
        from = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        matches.append({start, from});
    }
    if (matches.isEmpty())
        return 0;
    const long first = matches.first().first, last = matches.last().second;
    static_assert(sizeof(long) >= sizeof(const char *), "the editor answers pointers as long");
    const auto *original = reinterpret_cast<const char *>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(first), last - first));
    QByteArray replaced;
    replaced.reserve(last - first + matches.size() * (stored.size() + 1));
    long at = first;
    for (const auto &[start, end] : std::as_const(matches)) {
        replaced.append(original + (at - first), start - at);
        replaced.append(stored);
        at = end;
    }
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(first), last);
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(replaced.size()),
                          replaced.constData());
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return matches.size();
}

} // namespace glyphsmith
