#include "app/commandline.h"
#include "app/mainwindow.h"
#include "widgets/appstyle.h"

#include <QApplication>

#include <cstdio>

namespace {

// Prints the help, the version or a usage error; the status to end with, or -1 to start.
int answer(const glyphsmith::StartArguments &arguments)
{
    using Action = glyphsmith::StartArguments::Action;
    const QByteArray text = arguments.text.toLocal8Bit();
    switch (arguments.action) {
    case Action::Help:
    case Action::Version:
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    case Action::UsageError:
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return glyphsmith::kUsageErrorExit;
    case Action::Run:
        break;
    }
    return -1;
}

} // namespace

// Start-up: the one main window, loaded (splash unless --no-splash, first document,
// palette), then shown.
// Files named on the command line (as a file manager passes them) open as dropped files do.
int main(int argc, char *argv[])
{
    glyphsmith::StartArguments arguments;
    {
        // The options are answered before any window exists, so that asking for help,
        // the version or a wrong option needs no display.
        QCoreApplication probe(argc, argv);
        arguments = glyphsmith::parseStartArguments(QCoreApplication::arguments());
    }
    if (const int status = answer(arguments); status >= 0)
        return status;
    QApplication app(argc, argv);
    glyphsmith::setUpApplication();
    glyphsmith::frmMain window;
    window.load(arguments.showSplash);
    window.show();
    if (!arguments.files.isEmpty())
        window.openDroppedFiles(arguments.files);
    return app.exec();
}
