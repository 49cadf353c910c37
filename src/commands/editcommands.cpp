/*
 * Wires the Edit and View commands to whichever document is active: each command looks up
 * activeEditor() when run, and activeDocumentChanged() moves the one textChanged connection to the
 * new editor, tells the FindBar, and refreshes which actions are enabled. Line numbers are one
 * stored choice, applied to every open document and to each document window as it is activated,
 * through a LineNumberMargin child of the editor. addToMenus must run before enabling does
 * anything, since updateActions and updateUndoActions return while the actions do not exist yet.
 */
#include "editcommands.h"

#include "widgets/menuentries.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/findbar.h"
#include "documents/workspace.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSettings>

namespace glyphsmith {
namespace {

// The line-number margin of one editor while it shows: as wide as the number of its
// lines needs, with one digit to spare, measured again only when that number gains or
// loses a digit.
class LineNumberMargin : public QObject
{
    Q_OBJECT
public:
    // Parented to the editor, so the margin object goes away with it and showLineNumbers finds it
    // as a direct child.
    explicit LineNumberMargin(DocumentEditor *editor) : QObject(editor), m_editor(editor)
    {
        m_editor->setMarginType(0, QsciScintilla::NumberMargin);
        m_editor->setMarginLineNumbers(0, true);
        connect(m_editor, &QsciScintilla::linesChanged, this, &LineNumberMargin::fit);
        // A loaded text reports no lines added: look again when the editor next updates.
        connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, &LineNumberMargin::fit);
        fit();
    }

    void fit()
    {
        // One digit for up to 9 lines, two for up to 99, and so on; an empty editor counts as one
        // line.
        const qsizetype digits = QString::number(qMax(1, m_editor->lines())).size();
        // Only a change in the digit count remeasures; m_digits starts at 0, so the first call
        // always measures.
        if (digits == m_digits)
            return;
        m_digits = digits;
        // The margin is as wide as digits + 1 nines: 120 lines give 3 digits and the width of
        // 9999.
        m_editor->setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
    }

private:
    DocumentEditor *m_editor;
    qsizetype m_digits = 0;
};

} // namespace

void showLineNumbers(DocumentEditor *editor, bool shown)
{
    // There is at most one margin object per editor, so showing twice or hiding twice does nothing
    // the second time.
    auto *margin = editor->findChild<LineNumberMargin *>(QString(), Qt::FindDirectChildrenOnly);
    if (shown && !margin) {
        new LineNumberMargin(editor);
    } else if (!shown && margin) {
        delete margin;
        // Deleting the object stops the fitting; zeroing the width hides the margin itself.
        editor->setMarginWidth(0, 0);
    }
}

// The FindBar asks for the editor each time through the lambda it is given, so it works on
// whichever document is active.
EditCommands::EditCommands(Workspace &workspace, QWidget *window)
    : QObject(window), m_workspace(workspace),
      m_findBar(new FindBar([this] { return activeEditor(); }, window))
{
    // Line numbers are off until chosen.
    m_lineNumbers = QSettings().value(lineNumbersKey(), false).toBool();
    connect(&m_workspace, &Workspace::activeDocumentChanged, this, &EditCommands::activeDocumentChanged);
    // Every new document window is activated as it is made, in a batch too.
    connect(&m_workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *activated) {
        // Nothing happens here while line numbers are off; turning them off for all windows is
        // done by applyLineNumbersChoice.
        if (!m_lineNumbers || !activated)
            return;
        // An activated window that already has a margin keeps it, since showLineNumbers skips it.
        if (auto *document = qobject_cast<frmDocument *>(activated->widget()))
            showLineNumbers(document->rtfText(), true);
    });
    connect(m_findBar, &FindBar::searchTextChanged, this, &EditCommands::updateActions);
    connect(m_findBar, &FindBar::reported, this, &EditCommands::reported);
}

QString EditCommands::lineNumbersKey()
{
    return QStringLiteral("view/lineNumbers");
}

void EditCommands::addToMenus(QMenu *edit, QMenu *view, QWidget *holder)
{
    // Each entry is made through addMenuEntry, placed before the item named `before` when one is
    // given, and triggers its slot on this object.
    auto add = [this, holder](QMenu *menu, const char *name, const QString &caption,
                              void (EditCommands::*slot)(), const QKeySequence &shortcut = {},
                              const char *before = nullptr) {
        QAction *action = addMenuEntry(menu, holder, name, caption, shortcut, before);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Undo and Redo go ahead of Cut in the Edit menu, with a separator between them.
    m_actions.undo = add(edit, "mnuEditUndo", QStringLiteral("&Undo"), &EditCommands::undo,
                         QKeySequence(Qt::CTRL | Qt::Key_Z), "mnuEditCut");
    m_actions.redo = add(edit, "mnuEditRedo", QStringLiteral("&Redo"), &EditCommands::redo, {}, "mnuEditCut");
    m_actions.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addMenuSeparator(edit, "sepEdit0", "mnuEditCut");
    addMenuSeparator(edit, "sepEdit1");
    m_actions.selectAll = add(edit, "mnuEditSelectAll", QStringLiteral("Select &All"),
                              &EditCommands::selectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
    addMenuSeparator(edit, "sepEdit2");
    m_actions.find = add(edit, "mnuEditFind", QStringLiteral("&Find..."), &EditCommands::find,
                         QKeySequence(Qt::CTRL | Qt::Key_F));
    // F3 belongs to Generate Ascii.
    m_actions.findNext = add(edit, "mnuEditFindNext", QStringLiteral("Find &Next"), &EditCommands::findNext,
                             QKeySequence(Qt::CTRL | Qt::Key_G));
    m_actions.findPrevious = add(edit, "mnuEditFindPrevious", QStringLiteral("Find Pre&vious"),
                                 &EditCommands::findPrevious, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    m_actions.replace = add(edit, "mnuEditReplace", QStringLiteral("R&eplace..."), &EditCommands::replace,
                            QKeySequence(Qt::CTRL | Qt::Key_H));

    m_actions.zoomIn = add(view, "mnuViewZoomIn", QStringLiteral("Zoom &In"), &EditCommands::zoomIn);
    m_actions.zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_actions.zoomOut = add(view, "mnuViewZoomOut", QStringLiteral("Zoom &Out"), &EditCommands::zoomOut,
                            QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_actions.zoomReset = add(view, "mnuViewZoomReset", QStringLiteral("&Reset Zoom"),
                              &EditCommands::zoomReset, QKeySequence(Qt::CTRL | Qt::Key_0));
    addMenuSeparator(view, "sepView0");
    m_actions.lineNumbers = add(view, "mnuViewLineNumbers", QStringLiteral("&Line Numbers"),
                                &EditCommands::applyLineNumbersChoice);
    m_actions.lineNumbers->setCheckable(true);
    // The check mark starts from the stored choice.
    m_actions.lineNumbers->setChecked(m_lineNumbers);
    // Runs once now so the new actions get their enabled states for the current document.
    activeDocumentChanged();
}

DocumentEditor *EditCommands::activeEditor() const
{
    frmDocument *document = m_workspace.activeDocument();
    return document ? document->rtfText() : nullptr;
}

void EditCommands::activeDocumentChanged()
{
    DocumentEditor *editor = activeEditor();
    if (editor != m_watched) {
        // Disconnecting by handle drops only this object's textChanged connection to the previous
        // editor.
        disconnect(m_watchedChanges);
        m_watched = editor;
        if (editor)
            m_watchedChanges =
                connect(editor, &QsciScintilla::textChanged, this, &EditCommands::updateUndoActions);
    }
    m_findBar->activeDocumentChanged();
    updateActions();
}

void EditCommands::updateActions()
{
    // Before addToMenus the actions are null, so there is nothing to enable.
    if (!m_actions.undo)
        return;
    const bool hasDocument = activeEditor() != nullptr;
    for (QAction *action : {m_actions.selectAll, m_actions.find, m_actions.replace, m_actions.zoomIn,
                            m_actions.zoomOut, m_actions.zoomReset})
        action->setEnabled(hasDocument);
    // Find Next and Find Previous need a search text as well as a document.
    const bool canSearch = hasDocument && !m_findBar->searchText().isEmpty();
    m_actions.findNext->setEnabled(canSearch);
    m_actions.findPrevious->setEnabled(canSearch);
    setUndoStates();
}

void EditCommands::setUndoStates()
{
    const DocumentEditor *editor = activeEditor();
    // Undo and Redo are off without a document and follow the editor's own history otherwise.
    m_actions.undo->setEnabled(editor && editor->isUndoAvailable());
    m_actions.redo->setEnabled(editor && editor->isRedoAvailable());
}

void EditCommands::updateUndoActions()
{
    if (!m_actions.undo)
        return;
    setUndoStates();
    // Loading a text empties the undo history after the last change it reports: look
    // again once the command that changed the text is over.
    if (!m_updatePending) {
        // The pending flag turns a burst of changes into one queued recheck.
        m_updatePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_updatePending = false;
                setUndoStates();
            },
            Qt::QueuedConnection);
    }
}

void EditCommands::cut()
{
    if (DocumentEditor *editor = activeEditor())
        editor->cut();
}

void EditCommands::copy()
{
    if (DocumentEditor *editor = activeEditor())
        editor->copy();
}

void EditCommands::paste()
{
    if (DocumentEditor *editor = activeEditor())
        editor->paste();
}

void EditCommands::undo()
{
    if (DocumentEditor *editor = activeEditor())
        editor->undo();
    // Undo and Redo change what can be undone, so the states are read again.
    updateActions();
}

void EditCommands::redo()
{
    if (DocumentEditor *editor = activeEditor())
        editor->redo();
    updateActions();
}

void EditCommands::selectAll()
{
    if (DocumentEditor *editor = activeEditor())
        editor->selectAll(true);
}

void EditCommands::find()
{
    if (activeEditor())
        m_findBar->openFind();
}

void EditCommands::replace()
{
    if (activeEditor())
        m_findBar->openReplace();
}

void EditCommands::findNext()
{
    // There is no editor check here, because the FindBar looks up the editor itself.
    m_findBar->findNext();
}

void EditCommands::findPrevious()
{
    m_findBar->findPrevious();
}

void EditCommands::zoomIn()
{
    if (DocumentEditor *editor = activeEditor())
        editor->zoomIn();
}

void EditCommands::zoomOut()
{
    if (DocumentEditor *editor = activeEditor())
        editor->zoomOut();
}

void EditCommands::zoomReset()
{
    // Zoom level 0 is the editor's unzoomed size.
    if (DocumentEditor *editor = activeEditor())
        editor->zoomTo(0);
}

void EditCommands::applyLineNumbersChoice()
{
    // The action has already toggled its check when triggered, so the check holds the new choice.
    m_lineNumbers = m_actions.lineNumbers->isChecked();
    QSettings().setValue(lineNumbersKey(), m_lineNumbers);
    // The saved choice is applied to every open document at once.
    for (frmDocument *document : m_workspace.documents())
        showLineNumbers(document->rtfText(), m_lineNumbers);
}

} // namespace glyphsmith

#include "editcommands.moc"
