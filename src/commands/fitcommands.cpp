/*
 * Watches every document's editor for loads, pastes and other edits, and keeps one Offer per
 * editor in m_offers; showOffer turns the active editor's offer into a status bar button. A load
 * or paste whose opening text passes looksLikeMonospaceArt records an Offer for the whole text or
 * for the pasted range. Any other text change withdraws it, unless m_fitting marks the change as
 * the fit's own. acceptOffer and the Tools menu's fit both end in fitRange, which fits the whole
 * text or whole lines, warns instead of editing when the result is too large, and reports the cell
 * it used.
 */
#include "fitcommands.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/widthgutter.h"
#include "documents/workspace.h"
#include "effects/monospacefit.h"
#include "render/linewidths.h"
#include "text/codec.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace glyphsmith {
namespace {

// The text from `start` to `end` as Windows-1252, or its first 256 KB, which is all that
// looksLikeMonospaceArt reads: opening a long document costs no more than a short one.
QByteArray startOfText(DocumentEditor *editor, long start, long end)
{
    // The limit counts editor positions from `start`: for a 1 MB document opened at 0 only
    // positions 0 to 262144 are read, while a pasted range shorter than that is read whole.
    constexpr long kLookedAt = 256 * 1024;
    return cp1252::fromUtf8(editor->bytes(int(start), int(std::min(end, start + kLookedAt)))).bytes;
}

} // namespace

// Parented to the window, so it lives as long as the window does.
FitCommands::FitCommands(Workspace &workspace, Prompter &prompter, QMainWindow *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_window(window)
{
    // Documents already open are watched at once, and later ones through documentAdded; a change
    // of the active document only re-shows the offer.
    for (frmDocument *document : m_workspace.documents())
        watch(document);
    connect(&m_workspace, &Workspace::documentAdded, this, &FitCommands::watch);
    connect(&m_workspace, &Workspace::activeDocumentChanged, this, &FitCommands::showOffer);
}

QString FitCommands::offerCaption()
{
    return QStringLiteral("Fit to the font");
}

QString FitCommands::offerText()
{
    return QStringLiteral("This text looks like art drawn for a fixed-width font.");
}

void FitCommands::addToToolsMenu(QMenu *tools, QWidget *holder)
{
    QAction *action =
        addMenuEntry(tools, holder, "mnuToolsFitMonospaceArt", QStringLiteral("Fit &Monospace Art"));
    connect(action, &QAction::triggered, this, &FitCommands::fit);
}

void FitCommands::watch(frmDocument *document)
{
    // Every connection uses `this` as its context, so it ends when either this object or the
    // editor is destroyed.
    DocumentEditor *editor = document->rtfText();
    connect(editor, &DocumentEditor::loaded, this, [this, editor] { examineLoaded(editor); });
    connect(editor, &DocumentEditor::pasted, this,
            [this, editor](long start, long end) { examinePasted(editor, start, end); });
    // Any other change takes the offer back: what it would fit is no longer what was offered.
    connect(editor, &QsciScintilla::textChanged, this, [this, editor] {
        // m_fitting is raised across fitRange's own edit, so a fit chosen from the menu leaves the
        // editor's existing offer in place.
        if (!m_fitting)
            withdraw(editor);
    });
    connect(editor, &QObject::destroyed, this, [this, editor] {
        // The hash is keyed by raw pointer, so the entry must go with the editor; showOffer then
        // hides the button if the active document has no offer left.
        m_offers.remove(editor);
        showOffer();
    });
    // A document may have been loaded before its window was announced.
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0)
        examineLoaded(editor);
}

void FitCommands::examineLoaded(DocumentEditor *editor)
{
    // A new load replaces any earlier offer. Offer() has end -1, so accepting it fits the whole
    // text, not just the 256 KB that was examined.
    m_offers.remove(editor);
    if (looksLikeMonospaceArt(
            startOfText(editor, 0, editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))))
        m_offers.insert(editor, Offer());
    showOffer();
}

void FitCommands::examinePasted(DocumentEditor *editor, long start, long end)
{
    // The offer covers only the pasted positions; fitRange widens them to whole lines when the
    // offer is accepted.
    m_offers.remove(editor);
    if (looksLikeMonospaceArt(startOfText(editor, start, end)))
        m_offers.insert(editor, Offer{start, end});
    showOffer();
}

void FitCommands::withdraw(DocumentEditor *editor)
{
    // Only an editor that had an offer refreshes the status bar, so ordinary typing costs a single
    // hash lookup.
    if (m_offers.remove(editor))
        showOffer();
}

DocumentEditor *FitCommands::activeEditor() const
{
    frmDocument *document = m_workspace.activeDocument();
    return document ? document->rtfText() : nullptr;
}

void FitCommands::showOffer()
{
    DocumentEditor *editor = activeEditor();
    const bool offered = editor && m_offers.contains(editor);
    // The button is made on the first offer and afterwards only shown or hidden; QPointer returns
    // to null if the status bar deletes it, and the button is then made again.
    if (offered && !m_offerButton) {
        m_offerButton = new QToolButton(m_window->statusBar());
        m_offerButton->setObjectName(QStringLiteral("cmdFitToFont"));
        m_offerButton->setText(offerCaption());
        m_offerButton->setAutoRaise(true);
        m_offerButton->setCursor(Qt::PointingHandCursor);
        connect(m_offerButton, &QToolButton::clicked, this, &FitCommands::acceptOffer);
        m_window->statusBar()->addWidget(m_offerButton);
    }
    if (m_offerButton)
        m_offerButton->setVisible(offered);
    // The text is sent on every call that finds an offer, including a switch back to a document
    // that still holds one.
    if (offered)
        Q_EMIT reported(offerText());
}

void FitCommands::acceptOffer()
{
    DocumentEditor *editor = activeEditor();
    if (!editor || !m_offers.contains(editor))
        return;
    // The offer is taken and the button hidden before fitting, so a second click cannot fit the
    // same range twice.
    const Offer offer = m_offers.take(editor);
    showOffer();
    fitRange(editor, offer.start, offer.end);
}

void FitCommands::fit()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    // With no selection the whole text is fitted (end -1); otherwise the selection's bounds go to
    // fitRange, which widens them to whole lines.
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY)) {
        fitRange(editor, 0, -1);
        return;
    }
    fitRange(editor, editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
             editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void FitCommands::fitRange(DocumentEditor *editor, long start, long end)
{
    const LineMeasure &measure = WidthGutter::measure();
    FitOptions options;
    options.pointSize = measure.pointSize();
    const QString effect = QStringLiteral("Fit Monospace Art");
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The size checked against kMaxDocumentText is the fitted part plus the rest of the document,
    // counted with this character total.
    const qint64 characters = editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0ul, length);
    auto refuse = [&](qint64 size) {
        m_prompter.message(m_window, laidOutTooLargeText(effect, size), Prompter::Icon::Warning);
    };
    // Raised before any edit and lowered on every path, refusal included.
    m_fitting = true;
    if (end < 0) {
        const QByteArray text = editor->Text();
        const FittedText fitted = fitMonospaceArt(text, options, measure);
        // A refused or oversized result changes nothing and shows a warning; a result identical to
        // the text is not written back, so it makes no edit.
        if (fitted.refused || fitted.size > kMaxDocumentText) {
            refuse(fitted.size);
        } else if (fitted.text != text) {
            editor->replaceAllText(fitted.text);
        }
        m_fitting = false;
        // The cell is reported unless fitMonospaceArt itself refused.
        if (!fitted.refused)
            Q_EMIT reported(fitCellText(fitted.cell, true));
        return;
    }
    // The whole lines the range touches, without the last one's end.
    const long first = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    long last = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    if (last > first && editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == end)
        --last;
    const long from = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
    const long to = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last);
    // Selecting exactly the whole lines lets SelText read that span and setSelText replace it.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
    const QByteArray selected = editor->SelText();
    const FittedText fitted = fitMonospaceArt(selected, options, measure);
    const qint64 size = fitted.size + characters - selected.size();
    if (fitted.refused || size > kMaxDocumentText) {
        refuse(size);
    } else {
        editor->setSelText(fitted.text);
        // After the replacement the caret stands at the end of the inserted text, so `from` to the
        // current position selects what the fit made.
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from),
                              editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        Q_EMIT reported(fitCellText(fitted.cell, true));
    }
    m_fitting = false;
}

} // namespace glyphsmith
