#include "textsearch.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "text/codec.h"
#include "text/plainsearch.h"

#include <utility>

namespace glyphsmith {
namespace {

// One search of a document's text for a plain text, over the editor's buffer in place.
// The editor keeps UTF-8, so a text with a character the code page lacks cannot occur in a
// document and matches nothing. The search takes time linear in the text searched,
// whatever is searched for (the editor's own search compares the whole needle at every
// place), so searching as the user types stays quick in a large document.
class Search
{
public:
    Search(DocumentEditor *editor, const QString &text, const SearchOptions &options)
        : m_editor(editor), m_wholeWord(options.wholeWord),
          m_search(editor && !text.isEmpty() ? encodedOrEmpty(text) : QByteArray(), options.matchCase)
    {}

    bool isValid() const { return !m_search.isEmpty(); }

    // Searches from `start` towards `end` (backward when end < start) for a match that
    // lies wholly between them; on a match the target holds it.
    long in(long start, long end)
    {
        const long low = qMin(start, end), high = qMax(start, end);
        if (high == low)
            return -1;
        // The range's own pointer moves the buffer's gap only when the range spans it.
        static_assert(sizeof(long) >= sizeof(const char *), "the editor answers pointers as long");
        const auto *text =
            reinterpret_cast<const char *>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, low, high - low));
        const PlainMatch match =
            m_search.find(QByteArrayView(text, high - low), start <= end, [&](qsizetype from, qsizetype to) {
                return !m_wholeWord || send(QsciScintillaBase::SCI_ISRANGEWORD, low + from, low + to);
            });
        if (match.start < 0)
            return -1;
        send(QsciScintillaBase::SCI_SETTARGETRANGE, low + long(match.start), low + long(match.end));
        return low + long(match.start);
    }

private:
    static QByteArray encodedOrEmpty(const QString &text)
    {
        const cp1252::Encoded encoded = cp1252::encode(text);
        return encoded.unmappable == 0 ? encoded.bytes : QByteArray();
    }

    long send(unsigned int message, long wParam, long lParam)
    {
        return m_editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    }

    DocumentEditor *m_editor;
    bool m_wholeWord;
    PlainTextSearch m_search;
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
                            const SearchOptions &options, QString *refusal)
{
    Search search(editor, text, options);
    if (!search.isValid())
        return 0;
    const QByteArray bytes = cp1252::fromClipboardText(replacement).bytes;
    const QByteArray stored = cp1252::toUtf8(bytes);
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The matches are counted first, so that a result larger than a document may be is
    // refused before anything is made or changed.
    qint64 count = 0;
    long first = -1, last = -1;
    for (long from = 0; search.in(from, length) >= 0; ++count) {
        if (first < 0)
            first = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
        from = last = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    }
    if (count == 0)
        return 0;
    const qint64 size = editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0ul, length) +
                        count * (bytes.size() - cp1252::encode(text).bytes.size());
    if (size > kMaxDocumentText) {
        if (refusal)
            *refusal =
                QStringLiteral("Replacing all %1 matches would make a text of %2 bytes, and a document "
                               "holds at most %3 (%4 bytes). Nothing was replaced.")
                    .arg(count)
                    .arg(size)
                    .arg(maxFileSizeText())
                    .arg(kMaxDocumentText);
        return 0;
    }
    // Every change of the text costs the editor time that grows with the text (its
    // accessibility layer counts the characters before the change), so the stretch from
    // the first match to the last goes back as one change: linear in the length of the
    // text, and one step for Undo.
    static_assert(sizeof(long) >= sizeof(const char *), "the editor answers pointers as long");
    const auto *original = reinterpret_cast<const char *>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(first), last - first));
    QByteArray replaced;
    replaced.reserve(qsizetype(last - first + count * stored.size()));
    long at = first;
    for (long from = first; search.in(from, last) >= 0;) {
        const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
        replaced.append(original + (at - first), start - at);
        replaced.append(stored);
        at = from = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    }
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(first), last);
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(replaced.size()),
                          replaced.constData());
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return qsizetype(count);
}

} // namespace glyphsmith
