#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace glyphsmith {

/// Largest journal read back; a journal lists captions and paths, so anything larger is damaged.
inline constexpr qint64 kMaxJournalBytes = qint64(8) << 20;

/// Most documents one journal lists; a longer list is damaged.
inline constexpr int kMaxJournalEntries = 10000;

/// Longest caption or file path a journal holds, in characters (a path of the system is at
/// most 4,096 bytes). A longer caption is cut when it is written, a longer path left out;
/// a journal holding one is damaged.
inline constexpr int kMaxJournalTextChars = 4096;

/// The suffix of a copy's file name.
inline constexpr char kCopySuffix[] = ".copy";

/// What a journal says of one document.
struct RecoveryEntry
{
    QString caption;    ///< the window's caption
    QString sourcePath; ///< the file the text came from or was saved to; empty when none
    QString copyName;   ///< the copy's file name in the session folder
};

/// A copy's file name is a bare name of ours: no folder, no hidden or temporary file.
bool isCopyName(const QString &name);

/// The journal as text: JSON, so that any caption or path (line breaks, tabs, any
/// character) reads back as it was written. A caption longer than kMaxJournalTextChars is
/// cut, and a longer path is left out, so that what is written always reads back.
QByteArray journalText(const QList<RecoveryEntry> &entries);

/// Reads a journal's text; false with `error` set when it is not one. At most
/// kMaxJournalEntries entries, each naming a copy of its own, with captions and paths of
/// at most kMaxJournalTextChars characters: the work is linear in the size of the text.
bool parseJournal(QByteArrayView text, QList<RecoveryEntry> *entries, QString *error);

} // namespace glyphsmith
