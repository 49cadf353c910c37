#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace glyphsmith {

/// The entries of a project text: split at every comma, spaces (and only spaces)
/// trimmed from each piece, empty pieces dropped. A text without any comma is not a
/// project: the result is then empty (std::nullopt).
std::optional<QList<QByteArray>> parseProjectText(QByteArrayView text);

/// The bytes of a project file: each entry followed by one comma, no line break.
QByteArray layoutProjectText(const QList<QByteArray> &entries);

/// Most macros that Open a Macro Project opens as windows in one go. Each window holds
/// an editor of its own, so a project of many thousands of entries would take the memory
/// and minutes before its last window showed; such a project is refused with a message,
/// and the preview window, which shows one macro at a time, browses it instead.
inline constexpr qsizetype kMaxOpenedMacros = 1000;

/// How reading a project file went.
enum class ProjectStatus {
    Ok,         ///< the file is a project; `entries` holds its entries (maybe none)
    NotValid,   ///< the file holds no comma
    CannotRead, ///< the file is missing or cannot be read; `error` says why
};

struct ProjectRead
{
    ProjectStatus status = ProjectStatus::CannotRead;
    QStringList entries; ///< the macro paths, in file order
    QString error;       ///< for CannotRead: a message naming the file and the reason
};

/// Reads a project file. Never creates the file.
ProjectRead ReadProjectEntries(const QString &path);

/// The entries of a project text already read (Ok or NotValid).
ProjectRead projectFromText(QByteArrayView bytes);

/// Why a project file cannot hold `path` as an entry that reads back as the same path, as
/// words that follow "the path" in a message ("holds a comma, ..."); empty when it can.
/// A comma ends an entry, spaces at either end are trimmed, a line break would start a
/// new line in every listing, and only Windows-1252 characters can be stored.
QString projectPathProblem(const QString &path);

/// Writes a project file of `entries` through writeWholeFile: an old file stays whole on
/// failure. Refuses, writing nothing, an entry that would not read back as the same path
/// (see projectPathProblem). On failure returns false and sets `error`.
bool WriteProjectFile(const QString &path, const QStringList &entries, QString *error);

} // namespace glyphsmith
