// The commands over macro projects: project make and project list.

#include "cli/commands.h"
#include "cli/streams.h"
#include "projects/projectfile.h"
#include "text/codec.h"
#include "text/programtext.h"

#include <QDir>
#include <QFileInfo>

namespace glyphsmith::cli {

namespace {

// A project's entries, from a file or from standard input ("-").
ProjectRead readProjectInput(const QString &arg)
{
    // A named file is read directly; only an empty name or "-" reads standard input and parses its
    // bytes as project text.
    if (!isStandardInput(arg))
        return readProjectFile(arg);
    ProjectRead read;
    QByteArray bytes;
    // On a read failure the result returns with its error text filled and nothing parsed.
    if (!readInput(arg, &bytes, &read.error))
        return read;
    read = projectFromText(bytes);
    return read;
}

} // namespace

int runProject(const QCommandLineParser &, const QStringList &args)
{
    const QString command = QStringLiteral("project");
    if (args.isEmpty())
        return usageError(QStringLiteral("Name an action: make or list"), command);
    const QString &action = args[0];
    if (action == QLatin1String("make")) {
        // make takes the project, then one file or more: "project make p a" has three arguments.
        if (args.size() < 3)
            return usageError(QStringLiteral("project make needs a project and at least one file"), command);
        QStringList entries;
        for (const QString &file : args.mid(2))
            entries.append(QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath())));
        QString error;
        if (!writeProjectFile(args[1], entries, &error))
            return failure(error);
        return ExitOk;
    }
    if (action == QLatin1String("list")) {
        if (args.size() != 2)
            return usageError(QStringLiteral("project list needs exactly one project"), command);
        const ProjectRead read = readProjectInput(args[1]);
        // Every status returns or breaks, so only a valid project reaches the listing.
        switch (read.status) {
        case ProjectStatus::CannotRead:
            return failure(read.error);
        case ProjectStatus::NotValid:
            return failure(
                QStringLiteral("%1: %2").arg(quoted(args[1]), QString::fromUtf8(kInvalidProjectMessage)));
        case ProjectStatus::Ok:
            break;
        }
        // The entries as text: the code page gives every byte back.
        QByteArray out;
        for (const QString &entry : read.entries)
            out.append(listingText(cp1252::encode(entry).bytes)).append('\n');
        // output, not outputText: listingText already produced UTF-8, which must not be converted
        // a second time.
        return output(out);
    }
    return usageError(QStringLiteral("Unknown action \"%1\"; the actions are make and list").arg(action),
                      command);
}

} // namespace glyphsmith::cli
