#pragma once

class QToolBar;
class QWidget;

namespace glyphsmith {

/// The main window's toolbar `tbToolBar`: New, Open, Save, Cut, Copy, Paste and Help, each
/// button's key (its data) the same text as its tool tip and its image's name.
QToolBar *makeMainToolBar(QWidget *parent);

} // namespace glyphsmith
