#include "app/frmmain.h"

#include <QApplication>

// Start-up: the one main window, loaded (splash, first document, palette), then shown.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    glyphsmith::frmMain window;
    window.load();
    window.show();
    return app.exec();
}
