#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace glyphsmith {

class DocumentEditor;
class Prompter;

/// Whether a document of `size` bytes may be held; when not, says so, naming `what` ("The
/// banner", "The glyph art"), and gives false.
bool fitsIntoDocument(qint64 size, const QString &what, Prompter &prompter, QWidget *window);

/// Puts `text` in at the caret of `editor` as one step of Undo, leaving a selected text as
/// it is; refused, with the message of fitsIntoDocument, when the document would grow past
/// what it may hold. The way Tools > Banner and Tools > Picture to Glyphs insert.
bool insertAtCaret(DocumentEditor &editor, const QByteArray &text, const QString &what, Prompter &prompter,
                   QWidget *window);

} // namespace glyphsmith
