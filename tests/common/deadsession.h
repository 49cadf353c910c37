#pragma once

// Recovery sessions left by a program that died: a child process starts a session,
// writes the copies and ends at once, without removing anything, as a killed program
// would. Its lock then names a process that is gone.

#include "documents/recoverystore.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

namespace glyphsmith::testing {

struct DeadDocument
{
    QString caption;
    QString sourcePath;
    QByteArray utf8; ///< the text as the editor holds it
};

/// The folder of a session whose program died after writing `documents`, or empty.
inline QString makeDeadSession(const QString &root, const QList<DeadDocument> &documents)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    // The child starts with this process's random numbers: move them on, so that each
    // child names its session differently.
    QRandomGenerator::global()->generate64();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QString error;
        std::unique_ptr<RecoverySession> session = RecoverySession::start(root, &error);
        bool ok = session != nullptr;
        for (int i = 0; ok && i < documents.size(); ++i)
            ok = session->writeCopy(i + 1, {documents[i].caption, documents[i].sourcePath, {}},
                                    documents[i].utf8, nullptr, &error);
        const QByteArray folder = ok ? session->folder().toUtf8() : QByteArray();
        [[maybe_unused]] const ssize_t n = ::write(channel[1], folder.constData(), size_t(folder.size()));
        ::_exit(ok ? 0 : 1); // no destructor runs: the lock stays, as after a crash
    }
    ::close(channel[1]);
    QByteArray folder;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        folder.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return QString::fromUtf8(folder);
}

} // namespace glyphsmith::testing
