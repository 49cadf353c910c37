#include "form2.h"

namespace glyphsmith {

Form2::Form2(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
