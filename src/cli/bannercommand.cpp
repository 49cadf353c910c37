// The banner command: a text in big letters of a FIGlet font, fitted to the document font
// or as FIGlet prints it, and the list of the fonts.

#include "banner/banner.h"
#include "banner/bannerfonts.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "render/linewidths.h"

namespace glyphsmith::cli {

void bannerOptions(QCommandLineParser &parser)
{
    // The default appears both in the help text and as the option's default value, so parser.value
    // returns kDefaultBannerFont when -f is not given.
    parser.addOption({{QStringLiteral("f"), QStringLiteral("font")},
                      QStringLiteral("The font: a name from --list-fonts or the path of a .flf or .tlf "
                                     "file (default %1).")
                          .arg(QLatin1String(kDefaultBannerFont)),
                      QStringLiteral("FONT"),
                      QLatin1String(kDefaultBannerFont)});
    parser.addOption({QStringLiteral("monospace"),
                      QStringLiteral("Print the banner as FIGlet lays it out for a fixed-width font, "
                                     "without fitting it to the document font.")});
    // The default is a string; fontSizeOption turns it into points and reports a bad value as a
    // usage error.
    parser.addOption(
        {QStringLiteral("font-size"),
         QStringLiteral("The size of the document font in points that the banner is fitted to (default "
                        "9.75, as a document window)."),
         QStringLiteral("PT"), QStringLiteral("9.75")});
    parser.addOption({QStringLiteral("list-fonts"),
                      QStringLiteral("Print the name and the path of every font, one a line.")});
}

int runBanner(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("banner");
    // --list-fonts stands alone: it is checked before any text is required, and words given along
    // with it are a usage error.
    if (parser.isSet(QStringLiteral("list-fonts"))) {
        if (!args.isEmpty())
            return usageError(QStringLiteral("--list-fonts takes no text"), command);
        QByteArray out;
        // One line per font: the name and the path separated by a tab, each passed through
        // listingText.
        for (const BannerFontFile &font : bannerFonts())
            out += listingText(font.name.toUtf8()) + '\t' + listingText(font.path.toUtf8()) + '\n';
        return output(out);
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("Give the text of the banner"), command);
    const bool monospace = parser.isSet(QStringLiteral("monospace"));
    double size = 0;
    int exitCode = ExitOk;
    // With --monospace no size is read, so a bad --font-size goes unreported then; otherwise a bad
    // value ends the command with the exit code that fontSizeOption set.
    if (!monospace && !fontSizeOption(parser, command, &size, &exitCode))
        return exitCode;

    // The words are characters from the command line, joined by spaces; those that
    // Windows-1252 lacks go in by best fit.
    const BestFit text = bestFitEncode(args.join(QLatin1Char(' ')));
    const QString textNote = replacedNote(text.fitted, text.unknown);
    // A replaced character is reported, not refused: the banner is still made from the fitted
    // bytes.
    if (!textNote.isEmpty())
        printMessage(QStringLiteral("The text: %1").arg(textNote));
    QString error;
    const QString path = findBannerFont(parser.value(QStringLiteral("font")), &error);
    FigFont font;
    // findBannerFont gives an empty path when it fails, with error already set; either failure
    // leaves error holding the message to print.
    if (path.isEmpty() || !loadBannerFont(path, &font, &error))
        return failure(error);
    const Banner banner =
        makeBanner(font, text.bytes, monospace ? RightToLeftPadding::ToWidth : RightToLeftPadding::ToWidest);
    // makeBanner's message has no closing full stop; it is added here.
    if (!banner.error.isEmpty())
        return failure(banner.error + QLatin1Char('.'));
    const QString fontNote = replacedNote(banner.fit.fitted, banner.fit.unknown);
    if (!fontNote.isEmpty())
        printMessage(QStringLiteral("The font's glyphs: %1").arg(fontNote));
    if (monospace)
        return outputText(banner.text);
    // Widths are measured in the document font at the parsed size, the same size that
    // fitBannerToFont receives.
    const LineMeasure measure(size);
    return outputText(fitBannerToFont(banner.text, measure, size));
}

} // namespace glyphsmith::cli
