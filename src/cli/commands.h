#pragma once

// The commands of glyphsmith-cli: the table that the help and the dispatch read, and
// the command bodies, grouped by subsystem.

#include <QCommandLineParser>
#include <QStringList>

#include <span>
#include <vector>

namespace glyphsmith::cli {

/// A command of the tool: its help, its options and its body.
struct Command
{
    struct Argument
    {
        const char *syntax;
        const char *help;
    };

    const char *name;
    const char *synopsis; ///< what follows the name in the tool's help
    const char *summary;  ///< one line in the tool's help
    const char *details;  ///< the start of the command's own help
    std::vector<Argument> arguments;
    void (*addOptions)(QCommandLineParser &);
    int (*run)(const QCommandLineParser &, const QStringList &args);
};

/// Every command, in the order the tool's help lists them.
std::span<const Command> commands();

/// Whether a command reads or prints text, and so takes the tool's --encoding.
bool takesTextEncoding(const Command &command);

/// The names of the commands that take --encoding, for messages: "effect, generate, ...".
QString textEncodingCommands();

// Text and effects.
/// The options of effect: --font-size, for mirror.
void effectOptions(QCommandLineParser &parser);
/// effect flip|compress|flame|mirror [FILE]
int runEffect(const QCommandLineParser &parser, const QStringList &args);
/// The options of generate: --count and --seed.
void generateOptions(QCommandLineParser &parser);
/// generate [--count N] [--seed S]
int runGenerate(const QCommandLineParser &parser, const QStringList &args);
/// encode [FILE]
int runEncode(const QCommandLineParser &, const QStringList &args);
/// decode [FILE]
int runDecode(const QCommandLineParser &, const QStringList &args);
/// palette
int runPalette(const QCommandLineParser &, const QStringList &args);

/// The options of convert: --to and --best-fit.
void convertOptions(QCommandLineParser &parser);
/// convert --to utf-8|windows-1252 [--best-fit] [FILE]
int runConvert(const QCommandLineParser &parser, const QStringList &args);

// Compressed macro files.
/// The options of pack: --force.
void packOptions(QCommandLineParser &parser);
/// pack [--force] ARCHIVE FILE...
int runPack(const QCommandLineParser &parser, const QStringList &args);
/// The options of unpack: -C, --force and -v.
void unpackOptions(QCommandLineParser &parser);
/// unpack ARCHIVE [-C DIR] [--force] [-v]
int runUnpack(const QCommandLineParser &parser, const QStringList &args);
/// list ARCHIVE
int runList(const QCommandLineParser &, const QStringList &args);

// Macro projects.
/// project make PROJECT FILE... | project list PROJECT
int runProject(const QCommandLineParser &, const QStringList &args);

// Widths in pixels.
/// The --font-size option's points, or false having reported a usage error in `exitCode`.
bool fontSizeOption(const QCommandLineParser &parser, const QString &command, double *size, int *exitCode);
/// effect mirror [FILE]: the whole text mirrored.
int runMirror(const QCommandLineParser &parser, const QString &file);
/// The options of width: --max and --font-size.
void widthOptions(QCommandLineParser &parser);
/// width [--max] [FILE]
int runWidth(const QCommandLineParser &parser, const QStringList &args);
/// The options of align: the edges, --width, --filler and --font-size.
void alignOptions(QCommandLineParser &parser);
/// align --left|--center|--right [--width PX] [--filler space|nbsp] [FILE]
int runAlign(const QCommandLineParser &parser, const QStringList &args);

/// The options of frame: the style, --padding, --align, --list-styles and --font-size.
void frameOptions(QCommandLineParser &parser);
/// frame [--style NAME|--corners ABCD --edges HV] [--padding PX] [--align EDGE] [FILE]
int runFrame(const QCommandLineParser &parser, const QStringList &args);
// Banners.
/// The options of banner: -f, --monospace, --font-size and --list-fonts.
void bannerOptions(QCommandLineParser &parser);
/// banner [-f FONT] [--monospace] [--font-size PT] TEXT... | banner --list-fonts
int runBanner(const QCommandLineParser &parser, const QStringList &args);
/// The options of fit: --cell and --font-size.
void fitOptions(QCommandLineParser &parser);
/// fit [--cell PX] [--font-size PT] [FILE]
int runFit(const QCommandLineParser &parser, const QStringList &args);

// Pictures.
/// The options of render: -o, --font-size, the colours, --margin and --scale.
void renderOptions(QCommandLineParser &parser);
/// render [FILE] -o OUT.png [options]
int runRender(const QCommandLineParser &parser, const QStringList &args);
/// The options of picture: --width, --glyphs, --invert, --edges and --font-size.
void pictureOptions(QCommandLineParser &parser);
/// picture IMAGE [--width PX] [--glyphs ascii|cp1252|STRING] [--invert] [--edges] [--font-size PT]
int runPicture(const QCommandLineParser &parser, const QStringList &args);

} // namespace glyphsmith::cli
