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

/// Open a Macro Project asks before it opens more windows than this in one go: each
/// window holds an editor of its own, and thousands of them take a while to show.
inline constexpr qsizetype kManyOpenedMacros = 1000;

/// The memory that Open a Macro Project may take for one project, by the estimate of
/// estimateOpenCost: a project over it opens nothing, so that one hand-made project (a
/// large file named a thousand times) cannot take the memory the rest of the desktop
/// and the user's unsaved work need. The preview window shows such a project instead.
inline constexpr qint64 kOpenProjectBudget = qint64(1) << 30;

/// What opening every entry of a project as a window would take, from the sizes of the
/// files as they are now, before anything is read.
struct OpenCost
{
    qint64 fileBytes = 0;   ///< the entries' files added up (a name given twice counts twice)
    qint64 memoryBytes = 0; ///< the memory their windows would take, estimated
};

/// Estimates the cost of opening `entries` as windows: each window's editor, and each
/// text held about four times over (the file's bytes, the editor's UTF-8 and its
/// layout). Only regular files count with their size; anything else opens empty.
OpenCost estimateOpenCost(const QStringList &entries);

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
ProjectRead readProjectFile(const QString &path);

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
bool writeProjectFile(const QString &path, const QStringList &entries, QString *error);

} // namespace glyphsmith
