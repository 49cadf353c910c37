#pragma once

// The document font: the one font every document window, picture and measure of a text
// draws and measures with.

#include <QFont>
#include <QString>

namespace glyphsmith {

/// The family of the document font, decided once per run: Arial where a font of that family
/// is installed. Otherwise Liberation Sans 1.07, which has Arial's widths, loaded from its
/// file under a family name of its own: Liberation Sans 2, which shares its name and which a
/// system may resolve Arial to, draws some glyphs wider (the middle dot among them), so that
/// every width would differ from machine to machine. Where neither is found, "Arial", for
/// the system to resolve. Needs a QGuiApplication.
QString documentFontFamily();

/// The document font at `pointSize` (a document window shows 9.75).
QFont documentFont(double pointSize);

} // namespace glyphsmith
