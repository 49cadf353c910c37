/*
 * Builds the caret status text: the constructor makes an ActiveEditorWatch whose every report,
 * edited or not, calls refresh(), which sets the label to describe() of the watched editor or to
 * nothing. describe() reads caret and selection positions through Scintilla messages, counts
 * characters with characters(), and takes pixel offsets from WidthGutter::xAt.
 */
#include "caretpanel.h"

#include "commands/activeeditor.h"
#include "documents/documenteditor.h"
#include "documents/widthgutter.h"

#include <algorithm>
#include <cmath>

namespace glyphsmith {
namespace {

long send(const DocumentEditor *editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// The characters from `start` to `end` of the editor's UTF-8 text, a CR LF counting one.
long characters(const DocumentEditor *editor, long start, long end)
{
    if (end <= start)
        return 0;
    const auto *utf8 = reinterpret_cast<const char *>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    long count = 0;
    // Counts each byte that starts a UTF-8 character and skips an LF right after a CR inside the
    // range; for the bytes C3 A9 0D 0A (an accented letter, CR, LF) the count is 2.
    for (long i = 0; i < end - start; ++i) {
        const auto c = uchar(utf8[i]);
        if ((c & 0xC0) != 0x80 && !(c == '\n' && i > 0 && utf8[i - 1] == '\r'))
            ++count;
    }
    return count;
}

} // namespace

CaretPanel::CaretPanel(Workspace &workspace, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("pnlCaret"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(3, 0, 3, 0);
    setToolTip(QStringLiteral("The caret's line, column and distance in pixels from the line's start"));
    m_watch = new ActiveEditorWatch(
        workspace, [this](bool) { refresh(); }, this);
}

void CaretPanel::refresh()
{
    // The watch reports once from inside its own constructor, before m_watch is assigned, and this
    // null check covers that call.
    const DocumentEditor *editor = m_watch ? m_watch->editor() : nullptr;
    // A hidden panel gets an empty text.
    setText(editor && isVisible() ? describe(editor) : QString());
}

QString CaretPanel::describe(const DocumentEditor *editor)
{
    const long caret = send(editor, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = send(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const long lineStart = send(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // Line and column are shown one-based; the x offset is rounded to whole pixels.
    QString text = QStringLiteral("Ln %1, Col %2, x %3 px")
                       .arg(line + 1)
                       .arg(characters(editor, lineStart, caret) + 1)
                       .arg(std::lround(WidthGutter::xAt(editor, caret)));
    const long start = send(editor, QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = send(editor, QsciScintillaBase::SCI_GETSELECTIONEND);
    if (end <= start)
        return text;
    const long selected = characters(editor, start, end);
    const long first = send(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long last = send(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    if (last - first >= kMaxMeasuredLines)
        return text + QStringLiteral(" (%1 selected)").arg(selected);
    // The selection's width: its part of each line, the widest of them.
    double widest = 0;
    for (long l = first; l <= last; ++l) {
        // Each line's part is its span clipped to the selection; empty parts, such as the last
        // line when the selection ends at that line's start, are skipped.
        const long from = std::max(start, send(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, l));
        const long to = std::min(end, send(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, l));
        if (to > from)
            widest = std::max(widest, WidthGutter::xAt(editor, to) - WidthGutter::xAt(editor, from));
    }
    return text + QStringLiteral(" (%1 selected, %2 px wide)").arg(selected).arg(std::lround(widest));
}

} // namespace glyphsmith
