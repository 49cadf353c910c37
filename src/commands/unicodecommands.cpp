/*
 * Provides Export as UTF-8 and Copy for Chat for the active document, and turns each document
 * editor's `charactersReplaced` signal into a status-bar notice. Watching starts in the
 * constructor for the documents already open and follows `documentAdded` for later ones. Menu
 * items are inserted by object name right after Save and Paste. The no-break choice lives in
 * `m_chatNoBreakSpaces` and in its checkable action, which `setChatNoBreakSpaces` keeps in step.
 * Export remembers its last filter only inside this object, and Copy for Chat compares the length
 * of each copy with the chat target's budget.
 */
#include "unicodecommands.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/unicodetext.h"
#include "documents/workspace.h"
#include "text/chattext.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/commondialog.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace glyphsmith {
namespace {

// The two line ends are the two filters of the export dialog, in this order.
constexpr const char *kExportFilter =
    "UTF-8 Text, Windows Line Ends (CR LF)|*.txt|UTF-8 Text, Unix Line Ends (LF)|*.txt";

// Adds an item right after the item named `after`; the item that followed it, when there is
// one, stays after the new one.
QAction *addAction(QMenu *menu, const char *after, const char *name, const QString &caption, QWidget *holder)
{
    // For example, with the items [Cut, Copy, Paste, Delete] and `after` set to "Paste", `before`
    // becomes Delete and the new item lands between them. When several items share the name, the
    // last match wins.
    const QList<QAction *> actions = menu->actions();
    QAction *before = nullptr;
    // The loop stops before the last item because no item follows it. When `after` is that last
    // item or is absent, `before` stays null and `insertAction` appends at the end.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i) {
        if (actions[i]->objectName() == QLatin1String(after))
            before = actions[i + 1];
    }
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    menu->insertAction(before, action);
    // Adding the action to `holder` keeps its shortcut live even while the menu is closed.
    holder->addAction(action);
    return action;
}

} // namespace

UnicodeCommands::UnicodeCommands(Workspace &workspace, Prompter &prompter, CommonDialog &dialog,
                                 QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_dialog(dialog), m_window(window)
{
    for (frmDocument *document : m_workspace.documents())
        watch(document);
    // Documents opened later are watched as they are added; the constructor's loop covered the
    // ones already open.
    connect(&m_workspace, &Workspace::documentAdded, this, &UnicodeCommands::watch);
}

void UnicodeCommands::watch(frmDocument *document)
{
    // `this` is the context object, so the connection ends when either the editor or this object
    // is destroyed.
    connect(document->rtfText(), &DocumentEditor::charactersReplaced, this,
            [this](qsizetype fitted, qsizetype unknown) {
                Q_EMIT reported(replacedCharactersText(fitted, unknown));
            });
}

void UnicodeCommands::addToFileMenu(QMenu *file, QWidget *holder)
{
    QAction *action =
        addAction(file, "mnuFileSave", "mnuFileExportUtf8", QStringLiteral("Export as &UTF-8\u2026"), holder);
    connect(action, &QAction::triggered, this, &UnicodeCommands::exportUtf8);
}

void UnicodeCommands::addToEditMenu(QMenu *edit, QWidget *holder)
{
    QAction *action =
        addAction(edit, "mnuEditPaste", "mnuEditCopyForChat", QStringLiteral("Copy for C&hat"), holder);
    connect(action, &QAction::triggered, this, &UnicodeCommands::copyForChat);
    // Inserting after the item just added keeps the no-break choice directly under Copy for Chat.
    m_chatNoBreakAction = addAction(edit, "mnuEditCopyForChat", "mnuEditChatNoBreak",
                                    QStringLiteral("Chat with No-&Break Spaces"), holder);
    m_chatNoBreakAction->setCheckable(true);
    // The check starts from the flag, which `setChatNoBreakSpaces` may have set before this menu
    // existed.
    m_chatNoBreakAction->setChecked(m_chatNoBreakSpaces);
    m_chatNoBreakAction->setToolTip(
        QStringLiteral("Copy for Chat keeps the shape with no-break spaces; "
                       "unchecked, for chats that keep spaces, it copies plain ones"));
    // Only a click by the user emits `chatSpacesChosen`; `setChatNoBreakSpaces` does not emit it,
    // so restoring a saved choice is not echoed back to be saved again.
    connect(m_chatNoBreakAction, &QAction::triggered, this, [this](bool checked) {
        m_chatNoBreakSpaces = checked;
        Q_EMIT chatSpacesChosen(checked);
    });
}

void UnicodeCommands::setChatNoBreakSpaces(bool noBreak)
{
    m_chatNoBreakSpaces = noBreak;
    if (m_chatNoBreakAction)
        m_chatNoBreakAction->setChecked(noBreak);
}

DocumentEditor *UnicodeCommands::activeEditor() const
{
    frmDocument *document = m_workspace.activeDocument();
    return document ? document->rtfText() : nullptr;
}

bool UnicodeCommands::exportUtf8()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return false;
    // A dialog of its own, starting where the shared one would: Open and Save keep their name.
    CommonDialog dialog;
    dialog.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Export as UTF-8");
    dialog.Filter = QString::fromUtf8(kExportFilter);
    // Filter indexes count from 1: index 1 is CR LF and index 2 is LF, matching the order in
    // `kExportFilter`.
    dialog.FilterIndex = m_exportFilterIndex;
    dialog.InitDir = m_dialog.InitDir;
    if (!m_prompter.showSave(m_window, dialog) || dialog.FileName.isEmpty())
        return false;
    const QString path = dialog.FileName;
    // Any index other than 2, such as 0 or 3, falls back to 1, so the next export always starts on
    // a valid filter.
    m_exportFilterIndex = dialog.FilterIndex == 2 ? 2 : 1;
    const LineEnd lineEnd = m_exportFilterIndex == 2 ? LineEnd::Lf : LineEnd::CrLf;
    // An open document's own file is a document's Windows-1252 bytes, which the export
    // would replace while the document's window still counts its text as saved.
    const frmDocument *owner = nullptr;
    // Open documents are searched only when the target file already exists; the first document
    // whose file matches `path` is the one named in the question.
    if (QFileInfo::exists(path)) {
        for (const frmDocument *document : m_workspace.documents()) {
            if (!owner && isSameFile(document->filePath(), path))
                owner = document;
        }
    }
    // Refusing either question, the specific one about an open document's file or the generic one
    // about replacing a file, ends the export with nothing written.
    if (owner ? !m_prompter.ask(
                    m_window,
                    QStringLiteral(
                        "\"%1\" is the file of the open document \"%2\". Exporting writes UTF-8 text "
                        "with %3 line ends over it: the file no longer holds the document's "
                        "Windows-1252 bytes, though its window counts the text as saved.\n"
                        "Do you want to replace it?")
                        .arg(displayPath(path), owner->windowTitle(),
                             lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CR LF")),
                    QStringLiteral("Replace"), QStringLiteral("Cancel"))
              : !m_prompter.mayReplace(m_window, path))
        return false;
    QString error;
    // The text is converted to a separate UTF-8 byte array, so the editor's bytes and its saved
    // state are left unchanged; a failed write shows `writeWholeFile`'s own message.
    if (!writeWholeFile(path, utf8ExportText(editor->Text(), lineEnd), &error)) {
        m_prompter.message(m_window, error, Prompter::Icon::Warning);
        return false;
    }
    Q_EMIT reported(QStringLiteral("Exported as UTF-8 to \"%1\".").arg(displayPath(path)));
    return true;
}

void UnicodeCommands::copyForChat()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    QByteArray text = editor->SelText();
    // An empty selection counts as no selection, so the whole text is copied and the notice says
    // so.
    const bool selection = !text.isEmpty();
    if (!selection)
        text = editor->Text();
    const ChatSpaces spaces = m_chatNoBreakSpaces ? ChatSpaces::NoBreak : ChatSpaces::Plain;
    const QString copied = QString::fromUtf8(chatText(text, spaces));
    // The clipboard is filled before the budget check, so a copy that is over budget is still
    // made; only the notice differs.
    QGuiApplication::clipboard()->setText(copied);
    // The length is counted in UTF-16 units of the copied QString, and a budget of zero or less
    // turns the check off. For example, with a budget of 500, a 612-unit copy gets the over-budget
    // notice.
    if (m_chatTarget.budget > 0 && copied.size() > m_chatTarget.budget) {
        Q_EMIT reported(
            QStringLiteral("%1 was copied for chat, but its %2 characters are over %3's %4.")
                .arg(selection ? QStringLiteral("The selection") : QStringLiteral("The whole text"))
                .arg(copied.size())
                .arg(m_chatTarget.name)
                .arg(m_chatTarget.budget));
        return;
    }
    Q_EMIT reported(selection ? QStringLiteral("The selection was copied for chat.")
                              : QStringLiteral("The whole text was copied for chat."));
}

} // namespace glyphsmith
