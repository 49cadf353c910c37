#include "app/frmmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    glyphsmith::frmMain window;
    window.show();
    return app.exec();
}
