// The picture command: a picture turned into glyph art in the document font.

#include "cli/commands.h"
#include "cli/streams.h"
#include "picture/glyphbank.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"
#include "text/codec.h"

namespace glyphsmith::cli {

void pictureOptions(QCommandLineParser &parser)
{
    // The help shows the allowed width range from the same constants the error message uses; the
    // defaults are given as text and parsed below like any user value.
    parser.addOption({QStringLiteral("width"),
                      QStringLiteral("The width of the glyph art in pixels of the document font (%1 to %2, "
                                     "default 340, a chat column).")
                          .arg(kMinPictureWidth)
                          .arg(kMaxPictureWidth),
                      QStringLiteral("PX"), QStringLiteral("340")});
    parser.addOption(
        {QStringLiteral("glyphs"),
         QStringLiteral("The glyphs to draw with: ascii, cp1252 (every glyph of Windows-1252, the "
                        "default) or a string of your own."),
         QStringLiteral("SET"), QStringLiteral("cp1252")});
    parser.addOption(
        {QStringLiteral("invert"),
         QStringLiteral("Draw for light glyphs on a dark chat: the picture's light areas get the ink.")});
    parser.addOption({QStringLiteral("edges"),
                      QStringLiteral("Draw the picture's edges as strokes instead of its tones.")});
    parser.addOption(
        {QStringLiteral("font-size"),
         QStringLiteral(
             "The size of the document font in points (4 to 100, default 9.75, as a document window)."),
         QStringLiteral("PT"), QStringLiteral("9.75")});
}

int runPicture(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("picture");
    // Exactly one argument is required; zero or two or more are usage errors.
    if (args.size() != 1)
        return usageError(QStringLiteral("picture takes the file of one picture"), command);
    PictureOptions options;
    int exitCode = ExitOk;
    // The font size is checked first, so a bad --font-size is reported before a bad --width.
    if (!fontSizeOption(parser, command, &options.fontSize, &exitCode))
        return exitCode;
    const QString widthText = parser.value(QStringLiteral("width"));
    bool ok = false;
    // Base 10 and whole numbers only: "340" passes, "12.5" and "0x10" fail. Only the parse is
    // checked here; the width's range is not tested in this function.
    options.width = widthText.toInt(&ok, 10);
    if (!ok)
        return usageError(QStringLiteral("--width needs a whole number of pixels from %1 to %2, not \"%3\"")
                              .arg(kMinPictureWidth)
                              .arg(kMaxPictureWidth)
                              .arg(widthText),
                          command);
    const QString glyphs = parser.value(QStringLiteral("glyphs"));
    // Only the exact words "ascii" and "cp1252" select the built-in sets; anything else, "ASCII"
    // included, is taken as the user's own string of glyphs.
    if (glyphs == QLatin1String("ascii")) {
        options.glyphs = GlyphSetKind::Ascii;
    } else if (glyphs == QLatin1String("cp1252")) {
        options.glyphs = GlyphSetKind::Windows1252;
    } else {
        // A string of one's own, characters from the command line; those Windows-1252
        // lacks are left out.
        options.glyphs = GlyphSetKind::Own;
        // Unlike the frame command, characters without a Windows-1252 byte are dropped silently:
        // "é☃" keeps only the byte for "é". If every character is dropped, ownGlyphs stays empty.
        for (const char32_t c : glyphs.toUcs4()) {
            const int byte = cp1252::fromUnicode(c);
            if (byte >= 0)
                options.ownGlyphs += char(byte);
        }
    }
    options.invert = parser.isSet(QStringLiteral("invert"));
    if (parser.isSet(QStringLiteral("edges")))
        options.emphasis = PictureEmphasis::Edges;
    // An empty string means the options passed.
    const QString problem = checkPictureOptions(options);
    if (!problem.isEmpty())
        return usageError(problem.chopped(1), command);
    QString error;
    // An empty set signals failure, with the reason in `error`.
    const QByteArray set = pictureGlyphs(options, &error);
    if (set.isEmpty())
        return usageError(error.chopped(1), command);

    const QString path = args.first();
    QImage picture;
    if (!readPicture(path, &picture, &error, QSize(options.width, options.width)))
        return failure(error);
    const LineMeasure measure(options.fontSize);
    // The bank is built with the same font size and measure as the art, so the glyphs are judged
    // at the size they will be shown.
    const GlyphBank bank = makeGlyphBank(set, options.fontSize, measure);
    const PictureArt art = convertPicture(picture, options, bank);
    // A conversion error is prefixed with the picture's path.
    if (!art.error.isEmpty())
        return failure(QStringLiteral("%1: %2").arg(path, art.error));
    return outputText(pictureText(art.lines));
}

} // namespace glyphsmith::cli
