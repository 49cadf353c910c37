/*
 * An empty widget that load shows at start-up, for three seconds.
 */
#include "frmsplash.h"

namespace glyphsmith {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
