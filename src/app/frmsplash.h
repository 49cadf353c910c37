/*
 * Declares the splash window, a widget with nothing beyond its constructor.
 */
#pragma once

#include <QWidget>

namespace glyphsmith {

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
};

} // namespace glyphsmith
