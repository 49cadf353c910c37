#pragma once

#include <QList>
#include <QMdiArea>
#include <QPointer>

#include <functional>

class QAction;
class QMdiSubWindow;
class QMenu;

namespace glyphsmith {

class frmDocument;

/// The main window's workspace: the document windows inside it. It makes them (each
/// captioned "Macro " and the next number), knows the active one and the order they
/// were opened in, places new ones inside the visible area, arranges them, lists them
/// in the Window menu, and makes many at once in a batch.
class Workspace : public QMdiArea
{
    Q_OBJECT
public:
    explicit Workspace(QWidget *parent = nullptr);

    /// Opens a new empty document window captioned "Macro " and the next number, and
    /// makes it the active document. Null once the counter is spent.
    frmDocument *newDocument();

    /// How many document windows were ever opened; closing one never lowers it.
    int documentCount() const { return m_documentCount; }

    /// The active document window, or null. It stays active while a tool window has focus.
    frmDocument *activeDocument() const;

    /// The open document windows, in the order they were opened.
    QList<frmDocument *> documents() const;

    /// Makes `document` the active one.
    void activate(frmDocument *document);

    /// What decides whether a document window with changed text may close.
    void setCloseQuestion(std::function<bool(frmDocument *)> question)
    {
        m_closeQuestion = std::move(question);
    }

    /// The four arrangements of the Window menu.
    void cascade();
    void tileHorizontally();
    void tileVertically();
    void arrangeIcons();

    /// Puts the list of document windows under `fixed`, the menu's own items: each
    /// window's caption, the active one checked; choosing one activates it.
    void fillWindowMenu(QMenu *menu, const QList<QAction *> &fixed);

    /// Opening many documents in one go, as a macro project does: while one lives,
    /// newDocument works as always, except that the other windows keep their captions
    /// off their title bars and activeDocumentChanged waits for the end, so that making
    /// a window does not cost more for every window made before it. When the batch
    /// ends, every window shows its document's caption again and the active one has the
    /// focus. Nothing of it is seen as long as no event is handled while a batch lives:
    /// show no message and run no event loop inside one.
    class Batch
    {
    public:
        explicit Batch(Workspace &workspace);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Workspace &m_workspace;
        bool m_outermost;
        int m_documentsBefore;
    };

    /// True while a batch lives.
    bool inBatch() const { return m_inBatch; }

Q_SIGNALS:
    /// Another document window became active, or none is; not sent while a batch lives,
    /// but once at its end.
    void activeDocumentChanged();

    /// A new document window was made (inside a batch too).
    void documentAdded(frmDocument *document);

    /// The mouse moved over the workspace where no document window is.
    void mouseMovedOverEmptySpace();

protected:
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeNewWindow(QMdiSubWindow *window);
    QMdiSubWindow *subWindowOf(const frmDocument *document) const;

    int m_documentCount = 0;
    int m_nextCascadeStep = 0; ///< where the next new document window goes, in title bars
    // Windows made before the workspace was first shown, placed again when it shows.
    QList<QPointer<QMdiSubWindow>> m_placedBeforeShown;
    std::function<bool(frmDocument *)> m_closeQuestion;

    bool m_inBatch = false;
    // No window of the workspace stays on top, so the batch may raise its windows directly.
    bool m_batchRaisesDirectly = false;
    // The batch's newest window, which stays on top until the next one is active.
    QPointer<QMdiSubWindow> m_batchRaised;
    // The windows of the workspace while a batch runs; only the newest keeps its caption.
    QList<QPointer<QMdiSubWindow>> m_batchWindows;
};

} // namespace glyphsmith
