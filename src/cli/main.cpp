// glyphsmith-cli: the effects, the generator, compressed macro files, macro projects,
// the palette and pictures of macros from the command line. A thin layer over the core: it parses arguments,
// moves bytes between files and the standard streams, and reports the core's errors.
// This file parses the tool's arguments, prints the help and runs the command named.

#include "cli/commands.h"
#include "cli/streams.h"
#include "glyphsmith/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace glyphsmith;
using namespace glyphsmith::cli;

const Command *findCommand(const QString &name)
{
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

QString toolDescription()
{
    QString text = QStringLiteral(
        "Glyph art effects, banners, compressed macro files, macro projects and pictures of macros.\n"
        "A FILE of \"-\", or none, is standard input; results go to standard output.\n\n"
        "Commands:\n");
    for (const Command &c : commands()) {
        QString usage = QLatin1String(c.name);
        if (*c.synopsis)
            usage += QLatin1Char(' ') + QLatin1String(c.synopsis);
        text += QStringLiteral("  %1  %2\n").arg(usage.leftJustified(44), QLatin1String(c.summary));
    }
    text +=
        QStringLiteral("\nRun \"%1 COMMAND --help\" for the help of a command.").arg(QLatin1String(kTool));
    return text;
}

// Our help option, without Qt's --help-all (it would list options of the GUI library).
QCommandLineOption addHelp(QCommandLineParser &parser)
{
    QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    return help;
}

void printHelp(const QCommandLineParser &parser)
{
    // The usage line names the tool, not the path it was started by.
    QString help = parser.helpText();
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    if (help.startsWith(started))
        help.replace(0, started.size(), QStringLiteral("Usage: ") + QLatin1String(kTool));
    const QByteArray text = help.toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

// The tool's --encoding, taken before the command or, by the commands that read or print
// text, after it.
QCommandLineOption encodingOption()
{
    return QCommandLineOption(
        QStringLiteral("encoding"),
        QStringLiteral("The encoding of the text that %1 read and print, given before or after the "
                       "command: windows-1252 (default, the bytes as they are) or utf-8 (read as UTF-8 "
                       "and turned into Windows-1252 by best fit, printed as UTF-8).")
            .arg(textEncodingCommands()),
        QStringLiteral("ENCODING"));
}

QString encodingNotApplicable(const Command &command)
{
    return QStringLiteral("--encoding applies to %1, not to %2")
        .arg(textEncodingCommands(), QLatin1String(command.name));
}

// Sets the encoding --encoding names; false having reported a usage error in `exitCode`.
bool applyEncoding(const QString &value, int *exitCode)
{
    if (setTextEncoding(value))
        return true;
    *exitCode = usageError(QStringLiteral("--encoding needs windows-1252 or utf-8, not \"%1\"").arg(value));
    return false;
}

int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command.details));
    const QCommandLineOption help = addHelp(parser);
    parser.addPositionalArgument(QLatin1String(command.name),
                                 QString::fromUtf8(command.summary) + QLatin1Char('.'),
                                 QLatin1String(command.name));
    for (const Command::Argument &a : command.arguments)
        parser.addPositionalArgument(QLatin1String(a.syntax), QString::fromUtf8(a.help),
                                     QLatin1String(a.syntax));
    const bool takesEncoding = takesTextEncoding(command);
    const QCommandLineOption encoding = encodingOption();
    if (takesEncoding)
        parser.addOption(encoding);
    command.addOptions(parser);
    if (!parser.parse(arguments)) {
        // --encoding after a command that has no text gets the same answer as before it.
        const bool encodingGiven = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &a) {
            return a == QLatin1String("--encoding") || a.startsWith(QLatin1String("--encoding="));
        });
        if (!takesEncoding && encodingGiven)
            return usageError(encodingNotApplicable(command));
        return usageError(parser.errorText(), QLatin1String(command.name));
    }
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    int exitCode = ExitOk;
    if (takesEncoding && parser.isSet(encoding) && !applyEncoding(parser.value(encoding), &exitCode))
        return exitCode;
    // The first positional argument is the command's own name.
    return command.run(parser, parser.positionalArguments().mid(1));
}

// True when the command measures or draws glyphs (render, width, align, frame, fit, effect
// mirror, banner without --monospace): the
// first argument that is neither an option of the tool nor the value of --encoding.
bool drawsPictures(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--encoding") == 0) {
            ++i;
        } else if (argv[i][0] != '-') {
            for (const char *measuring : {"render", "width", "align", "frame", "fit", "picture"}) {
                if (std::strcmp(argv[i], measuring) == 0)
                    return true;
            }
            // A banner is fitted to the document font unless it is printed as FIGlet lays it out.
            if (std::strcmp(argv[i], "banner") == 0) {
                for (int j = i + 1; j < argc; ++j) {
                    if (std::strcmp(argv[j], "--monospace") == 0 || std::strcmp(argv[j], "--list-fonts") == 0)
                        return false;
                }
                return true;
            }
            // Of the effects, Mirror measures lines.
            if (std::strcmp(argv[i], "effect") != 0)
                return false;
            for (int j = i + 1; j < argc; ++j) {
                if (std::strcmp(argv[j], "mirror") == 0)
                    return true;
            }
            return false;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Drawing needs the GUI library, always without a display; every other command
    // starts as a plain core application, which is quicker.
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures(argc, argv)) {
        // The tool's stderr holds its own messages only, not the GUI library's notes
        // about the missing desktop session.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The GUI library would take options of its own out of the arguments (--style,
        // -platform, -reverse and more), so it sees the program's name only.
        static int guiArgc = 1;
        app = std::make_unique<QGuiApplication>(guiArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QLatin1String(kTool));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));

    // The tool's own options come before the command; everything from the command on
    // belongs to the command.
    QCommandLineParser parser;
    parser.setApplicationDescription(toolDescription());
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = addHelp(parser);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(version);
    const QCommandLineOption encoding = encodingOption();
    parser.addOption(encoding);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run (see above)."),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    if (parser.isSet(version)) {
        const QByteArray line = QByteArray(kTool) + ' ' + kVersion + '\n';
        QString error;
        return writeOutput(line, &error) ? ExitOk : failure(error);
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return usageError(QStringLiteral("No command given"));
    const Command *command = findCommand(rest.first());
    if (!command)
        return usageError(QStringLiteral("Unknown command \"%1\"").arg(rest.first()));
    if (parser.isSet(encoding)) {
        int exitCode = ExitOk;
        if (!applyEncoding(parser.value(encoding), &exitCode))
            return exitCode;
        if (!takesTextEncoding(*command))
            return usageError(encodingNotApplicable(*command));
    }
    return runCommand(*command, QStringList{arguments.first()} + rest);
}
