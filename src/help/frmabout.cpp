/*
 * Defines the about dialog's constructor, which only sets up the QDialog base.
 */
#include "frmabout.h"

namespace glyphsmith {

// Passes parent to QDialog and adds no widgets, layout or title.
frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
}

} // namespace glyphsmith
