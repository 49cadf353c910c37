#include "chatbudget.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/workspace.h"

namespace glyphsmith {
namespace {

constexpr int kRecountMilliseconds = 150;

} // namespace

ChatBudgetPanel::ChatBudgetPanel(Workspace &workspace, QWidget *parent)
    : QLabel(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("pnlChatBudget"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(3, 0, 3, 0);
    m_recount.setSingleShot(true);
    m_recount.setInterval(kRecountMilliseconds);
    connect(&m_recount, &QTimer::timeout, this, &ChatBudgetPanel::refresh);
    connect(&workspace, &Workspace::activeDocumentChanged, this, &ChatBudgetPanel::follow);
    hide();
    follow();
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
        const auto *utf8 = reinterpret_cast<const char *>(editor->SendScintilla(
            QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return chatLengthOfUtf8(QByteArrayView(utf8, end - start));
    }
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto *utf8 =
        reinterpret_cast<const char *>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return utf8 ? chatLengthOfUtf8(QByteArrayView(utf8, length)) : 0;
}

void ChatBudgetPanel::follow()
{
    frmDocument *document = m_workspace.activeDocument();
    DocumentEditor *editor = document ? document->rtfText() : nullptr;
    if (editor != m_editor) {
        if (m_editor)
            disconnect(m_editor, nullptr, this, nullptr);
        m_editor = editor;
        if (editor) {
            connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
                if (updated & (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION))
                    m_recount.start();
            });
            connect(editor, &DocumentEditor::loaded, this, &ChatBudgetPanel::refresh);
        }
    }
    refresh();
}

void ChatBudgetPanel::refresh()
{
    m_recount.stop();
    if (m_target.budget <= 0)
        return;
    const qsizetype count = m_editor ? chatCharacters(m_editor) : 0;
    const bool over = count > m_target.budget;
    setText(QStringLiteral("%1 / %2").arg(count).arg(m_target.budget));
    setStyleSheet(over ? QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(kOverInk.name())
                       : QString());
    setToolTip(QStringLiteral("Characters as Copy for Chat copies them, against %1's %2")
                   .arg(m_target.name)
                   .arg(m_target.budget));
}

} // namespace glyphsmith
