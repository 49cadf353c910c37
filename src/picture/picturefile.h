#pragma once

// Pictures read for Picture to Glyphs: every format Qt's readers know, with the size of the
// decoded picture budgeted from its header before anything of that size is made.

#include "effects/pictureart.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace glyphsmith {

/// The most pixels a picture may have (a 50-megapixel photograph); decoded, it takes four
/// bytes a pixel.
inline constexpr qint64 kMaxPicturePixels = 50'000'000;
/// The largest width or height of a picture, in pixels.
inline constexpr int kMaxPictureSide = 20000;

/// The formats Qt can read here, as lower-case suffixes ("png", "jpg", ...; "webp" where
/// the image-formats plugins are installed).
QStringList pictureSuffixes();

/// A file dialog's filter of those formats: "Pictures (*.png *.jpg ...)|...|All Files (*.*)|*.*|".
QString pictureFilter();

/// Reads the picture at `path`. False, with `error` naming the file and the problem, when it
/// is not a picture Qt can read, is damaged or cut short, or is larger than the limits
/// above (found from its header before it is decoded). `hint`, when valid, is the size the
/// picture will be scaled to: a format that can decode at a smaller size (JPEG) does.
bool readPicture(const QString &path, QImage *picture, QString *error, QSize hint = QSize());

/// The same for a picture's bytes; `name` names it in messages.
bool readPictureBytes(const QByteArray &bytes, const QString &name, QImage *picture, QString *error,
                      QSize hint = QSize());

/// The picture scaled to `width` x `height` pixels as grey values, transparent areas laid
/// on white (on black for `darkPaper`), with the area of each pixel averaged.
GrayPlane grayPlane(const QImage &picture, int width, int height, bool darkPaper);

/// Converts a picture as the options say with the glyph bank made for them: its number of
/// lines from its proportions (refused past kMaxPictureLines or kMaxPictureArea), scaled and
/// turned grey, then pictureToGlyphs. The one way the dialog and glyphsmith-cli go from a
/// picture to glyph art.
PictureArt convertPicture(const QImage &picture, const PictureOptions &options, const GlyphBank &bank,
                          const std::atomic<unsigned> *cancel = nullptr, unsigned generation = 0);

} // namespace glyphsmith
