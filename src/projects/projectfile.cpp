/*
 * Reads and writes macro project files, which hold paths separated by commas as Windows-1252
 * bytes. readProjectFile loads the whole file, and projectFromText splits it with parseProjectText
 * and decodes each entry. writeProjectFile checks each path with projectPathProblem, encodes it
 * and joins the bytes with layoutProjectText. A path that projectPathProblem accepts reads back
 * unchanged. estimateOpenCost sizes the entries' files before any window is opened.
 */
#include "projectfile.h"

#include "text/codec.h"
#include "text/fileio.h"

#include <QFileInfo>
#include <QHash>

namespace glyphsmith {

std::optional<QList<QByteArray>> parseProjectText(QByteArrayView text)
{
    // One path with no comma is not a project: "a.mac" gives nullopt, while "a.mac," gives one
    // entry.
    if (!text.contains(','))
        return std::nullopt;
    QList<QByteArray> entries;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The `<=` also takes the piece after the last comma. For "a, b" the first piece is "a". Then
    // start is 2, no comma is found, end becomes 4, and " b" trims to "b". Start then becomes 5
    // and the loop ends.
    while (start <= n) {
        qsizetype end = text.indexOf(',', start);
        if (end < 0)
            end = n;
        qsizetype a = start;
        qsizetype b = end;
        while (a < b && text[a] == ' ')
            ++a;
        while (b > a && text[b - 1] == ' ')
            --b;
        // Empty and all-space pieces are dropped, so ",," is Ok with no entries.
        if (b > a)
            entries.append(text.sliced(a, b - a).toByteArray());
        start = end + 1;
    }
    return entries;
}

QByteArray layoutProjectText(const QList<QByteArray> &entries)
{
    QByteArray text;
    for (const QByteArray &e : entries)
        text.append(e).append(',');
    return text;
}

ProjectRead readProjectFile(const QString &path)
{
    ProjectRead result;
    QByteArray bytes;
    if (!readWholeFileWithinLimit(path, &bytes, &result.error)) {
        result.status = ProjectStatus::CannotRead;
        return result;
    }
    // Only a read failure is CannotRead, with the error set by readWholeFileWithinLimit.
    return projectFromText(bytes);
}

ProjectRead projectFromText(QByteArrayView bytes)
{
    ProjectRead result;
    const auto entries = parseProjectText(bytes);
    if (!entries) {
        result.status = ProjectStatus::NotValid;
        return result;
    }
    result.status = ProjectStatus::Ok;
    result.entries.reserve(entries->size());
    for (const QByteArray &e : *entries)
        result.entries.append(cp1252::decode(e));
    return result;
}

QString projectPathProblem(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("is empty");
    // The checks run in order and only the first problem found is reported.
    if (cp1252::encode(path).unmappable)
        return QStringLiteral("holds characters that a project file cannot store");
    if (path.contains(QLatin1Char(',')))
        return QStringLiteral("holds a comma, which ends an entry in a project file");
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return QStringLiteral("holds a line break");
    // Only leading and trailing spaces matter, since parseProjectText trims only those.
    if (path.startsWith(QLatin1Char(' ')) || path.endsWith(QLatin1Char(' ')))
        return QStringLiteral("starts or ends with a space, which a project file does not keep");
    return {};
}

bool writeProjectFile(const QString &path, const QStringList &entries, QString *error)
{
    QList<QByteArray> bytes;
    bytes.reserve(entries.size());
    for (const QString &entry : entries) {
        // Every entry is checked before anything is written, so the first bad entry stops the
        // write.
        if (const QString problem = projectPathProblem(entry); !problem.isEmpty()) {
            if (error)
                *error = QStringLiteral("Cannot write \"%1\": the path \"%2\" %3. Nothing was written.")
                             .arg(displayPath(path), entry, problem);
            return false;
        }
        bytes.append(cp1252::encode(entry).bytes);
    }
    return writeWholeFile(path, layoutProjectText(bytes), error);
}

OpenCost estimateOpenCost(const QStringList &entries)
{
    // Measured: a document window with an empty text takes about 130 KB.
    constexpr qint64 kWindowBytes = 160 * 1024;
    constexpr qint64 kTimesEachTextByte = 4;
    OpenCost cost;
    QHash<QString, qint64> sizes; // a file named many times is looked at once
    for (const QString &entry : entries) {
        auto found = sizes.constFind(entry);
        if (found == sizes.constEnd()) {
            const QFileInfo info(entry);
            // Missing files and folders count as 0 bytes but still cost a window.
            found = sizes.insert(entry, info.isFile() ? info.size() : 0);
        }
        cost.fileBytes += *found;
        // Two entries naming one 1,000-byte file give fileBytes 2,000 and memoryBytes 2 × (163,840
        // + 4,000) = 335,680.
        cost.memoryBytes += kWindowBytes + kTimesEachTextByte * *found;
    }
    return cost;
}

} // namespace glyphsmith
