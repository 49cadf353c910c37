#pragma once

class QWidget;

namespace glyphsmith {

/// Keeps a tool window above all other windows, without moving or resizing it.
/// Call it when the window loads; it works before and after the window is shown.
void keepOnTop(QWidget *window);

} // namespace glyphsmith
