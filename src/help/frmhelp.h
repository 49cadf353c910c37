/*
 * Declares frmHelp, a QWidget whose only member is its constructor.
 */
#pragma once

#include <QWidget>

namespace glyphsmith {

class frmHelp : public QWidget
{
    Q_OBJECT
public:
    // With no parent the widget is a top-level window.
    explicit frmHelp(QWidget *parent = nullptr);
};

} // namespace glyphsmith
