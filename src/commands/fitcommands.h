#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;

namespace glyphsmith {

class DocumentEditor;
class Prompter;
class Workspace;
class frmDocument;

/// Fit Monospace Art for the main window: Tools > Fit Monospace Art on the selection or the
/// whole text of the active document, and the status bar's offer, "Fit to the font", when
/// a document opens with text that looks like art drawn for a fixed-width font, or such
/// text is pasted. The offer changes nothing until it is clicked; it goes when its document
/// changes in any other way. Each fit is one step of Undo, and the status bar says which
/// cell it used.
class FitCommands : public QObject
{
    Q_OBJECT
public:
    FitCommands(Workspace &workspace, Prompter &prompter, QMainWindow *window);

    /// Adds Fit Monospace Art at the end of the Tools menu; `holder` gets the action too.
    void addToToolsMenu(QMenu *tools, QWidget *holder);

    /// Fit Monospace Art: the lines the selection touches, or the whole text.
    void fit();

    /// Takes up the offer of the active document: fits what was opened or pasted.
    void acceptOffer();

    /// The status bar's button of the offer, once it has been shown (null before).
    QToolButton *offerButton() const { return m_offerButton; }

    /// The caption of the offer's button.
    static QString offerCaption();
    /// What the status bar says with the offer.
    static QString offerText();

Q_SIGNALS:
    /// Text for the status bar.
    void reported(const QString &text);

private:
    // The part of a document an offer would fit, in the editor's positions.
    struct Offer
    {
        long start = 0;
        long end = -1; // -1: the whole text
    };

    void watch(frmDocument *document);
    void examineLoaded(DocumentEditor *editor);
    void examinePasted(DocumentEditor *editor, long start, long end);
    void withdraw(DocumentEditor *editor);
    void showOffer();
    DocumentEditor *activeEditor() const;
    /// Fits the whole lines from `start` to `end` (-1: the whole text) as one step of Undo.
    void fitRange(DocumentEditor *editor, long start, long end);

    Workspace &m_workspace;
    Prompter &m_prompter;
    QMainWindow *m_window;
    QHash<DocumentEditor *, Offer> m_offers;
    QPointer<QToolButton> m_offerButton;
    bool m_fitting = false;
};

} // namespace glyphsmith
