/*
 * Keeps recovery copies of the text of every document window in the workspace. It writes them
 * through a RecoverySession that a one-thread pool drives. Editor signals only mark a Watched
 * entry dirty and start a single-shot timer. writeDue then takes a UTF-8 snapshot on the window
 * thread and hands it to the worker, whose answer comes back as a queued call to prepared or
 * written. The Shared block, captured by shared_ptr in each task, carries the session, the cancel
 * flag and, under its mutex, the folder name that sessionFolder reads; endSession cancels, drains
 * the pool and removes the session, and offerRecovery handles sessions left by earlier runs.
 */
#include "recoverykeeper.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/recoverystore.h"
#include "documents/workspace.h"
#include "text/programtext.h"
#include "widgets/prompter.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

namespace glyphsmith {
namespace {

// The captions a question lists before it says how many more there are.
constexpr int kCaptionsNamed = 10;

} // namespace

// What the worker thread and the window share: the session, made on the first write.
struct RecoveryKeeper::Shared
{
    QString root;
    std::unique_ptr<RecoverySession> session; ///< touched by the worker only, until it is done
    std::atomic<bool> cancel{false};
    mutable QMutex mutex;
    QString folder; ///< the session's folder, under the mutex

    // On the worker: the session, started when it is first needed.
    RecoverySession *sessionOrError(QString *error)
    {
        // Started lazily, so a run that never writes a copy makes no folder or lock; a failed
        // start leaves session null and is tried again on the next write.
        if (!session) {
            session = RecoverySession::start(root, error);
            if (session) {
                // Only the folder name crosses threads, so only it needs the mutex; sessionFolder
                // reads it from the window thread.
                QMutexLocker locker(&mutex);
                folder = session->folder();
            }
        }
        return session.get();
    }
};

RecoveryKeeper::RecoveryKeeper(Workspace &workspace, Prompter &prompter, QWidget *parent)
    : QObject(parent), m_workspace(workspace), m_prompter(prompter), m_parent(parent),
      m_root(recoveryFolder()), m_shared(std::make_shared<Shared>())
{
    m_shared->root = m_root;
    // One thread runs writes and removals in the order queued, so a removal queued after a write
    // for the same id runs after it.
    m_pool.setMaxThreadCount(1);
    // Single-shot, and changed starts it only when idle: a burst of keystrokes gets one writeDue
    // at most kInterval (1000 ms) after its first change, not after its last.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeDue);
    connect(&m_workspace, &Workspace::documentAdded, this, &RecoveryKeeper::watch);
    // Windows open before the keeper was made are watched here; later ones arrive through
    // documentAdded.
    for (frmDocument *document : m_workspace.documents())
        watch(document);
}

RecoveryKeeper::~RecoveryKeeper()
{
    endSession();
}

void RecoveryKeeper::setRoot(const QString &root)
{
    // The worker reads it only when it starts the session, after this thread queued a write.
    m_pool.waitForDone();
    m_root = root;
    m_shared->root = root;
}

QString RecoveryKeeper::sessionFolder() const
{
    QMutexLocker locker(&m_shared->mutex);
    return m_shared->folder;
}

void RecoveryKeeper::watch(frmDocument *document)
{
    // Watching twice would connect every signal twice; the document keeps its first id.
    if (m_watched.contains(document))
        return;
    Watched watched;
    // Ids start at 1 and are never reused, so the copy name made from an id stays unique in the
    // session even after its document is forgotten.
    watched.id = ++m_nextId;
    m_watched.insert(document, watched);
    DocumentEditor *editor = document->rtfText();
    // A keystroke costs a look-up and a flag; the copy is taken by the timer.
    connect(editor, &DocumentEditor::textChanged, this, [this, document] { changed(document); });
    connect(editor, &DocumentEditor::modificationChanged, this, [this, document](bool modified) {
        // Only the return to unmodified matters: saving, or undoing back to the saved text, drops
        // the copy.
        if (!modified)
            savedOrUnchanged(document);
    });
    connect(document, &QWidget::windowTitleChanged, this, [this, document] {
        // A new title alone is worth a copy only when one exists, since the written entry carries
        // the caption.
        if (m_watched.value(document).hasCopy)
            changed(document);
    });
    // destroyed hands over a QObject whose derived part is already destroyed, which is why
    // m_watched is keyed by QObject* and forget takes one.
    connect(document, &QObject::destroyed, this, &RecoveryKeeper::forget);
}

void RecoveryKeeper::changed(frmDocument *document)
{
    // Changes made while disabled are not marked, so turning recovery back on writes only
    // documents changed afterwards.
    if (!m_enabled || m_ended)
        return;
    const auto found = m_watched.find(document);
    if (found == m_watched.end())
        return;
    found->dirty = true;
    // A throttle: steady typing still gets a copy every interval.
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::savedOrUnchanged(frmDocument *document)
{
    const auto found = m_watched.find(document);
    if (found == m_watched.end())
        return;
    found->dirty = false;
    // The buffer's memory is let go too; a saved document needs none until it changes again.
    found->snapshot = QByteArray();
    // exchange clears the flag and says whether it was set, so a removal is queued only for a
    // document that had a copy.
    if (std::exchange(found->hasCopy, false))
        removeCopy(found->id);
}

void RecoveryKeeper::forget(QObject *document)
{
    // Closed, or discarded at the question: its copy goes.
    const Watched watched = m_watched.take(document);
    if (watched.hasCopy)
        removeCopy(watched.id);
}

void RecoveryKeeper::removeCopy(int id)
{
    if (m_ended)
        return;
    std::shared_ptr<Shared> shared = m_shared;
    m_pool.start([shared, id] {
        // Without a session nothing was written, so nothing is removed; once cancel is set,
        // remove() takes the whole folder instead.
        if (shared->session && !shared->cancel.load())
            shared->session->removeCopy(id, nullptr);
    });
}

void RecoveryKeeper::writeDue()
{
    if (!m_enabled || m_ended)
        return;
    bool waiting = false;
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
        if (!it->dirty)
            continue;
        if (it->inFlight) {
            waiting = true; // its next copy is taken once this one is written
            continue;
        }
        auto *document = static_cast<frmDocument *>(it.key());
        QPointer<frmDocument> target(document);
        // A document whose editor no longer reports changes is cleared without a write.
        if (!document->rtfText()->isChanged()) {
            it->dirty = false;
            continue;
        }
        // Blocks a second task for this document until prepared or written clears it.
        it->inFlight = true;
        const qsizetype needed = document->rtfText()->storedLength();
        // Reuse needs room for storedLength bytes and sole ownership; the worker's utf8 shares the
        // snapshot's data until it is reset.
        if (it->snapshot.capacity() < needed || !it->snapshot.isDetached()) {
            // New memory costs more to touch than to copy into: the worker makes it ready,
            // and the copy is taken when it comes back.
            const qsizetype room = needed + needed / 8;
            m_pool.start([this, target, room] {
                QByteArray buffer(room, '\0');
                buffer.resize(0); // keeps its memory
                QMetaObject::invokeMethod(
                    this,
                    [this, target, buffer]() mutable {
                        // QPointer is null once the window has closed, so a late buffer for a
                        // closed document is dropped.
                        if (target)
                            prepared(target, std::move(buffer));
                    },
                    Qt::QueuedConnection);
            });
            continue;
        }
        // Cleared before the text is taken, so a keystroke during the write marks it again and
        // written schedules another.
        it->dirty = false;
        // Set before the write succeeds, so a save or close during it still queues a removal,
        // which the one thread runs after the write.
        it->hasCopy = true;
        RecoveryEntry entry{document->windowTitle(), document->filePath(), QString()};
        document->rtfText()->copyUtf8Text(&it->snapshot);
        // A shallow share of the snapshot, held by the task until utf8 is reset.
        QByteArray utf8 = it->snapshot;
        std::shared_ptr<Shared> shared = m_shared;
        const int id = it->id;
        m_pool.start([this, shared, id, entry = std::move(entry), utf8 = std::move(utf8), target]() mutable {
            QString error;
            RecoverySession *session = shared->sessionOrError(&error);
            if (session)
                session->writeCopy(id, entry, utf8, &shared->cancel, &error);
            // The window's buffer is its own again before it hears of the write.
            utf8 = QByteArray();
            // Once endSession has set cancel, no result is posted back.
            if (shared->cancel.load())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, target, error] {
                    if (target)
                        written(target, error);
                },
                Qt::QueuedConnection);
        });
    }
    // A document passed over because its last write was still running gets another pass one
    // interval later.
    if (waiting)
        m_timer.start();
}

void RecoveryKeeper::prepared(frmDocument *document, QByteArray buffer)
{
    const auto found = m_watched.find(document);
    if (found == m_watched.end())
        return;
    found->inFlight = false;
    // The fresh buffer replaces the snapshot, and a change already due is written at once instead
    // of waiting for the timer.
    found->snapshot = std::move(buffer);
    if (found->dirty)
        writeDue();
}

void RecoveryKeeper::written(frmDocument *document, const QString &error)
{
    const auto found = m_watched.find(document);
    if (found == m_watched.end())
        return;
    found->inFlight = false;
    if (!error.isEmpty())
        reportOnce(error);
    // Changes made during the write are written no sooner than one interval later.
    if (found->dirty && !m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::reportOnce(const QString &error)
{
    // Only the first error a keeper meets is shown; later ones are dropped.
    if (std::exchange(m_reported, true))
        return;
    m_prompter.message(m_parent,
                       QStringLiteral("Recovery copies of your documents cannot be kept, so a crash could "
                                      "lose unsaved changes.\n\n%1")
                           .arg(error),
                       Prompter::Icon::Warning);
}

void RecoveryKeeper::flush()
{
    m_timer.stop();
    // Memory for a copy, the copy, and what changed meanwhile each take a round.
    for (int round = 0; round < 4; ++round) {
        writeDue();
        m_pool.waitForDone();
        // Delivers the queued prepared and written calls now, which clear inFlight so the next
        // round writes what they held back.
        QCoreApplication::sendPostedEvents(this);
    }
}

void RecoveryKeeper::endSession()
{
    // A second call, such as the destructor's after an explicit endSession, returns at once.
    if (std::exchange(m_ended, true))
        return;
    m_timer.stop();
    // cancel stops a write under way and turns any task that still starts into a no-op; clear
    // drops the tasks not yet started.
    m_shared->cancel = true;
    m_pool.clear();
    m_pool.waitForDone();
    // With the pool idle, only this thread touches the session.
    if (m_shared->session)
        m_shared->session->remove();
    m_shared->session.reset();
    QMutexLocker locker(&m_shared->mutex);
    m_shared->folder.clear();
}

void RecoveryKeeper::offerRecovery()
{
    QStringList problems;
    // Each session comes back held by its lock, so two programs starting together do not offer the
    // same copies.
    std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
    if (!problems.isEmpty())
        m_prompter.message(m_parent,
                           QStringLiteral("Some recovery copies left by an earlier run cannot be read:\n\n%1")
                               .arg(problems.join(QLatin1Char('\n'))),
                           Prompter::Icon::Warning);
    QStringList captions;
    for (const AbandonedSession &session : std::as_const(sessions)) {
        for (const RecoveryEntry &entry : session.entries)
            captions.append(entry.caption);
    }
    if (!captions.isEmpty()) {
        // With 13 captions, ten are named, then "and 3 more".
        QStringList named = captions.mid(0, kCaptionsNamed);
        if (captions.size() > kCaptionsNamed)
            named.append(QStringLiteral("and %1 more").arg(captions.size() - kCaptionsNamed));
        const QString text =
            QStringLiteral("%1 did not close normally. %2 with unsaved changes can be restored:\n\n%3\n\n"
                           "Restore them, each in its own window?")
                .arg(QString::fromUtf8(kProgramTitle),
                     captions.size() == 1 ? QStringLiteral("1 document")
                                          : QStringLiteral("%1 documents").arg(captions.size()),
                     named.join(QLatin1Char('\n')));
        if (m_prompter.ask(m_parent, text, QStringLiteral("Restore"), QStringLiteral("Discard"))) {
            QStringList failures;
            {
                // Every restored window is made in one Workspace::Batch scope, which the braces
                // end before any failure is shown.
                Workspace::Batch batch(m_workspace);
                for (const AbandonedSession &session : std::as_const(sessions)) {
                    for (const RecoveryEntry &entry : session.entries) {
                        QByteArray copy;
                        QString error;
                        // An unreadable copy is listed and skipped; the others are still opened.
                        if (!session.readCopy(entry, &copy, &error)) {
                            failures.append(error);
                            continue;
                        }
                        frmDocument *document = m_workspace.newDocument();
                        // Without a new window, the rest of this session's entries are skipped;
                        // later sessions are still tried.
                        if (!document)
                            break;
                        document->setWindowTitle(entry.caption);
                        document->setFilePath(entry.sourcePath);
                        // One step that Undo takes back, so the text counts as changed.
                        document->rtfText()->replaceAllText(copy);
                    }
                }
            }
            if (!failures.isEmpty())
                m_prompter.message(m_parent,
                                   QStringLiteral("Some documents could not be restored:\n\n%1")
                                       .arg(failures.join(QLatin1Char('\n'))),
                                   Prompter::Icon::Warning);
        }
    }
    // Every session found is finished whether its documents were restored, discarded or failed, so
    // its copies go and its lock is let go.
    for (AbandonedSession &session : sessions)
        session.remove();
}

} // namespace glyphsmith
