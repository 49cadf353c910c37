#pragma once

#include <QMainWindow>

namespace glyphsmith {

/// The main window: the workspace of document windows with its menus and bars.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
};

} // namespace glyphsmith
