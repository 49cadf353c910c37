#pragma once

// Picture to Glyphs: a picture turned into lines of glyphs laid out in the proportional
// document font. The core knows no fonts and no image formats: the caller gives the
// picture as a plane of grey values and the glyphs as their ink (GlyphBank), both made
// with Qt Gui in picture/.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <vector>

namespace glyphsmith {

/// The narrowest and widest text a picture may become, in pixels.
inline constexpr int kMinPictureWidth = 8;
inline constexpr int kMaxPictureWidth = 4000;
/// The most lines a picture may become.
inline constexpr int kMaxPictureLines = 1000;
/// The most pixels the text's picture may cover (its width times its lines' height): the
/// conversion keeps a few planes of that size.
inline constexpr qint64 kMaxPictureArea = 8'000'000;

/// A picture as grey values from 0 (black) to 1 (white), row after row; transparent pixels
/// already laid on white.
struct GrayPlane
{
    int width = 0;
    int height = 0;
    std::vector<float> gray;

    float at(int x, int y) const { return gray[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

/// The glyphs a picture may be drawn with.
enum class GlyphSetKind {
    Ascii,       ///< the printable ASCII glyphs
    Windows1252, ///< every glyph of Windows-1252
    Own,         ///< the glyphs of a string the user gives
};

/// What the conversion tries hardest to keep.
enum class PictureEmphasis {
    Tone,  ///< light and dark areas: shading
    Edges, ///< outlines: the picture's edges drawn as strokes
};

/// How a picture becomes glyphs.
struct PictureOptions
{
    int width = 340;        ///< the text's width in pixels (a chat column)
    double fontSize = 9.75; ///< the document font's size in points
    GlyphSetKind glyphs = GlyphSetKind::Windows1252;
    QByteArray ownGlyphs;  ///< Windows-1252 bytes, for GlyphSetKind::Own
    double brightness = 0; ///< -1 to 1, added to every grey value
    double contrast = 0;   ///< -1 to 1: 0 keeps the contrast, 1 doubles it
    double gamma = 1;      ///< 0.2 to 5: above 1 lightens the middle tones
    bool invert = false;   ///< light glyphs on a dark chat: ink is light
    PictureEmphasis emphasis = PictureEmphasis::Tone;
};

/// The bytes a glyph set draws with, a space always among them, each once, in byte order.
/// Bytes without a glyph of their own (control characters, the bytes Windows-1252 leaves
/// undefined, the soft hyphen and the no-break space, which draws as a space) are left
/// out. Empty, with `error` set, when no glyph with ink is left.
QByteArray pictureGlyphs(const PictureOptions &options, QString *error);

/// The font engine draws a glyph on the quarter pixel at or left of its pen: a glyph has
/// four drawings, one for each quarter (its phase).
inline constexpr int kGlyphPhases = 4;

/// One glyph as the conversion sees it: its advance, and its ink (coverage from 0 to 1)
/// drawn with the pen at each phase past a whole pixel. `ink[p]` is `width[p]` x `height`
/// pixels whose top-left pixel is `left[p]` pixels right of the pen's whole pixel and `top`
/// pixels below the top of the line (negative above it).
struct GlyphInk
{
    char byte = ' ';
    double advance = 0;
    int left[kGlyphPhases] = {};
    int width[kGlyphPhases] = {};
    int top = 0;
    int height = 0;
    std::vector<float> ink[kGlyphPhases];
};

/// The glyphs of a set at a size of the document font, as drawn by the same font engine as
/// the document windows, with the kerning of every pair (`kerning[left * n + right]`, in
/// pixels, n = glyphs.size()).
struct GlyphBank
{
    double fontSize = 0;
    int lineHeight = 0; ///< pixels from one line's top to the next
    std::vector<GlyphInk> glyphs;
    std::vector<float> kerning;
};

/// The number of lines a picture of `pictureWidth` x `pictureHeight` pixels becomes at
/// `width` pixels wide with lines of `lineHeight` pixels: its proportions kept, one at least.
int pictureLineCount(int pictureWidth, int pictureHeight, int width, int lineHeight);

/// What a conversion made: the lines, without line ends (empty lines for blank rows, no
/// blanks at their ends), or an error.
struct PictureArt
{
    QList<QByteArray> lines;
    QString error;
    bool cancelled = false;
};

/// Turns `picture` into glyphs of `bank` (see the code for the error measure and the
/// search): `picture` is first scaled by the caller to `options.width` x (lines x the
/// bank's line height) pixels. `cancel`, when given, is looked at between lines: once it
/// no longer equals `generation` the work stops and `cancelled` is set. The work is linear
/// in the picture's area and the number of glyphs.
PictureArt pictureToGlyphs(const GrayPlane &picture, const PictureOptions &options, const GlyphBank &bank,
                           const std::atomic<unsigned> *cancel = nullptr, unsigned generation = 0);

/// The lines as a document's text: Windows-1252, each line ended by CR LF.
QByteArray pictureText(const QList<QByteArray> &lines);

/// Checks the options' numbers: an empty string when they are within their ranges,
/// otherwise what is wrong ("The width must be from 8 to 4000 pixels, not 0.").
QString checkPictureOptions(const PictureOptions &options);

} // namespace glyphsmith
