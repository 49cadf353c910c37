#include "app/appstyle.h"
#include "app/frmmain.h"

#include <QApplication>

// Start-up: the one main window, loaded (splash, first document, palette), then shown.
// Files named on the command line (as a file manager passes them) open as dropped files do.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    glyphsmith::useSharedIconStyle();
    glyphsmith::frmMain window;
    window.load();
    window.show();
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty())
        window.openDroppedFiles(files);
    return app.exec();
}
