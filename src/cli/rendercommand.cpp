// The command that draws texts as pictures: render.

#include "cli/commands.h"
#include "cli/streams.h"
#include "render/render.h"
#include "text/fileio.h"

#include <utility>

namespace glyphsmith::cli {

void renderOptions(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("Write the PNG picture to <OUT> (\"-\": standard output)."),
                      QStringLiteral("OUT")});
    parser.addOption(
        {QStringLiteral("font-size"),
         QStringLiteral("The size of the glyphs in points (default 9.75, as a document window)."),
         QStringLiteral("PT"), QStringLiteral("9.75")});
    parser.addOption({QStringLiteral("foreground"),
                      QStringLiteral("The colour of the glyphs: a name or #rrggbb (default black)."),
                      QStringLiteral("COLOR"), QStringLiteral("black")});
    parser.addOption({QStringLiteral("background"),
                      QStringLiteral("The colour of the paper: a name, #rrggbb, #aarrggbb or transparent "
                                     "(default white)."),
                      QStringLiteral("COLOR"), QStringLiteral("white")});
    parser.addOption({QStringLiteral("margin"), QStringLiteral("Empty pixels around the text (default 8)."),
                      QStringLiteral("PX"), QStringLiteral("8")});
    parser.addOption(
        {QStringLiteral("scale"),
         QStringLiteral("Multiply every length, for a large crisp picture (0.25 to 16, default 1)."),
         QStringLiteral("S"), QStringLiteral("1")});
}

int runRender(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("render");
    if (args.size() > 1)
        return usageError(QStringLiteral("render takes one file at most"), command);
    if (!parser.isSet(QStringLiteral("output")))
        return usageError(QStringLiteral("Name the picture to write with -o OUT.png"), command);
    const QString out = parser.value(QStringLiteral("output"));
    // An -o given with an empty value counts as given, so it is caught separately here.
    if (out.isEmpty())
        return usageError(QStringLiteral("The picture's name is empty"), command);

    RenderStyle style;
    bool ok = false;
    int exitCode = ExitOk;
    if (!fontSizeOption(parser, command, &style.fontSize, &exitCode))
        return exitCode;
    const QString marginText = parser.value(QStringLiteral("margin"));
    // Base 10 whole numbers from 0 to 1000: "8" passes, while "8.5" and "-1" fail.
    style.margin = marginText.toInt(&ok, 10);
    if (!ok || style.margin < 0 || style.margin > 1000)
        return usageError(QStringLiteral("--margin needs a whole number of pixels from 0 to 1000, not \"%1\"")
                              .arg(marginText),
                          command);
    const QString scaleText = parser.value(QStringLiteral("scale"));
    style.scale = scaleText.toDouble(&ok);
    // The negated range test also rejects NaN, because comparisons with NaN are always false.
    if (!ok || !(style.scale >= 0.25 && style.scale <= 16))
        return usageError(QStringLiteral("--scale needs a number from 0.25 to 16, not \"%1\"").arg(scaleText),
                          command);
    // Each pair holds the option name and a pointer to its field, so one parse and one message
    // serve both colours.
    for (const auto &[name, colour] : {std::pair{QStringLiteral("foreground"), &style.foreground},
                                       std::pair{QStringLiteral("background"), &style.background}}) {
        const QString value = parser.value(name);
        *colour = QColor::fromString(value);
        if (!colour->isValid())
            return usageError(
                QStringLiteral("--%1 needs a colour name or #rrggbb, not \"%2\"").arg(name, value), command);
    }

    QByteArray text;
    QString error;
    // The input is read only after every option is valid, so a usage error never consumes standard
    // input.
    if (!readTextInput(args.value(0), &text, &error))
        return failure(error);
    const QImage image = renderText(text, style, &error);
    // A null image means rendering failed, with the reason in `error`.
    if (image.isNull())
        return failure(error);
    const QByteArray png = pngBytes(image);
    // The PNG bytes go out through output, not outputText, so --encoding never alters them.
    if (out == QLatin1String("-"))
        return output(png);
    if (!writeWholeFile(out, png, &error))
        return failure(error);
    return ExitOk;
}

} // namespace glyphsmith::cli
