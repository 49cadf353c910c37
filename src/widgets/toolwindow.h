#pragma once

#include <QRect>

class QProgressBar;
class QWidget;

namespace glyphsmith {

/// Keeps a tool window above all other windows, without moving or resizing it.
/// Call it when the window loads; it works before and after the window is shown.
void keepOnTop(QWidget *window);

/// A length given in twips (1/1440 inch) in pixels at 96 dots per inch: 15 twips a pixel.
constexpr int twipsToPixels(int twips)
{
    return twips / 15;
}

/// A rectangle given in twips, in pixels.
constexpr QRect twips(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

/// The progress run after a compression or a save: a full bar starts over from empty,
/// then fills in steps of 20 up to 100, with no pause between the steps.
void runProgress(QProgressBar *bar);

} // namespace glyphsmith
