/*
 * Packs files into compressed macro files and unpacks them again. A pack builds one ArchiveRecord
 * per source file and refuses any name or content that holds a marker, a byte that isCodingTarget
 * reports, or an unsafe file name. It then lays the records out as text between marker strings and
 * passes that text through fn5320. Reading passes the file bytes through fn5208, takes the text
 * apart record by record in number order, and rejects any name that is not a plain file name
 * within one folder. Both directions hold the file to kMaxFileBytes, and names to at most 255
 * UTF-8 bytes.
 */
#include "archive.h"

#include "coding.h"
#include "text/codec.h"
#include "text/fileio.h"

#include <QFileInfo>

#include <array>

namespace glyphsmith {
namespace {

// The layout puts the count between kCountOpen and kCountClose, then for each record writes
// kRecordMarker, its number, kNameMarker, a space, the name, kContentMarker, the content,
// kEndMarker and CR LF.
constexpr QByteArrayView kCountOpen = "^/^.";
constexpr QByteArrayView kCountClose = ")^}^";
constexpr QByteArrayView kRecordMarker = "+.:/";
constexpr QByteArrayView kNameMarker = ":/.";
constexpr QByteArrayView kContentMarker = "/.:";
constexpr QByteArrayView kEndMarker = ">~)";
constexpr QByteArrayView kCrLf = "\r\n";

// All six markers are searched for in each name when packing.
constexpr std::array<QByteArrayView, 6> kMarkers = {kCountOpen,  kCountClose,    kRecordMarker,
                                                    kNameMarker, kContentMarker, kEndMarker};

// The shortest record the layout allows: markers, a one-digit number, the space,
// an empty name and an empty content.
constexpr qsizetype kMinRecordLength = 4 + 1 + 3 + 1 + 3 + 3;

// Longest file name, in bytes of the file system's UTF-8 encoding.
constexpr qsizetype kMaxNameBytes = 255;

// The control characters of a name: C0, DEL, and the five bytes that Windows-1252 leaves
// undefined, which become C1 control characters once converted.
bool isControlByte(uchar b)
{
    // For example, tab (0x09) and 0x81 both count as control bytes, while space (0x20) does not.
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

QString hex2(uchar b)
{
    // Gives two uppercase hex digits, padded with a leading zero: 0x7 becomes "07" and 0xAB
    // becomes "AB".
    return QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// A name as it appears in a message: control characters written as \xNN.
QString shownName(QByteArrayView name)
{
    QString out;
    // Every byte that is not a control byte is read as Windows-1252, so the message shows the same
    // characters that the name would have as a file.
    for (char c : name) {
        const uchar b = uchar(c);
        if (isControlByte(b))
            out += QLatin1String("\\x") + hex2(b);
        else
            out += QChar(cp1252::toUnicode(b));
    }
    return out;
}

QString byteName(uchar b)
{
    return QLatin1String("0x") + hex2(b);
}

QString fileProblem(const QString &path, const QString &reason)
{
    return QStringLiteral("\"%1\" is not a compressed macro file that can be unpacked: %2.")
        .arg(displayPath(path), reason);
}

} // namespace

QString unsafeNameProblem(QByteArrayView name)
{
    // The checks run in order and the first problem found is the one reported, so a name holding
    // both "/" and a tab is reported for its separator.
    if (name.isEmpty())
        return QStringLiteral("the name is empty");
    if (name == "." || name == "..")
        return QStringLiteral("the name \"%1\" is not a file name").arg(shownName(name));
    // "\\" and ":" are refused as well as "/", so a name cannot reach another folder, drive or
    // stream on Windows either.
    for (char c : name) {
        const uchar b = uchar(c);
        if (c == '/' || c == '\\')
            return QStringLiteral("the name \"%1\" holds a folder separator").arg(shownName(name));
        if (c == ':')
            return QStringLiteral("the name \"%1\" holds a drive or stream separator \":\"")
                .arg(shownName(name));
        if (isControlByte(b))
            return QStringLiteral("the name \"%1\" holds the control character %2")
                .arg(shownName(name), byteName(b));
    }
    // A hidden file is one the user would not see being written: ".bashrc", ".profile".
    if (name.startsWith('.'))
        return QStringLiteral("the name \"%1\" starts with \".\", which would make a hidden file")
            .arg(shownName(name));
    // Length is measured after conversion, because Windows-1252 bytes above 0x7F take two or more
    // UTF-8 bytes; 200 copies of "é" (0xE9) become 400 UTF-8 bytes and fail.
    if (cp1252::toUtf8(name).size() > kMaxNameBytes)
        return QStringLiteral("the name \"%1\" is longer than a file name can be").arg(shownName(name));
    return {};
}

QString packingProblem(const ArchiveRecord &record)
{
    // A marker inside a name would be found by the reader in place of the real one, shifting where
    // the name and the content are cut.
    for (QByteArrayView marker : kMarkers) {
        if (QByteArrayView(record.name).contains(marker))
            return QStringLiteral("the name \"%1\" holds the marker \"%2\"")
                .arg(shownName(record.name), QString::fromLatin1(marker));
    }
    // Bytes that isCodingTarget reports, and CR and LF, are refused in names and reported with the
    // control-character message.
    for (char c : record.name) {
        if (isCodingTarget(c) || c == '\r' || c == '\n')
            return QStringLiteral("the name \"%1\" holds the control character %2")
                .arg(shownName(record.name), byteName(uchar(c)));
    }
    // The unpacking checks run here too, so nothing is packed that unpacking would later reject.
    if (QString problem = unsafeNameProblem(record.name); !problem.isEmpty())
        return problem;
    // Content may hold other markers but not kEndMarker, because the reader ends each content at
    // the first kEndMarker after its start.
    if (QByteArrayView(record.content).contains(kEndMarker))
        return QStringLiteral("the text of \"%1\" holds \">~)\", which marks the end of a macro")
            .arg(shownName(record.name));
    if (const qsizetype at = firstCodingTarget(record.content); at >= 0)
        return QStringLiteral("the text of \"%1\" holds the control character %2, which the coding uses")
            .arg(shownName(record.name), byteName(uchar(record.content[at])));
    return {};
}

QByteArray layoutArchiveText(const QList<ArchiveRecord> &records)
{
    // The estimate is 32 bytes for the count line plus 40 per record for markers, number and CR
    // LF; it is only a reserve hint, so an underestimate merely makes the array grow.
    qsizetype size = 32;
    for (const ArchiveRecord &r : records)
        size += r.name.size() + r.content.size() + 40;
    QByteArray text;
    text.reserve(size);
    // For records ("a", "x") and ("b", "y") this writes the count 2, then record 1 with name "a"
    // and content "x", then record 2 with name "b" and content "y"; numbering starts at 1 through
    // ++k.
    text.append(kCountOpen).append(QByteArray::number(records.size())).append(kCountClose).append(kCrLf);
    qsizetype k = 0;
    for (const ArchiveRecord &r : records) {
        text.append(kRecordMarker).append(QByteArray::number(++k)).append(kNameMarker).append(' ');
        text.append(r.name).append(kContentMarker).append(r.content).append(kEndMarker).append(kCrLf);
    }
    return text;
}

bool encodeArchive(const QList<ArchiveRecord> &records, QByteArray *fileBytes, QString *error)
{
    if (records.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is nothing to pack");
        return false;
    }
    // The first record with a problem stops the pack, and its reason becomes the error.
    for (const ArchiveRecord &r : records) {
        if (QString problem = packingProblem(r); !problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
    }
    QByteArray coded = fn5320(layoutArchiveText(records));
    // The CR LF goes after the coded text and is counted in the size limit that writeArchiveFile
    // checks.
    coded.append(kCrLf);
    *fileBytes = std::move(coded);
    return true;
}

bool takeApartArchiveText(QByteArrayView d, QList<ArchiveRecord> *records, QString *error)
{
    // Stores the reason when `error` is given and returns false, so each check can end with
    // `return fail(...)`.
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!d.startsWith(kCountOpen))
        return fail(QStringLiteral("it does not begin with a record count"));
    const qsizetype close = d.indexOf(kCountClose, kCountOpen.size());
    if (close < 0)
        return fail(QStringLiteral("the record count is not closed"));
    const QByteArrayView countText = d.sliced(kCountOpen.size(), close - kCountOpen.size());
    if (countText.isEmpty())
        return fail(QStringLiteral("the record count is missing"));
    quint64 count = 0;
    // Digits stop accumulating once `count` exceeds the byte count, so the value stays at most ten
    // times the size plus 9 and cannot overflow quint64.
    for (char c : countText) {
        if (c < '0' || c > '9')
            return fail(QStringLiteral("the record count is not a number"));
        if (count > quint64(d.size()))
            break; // already too large; no need to read further digits
        count = count * 10 + quint64(c - '0');
    }
    // Each record needs at least kMinRecordLength (15) bytes, so 100 bytes can hold at most 6
    // records; this bound also keeps the reserve below small.
    if (count > quint64(d.size() / kMinRecordLength))
        return fail(QStringLiteral("it claims more records than it can hold"));

    QList<ArchiveRecord> out;
    out.reserve(qsizetype(count));
    qsizetype s = 0;
    for (quint64 k = 1; k <= count; ++k) {
        // Record k is found only where its number is exactly k: ".:/" k ":/.".
        QByteArray key;
        // The key is the last three bytes of kRecordMarker, then k, then kNameMarker; because
        // kNameMarker must follow at once, key 1 cannot match inside "12".
        key.append(".:/").append(QByteArray::number(k)).append(kNameMarker);
        // The search starts after the previous record, so records must appear in number order, and
        // any bytes between records are skipped.
        const qsizetype a = d.indexOf(key, s);
        if (a < 0)
            return fail(QStringLiteral("record %1 of %2 is missing").arg(k).arg(count));
        const qsizetype nameMarker = a + key.size() - kNameMarker.size();
        // The name starts one byte after kNameMarker, skipping the space that layoutArchiveText
        // writes there; that byte is not itself checked.
        const qsizetype nameStart = nameMarker + kNameMarker.size() + 1;
        const qsizetype contentMarker = d.indexOf(kContentMarker, a);
        if (contentMarker < 0)
            return fail(QStringLiteral("record %1 has no content marker").arg(k));
        // A content marker that comes before where the name would start means the record has no
        // room for even an empty name.
        if (contentMarker < nameStart)
            return fail(QStringLiteral("record %1 has no room for its name").arg(k));
        const qsizetype contentStart = contentMarker + kContentMarker.size();
        const qsizetype end = d.indexOf(kEndMarker, contentStart);
        if (end < 0)
            return fail(QStringLiteral("record %1 has no end marker").arg(k));
        out.append({d.sliced(nameStart, contentMarker - nameStart).toByteArray(),
                    d.sliced(contentStart, end - contentStart).toByteArray()});
        // The search for record k+1 begins after this record's end marker.
        s = end + kEndMarker.size();
    }
    *records = std::move(out);
    return true;
}

bool decodeArchive(QByteArrayView fileBytes, QList<ArchiveRecord> *records, QString *error,
                   QByteArray *decoded)
{
    QByteArray plain = fn5208(fileBytes);
    const bool ok = takeApartArchiveText(plain, records, error);
    // The decoded text is handed back even when parsing fails.
    if (decoded)
        *decoded = std::move(plain);
    return ok;
}

bool readSourceRecord(const QString &sourcePath, ArchiveRecord *record, QString *error)
{
    // Only the bare file name is stored, so the source's folders are dropped.
    const QString bare = QFileInfo(sourcePath).fileName();
    const cp1252::Encoded name = cp1252::encode(bare);
    // A name with characters that have no Windows-1252 byte is refused before the file's content
    // is read.
    if (name.unmappable) {
        if (error)
            *error = QStringLiteral("Cannot pack \"%1\": its name holds characters that a compressed macro "
                                    "file cannot store.")
                         .arg(displayPath(sourcePath));
        return false;
    }
    QByteArray content;
    if (!readWholeFileWithinLimit(sourcePath, &content, error))
        return false;
    *record = {name.bytes, std::move(content)};
    return true;
}

bool writeArchiveFile(const QString &archivePath, const QList<ArchiveRecord> &records, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!encodeArchive(records, &bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2. Nothing was written.")
                         .arg(displayPath(archivePath), reason);
        return false;
    }
    // What could not be read back is not written.
    if (bytes.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": the compressed macro file would be larger than the "
                                    "%2 that can be unpacked. Nothing was written.")
                         .arg(displayPath(archivePath), maxFileSizeText());
        return false;
    }
    return writeWholeFile(archivePath, bytes, error);
}

bool packFiles(const QStringList &sourcePaths, const QString &archivePath, QString *error)
{
    QList<ArchiveRecord> records;
    records.reserve(sourcePaths.size());
    // The first source that cannot be read stops the pack, and nothing is written.
    for (const QString &path : sourcePaths) {
        ArchiveRecord r;
        if (!readSourceRecord(path, &r, error))
            return false;
        records.append(std::move(r));
    }
    return writeArchiveFile(archivePath, records, error);
}

bool readArchiveFile(const QString &archivePath, QList<ArchiveRecord> *records, QString *error,
                     QByteArray *decoded)
{
    QByteArray bytes;
    if (!readWholeFileWithinLimit(archivePath, &bytes, error))
        return false;
    return takeApartArchiveFile(bytes, archivePath, records, error, decoded);
}

bool takeApartArchiveFile(QByteArrayView bytes, const QString &archivePath, QList<ArchiveRecord> *records,
                          QString *error, QByteArray *decoded)
{
    QList<ArchiveRecord> parsed;
    QString reason;
    if (!decodeArchive(bytes, &parsed, &reason, decoded)) {
        if (error)
            *error = fileProblem(archivePath, reason);
        return false;
    }
    // Every parsed name is checked before any record is handed back, and the message numbers
    // records from 1. On failure `records` is left unchanged.
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        if (QString problem = unsafeNameProblem(parsed[i].name); !problem.isEmpty()) {
            if (error)
                *error = fileProblem(archivePath, QStringLiteral("record %1: %2").arg(i + 1).arg(problem));
            return false;
        }
    }
    *records = std::move(parsed);
    return true;
}

} // namespace glyphsmith
