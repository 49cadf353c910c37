/*
 * Defines frmHelp's constructor, which only passes parent to QWidget.
 */
#include "frmhelp.h"

namespace glyphsmith {

// Builds an empty QWidget child of parent, with no list, text box or title.
frmHelp::frmHelp(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
