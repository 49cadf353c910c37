#include "commandline.h"

#include "glyphsmith/version.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace glyphsmith {

StartArguments parseStartArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Glyphsmith: a workshop for composing text macros drawn in glyph art."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start at once, without the splash window."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(noSplash);
    // The toolkit's own options (-style fusion, -platform offscreen ...) are taken by it
    // when the windows start; they are known here so that they are neither files nor
    // errors, and so that an unknown option is told before any window system is needed.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style",
                             "stylesheet", "qmljsdebugger", "title", "name", "visual"}) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A document or macro project (*.mrp) to open, as if dropped on the window."),
        QStringLiteral("[FILE...]"));

    const QString program =
        arguments.isEmpty() ? QStringLiteral("glyphsmith") : QFileInfo(arguments.first()).fileName();
    StartArguments out;
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        out.action = StartArguments::Action::UsageError;
        out.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                       .arg(program, parser.errorText());
        return out;
    }
    if (parser.isSet(help)) {
        out.action = StartArguments::Action::Help;
        // The usage line names the program as it is called, not the path it was started by.
        out.text = parser.helpText();
        const qsizetype nameEnd = out.text.indexOf(QLatin1Char(' '), 7);
        if (out.text.startsWith(QLatin1String("Usage: ")) && nameEnd > 7)
            out.text.replace(7, nameEnd - 7, program);
    } else if (parser.isSet(version)) {
        out.action = StartArguments::Action::Version;
        out.text = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(GLYPHSMITH_VERSION));
    }
    out.showSplash = !parser.isSet(noSplash);
    out.files = parser.positionalArguments();
    return out;
}

} // namespace glyphsmith
