#include "documentfiles.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/unicodetext.h"
#include "documents/workspace.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/commondialog.h"
#include "widgets/prompter.h"

namespace glyphsmith {

DocumentFiles::DocumentFiles(Workspace &workspace, Prompter &prompter, CommonDialog &dialog, QWidget *parent)
    : m_workspace(workspace), m_prompter(prompter), m_dialog(dialog), m_parent(parent)
{}

void DocumentFiles::open()
{
    // The window made here stays open whatever the dialog answers.
    if (!m_workspace.activeDocument())
        m_workspace.newDocument();
    m_dialog.Filter = QString::fromUtf8(kDocumentFilter);
    m_dialog.FilterIndex = 2;
    if (!m_prompter.showOpen(m_parent, m_dialog))
        return;
    const QString path = m_dialog.FileName;
    if (path.isEmpty())
        return;
    openFile(path);
    if (frmDocument *document = m_workspace.activeDocument())
        document->setWindowTitle(path);
}

void DocumentFiles::openFile(const QString &path)
{
    frmDocument *document = m_workspace.newDocument();
    if (!document)
        return;
    QByteArray text;
    QString error;
    if (!readDocumentFile(path, &text, &error)) {
        m_prompter.message(m_parent, error, Prompter::Icon::Warning);
        return;
    }
    // A UTF-8 or UTF-16 file is converted only when the user says so; any other file, and
    // one opened as it is, keeps its bytes exactly.
    const UnicodeFileText unicode = examineUnicodeFile(text);
    if (unicode.form != unicodefile::Form::None &&
        askToConvertUnicode(
            m_prompter, m_parent,
            QStringLiteral("\"%1\" is in %2.").arg(displayPath(path), unicodefile::formName(unicode.form)),
            unicode.fitted, unicode.unknown))
        text = unicode.converted;
    document->rtfText()->setText(text);
    document->setFilePath(path);
    if (m_fileUsed)
        m_fileUsed(path);
}

bool DocumentFiles::save()
{
    // With no document there is nothing to write, and no reason to ask for a name.
    if (!m_workspace.activeDocument())
        return false;
    m_dialog.Filter = QString::fromUtf8(kDocumentFilter);
    m_dialog.FilterIndex = 2;
    if (!m_prompter.showSave(m_parent, m_dialog))
        return false;
    const QString path = m_dialog.FileName;
    if (path.isEmpty())
        return false;
    // The dialog keeps the last name it was given, often another document's file: a
    // file that is there is replaced only when the user says so.
    if (!m_prompter.mayReplace(m_parent, path))
        return false;
    return write(path);
}

bool DocumentFiles::write(const QString &path)
{
    frmDocument *document = m_workspace.activeDocument();
    if (!document)
        return false;
    QString error;
    if (!writeDocumentFile(path, document->rtfText()->Text(), &error)) {
        m_prompter.message(m_parent, error, Prompter::Icon::Warning);
        return false;
    }
    document->rtfText()->markSaved();
    document->setFilePath(path);
    if (m_fileUsed)
        m_fileUsed(path);
    return true;
}

} // namespace glyphsmith
