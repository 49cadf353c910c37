/*
 * Constructs an empty widget that only passes its parent to QWidget.
 */
#include "form3.h"

namespace glyphsmith {

Form3::Form3(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
