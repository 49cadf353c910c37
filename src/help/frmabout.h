/*
 * Declares frmAbout, a QDialog whose only member is its constructor.
 */
#pragma once

#include <QDialog>

namespace glyphsmith {

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // With no parent the dialog is a top-level window.
    explicit frmAbout(QWidget *parent = nullptr);
};

} // namespace glyphsmith
