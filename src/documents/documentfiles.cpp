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

#include <QFileInfo>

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
    if (frmDocument *document = openFile(path))
        document->setWindowTitle(path);
}

frmDocument *DocumentFiles::openFile(const QString &path, Unreadable unreadable)
{
    QByteArray text;
    QString error;
    if (!readDocumentFile(path, &text, &error)) {
        frmDocument *document = unreadable == Unreadable::EmptyWindow ? m_workspace.newDocument() : nullptr;
        m_prompter.message(m_parent, error, Prompter::Icon::Warning);
        return document;
    }
    // A UTF-8 or UTF-16 file is converted only when the user says so; any other file, and
    // one opened as it is, keeps its bytes exactly. The question comes before the window,
    // so that Cancel leaves nothing behind.
    ConvertedFile converted;
    if (const UnicodeFileText unicode = examineUnicodeFile(text); unicode.form != unicodefile::Form::None) {
        switch (askToConvertUnicode(
            m_prompter, m_parent,
            QStringLiteral("\"%1\" is in %2.").arg(displayPath(path), unicodefile::formName(unicode.form)),
            unicode.fit)) {
        case UnicodeAnswer::Convert:
            text = unicode.fit.bytes;
            converted = {path, unicode.form, unicode.fit.fitted + unicode.fit.unknown};
            break;
        case UnicodeAnswer::OpenAsIs:
            break;
        case UnicodeAnswer::Cancel:
            return nullptr;
        }
    }
    frmDocument *document = m_workspace.newDocument();
    if (!document)
        return nullptr;
    document->rtfText()->setText(text);
    document->setFilePath(path);
    document->setConvertedFrom(converted);
    if (m_fileUsed)
        m_fileUsed(path);
    return document;
}

bool DocumentFiles::save()
{
    // With no document there is nothing to write, and no reason to ask for a name.
    frmDocument *active = m_workspace.activeDocument();
    if (!active)
        return false;
    m_dialog.Filter = QString::fromUtf8(kDocumentFilter);
    m_dialog.FilterIndex = 2;
    // A converted text is offered a macro's name of its own rather than the file it came from;
    // any other document that came from a file, or was restored from one's copy, proposes that file.
    if (const ConvertedFile &source = active->convertedFrom(); !source.path.isEmpty())
        m_dialog.FileName = macroNameFor(source.path);
    else if (const QString own = active->filePath(); !own.isEmpty())
        m_dialog.FileName = own;
    if (!m_prompter.showSave(m_parent, m_dialog))
        return false;
    const QString path = m_dialog.FileName;
    if (path.isEmpty())
        return false;
    // The dialog keeps the last name it was given, often another document's file: a
    // file that is there is replaced only when the user says so, and a file that a text
    // was converted from is named for what it loses.
    const ConvertedFile *source = nullptr;
    if (QFileInfo::exists(path)) {
        for (frmDocument *document : m_workspace.documents()) {
            if (isSameFile(document->convertedFrom().path, path))
                source = &document->convertedFrom();
        }
    }
    if (source ? !m_prompter.ask(m_parent, convertedFileReplaceQuestion(*source), QStringLiteral("Replace"),
                                 QStringLiteral("Cancel"))
               : !m_prompter.mayReplace(m_parent, path))
        return false;
    return write(path);
}

bool DocumentFiles::write(const QString &path)
{
    frmDocument *document = m_workspace.activeDocument();
    if (!document)
        return false;
    QString error;
    if (!writeDocumentFileInPlace(path, document->rtfText()->Text(), &error)) {
        m_prompter.message(m_parent, error, Prompter::Icon::Warning);
        return false;
    }
    document->rtfText()->markSaved();
    document->setFilePath(path);
    // The file now holds what Save wrote, not what any text was converted from.
    for (frmDocument *other : m_workspace.documents()) {
        if (isSameFile(other->convertedFrom().path, path))
            other->setConvertedFrom({});
    }
    if (m_fileUsed)
        m_fileUsed(path);
    return true;
}

} // namespace glyphsmith
