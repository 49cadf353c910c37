// frame: a frame of glyphs around the lines of a text, its right border placed by pixels.

#include "cli/commands.h"
#include "cli/streams.h"
#include "effects/framelines.h"
#include "render/linewidths.h"
#include "text/codec.h"
#include "text/fileio.h"

namespace glyphsmith::cli {
namespace {

// The Windows-1252 bytes of an option's glyphs, or false having said which is not one.
bool glyphsOption(const QCommandLineParser &parser, const char *name, QByteArray *bytes, int *exitCode)
{
    // The value is walked as Unicode code points, so a character outside the Basic Multilingual
    // Plane counts as one glyph and is named whole in the message rather than as two surrogate
    // halves.
    const QString value = parser.value(QLatin1String(name));
    // Cleared first, so the bytes hold only this option's glyphs; an empty value yields no bytes
    // and true.
    bytes->clear();
    for (const char32_t ch : value.toUcs4()) {
        const int byte = cp1252::fromUnicode(ch);
        // A negative result means Windows-1252 has no byte for the character, so the whole option
        // is refused rather than the character dropped.
        if (byte < 0) {
            *exitCode = usageError(QStringLiteral("--%1: \"%2\" is not a character of Windows-1252")
                                       .arg(QLatin1String(name), QString::fromUcs4(&ch, 1)),
                                   QStringLiteral("frame"));
            // The caller returns `exitCode`, which usageError has set.
            return false;
        }
        bytes->append(char(byte));
    }
    return true;
}

// Lists one line per built-in style: its name, a tab, its glyph bytes, a tab and its description
// as Latin-1.
int listStyles()
{
    QByteArray out;
    for (const FrameStyle &style : builtInFrameStyles())
        out.append(style.name)
            .append('\t')
            .append(frameStyleGlyphs(style))
            .append('\t')
            .append(style.description.toLatin1())
            .append('\n');
    // outputText keeps the bytes under the default encoding and turns them into UTF-8 under
    // --encoding utf-8, so the glyphs print as characters either way.
    return outputText(out);
}

} // namespace

void frameOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("style"),
                      QStringLiteral("A built-in style of frame (default ascii; --list-styles lists them)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("corners"),
                      QStringLiteral("A custom frame's four corners: top left, top right, bottom left, "
                                     "bottom right (with --edges)."),
                      QStringLiteral("ABCD")});
    parser.addOption({QStringLiteral("edges"),
                      QStringLiteral("A custom frame's two edges: the horizontal one, then the vertical one "
                                     "(with --corners)."),
                      QStringLiteral("HV")});
    parser.addOption({QStringLiteral("padding"),
                      QStringLiteral("The room between the borders and the widest line, in pixels, 0 to "
                                     "1000 (default 4), put in as whole spaces."),
                      QStringLiteral("PX"), QStringLiteral("4")});
    parser.addOption({QStringLiteral("align"),
                      QStringLiteral("Where the lines sit inside the frame: left (keeping their shape), "
                                     "center or right (each line on its own); default left."),
                      QStringLiteral("EDGE"), QStringLiteral("left")});
    parser.addOption({QStringLiteral("list-styles"),
                      QStringLiteral("Print the built-in styles, one a line: its name, a tab, its glyphs "
                                     "(top, sides, bottom), a tab and a few words.")});
    parser.addOption(
        {QStringLiteral("font-size"),
         QStringLiteral("The size of the glyphs in points (default 9.75, as a document window)."),
         QStringLiteral("PT"), QStringLiteral("9.75")});
}

int runFrame(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("frame");
    // --list-styles is handled before any other option is read, so the other options are neither
    // checked nor used with it.
    if (parser.isSet(QStringLiteral("list-styles"))) {
        if (!args.isEmpty())
            return usageError(QStringLiteral("--list-styles takes no file"), command);
        return listStyles();
    }
    // No file, or "-", reads standard input: args.value(0) below yields an empty string for an
    // empty list.
    if (args.size() > 1)
        return usageError(QStringLiteral("frame takes one file at most"), command);
    FrameOptions options;
    // The first built-in style is the default when neither --style nor custom glyphs are given.
    options.style = builtInFrameStyles().constFirst();
    // Either custom option alone marks the frame custom, so a lone --edges reaches the "needs
    // both" error instead of being ignored.
    const bool custom = parser.isSet(QStringLiteral("corners")) || parser.isSet(QStringLiteral("edges"));
    if (custom && parser.isSet(QStringLiteral("style")))
        return usageError(QStringLiteral("Give --style, or --corners with --edges, not both"), command);
    if (parser.isSet(QStringLiteral("style"))) {
        const QString name = parser.value(QStringLiteral("style"));
        const FrameStyle *style = findFrameStyle(name);
        if (!style)
            return usageError(
                QStringLiteral("There is no frame style \"%1\" (frame --list-styles lists them)").arg(name),
                command);
        options.style = *style;
    } else if (custom) {
        if (!parser.isSet(QStringLiteral("corners")) || !parser.isSet(QStringLiteral("edges")))
            return usageError(QStringLiteral("A custom frame needs both --corners and --edges"), command);
        // Both calls share one exit code; the short-circuit stops at the first bad option, so only
        // that one is reported.
        int exitCode = ExitOk;
        QByteArray corners, edges;
        if (!glyphsOption(parser, "corners", &corners, &exitCode) ||
            !glyphsOption(parser, "edges", &edges, &exitCode))
            return exitCode;
        QString error;
        // customFrameStyle writes the finished style into the options, or explains why the glyphs
        // cannot make one.
        if (!customFrameStyle(corners, edges, &options.style, &error))
            return usageError(error, command);
    }
    const QString padding = parser.value(QStringLiteral("padding"));
    bool ok = false;
    options.padding = padding.toDouble(&ok);
    if (!ok || !(options.padding >= 0 && options.padding <= kMaxFramePadding))
        return usageError(
            QStringLiteral("--padding needs a number of pixels from 0 to 1000, not \"%1\"").arg(padding),
            command);
    const QString align = parser.value(QStringLiteral("align"));
    // Only the exact lower-case words match, so "Center" is refused; the word "center" selects
    // AlignEdge::Centre.
    if (align == QLatin1String("left"))
        options.align = AlignEdge::Left;
    else if (align == QLatin1String("center"))
        options.align = AlignEdge::Centre;
    else if (align == QLatin1String("right"))
        options.align = AlignEdge::Right;
    else
        return usageError(QStringLiteral("--align is left, center or right, not \"%1\"").arg(align), command);
    int exitCode = ExitOk;
    double size = 0;
    // fontSizeOption reports its own usage error through `exitCode`.
    if (!fontSizeOption(parser, command, &size, &exitCode))
        return exitCode;
    const QString file = args.value(0);
    QByteArray text;
    QString error;
    // Under --encoding utf-8 the input is turned into Windows-1252 by best fit here, so frameLines
    // only ever sees Windows-1252 bytes.
    if (!readTextInput(file, &text, &error))
        return failure(error);
    // The measure at this font size gives the pixel widths that place the right border.
    const LineMeasure measure(size);
    const LaidOutText framed = frameLines(text, options, measure);
    // A refused layout names its input: "standard input" for none or "-", otherwise the quoted
    // display path.
    if (framed.refused)
        return failure(QStringLiteral("Cannot frame %1: %2")
                           .arg(isStandardInput(file) ? QStringLiteral("standard input")
                                                      : QStringLiteral("\"%1\"").arg(displayPath(file)),
                                laidOutTooLargeText(QStringLiteral("Frame Lines"), framed.size)));
    return outputText(framed.text);
}

} // namespace glyphsmith::cli
