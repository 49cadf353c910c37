/*
 * Constructs an empty widget that only passes its parent to QWidget.
 */
#include "form4.h"

namespace glyphsmith {

Form4::Form4(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace glyphsmith
