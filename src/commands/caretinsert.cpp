/*
 * Guards and performs insertion into a document editor: insertAtCaret works out the size the
 * document would reach, lets fitsIntoDocument refuse it with a warning, and only then inserts.
 */
#include "caretinsert.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "widgets/prompter.h"

namespace glyphsmith {

bool fitsIntoDocument(qint64 size, const QString &what, Prompter &prompter, QWidget *window)
{
    // A size exactly equal to kMaxDocumentText still fits.
    if (size <= kMaxDocumentText)
        return true;
    prompter.message(window,
                     QStringLiteral("%1 does not fit into the document: it would be %2 bytes, and a document "
                                    "may hold %3.")
                         .arg(what)
                         .arg(size)
                         .arg(kMaxDocumentText),
                     Prompter::Icon::Warning);
    return false;
}

bool insertAtCaret(DocumentEditor &editor, const QByteArray &text, const QString &what, Prompter &prompter,
                   QWidget *window)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The new size is the document's character count from position 0 to its length, plus the byte
    // count of `text`.
    const qint64 size =
        editor.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0ul, length) + text.size();
    // A refused text leaves the document and its selection as they were.
    if (!fitsIntoDocument(size, what, prompter, window))
        return false;
    // The text goes in at the caret; a selected text stays as it is.
    editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                         editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    editor.setSelText(text);
    return true;
}

} // namespace glyphsmith
