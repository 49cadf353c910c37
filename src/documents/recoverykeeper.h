#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class QWidget;

namespace glyphsmith {

class Prompter;
class Workspace;
class frmDocument;

/// Crash recovery for the document windows of a workspace. A change to a document's text
/// only marks it; at most kInterval later its text is copied from the editor and written,
/// as a recovery copy with a line in the journal, on a worker thread, so typing never
/// waits for the disk. Saving a document (its text back to unchanged), closing it or an
/// orderly end of the program removes its copy; only a crash leaves copies behind, and the
/// next start offers them back.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    /// How long after a change its copy is written at the latest, before the write itself.
    static constexpr int kInterval = 1000;

    RecoveryKeeper(Workspace &workspace, Prompter &prompter, QWidget *parent);
    ~RecoveryKeeper() override;

    /// The folder of the sessions: the user's recovery folder unless set otherwise.
    void setRoot(const QString &root);
    QString root() const { return m_root; }

    /// Without recovery no copy is written; on by default.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// At start-up: offers the documents of sessions whose program ended without closing
    /// them. Restore (Enter) opens each in a window of its own, with its caption and file,
    /// and removes the copies restored; Later (Escape) keeps them all for the next start;
    /// Discard removes them after a second question whose usual answer keeps them. A copy
    /// that cannot be read is kept, and what cannot be read is said once (the first few, and
    /// how many more) without stopping the start.
    void offerRecovery();

    /// The program ends in order: a write under way stops, and the session goes.
    void endSession();

    /// Writes every copy that is due now and waits until the writes are done.
    void flush();

    /// This program's session folder, empty until the first copy is written.
    QString sessionFolder() const;

Q_SIGNALS:
    /// A notice for the status bar: a document too large for a recovery copy.
    void reported(const QString &text);

private:
    struct Watched
    {
        int id = 0;
        bool dirty = false;    ///< changed since its last copy was taken
        bool inFlight = false; ///< a copy of it, or memory for one, is being made
        bool hasCopy = false;  ///< a copy was written or is being written
        bool tooLarge = false; ///< its last copy was refused as larger than a document may be
        QByteArray snapshot;   ///< the text last taken, its memory kept for the next one
    };
    struct Shared;

    void watch(frmDocument *document);
    void changed(frmDocument *document);
    void savedOrUnchanged(frmDocument *document);
    void forget(QObject *document);
    void writeDue();
    void prepared(frmDocument *document, QByteArray buffer);
    void written(frmDocument *document, const QString &error, bool tooLarge);
    void removeCopy(int id);
    void reportOnce(const QString &error);

    Workspace &m_workspace;
    Prompter &m_prompter;
    QWidget *m_parent;
    QString m_root;
    bool m_enabled = true;
    bool m_ended = false;
    bool m_reported = false;
    int m_nextId = 0;
    QHash<QObject *, Watched> m_watched;
    QTimer m_timer;
    // One thread, so that the writes of the session happen one at a time, in order.
    QThreadPool m_pool;
    std::shared_ptr<Shared> m_shared;
};

} // namespace glyphsmith
