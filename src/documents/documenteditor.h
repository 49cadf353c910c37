#pragma once

// The editor's headers use the plain words "signals" and "slots", which this project
// builds without; lend them for the include only.
#ifdef QT_NO_KEYWORDS
#define signals Q_SIGNALS
#define slots Q_SLOTS
#endif
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#ifdef QT_NO_KEYWORDS
#undef signals
#undef slots
#endif

#include <QByteArray>
#include <QByteArrayView>

namespace glyphsmith {

/// The text box of a document window. It shows Unicode and keeps the text as UTF-8,
/// but the rest of the program reads and writes it as Windows-1252 bytes. Every byte
/// 00-FF and any mix of CR LF, LF and CR survive unchanged; characters that
/// Windows-1252 cannot store turn into "?" as they arrive.
class DocumentEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit DocumentEditor(QWidget *parent = nullptr);

    /// The whole text as Windows-1252 bytes.
    QByteArray Text() const;

    /// Loads a new text: the caret goes to the start, nothing can be undone and the
    /// text counts as unchanged. It hides the editor's own setText on purpose: that one
    /// takes Unicode, and a document's text only ever comes in as bytes.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    void setText(QByteArrayView bytes);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

    /// Replaces the whole text as one step that Undo takes back.
    void replaceAllText(QByteArrayView bytes);

    /// The selected text as Windows-1252 bytes (empty when nothing is selected).
    QByteArray SelText() const;

    /// Replaces the selection, or inserts at the caret, and puts the caret after it.
    void setSelText(QByteArrayView bytes);

    /// Pastes clipboard text over the selection, or at the caret: line breaks become
    /// CR LF and characters outside the code page are fitted, as on every paste path
    /// (the editor's own keys, its context menu and a dropped text come the same way).
    void pasteText(const QString &text);

    /// Cut: the selection as text onto the clipboard (empty when nothing is selected),
    /// then the selection deleted. The Cut command and the context menu come here.
    void cut() override;

    /// Copy: the selection as text onto the clipboard.
    void copy() override;

    /// Paste: the clipboard's text over the selection, as pasteText; with no text on
    /// the clipboard the selection is deleted.
    void paste() override;

    /// True when the text changed since it was loaded or last marked saved.
    bool isChanged() const;

    /// Marks the text as it is now as saved.
    void markSaved();

    /// Copies the text in UTF-8, as the editor holds it, into `into`, reusing its memory
    /// when it is not shared and large enough, and without rearranging the editor's buffer:
    /// cheap enough for a timer while the user types.
    void copyUtf8Text(QByteArray *into) const;

    /// The length of the text in UTF-8 bytes, as the editor holds it.
    qsizetype storedLength() const;

    /// Leaves `width` pixels left of the text, right of the line numbers, for a strip beside
    /// the text, such as the width gutter.
    void setLeftRoom(int width);
    /// That room, in the editor's coordinates; it moves when the line numbers change width.
    QRect leftRoom() const;

Q_SIGNALS:
    /// Typed, pasted or dropped text had characters that Windows-1252 lacks: `fitted` of
    /// them became their nearest form, `unknown` became "?".
    void charactersReplaced(qsizetype fitted, qsizetype unknown) const;

    /// pasteText put text from `start` to `end` (the editor's positions), in place of the
    /// selection.
    void pasted(long start, long end);

    /// setText loaded a whole new text, which the editor announces with no change notices.
    void loaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;

private:
    /// Typing without the editor's per-change notices, whose cost grows with the caret's
    /// distance from the start; textChanged and linesChanged are sent once the key is done.
    class QuietChanges
    {
    public:
        explicit QuietChanges(DocumentEditor &editor);
        ~QuietChanges();
        QuietChanges(const QuietChanges &) = delete;
        QuietChanges &operator=(const QuietChanges &) = delete;

    private:
        DocumentEditor &m_editor;
        long m_mask;
        long m_lines;
        bool m_outer;
    };
    bool m_quiet = false;
    bool m_changedQuietly = false;

    /// The text with every character Windows-1252 lacks fitted, telling how many were.
    QString storable(const QString &text) const;
    /// Clipboard or dropped text as bytes for the document (line breaks CR LF), fitted.
    QByteArray storableClipboardText(const QString &text) const;
};

} // namespace glyphsmith
