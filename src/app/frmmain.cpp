#include "frmmain.h"

#include "text/programtext.h"

namespace glyphsmith {

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    resize(632, 394);
}

} // namespace glyphsmith
