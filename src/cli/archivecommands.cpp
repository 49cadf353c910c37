// The commands over compressed macro files: pack, unpack and list.

#include "cli/commands.h"
#include "cli/streams.h"
#include "compression/archive.h"
#include "compression/unpack.h"
#include "text/codec.h"
#include "text/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace glyphsmith::cli {

namespace {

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

} // namespace

void packOptions(QCommandLineParser &parser)
{
    parser.addOption(
        {QStringLiteral("force"),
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
    parser.addOption(
        {{QStringLiteral("v"), QStringLiteral("verbose")},
         QStringLiteral("Print the path of each file written on standard output, one per line.")});
}

int runUnpack(const QCommandLineParser &parser, const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("unpack needs exactly one archive"), QStringLiteral("unpack"));
    const QString &archive = args[0];
    // From standard input, the files go into the working folder.
    const QString folder = parser.isSet(QStringLiteral("directory"))
                               ? parser.value(QStringLiteral("directory"))
                           : isStandardInput(archive) ? QDir::currentPath()
                                                      : QFileInfo(archive).absolutePath();
    if (!QFileInfo(folder).isDir())
        return failure(QStringLiteral("Cannot unpack into %1: there is no such folder.").arg(quoted(folder)));
    QList<ArchiveRecord> records;
    QString error;
    if (!readArchiveInput(archive, &records, &error))
        return failure(error);
    if (records.isEmpty())
        return failure(
            noMacrosMessage(isStandardInput(archive) ? QStringLiteral("standard input") : archive));
    UnpackOptions options;
    options.archivePath = isStandardInput(archive) ? QString() : archive;
    options.replaceAll = parser.isSet(QStringLiteral("force"));
    if (!options.replaceAll) {
        QStringList existing;
        if (!checkUnpackFolder(folder, records, archive, &existing, &error))
            return failure(error);
        if (!existing.isEmpty())
            return failure(
                QStringLiteral("Cannot unpack into %1: %2 would be replaced: %3. Nothing was written; "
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

} // namespace glyphsmith::cli
