/*
 * Drives the budget label: the ActiveEditorWatch reports document switches and loads, which
 * recount at once, and edits, which restart a single-shot timer so the count runs once typing
 * pauses. refresh() stops that timer, counts with chatCharacters() and redraws the text, colour
 * and tooltip; setTarget() shows the panel only for a budget above zero.
 */
#include "chatbudget.h"

#include "commands/activeeditor.h"
#include "documents/documenteditor.h"

namespace glyphsmith {
namespace {

constexpr int kRecountMilliseconds = 150;

} // namespace

ChatBudgetPanel::ChatBudgetPanel(Workspace &workspace, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("pnlChatBudget"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(3, 0, 3, 0);
    m_recount.setSingleShot(true);
    m_recount.setInterval(kRecountMilliseconds);
    connect(&m_recount, &QTimer::timeout, this, &ChatBudgetPanel::refresh);
    // Hidden until setTarget gives a target with a budget.
    hide();
    // Typing counts again a moment after the last key; another document at once.
    m_watch = new ActiveEditorWatch(
        workspace, [this](bool edited) { edited ? m_recount.start() : refresh(); }, this);
}

void ChatBudgetPanel::setTarget(const ChatTarget &target)
{
    m_target = target;
    setVisible(target.budget > 0);
    refresh();
}

qsizetype ChatBudgetPanel::chatCharacters(const DocumentEditor *editor)
{
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (end > start) {
        // With a selection, only the selected bytes are measured by chatLengthOfUtf8.
        const auto *utf8 = reinterpret_cast<const char *>(editor->SendScintilla(
            QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return chatLengthOfUtf8(QByteArrayView(utf8, end - start));
    }
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto *utf8 =
        reinterpret_cast<const char *>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // A null pointer from SCI_GETCHARACTERPOINTER counts as 0.
    return utf8 ? chatLengthOfUtf8(QByteArrayView(utf8, length)) : 0;
}

void ChatBudgetPanel::refresh()
{
    // Stopping the timer keeps a pending edit from counting the same text a second time.
    m_recount.stop();
    // Without a budget the label keeps its last text, since the panel is hidden then.
    if (m_target.budget <= 0)
        return;
    const DocumentEditor *editor = m_watch ? m_watch->editor() : nullptr;
    const qsizetype count = editor ? chatCharacters(editor) : 0;
    // Reaching the budget exactly is not over: 500 of 500 stays in the plain colour.
    const bool over = count > m_target.budget;
    setText(QStringLiteral("%1 / %2").arg(count).arg(m_target.budget));
    setStyleSheet(over ? QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(kOverInk.name())
                       : QString());
    setToolTip(QStringLiteral("Characters as Copy for Chat copies them, against %1's %2")
                   .arg(m_target.name)
                   .arg(m_target.budget));
}

} // namespace glyphsmith
