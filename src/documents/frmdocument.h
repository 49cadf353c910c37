/*
 * Declares the document window, a QWidget built with an optional parent.
 */
#pragma once

#include <QWidget>

namespace glyphsmith {

class frmDocument : public QWidget
{
    Q_OBJECT
public:
    explicit frmDocument(QWidget *parent = nullptr);
};

} // namespace glyphsmith
