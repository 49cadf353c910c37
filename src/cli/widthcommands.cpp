// The commands that lay lines out by pixels in the document font: width, align, fit and
// the Mirror effect.

#include "cli/commands.h"
#include "cli/streams.h"
#include "effects/linelayout.h"
#include "effects/monospacefit.h"
#include "render/linewidths.h"
#include "text/fileio.h"

#include <cmath>
#include <functional>

namespace glyphsmith::cli {
namespace {

void addFontSize(QCommandLineParser &parser)
{
    // The default "9.75" is still parsed and range-checked by fontSizeOption like a given value.
    parser.addOption(
        {QStringLiteral("font-size"),
         QStringLiteral("The size of the glyphs in points (default 9.75, as a document window)."),
         QStringLiteral("PT"), QStringLiteral("9.75")});
}

// Reads the --font-size and the text of `file`, then hands both to `use`; a usage error or a
// read failure is reported instead.
int withMeasuredText(const QCommandLineParser &parser, const QString &command, const QString &file,
                     const std::function<int(const QByteArray &, const LineMeasure &)> &use)
{
    // fontSizeOption writes exitCode only when it rejects the size.
    int exitCode = ExitOk;
    double size = 0;
    // The size is checked before anything is read, so a bad option fails without consuming the
    // input.
    if (!fontSizeOption(parser, command, &size, &exitCode))
        return exitCode;
    QByteArray text;
    QString error;
    if (!readTextInput(file, &text, &error))
        return failure(error);
    const LineMeasure measure(size);
    return use(text, measure);
}

// Writes what Mirror or Align Lines made of `file`, or says why nothing was made.
int outputLaidOut(const LaidOutText &laidOut, const QString &effect, const QString &file)
{
    // A refusal names the input, standard input or the quoted display path, with the reason
    // laidOutTooLargeText gives for this effect and size; nothing is written to stdout then.
    if (laidOut.refused)
        return failure(QStringLiteral("Cannot lay out %1: %2")
                           .arg(isStandardInput(file) ? QStringLiteral("standard input")
                                                      : QStringLiteral("\"%1\"").arg(displayPath(file)),
                                laidOutTooLargeText(effect, laidOut.size)));
    return outputText(laidOut.text);
}

// Whole pixels, as the width gutter shows them.
QByteArray pixels(double width)
{
    // llround rounds halves away from zero: 7.5 gives 8 and 7.49 gives 7.
    return QByteArray::number(qlonglong(std::llround(width)));
}

} // namespace

bool fontSizeOption(const QCommandLineParser &parser, const QString &command, double *size, int *exitCode)
{
    const QString sizeText = parser.value(QStringLiteral("font-size"));
    bool ok = false;
    *size = sizeText.toDouble(&ok);
    // Takes 1 to 500 inclusive; a NaN fails both comparisons and is refused. *size is written even
    // when the value is then rejected.
    if (ok && *size >= 1 && *size <= 500)
        return true;
    *exitCode = usageError(
        QStringLiteral("--font-size needs a number of points from 1 to 500, not \"%1\"").arg(sizeText),
        command);
    return false;
}

void effectOptions(QCommandLineParser &parser)
{
    // Mirror takes only --font-size.
    addFontSize(parser);
}

int runMirror(const QCommandLineParser &parser, const QString &file)
{
    // Usage hints point at the help of "effect", since Mirror is run as an effect.
    return withMeasuredText(
        parser, QStringLiteral("effect"), file, [&file](const QByteArray &text, const LineMeasure &measure) {
            return outputLaidOut(mirrorText(text, measure), QStringLiteral("Mirror"), file);
        });
}

void widthOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("max"), QStringLiteral("Print only the width of the widest line.")});
    addFontSize(parser);
}

int runWidth(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("width");
    if (args.size() > 1)
        return usageError(QStringLiteral("width takes one file at most"), command);
    const bool widestOnly = parser.isSet(QStringLiteral("max"));
    return withMeasuredText(parser, command, args.value(0),
                            [widestOnly](const QByteArray &text, const LineMeasure &measure) {
                                // Each width is rounded to whole pixels by pixels.
                                const std::vector<double> widths = measure.lineWidths(text);
                                QByteArray out;
                                if (widestOnly) {
                                    out = pixels(*std::max_element(widths.cbegin(), widths.cend())) + '\n';
                                } else {
                                    // Reserves about four bytes per line, e.g. three digits and an
                                    // LF.
                                    out.reserve(qsizetype(widths.size()) * 4);
                                    for (const double width : widths)
                                        out.append(pixels(width)).append('\n');
                                }
                                // The digits are plain ASCII, so they go out with output, as
                                // bytes, whatever --encoding says.
                                return output(out);
                            });
}

void alignOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("left"),
                      QStringLiteral("Line up the left edges: blanks at the starts go, and blanks at the "
                                     "ends make every line as wide as the width.")});
    parser.addOption({QStringLiteral("center"), QStringLiteral("Centre the lines in the width.")});
    parser.addOption({QStringLiteral("right"), QStringLiteral("Line up the right edges at the width.")});
    parser.addOption({QStringLiteral("width"),
                      QStringLiteral("The width in pixels, 1 to 32767 (default: the widest line's)."),
                      QStringLiteral("PX")});
    parser.addOption({QStringLiteral("filler"),
                      QStringLiteral("The blank put in: space, or nbsp (the no-break space, for programs "
                                     "that join runs of spaces); default space."),
                      QStringLiteral("BLANK"), QStringLiteral("space")});
    addFontSize(parser);
}

int runAlign(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("align");
    if (args.size() > 1)
        return usageError(QStringLiteral("align takes one file at most"), command);
    AlignOptions options;
    int edges = 0;
    // Counts the edge options given; each set one overwrites options.edge, but only exactly one is
    // accepted, so none or two or three are refused.
    for (const auto &[name, edge] :
         {std::pair{"left", AlignEdge::Left}, std::pair{"center", AlignEdge::Centre},
          std::pair{"right", AlignEdge::Right}}) {
        if (parser.isSet(QLatin1String(name))) {
            options.edge = edge;
            ++edges;
        }
    }
    if (edges != 1)
        return usageError(QStringLiteral("Choose one of --left, --center and --right"), command);
    // Without --width, options.width keeps the AlignOptions default.
    if (parser.isSet(QStringLiteral("width"))) {
        const QString widthText = parser.value(QStringLiteral("width"));
        bool ok = false;
        options.width = widthText.toDouble(&ok);
        // The negated range refuses NaN too: "0.5" is refused, "12.5" is taken.
        if (!ok || !(options.width >= 1 && options.width <= 32767))
            return usageError(
                QStringLiteral("--width needs a number of pixels from 1 to 32767, not \"%1\"").arg(widthText),
                command);
    }
    const QString filler = parser.value(QStringLiteral("filler"));
    // 0xA0 is the no-break space in Windows-1252, the encoding the laid-out text is in.
    if (filler == QLatin1String("nbsp"))
        options.filler = '\xA0';
    else if (filler != QLatin1String("space"))
        return usageError(QStringLiteral("--filler is space or nbsp, not \"%1\"").arg(filler), command);
    return withMeasuredText(parser, command, args.value(0),
                            [&options, &args](const QByteArray &text, const LineMeasure &measure) {
                                return outputLaidOut(alignLines(text, options, measure),
                                                     QStringLiteral("Align Lines"), args.value(0));
                            });
}

void fitOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("cell"),
                      QStringLiteral("The width of a cell of the art in pixels, 1 to 2000 (default: chosen "
                                     "so that the art keeps its proportions, 7 to 8.5 at 9.75 points)."),
                      QStringLiteral("PX")});
    addFontSize(parser);
}

int runFit(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("fit");
    if (args.size() > 1)
        return usageError(QStringLiteral("fit takes one file at most"), command);
    FitOptions options;
    if (parser.isSet(QStringLiteral("cell"))) {
        const QString cellText = parser.value(QStringLiteral("cell"));
        bool ok = false;
        options.cell = cellText.toDouble(&ok);
        // A given --cell is at least 1, so options.cell <= 0 below can hold only when --cell was
        // not given.
        if (!ok || !(options.cell >= 1 && options.cell <= 2000))
            return usageError(
                QStringLiteral("--cell needs a number of pixels from 1 to 2000, not \"%1\"").arg(cellText),
                command);
    }
    return withMeasuredText(parser, command, args.value(0),
                            [&options, &args](const QByteArray &text, const LineMeasure &measure) {
                                // The fit takes its point size from the measure, the validated
                                // --font-size.
                                options.pointSize = measure.pointSize();
                                const FittedText fitted = fitMonospaceArt(text, options, measure);
                                // The chosen cell goes to stderr through printMessage, so stdout
                                // carries only the fitted text.
                                if (!fitted.refused)
                                    printMessage(fitCellText(fitted.cell, options.cell <= 0));
                                // Repacked as LaidOutText so that outputLaidOut reports a refusal
                                // the same way as for Mirror and Align Lines.
                                LaidOutText laidOut{fitted.text, fitted.size, fitted.refused};
                                return outputLaidOut(laidOut, QStringLiteral("Fit Monospace Art"),
                                                     args.value(0));
                            });
}

} // namespace glyphsmith::cli
