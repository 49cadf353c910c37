#include "frmdocument.h"

namespace glyphsmith {

frmDocument::frmDocument(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
