/*
 * Turns picture files or bytes into grey planes and glyph art. readPicture and readPictureBytes
 * both go through readFrom, which accepts only the formats in kFormats, checks the size from the
 * header against kMaxPictureSide and kMaxPicturePixels before decoding, and may decode a JPEG
 * smaller when a target size is hinted. convertPicture then checks the options, works out the
 * number of lines, refuses art past the line and area limits, and passes grayPlane's result to
 * pictureToGlyphs.
 */
#include "picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <memory>

namespace glyphsmith {
namespace {

// The formats read, where Qt has a reader for them: the everyday raster formats only.
constexpr const char *kFormats[] = {"png", "jpeg", "jpg", "gif", "bmp", "webp"};

// The four names are always listed; WebP is added only when an installed Qt reader reports it.
QString formatNames()
{
    QString names = QStringLiteral("PNG, JPEG, GIF, BMP");
    if (QImageReader::supportedImageFormats().contains("webp"))
        names += QStringLiteral(" or WebP");
    return names;
}

bool readFrom(QIODevice *device, const QString &name, QImage *picture, QString *error, QSize hint)
{
    QImageReader reader(device);
    // The format comes from the bytes, so a wrong suffix does not matter. Qt's allocation limit is
    // process-wide and in megabytes: 50,000,000 x 4 / 1,048,576 gives 190, plus 64 is 254.
    reader.setDecideFormatFromContent(true);
    // Qt's own ceiling on what a reader may allocate, above the budget checked below.
    QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 64);
    const QByteArray format = reader.format().toLower();
    const bool known =
        std::any_of(std::begin(kFormats), std::end(kFormats), [&](const char *f) { return format == f; });
    // An empty format means no reader recognised the bytes, and a format Qt reads but kFormats
    // lacks is refused as well.
    if (format.isEmpty() || !known || !reader.canRead()) {
        *error = QStringLiteral("%1 is not a picture that can be read here (%2).").arg(name, formatNames());
        return false;
    }
    // The decoded size is budgeted from the header, before anything of that size is made.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *error =
            QStringLiteral("%1: the picture's size cannot be read from its header; the file may be damaged.")
                .arg(name);
        return false;
    }
    // Both sides can be within 20000 and still be refused: 20000 x 3000 is 60 million pixels. The
    // product is taken in 64 bits.
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        qint64(size.width()) * size.height() > kMaxPicturePixels) {
        *error = QStringLiteral("%1 is %2 x %3 pixels; the largest picture read has %4 million pixels and %5 "
                                "pixels on a side.")
                     .arg(name)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(kMaxPicturePixels / 1'000'000)
                     .arg(kMaxPictureSide);
        return false;
    }
    // A JPEG decodes at a fraction of its size in a fraction of the time: twice the size it
    // will be scaled to keeps every pixel of that an average of several.
    if (hint.isValid() && (format == "jpeg" || format == "jpg")) {
        // For a 4000 x 3000 JPEG and a hint of 200 x 100, doubling gives 400 x 200, and covering
        // that at 4:3 gives 400 x 300.
        const QSize wanted = size.scaled(hint * 2, Qt::KeepAspectRatioByExpanding);
        // Only a decode smaller in both directions is asked for, so a picture is never decoded
        // larger than it is stored.
        if (wanted.width() < size.width() && wanted.height() < size.height())
            reader.setScaledSize(wanted);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *error = QStringLiteral("%1 cannot be read: %2. The file may be damaged or cut short.")
                     .arg(name, reader.errorString());
        return false;
    }
    *picture = std::move(image);
    return true;
}

} // namespace

// The suffixes keep the order of kFormats and include only those Qt has a reader for.
QStringList pictureSuffixes()
{
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList suffixes;
    for (const char *format : kFormats)
        if (supported.contains(format))
            suffixes << QLatin1String(format);
    return suffixes;
}

QString pictureFilter()
{
    QStringList patterns;
    for (const QString &suffix : pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    // The pattern list is used twice, for display and for matching: with png and jpg it gives
    // "Pictures (*.png *.jpg)|*.png *.jpg|All Files (*.*)|*.*|".
    return QStringLiteral("Pictures (%1)|%1|All Files (*.*)|*.*|").arg(patterns.join(QLatin1Char(' ')));
}

bool readPicture(const QString &path, QImage *picture, QString *error, QSize hint)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be opened: %2.").arg(path, file.errorString());
        return false;
    }
    return readFrom(&file, path, picture, error, hint);
}

bool readPictureBytes(const QByteArray &bytes, const QString &name, QImage *picture, QString *error,
                      QSize hint)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The buffer reads its own copy of the bytes and lasts only for this call.
    buffer.open(QIODevice::ReadOnly);
    return readFrom(&buffer, name, picture, error, hint);
}

GrayPlane grayPlane(const QImage &picture, int width, int height, bool darkPaper)
{
    QImage image = picture;
    // Transparent pixels are laid on paper first; otherwise the conversion to RGB32 would drop
    // alpha and leave whatever colour they hold.
    if (image.hasAlphaChannel()) {
        QImage laid(image.size(), QImage::Format_RGB32);
        laid.fill(darkPaper ? Qt::black : Qt::white);
        QPainter painter(&laid);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(laid);
    }
    // Proportions are ignored because the caller has already chosen the height from the line
    // count.
    image = image.convertToFormat(QImage::Format_RGB32)
                .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    GrayPlane plane;
    plane.width = image.width();
    plane.height = image.height();
    plane.gray.resize(std::size_t(plane.width) * std::size_t(plane.height));
    for (int y = 0; y < plane.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < plane.width; ++x)
            plane.gray[std::size_t(y) * std::size_t(plane.width) + std::size_t(x)] =
                float(qGray(row[x])) / 255.0f;
    }
    return plane;
}

PictureArt convertPicture(const QImage &picture, const PictureOptions &options, const GlyphBank &bank,
                          const std::atomic<unsigned> *cancel, unsigned generation)
{
    PictureArt art;
    // Bad options return art holding only the error.
    art.error = checkPictureOptions(options);
    if (!art.error.isEmpty())
        return art;
    const int lines = pictureLineCount(picture.width(), picture.height(), options.width, bank.lineHeight);
    // The area is taken in 64 bits: 400 pixels wide, 100 lines of 20 pixels is 800,000.
    const qint64 area = qint64(options.width) * lines * bank.lineHeight;
    if (lines > kMaxPictureLines || area > kMaxPictureArea) {
        art.error =
            QStringLiteral("At %1 pixels wide the picture would make %2 lines of glyphs; the most is %3 "
                           "lines and %4 million pixels. Choose a smaller width.")
                .arg(options.width)
                .arg(lines)
                .arg(kMaxPictureLines)
                .arg(kMaxPictureArea / 1'000'000);
        return art;
    }
    // Each line of glyphs gets lineHeight rows of the plane; Invert also lays transparent areas on
    // black.
    const GrayPlane plane = grayPlane(picture, options.width, lines * bank.lineHeight, options.invert);
    return pictureToGlyphs(plane, options, bank, cancel, generation);
}

} // namespace glyphsmith
