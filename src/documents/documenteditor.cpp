#include "documenteditor.h"

#include "render/documentfont.h"
#include "text/bestfit.h"
#include "text/codec.h"
#include "text/hugepages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <cstring>
#include <utility>

namespace glyphsmith {
namespace {

// Large texts go into the editor in pieces of this many bytes, each converted to UTF-8 in
// a buffer small enough to stay in the processor's cache.
constexpr qsizetype kPiece = 64 * 1024;

// The editor's own accessibility interface counts the caret's characters from the start
// of the text whenever the window updates, which in a long text costs more than a frame
// on every key. While no assistive technology listens, a document's text box gets a plain
// interface instead; with one listening, the editor's full one as before.
QAccessibleInterface *plainAccessibleEditor(const QString &className, QObject *object)
{
    if (className != QLatin1String("glyphsmith::DocumentEditor") || QAccessible::isActive() ||
        !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

} // namespace

DocumentEditor::DocumentEditor(QWidget *parent) : QsciScintilla(parent)
{
    // Installed after the editor's own factory, so asked before it.
    static const bool plainAccessible = [] {
        QAccessible::installFactory(plainAccessibleEditor);
        return true;
    }();
    Q_UNUSED(plainAccessible);
    // The text is kept without the byte of style the editor otherwise keeps beside every
    // byte of it: with no lexer every byte has the one style, and a large text would take
    // twice its memory, the styles zeroed as it loads. Such a document is only made new, and it
    // takes the place of the one the editor started with before anything else is set.
    // QsciScintilla::document() still names the first one: never share it with another editor.
    void *plain = reinterpret_cast<void *>(
        SendScintilla(SCI_CREATEDOCUMENT, 0UL, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE)));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, plain);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, plain);
    setUtf8(true);
    setLexer(nullptr);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setWrapMode(WrapNone);
    // Enter writes CR LF, and text pasted through the editor's own keys gets CR LF too.
    setEolMode(EolWindows);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setFont(documentFont(9.75));

    // While typing, the editor only says that a change is coming (see QuietChanges).
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) {
        if (m_quiet && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
            m_changedQuietly = true;
    });

    // Cut, Copy and Paste belong to the main window's commands, which keep the bytes
    // exactly; Undo, Redo, Select All and the zoom are its commands too, enabled only
    // when they can act. The editor gives up its own keys for them.
    QsciCommandSet *commands = standardCommands();
    for (QsciCommand::Command c :
         {QsciCommand::SelectionCut, QsciCommand::SelectionCopy, QsciCommand::Paste, QsciCommand::Undo,
          QsciCommand::Redo, QsciCommand::SelectAll, QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        if (QsciCommand *command = commands->find(c))
            command->setKey(0);
    }
}

// Text arrives by typing, by an input method and by paste or drop; each path passes
// through here, so a character the code page lacks never reaches the document. A typed
// key costs only the plain encode; the best fit runs for the rare character it lacks.
QString DocumentEditor::storable(const QString &text) const
{
    if (cp1252::encode(text).unmappable == 0)
        return text;
    const BestFit fit = bestFitEncode(text);
    Q_EMIT charactersReplaced(fit.fitted, fit.unknown);
    return cp1252::decode(fit.bytes);
}

QByteArray DocumentEditor::storableClipboardText(const QString &text) const
{
    const BestFit fit = bestFitClipboardText(text);
    if (fit.fitted + fit.unknown > 0)
        Q_EMIT charactersReplaced(fit.fitted, fit.unknown);
    return fit.bytes;
}

// The editor tells its accessibility layer of every insertion and deletion as a character
// offset, counted from the start of the text each time: in a long text a key typed far
// from the start would cost that count. While a key or an input method's text is handled,
// the editor announces only that a change is coming, and the change signals that the rest
// of the program listens to are sent here once the key is done.
DocumentEditor::QuietChanges::QuietChanges(DocumentEditor &editor)
    : m_editor(editor), m_mask(editor.SendScintilla(SCI_GETMODEVENTMASK)),
      m_lines(editor.SendScintilla(SCI_GETLINECOUNT)), m_outer(!editor.m_quiet)
{
    if (!m_outer)
        return;
    editor.m_quiet = true;
    editor.m_changedQuietly = false;
    // Only the notices before a change: every notice that a mask lets through, for
    // whatever flag, reaches the accessibility layer when it reports an insertion.
    const unsigned long quietMask = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;
    editor.SendScintilla(SCI_SETMODEVENTMASK, quietMask);
}

DocumentEditor::QuietChanges::~QuietChanges()
{
    if (!m_outer)
        return;
    m_editor.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(m_mask));
    m_editor.m_quiet = false;
    if (!m_editor.m_changedQuietly)
        return;
    m_editor.m_changedQuietly = false;
    Q_EMIT m_editor.textChanged();
    if (m_editor.SendScintilla(SCI_GETLINECOUNT) != m_lines)
        Q_EMIT m_editor.linesChanged();
}

// A key held with Ctrl, Alt or Meta is a command, the editor's own or one nobody took, and
// types nothing, whatever text the system gives it. Where AltGr arrives as Ctrl+Alt
// (Windows) and where Option types characters (macOS), those keys type what they give.
static bool typesItsText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
#if defined(Q_OS_WIN)
    if (held.testFlags(Qt::ControlModifier | Qt::AltModifier) && !held.testFlag(Qt::MetaModifier))
        return true;
#elif defined(Q_OS_MACOS)
    if (held.testFlag(Qt::AltModifier) && !(held & (Qt::ControlModifier | Qt::MetaModifier)))
        return true;
#endif
    return !(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void DocumentEditor::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() && !typesItsText(event)) {
        // The editor still runs its command for the key; with no text it inserts nothing.
        QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), ushort(event->count()));
        const QuietChanges quiet(*this);
        QsciScintilla::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    const QString text = event->text();
    const QString kept = storable(text);
    const QuietChanges quiet(*this);
    if (kept == text) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), kept, event->isAutoRepeat(),
                       ushort(event->count()));
    QsciScintilla::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void DocumentEditor::inputMethodEvent(QInputMethodEvent *event)
{
    const QuietChanges quiet(*this);
    const QString commit = event->commitString();
    const QString kept = storable(commit);
    if (kept == commit) {
        QsciScintilla::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QsciScintilla::inputMethodEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

QByteArray DocumentEditor::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    // A rectangular block keeps its own line breaks: the editor lays it out line by line.
    const QByteArray utf8 = QsciScintilla::fromMimeData(source, rectangular);
    if (rectangular)
        return cp1252::toUtf8(cp1252::encode(storable(QString::fromUtf8(utf8))).bytes);
    return cp1252::toUtf8(storableClipboardText(QString::fromUtf8(utf8)));
}

void DocumentEditor::pasteText(const QString &text)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    setSelText(storableClipboardText(text));
    Q_EMIT pasted(start, SendScintilla(SCI_GETCURRENTPOS));
}

void DocumentEditor::cut()
{
    QGuiApplication::clipboard()->setText(cp1252::decode(SelText()));
    setSelText({});
}

void DocumentEditor::copy()
{
    QGuiApplication::clipboard()->setText(cp1252::decode(SelText()));
}

void DocumentEditor::paste()
{
    pasteText(QGuiApplication::clipboard()->text());
}

void DocumentEditor::copyUtf8Text(QByteArray *into) const
{
    // The editor keeps its text in two runs around a gap where typing happens. Each run is
    // read where it lies: asking for the text as one piece would move the gap to its end,
    // and the next keystroke would move it back, both at the cost of the text after it.
    const qsizetype length = SendScintilla(SCI_GETLENGTH);
    const qsizetype gap = SendScintilla(SCI_GETGAPPOSITION);
    // Fresh memory costs more to touch than to copy into: a buffer is kept and reused,
    // with room for the text to grow.
    if (into->capacity() < length || !into->isDetached())
        *into = QByteArray();
    if (into->capacity() < length)
        into->reserve(length + length / 8);
    into->resize(length);
    auto copyRun = [&](qsizetype from, qsizetype size) {
        if (size <= 0)
            return;
        const auto *run = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(size)));
        std::memcpy(into->data() + from, run, size_t(size));
    };
    copyRun(0, gap);
    copyRun(gap, length - gap);
}

qsizetype DocumentEditor::storedLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

QByteArray DocumentEditor::Text() const
{
    // Both runs around the gap where typing happens are converted where they lie, as in
    // copyUtf8Text, so that the text is read once and not moved first. The runs part where a
    // character starts: a character split by the gap moves across it, a few bytes.
    const qsizetype length = SendScintilla(SCI_GETLENGTH);
    qsizetype gap = SendScintilla(SCI_GETGAPPOSITION);
    while (gap > 0 && gap < length &&
           (uchar(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(gap))) & 0xC0) == 0x80)
        --gap;
    QByteArray bytes(length, Qt::Uninitialized);
    adviseHugePages(bytes.data(), bytes.size());
    qsizetype written = 0;
    for (const auto &[from, size] : {std::pair{qsizetype(0), gap}, std::pair{gap, length - gap}}) {
        if (size <= 0)
            continue;
        const auto *run = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(size)));
        written += cp1252::fromUtf8(QByteArrayView(run, size), bytes.data() + written);
    }
    bytes.truncate(written);
    return bytes;
}

void DocumentEditor::setText(QByteArrayView bytes)
{
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    // Room for the whole text first, so that no piece moves the ones before it, and a
    // piece's worth more for typing: the editor moves the whole text to a larger buffer when
    // it runs out of room. Then the text goes in piece by piece through one small buffer,
    // with no copy of the whole text on the way.
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(cp1252::utf8Length(bytes) + kPiece));
    QByteArray utf8(kPiece * 3 + 8, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const qsizetype length =
            cp1252::toUtf8(bytes.sliced(at, qMin(kPiece, bytes.size() - at)), utf8.data());
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(length), utf8.constData());
    }
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
    Q_EMIT loaded();
}

void DocumentEditor::replaceAllText(QByteArrayView bytes)
{
    // Quietly, as a key: the editor's notices after the change would hand the whole old
    // text and the whole new one to its accessibility layer, each converted to UTF-16.
    const QuietChanges quiet(*this);
    const QByteArray utf8 = cp1252::toUtf8(bytes);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

QByteArray DocumentEditor::SelText() const
{
    if (SendScintilla(SCI_GETSELECTIONEMPTY))
        return {};
    // One plain selection is read where it lies, so that every byte comes back as it is:
    // the editor's own copy of a selection turns NUL into a space.
    if (SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const long start = SendScintilla(SCI_GETSELECTIONSTART);
        const long end = SendScintilla(SCI_GETSELECTIONEND);
        const auto *run = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return cp1252::fromUtf8(QByteArrayView(run, end - start)).bytes;
    }
    // Without a buffer the editor answers the size it needs, its closing NUL included.
    const long needed = SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void *>(nullptr));
    if (needed <= 1)
        return {};
    QByteArray utf8(needed, Qt::Uninitialized);
    SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void *>(utf8.data()));
    utf8.truncate(needed - 1);
    return cp1252::fromUtf8(utf8).bytes;
}

void DocumentEditor::setSelText(QByteArrayView bytes)
{
    const QByteArray utf8 = cp1252::toUtf8(bytes);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(end));
}

bool DocumentEditor::isChanged() const
{
    return SendScintilla(SCI_GETMODIFY) != 0;
}

void DocumentEditor::markSaved()
{
    SendScintilla(SCI_SETSAVEPOINT);
}

// The room is a blank margin of the editor's own after the line numbers' margin; the strip
// put there covers it.
void DocumentEditor::setLeftRoom(int width)
{
    SendScintilla(SCI_SETMARGINMASKN, 1UL, 0L);
    SendScintilla(SCI_SETMARGINSENSITIVEN, 1UL, 0L);
    setMarginWidth(1, width);
}

QRect DocumentEditor::leftRoom() const
{
    const QRect text = viewport()->geometry();
    const int numbers = int(SendScintilla(SCI_GETMARGINWIDTHN, 0UL));
    const int width = int(SendScintilla(SCI_GETMARGINWIDTHN, 1UL));
    return {text.left() + numbers, text.top(), width, text.height()};
}

} // namespace glyphsmith
