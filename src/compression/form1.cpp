#include "form1.h"

namespace glyphsmith {

Form1::Form1(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
