#pragma once

#include <QString>
#include <QStringList>

namespace glyphsmith {

/// What the program's command line asks for. Options are options; every other argument
/// (and everything after "--") names a file to open.
struct StartArguments
{
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    QStringList files;      ///< files to open after start-up, in order
    bool showSplash = true; ///< false with --no-splash
    QString text;           ///< the help, the version line, or the usage error, ready to print
};

/// Reads the program's arguments (the program's name first, as QCoreApplication gives them).
StartArguments parseStartArguments(const QStringList &arguments);

/// The exit status of a usage error, as with the command-line tool.
inline constexpr int kUsageErrorExit = 2;

} // namespace glyphsmith
