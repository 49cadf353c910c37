// glyphsmith-cli: the effects, the generator, compressed macro files, macro projects,
// the palette and pictures of macros from the command line. A thin layer over the core: it parses arguments,
// moves bytes between files and the standard streams, and reports the core's errors.

#include "app/palette.h"
#include "cli/render.h"
#include "compression/archive.h"
#include "compression/coding.h"
#include "compression/unpack.h"
#include "effects/generator.h"
#include "effects/transforms.h"
#include "projects/projectfile.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace glyphsmith;

constexpr char kTool[] = "glyphsmith-cli";

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// Messages go to stderr as one UTF-8 line: a line break inside (a file name may hold
// one) is shown escaped so that scripts can rely on one line per failure.
void printMessage(QString message)
{
    message.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    const QByteArray line = QStringLiteral("%1: %2\n").arg(QLatin1String(kTool), message).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

int failure(const QString &message)
{
    printMessage(message);
    return ExitFailed;
}

// A usage error, with a hint at the help of the command (or of the tool).
int usageError(const QString &problem, const QString &command = {})
{
    QString help = QLatin1String(kTool);
    if (!command.isEmpty())
        help += QLatin1Char(' ') + command;
    QString text = problem;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    printMessage(QStringLiteral("%1 Try \"%2 --help\".").arg(text, help));
    return ExitUsage;
}

// Writes bytes to standard output as they are (no line-end conversion).
bool writeOutput(QByteArrayView bytes, QString *error)
{
    errno = 0;
    const bool written =
        bytes.isEmpty() || std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    if (written && std::fflush(stdout) == 0)
        return true;
    const int code = errno;
    *error = QStringLiteral("Cannot write standard output: %1.")
                 .arg(code ? QString::fromLocal8Bit(std::strerror(code)) : QStringLiteral("write error"));
    return false;
}

int output(QByteArrayView bytes)
{
    QString error;
    return writeOutput(bytes, &error) ? ExitOk : failure(error);
}

bool isStandardInput(const QString &arg)
{
    return arg.isEmpty() || arg == QLatin1String("-");
}

// The whole input in one piece, as documents are read: a regular file of at most the
// file limit, or at most that much of standard input for "-" or no name.
bool readInput(const QString &arg, QByteArray *data, QString *error)
{
    if (!isStandardInput(arg))
        return readWholeFileWithinLimit(arg, data, error);
    QFile in;
    QString reason;
    if (!in.open(stdin, QIODevice::ReadOnly) || !readWholeDeviceWithinLimit(in, data, &reason)) {
        *error = QStringLiteral("Cannot read standard input: %1.")
                     .arg(reason.isEmpty() ? in.errorString() : reason);
        return false;
    }
    return true;
}

// A compressed macro file taken apart, from a file or from standard input ("-"); every
// record's name is checked as readArchiveFile checks it.
bool readArchiveInput(const QString &arg, QList<ArchiveRecord> *records, QString *error)
{
    if (!isStandardInput(arg))
        return readArchiveFile(arg, records, error);
    QByteArray bytes;
    return readInput(arg, &bytes, error) &&
           takeApartArchiveFile(bytes, QStringLiteral("standard input"), records, error);
}

// A name or a path from a file as one line of UTF-8 text: each byte as its Windows-1252
// character; control characters (C0, DEL, and the C1 range that the five bytes left
// unassigned by Windows-1252 stand for) as \xHH with the byte's value in lower-case hex,
// and a backslash as \\, so that a listing cannot move the terminal's cursor or hide a
// line, and reads back to the same bytes.
QByteArray listingText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        const char16_t u = cp1252::toUnicode(byte);
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        else if (u == u'\\')
            text += QLatin1String("\\\\");
        else
            text += QChar(u);
    }
    return text.toUtf8();
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + displayPath(path) + QLatin1Char('"');
}

// Long inputs go through a transform piece by piece: each piece is read, transformed
// and written before the next is read, so that memory stays small and the bytes stay
// in the processor's caches. `pieceEnd` says how much of what is pending may be
// transformed now, looking for a cut only from `fresh` on (what came with the last
// read); what is left waits for the next read. At the end of the input everything
// left goes through.
using PieceEnd = qsizetype (*)(QByteArrayView pending, qsizetype fresh);

// `head`, when given, goes out once the input is open, before its first piece.
int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {})
{
    constexpr qsizetype kPiece = 1 << 20;
    QFile in;
    QString error;
    const bool fromStdin = isStandardInput(arg);
    if (fromStdin) {
        if (!in.open(stdin, QIODevice::ReadOnly))
            return failure(QStringLiteral("Cannot read standard input: %1.").arg(in.errorString()));
    } else if (!openStreamForReading(&in, arg, &error)) {
        return failure(error);
    }
    if (!head.isEmpty() && !writeOutput(head, &error))
        return failure(error);
    QByteArray buffer;
    qsizetype pending = 0;
    while (true) {
        if (buffer.size() < pending + kPiece)
            buffer.resize(pending + kPiece);
        const qint64 got = in.read(buffer.data() + pending, kPiece);
        if (got < 0) {
            const QString reason = in.errorString();
            return failure(fromStdin ? QStringLiteral("Cannot read standard input: %1.").arg(reason)
                                     : QStringLiteral("Cannot read %1: %2.").arg(quoted(arg), reason));
        }
        const qsizetype fresh = pending;
        pending += got;
        const QByteArrayView view(buffer.constData(), pending);
        const qsizetype use = got == 0 ? pending : pieceEnd(view, fresh);
        if (use > 0) {
            if (!writeOutput(apply(view.first(use)), &error))
                return failure(error);
            std::memmove(buffer.data(), buffer.constData() + use, size_t(pending - use));
            pending -= use;
        }
        if (got == 0)
            return ExitOk;
    }
}

// A byte-for-byte transform may be cut anywhere.
qsizetype anywhere(QByteArrayView pending, qsizetype)
{
    return pending.size();
}

// Just after the last LF.
qsizetype afterLastLineFeed(QByteArrayView pending, qsizetype fresh)
{
    for (qsizetype i = pending.size(); i > fresh; --i) {
        if (pending[i - 1] == '\n')
            return i;
    }
    return 0;
}

// Just after the last line end: CR LF, LF or a lone CR. A CR that ends what has been
// read waits for the next read, which may bring its LF; a CR that came with an
// earlier read ends a line when the byte after it is not LF.
qsizetype afterLastLineEnd(QByteArrayView pending, qsizetype fresh)
{
    for (qsizetype i = pending.size(); i > qMax<qsizetype>(fresh - 1, 0); --i) {
        const char c = pending[i - 1];
        if (c == '\n' || (c == '\r' && i < pending.size()))
            return i;
    }
    return 0;
}

// ---- the commands ----------------------------------------------------------------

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

void noOptions(QCommandLineParser &) {}

int runEffect(const QCommandLineParser &, const QStringList &args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("Name an effect: flip, compress or flame"),
                          QStringLiteral("effect"));
    if (args.size() > 2)
        return usageError(QStringLiteral("An effect takes one file at most"), QStringLiteral("effect"));
    const QString &name = args[0];
    if (name == QLatin1String("flip")) {
        // Empty lines are dropped only at the top of the whole text: until something
        // has been written, each piece is still at the top.
        bool started = false;
        return transformInPieces(args.value(1), afterLastLineEnd, [&started](QByteArrayView piece) {
            QByteArray flipped = started ? flipFollowingText(piece) : flipText(piece);
            started = started || !flipped.isEmpty();
            return flipped;
        });
    }
    if (name == QLatin1String("compress"))
        return transformInPieces(args.value(1), afterLastLineFeed, fn5198);
    if (name != QLatin1String("flame"))
        return usageError(
            QStringLiteral("Unknown effect \"%1\"; the effects are flip, compress and flame").arg(name),
            QStringLiteral("effect"));
    // The flame block, then the text as it comes.
    return transformInPieces(
        args.value(1), anywhere, [](QByteArrayView piece) { return piece.toByteArray(); }, flameBlock());
}

void generateOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("count"), QStringLiteral("Print <N> lines (default 1)."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("seed"),
                      QStringLiteral("Draw from a sequence started at <S> (0 to 18446744073709551615): "
                                     "the same seed gives the same lines. Without it the clock decides."),
                      QStringLiteral("S")});
}

int runGenerate(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("generate");
    if (!args.isEmpty())
        return usageError(QStringLiteral("Unexpected argument \"%1\"").arg(args[0]), command);
    bool ok = false;
    const QString countText = parser.value(QStringLiteral("count"));
    const qulonglong count = countText.toULongLong(&ok, 10);
    if (!ok || countText.startsWith(QLatin1Char('+')))
        return usageError(
            QStringLiteral("--count needs a whole number of 0 or more, not \"%1\"").arg(countText), command);
    const bool seeded = parser.isSet(QStringLiteral("seed"));
    std::uint64_t state = 0;
    if (seeded) {
        const QString seedText = parser.value(QStringLiteral("seed"));
        state = seedText.toULongLong(&ok, 10);
        if (!ok || seedText.startsWith(QLatin1Char('+')))
            return usageError(
                QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615, not \"%1\"")
                    .arg(seedText),
                command);
    }
    // Lines go out in blocks so that any count runs in little memory.
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block;
    block.reserve(kBlock + 128);
    QString error;
    for (qulonglong i = 0; i < count; ++i) {
        const Draws draws = seeded ? drawsFromSequence(state) : drawsFromClock();
        block.append(buildDecoratedLine(draws)).append("\r\n");
        if (block.size() >= kBlock) {
            if (!writeOutput(block, &error))
                return failure(error);
            block.clear();
        }
    }
    return output(block);
}

int runEncode(const QCommandLineParser &, const QStringList &args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("encode takes one file at most"), QStringLiteral("encode"));
    return transformInPieces(args.value(0), anywhere, fn5320);
}

int runDecode(const QCommandLineParser &, const QStringList &args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("decode takes one file at most"), QStringLiteral("decode"));
    return transformInPieces(args.value(0), anywhere, fn5208);
}

void packOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("force"),
                      QStringLiteral("Replace ARCHIVE even when it is not a compressed macro file, or is one of "
                                     "the files to pack.")});
}

int runPack(const QCommandLineParser &parser, const QStringList &args)
{
    if (args.size() < 2)
        return usageError(QStringLiteral("pack needs an archive and at least one file"),
                          QStringLiteral("pack"));
    const QString &archive = args[0];
    // "pack a.gly b.gly", the archive's name forgotten, would put a compressed macro file
    // in the place of a.gly: an existing file is replaced only when it is a compressed
    // macro file and not one of the inputs. A device or a pipe is written into, never
    // replaced, and needs no such care.
    const QFileInfo target(archive);
    if (!parser.isSet(QStringLiteral("force")) && target.isFile()) {
        auto refuse = [&](const QString &reason) {
            return failure(QStringLiteral("Cannot write %1: %2. Nothing was written; --force replaces it.")
                               .arg(quoted(archive), reason));
        };
        for (const QString &source : args.mid(1)) {
            if (QFileInfo(source).canonicalFilePath() == target.canonicalFilePath())
                return refuse(QStringLiteral("it is also one of the files to pack"));
        }
        QList<ArchiveRecord> existing;
        if (!readArchiveFile(archive, &existing, nullptr))
            return refuse(QStringLiteral("it exists and is not a compressed macro file"));
    }
    QString error;
    if (!packFiles(args.mid(1), archive, &error))
        return failure(error);
    return ExitOk;
}

void unpackOptions(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("C"), QStringLiteral("directory")},
                      QStringLiteral("Write the files into <DIR> (default: the archive's folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("Replace files that already exist.")});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("verbose")},
                      QStringLiteral("Print the path of each file written on standard output, one per line.")});
}

int runUnpack(const QCommandLineParser &parser, const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("unpack needs exactly one archive"), QStringLiteral("unpack"));
    const QString &archive = args[0];
    // From standard input, the files go into the working folder.
    const QString folder = parser.isSet(QStringLiteral("directory")) ? parser.value(QStringLiteral("directory"))
                           : isStandardInput(archive)               ? QDir::currentPath()
                                                                    : QFileInfo(archive).absolutePath();
    if (!QFileInfo(folder).isDir())
        return failure(QStringLiteral("Cannot unpack into %1: there is no such folder.").arg(quoted(folder)));
    QList<ArchiveRecord> records;
    QString error;
    if (!readArchiveInput(archive, &records, &error))
        return failure(error);
    if (records.isEmpty())
        return failure(noMacrosMessage(isStandardInput(archive) ? QStringLiteral("standard input") : archive));
    UnpackOptions options;
    options.archivePath = isStandardInput(archive) ? QString() : archive;
    options.replaceAll = parser.isSet(QStringLiteral("force"));
    if (!options.replaceAll) {
        QStringList existing;
        if (!checkUnpackFolder(folder, records, archive, &existing, &error))
            return failure(error);
        if (!existing.isEmpty())
            return failure(QStringLiteral("Cannot unpack into %1: %2 would be replaced: %3. Nothing was written; "
                                          "--force replaces them.")
                               .arg(quoted(folder),
                                    existing.size() == 1 ? QStringLiteral("a file there")
                                                         : QStringLiteral("%1 files there").arg(existing.size()),
                                    shortNameList(existing)));
    }
    if (!unpackRecords(folder, records, options, &error))
        return failure(error);
    if (parser.isSet(QStringLiteral("verbose"))) {
        // One line per file, in record order; a name written twice is shown once, where it last lands.
        QHash<QByteArray, qsizetype> last;
        for (qsizetype i = 0; i < records.size(); ++i)
            last.insert(records[i].name, i);
        QByteArray lines;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (last.value(records[i].name) == i)
                lines += displayPath(QDir(folder).filePath(cp1252::decode(records[i].name))).toUtf8() + '\n';
        }
        return output(lines);
    }
    return ExitOk;
}

int runList(const QCommandLineParser &, const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("list needs exactly one archive"), QStringLiteral("list"));
    QList<ArchiveRecord> records;
    QString error;
    if (!readArchiveInput(args[0], &records, &error))
        return failure(error);
    QByteArray out;
    for (qsizetype i = 0; i < records.size(); ++i) {
        out.append(QByteArray::number(i + 1)).append('\t').append(listingText(records[i].name)).append('\t');
        out.append(QByteArray::number(records[i].content.size())).append('\n');
    }
    return output(out);
}

// A project's entries, from a file or from standard input ("-").
ProjectRead readProjectInput(const QString &arg)
{
    if (!isStandardInput(arg))
        return ReadProjectEntries(arg);
    ProjectRead read;
    QByteArray bytes;
    if (!readInput(arg, &bytes, &read.error))
        return read;
    read = projectFromText(bytes);
    return read;
}

int runProject(const QCommandLineParser &, const QStringList &args)
{
    const QString command = QStringLiteral("project");
    if (args.isEmpty())
        return usageError(QStringLiteral("Name an action: make or list"), command);
    const QString &action = args[0];
    if (action == QLatin1String("make")) {
        if (args.size() < 3)
            return usageError(QStringLiteral("project make needs a project and at least one file"), command);
        QStringList entries;
        for (const QString &file : args.mid(2))
            entries.append(QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath())));
        QString error;
        if (!WriteProjectFile(args[1], entries, &error))
            return failure(error);
        return ExitOk;
    }
    if (action == QLatin1String("list")) {
        if (args.size() != 2)
            return usageError(QStringLiteral("project list needs exactly one project"), command);
        const ProjectRead read = readProjectInput(args[1]);
        switch (read.status) {
        case ProjectStatus::CannotRead:
            return failure(read.error);
        case ProjectStatus::NotValid:
            return failure(
                QStringLiteral("%1: %2").arg(quoted(args[1]), QString::fromUtf8(kInvalidProjectMessage)));
        case ProjectStatus::Ok:
            break;
        }
        // The entries as text: the code page gives every byte back.
        QByteArray out;
        for (const QString &entry : read.entries)
            out.append(listingText(cp1252::encode(entry).bytes)).append('\n');
        return output(out);
    }
    return usageError(QStringLiteral("Unknown action \"%1\"; the actions are make and list").arg(action),
                      command);
}

int runPalette(const QCommandLineParser &, const QStringList &args)
{
    if (!args.isEmpty())
        return usageError(QStringLiteral("Unexpected argument \"%1\"").arg(args[0]),
                          QStringLiteral("palette"));
    QByteArray out;
    for (const QByteArray &item : paletteItems())
        out.append(item).append('\n');
    return output(out);
}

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
    if (out.isEmpty())
        return usageError(QStringLiteral("The picture's name is empty"), command);

    RenderStyle style;
    bool ok = false;
    const QString sizeText = parser.value(QStringLiteral("font-size"));
    style.fontSize = sizeText.toDouble(&ok);
    if (!ok || !(style.fontSize >= 1 && style.fontSize <= 500))
        return usageError(
            QStringLiteral("--font-size needs a number of points from 1 to 500, not \"%1\"").arg(sizeText),
            command);
    const QString marginText = parser.value(QStringLiteral("margin"));
    style.margin = marginText.toInt(&ok, 10);
    if (!ok || style.margin < 0 || style.margin > 1000)
        return usageError(QStringLiteral("--margin needs a whole number of pixels from 0 to 1000, not \"%1\"")
                              .arg(marginText),
                          command);
    const QString scaleText = parser.value(QStringLiteral("scale"));
    style.scale = scaleText.toDouble(&ok);
    if (!ok || !(style.scale >= 0.25 && style.scale <= 16))
        return usageError(QStringLiteral("--scale needs a number from 0.25 to 16, not \"%1\"").arg(scaleText),
                          command);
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
    if (!readInput(args.value(0), &text, &error))
        return failure(error);
    const QImage image = renderText(text, style, &error);
    if (image.isNull())
        return failure(error);
    const QByteArray png = pngBytes(image);
    if (out == QLatin1String("-"))
        return output(png);
    if (!writeWholeFile(out, png, &error))
        return failure(error);
    return ExitOk;
}

const Command kCommands[] = {
    {"effect",
     "flip|compress|flame [FILE]",
     "Apply an effect to a text",
     "Applies an effect to the whole text and prints the result.",
     {{"EFFECT", "flip (mirror every line), compress (fill the spaces beside strokes with "
                 "punctuation) or flame (put the flame picture above the text)."},
      {"[FILE]", "The text (default: standard input)."}},
     noOptions,
     runEffect},
    {"generate",
     "[--count N] [--seed S]",
     "Print decorated lines",
     "Prints decorated lines, each followed by CR LF.",
     {},
     generateOptions,
     runGenerate},
    {"encode",
     "[FILE]",
     "Code a text as compressed macro files do",
     "Codes the bytes of a text with the coding table of compressed macro files.",
     {{"[FILE]", "The text (default: standard input)."}},
     noOptions,
     runEncode},
    {"decode",
     "[FILE]",
     "Undo the coding of compressed macro files",
     "Decodes the bytes of a text with the coding table of compressed macro files.",
     {{"[FILE]", "The coded text (default: standard input)."}},
     noOptions,
     runDecode},
    {"pack",
     "[--force] ARCHIVE FILE...",
     "Pack macro files into a compressed macro file",
     "Writes a compressed macro file holding one record per macro file, in order,\n"
     "each named by the file's bare name. Nothing is written when a file cannot be\n"
     "packed. An existing ARCHIVE is replaced only when it is a compressed macro file\n"
     "and not one of the files to pack, unless --force is given.",
     {{"ARCHIVE", "The compressed macro file to write."}, {"FILE...", "The macro files to pack."}},
     packOptions,
     runPack},
    {"unpack",
     "ARCHIVE [-C DIR] [--force] [-v]",
     "Unpack a compressed macro file",
     "Writes every record of a compressed macro file as its own file, its text followed\n"
     "by CR LF. All or nothing: the whole archive is checked first, every file is written\n"
     "under a temporary name, and only then do they take their names, so that a failure\n"
     "leaves the folder as it was. Files that already exist are not replaced without\n"
     "--force; a record named like a folder, like the archive, or starting with \".\" is\n"
     "refused, and links are replaced, never written through. There is no question\n"
     "however many records an archive holds: check with \"list\" first.",
     {{"ARCHIVE", "The compressed macro file to unpack (\"-\": standard input, unpacked into\n"
                  "the working folder unless -C is given)."}},
     unpackOptions,
     runUnpack},
    {"list",
     "ARCHIVE",
     "List the records of a compressed macro file",
     "Prints one line per record of a compressed macro file: its number, a tab, its name,\n"
     "a tab and the length of its text in bytes. Names are printed in UTF-8, with control\n"
     "characters as \\xHH (the byte's value) and a backslash as \\\\.",
     {{"ARCHIVE", "The compressed macro file to list (\"-\": standard input)."}},
     noOptions,
     runList},
    {"project",
     "make PROJECT FILE... | list PROJECT",
     "Make or list a macro project",
     "make writes a macro project listing the full paths of the macro files, in order;\n"
     "a path that a project cannot hold (a comma, a space at either end, a line break, a\n"
     "character outside Windows-1252) is refused. list prints the entries of a macro\n"
     "project (\"-\": standard input), one per line, in UTF-8, with control characters\n"
     "as \\xHH and a backslash as \\\\.",
     {{"ACTION", "make or list."},
      {"PROJECT", "The macro project file."},
      {"[FILE...]", "For make: the macro files to list."}},
     noOptions,
     runProject},
    {"palette",
     "",
     "Print the glyph palette",
     "Prints the items of the glyph palette, one per line.",
     {},
     noOptions,
     runPalette},
    {"render",
     "[FILE] -o OUT.png [options]",
     "Draw a text as a PNG picture",
     "Draws a text as a document window shows it (Arial, the same line ends, each byte\n"
     "as its Windows-1252 glyph) and writes the picture as PNG. A line end at the very\n"
     "end of the text adds no empty line. The text is read as documents are: a regular\n"
     "file or standard input of at most 64 MB. A picture of more than 50 million pixels,\n"
     "or of more than 32767 pixels on a side, is refused before it is drawn.",
     {{"[FILE]", "The text (default: standard input)."}},
     renderOptions,
     runRender},
};

const Command *findCommand(const QString &name)
{
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

QString toolDescription()
{
    QString text =
        QStringLiteral("Glyph art effects, compressed macro files, macro projects and pictures of macros.\n"
                       "A FILE of \"-\", or none, is standard input; results go to standard output.\n\n"
                       "Commands:\n");
    for (const Command &c : kCommands) {
        QString usage = QLatin1String(c.name);
        if (*c.synopsis)
            usage += QLatin1Char(' ') + QLatin1String(c.synopsis);
        text += QStringLiteral("  %1  %2\n").arg(usage.leftJustified(44), QLatin1String(c.summary));
    }
    text +=
        QStringLiteral("\nRun \"%1 COMMAND --help\" for the help of a command.").arg(QLatin1String(kTool));
    return text;
}

// Our help option, without Qt's --help-all (it would list options of the GUI library).
QCommandLineOption addHelp(QCommandLineParser &parser)
{
    QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    return help;
}

void printHelp(const QCommandLineParser &parser)
{
    // The usage line names the tool, not the path it was started by.
    QString help = parser.helpText();
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    if (help.startsWith(started))
        help.replace(0, started.size(), QStringLiteral("Usage: ") + QLatin1String(kTool));
    const QByteArray text = help.toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command.details));
    const QCommandLineOption help = addHelp(parser);
    parser.addPositionalArgument(QLatin1String(command.name),
                                 QString::fromUtf8(command.summary) + QLatin1Char('.'),
                                 QLatin1String(command.name));
    for (const Command::Argument &a : command.arguments)
        parser.addPositionalArgument(QLatin1String(a.syntax), QString::fromUtf8(a.help),
                                     QLatin1String(a.syntax));
    command.addOptions(parser);
    if (!parser.parse(arguments))
        return usageError(parser.errorText(), QLatin1String(command.name));
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    // The first positional argument is the command's own name.
    return command.run(parser, parser.positionalArguments().mid(1));
}

// True when the command is render: the first argument that is not an option of the tool.
bool drawsPictures(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return std::strcmp(argv[i], "render") == 0;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Drawing needs the GUI library, always without a display; every other command
    // starts as a plain core application, which is quicker.
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures(argc, argv)) {
        // The tool's stderr holds its own messages only, not the GUI library's notes
        // about the missing desktop session.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QLatin1String(kTool));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));

    // The tool's own options come before the command; everything from the command on
    // belongs to the command.
    QCommandLineParser parser;
    parser.setApplicationDescription(toolDescription());
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = addHelp(parser);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run (see above)."),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    if (parser.isSet(version)) {
        QString error;
        return writeOutput(QByteArray(kTool) + ' ' + kVersion + '\n', &error) ? ExitOk : failure(error);
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return usageError(QStringLiteral("No command given"));
    const Command *command = findCommand(rest.first());
    if (!command)
        return usageError(QStringLiteral("Unknown command \"%1\"").arg(rest.first()));
    return runCommand(*command, QStringList{arguments.first()} + rest);
}
