#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace glyphsmith {

/// How a text is drawn as a picture. The defaults are the look of a document window.
struct RenderStyle
{
    double fontSize = 9.75;                ///< in points, at 96 dots per inch
    QColor foreground = QColor(Qt::black); ///< the glyphs
    QColor background = QColor(Qt::white); ///< the paper; may be transparent
    int margin = 8;                        ///< around the text, in pixels before scaling
    double scale = 1.0;                    ///< every length times this, for large crisp images
};

/// The largest width or height of a picture, in pixels.
inline constexpr int kMaxRenderSide = 32767;

/// Most pixels a picture may have: drawing takes five bytes a pixel (the drawn image and
/// its coloured copy), so this bounds the memory of a picture at about 250 MB.
inline constexpr qint64 kMaxRenderPixels = 50'000'000;

/// The font of a document window (Arial, which fontconfig resolves to Liberation Sans)
/// at `pointSize`.
QFont documentFont(double pointSize);

/// Draws Windows-1252 text as a document window shows it: each byte as its glyph, CR LF,
/// LF and a bare CR each ending a line, tabs at every eighth space width, and control
/// characters as their short names in a filled box. A line end at the very end of the
/// text adds no empty line. Needs a QGuiApplication. Returns a null image and sets
/// `error` when the picture would be larger than kMaxRenderSide on a side or have more
/// than kMaxRenderPixels pixels; its size is bounded from the line count and the widest
/// line before anything of the size of the text is made.
QImage renderText(QByteArrayView text, const RenderStyle &style, QString *error);

/// The image as PNG bytes.
QByteArray pngBytes(const QImage &image);

} // namespace glyphsmith
