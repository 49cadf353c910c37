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

/// Writes a project file of `entries` through QSaveFile: an old file stays whole on
/// failure. Refuses an entry that the file cannot store (a character outside
/// Windows-1252). On failure returns false and sets `error`.
bool WriteProjectFile(const QString &path, const QStringList &entries, QString *error);

} // namespace glyphsmith
