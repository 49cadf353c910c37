#pragma once

// The files of the recovery folder, for its sessions: folders of the user's alone, files
// written through a temporary file and read within a limit, never through a link.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <sys/types.h>

namespace glyphsmith::recoveryfiles {

inline const QString kJournalName = QStringLiteral("journal.json");
inline const QString kSessionPrefix = QStringLiteral("session-");
inline const QString kLockSuffix = QStringLiteral(".lock");

QString cannotWrite(const QString &path, const QString &reason);
QString cannotRead(const QString &path, const QString &reason);

/// openat() again while a signal interrupts it, never giving the descriptor to a child.
int openRetrying(int folder, const char *name, int flags, mode_t mode = 0);

/// A folder of ours to keep files in: made 0700 when missing; one that is there must be a
/// real folder (not a link to one) that belongs to us, and is made 0700. 0, errno, or -1
/// when it is not ours.
int checkedReason(const QByteArray &path, bool create);
QString folderReason(int code);

/// Opens a folder, never through a link: its descriptor, or -1 with errno set.
int openFolder(const QString &path);

/// Writes `data` as file `name` of the open folder `folder` through a new temporary file
/// that is renamed over the name: 0 or the system's reason (ECANCELED once `cancel` is set).
int writeFileAt(int folder, const QString &name, QByteArrayView data, const std::atomic<bool> *cancel);

/// Reads file `name` of the open folder `folder`, a regular file of at most `limit` bytes,
/// never through a link; `path` is its name in messages.
bool readFileAt(int folder, const QString &path, const QString &name, qint64 limit, QByteArray *data,
                QString *error);

} // namespace glyphsmith::recoveryfiles
