#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace glyphsmith {

/// One macro in a compressed macro file: its bare file name and its whole text,
/// both as Windows-1252 bytes.
struct ArchiveRecord
{
    QByteArray name;
    QByteArray content;

    friend bool operator==(const ArchiveRecord &, const ArchiveRecord &) = default;
};

/// Why `name` may not be used as the name of an unpacked file (empty when it may):
/// only a bare file name inside the chosen folder is accepted, and not a hidden one.
QString unsafeNameProblem(QByteArrayView name);

/// Why `record` would not read back the same from an archive (empty when it would).
QString packingProblem(const ArchiveRecord &record);

/// The plain archive text of `records`, before coding.
QByteArray layoutArchiveText(const QList<ArchiveRecord> &records);

/// The bytes of a compressed macro file: the archive text coded, then CR LF.
/// Refuses (false, `error` set) an empty list or any record that would not read back.
bool encodeArchive(const QList<ArchiveRecord> &records, QByteArray *fileBytes, QString *error);

/// Takes a decoded archive text apart into its records. On a text that does not follow
/// the layout returns false and sets `error` to the reason.
bool takeApartArchiveText(QByteArrayView decoded, QList<ArchiveRecord> *records, QString *error);

/// Decodes the bytes of a compressed macro file and takes them apart; `decoded`, when
/// given, receives the decoded text.
bool decodeArchive(QByteArrayView fileBytes, QList<ArchiveRecord> *records, QString *error,
                   QByteArray *decoded = nullptr);

/// Reads one macro file as a record named by its bare file name.
bool readSourceRecord(const QString &sourcePath, ArchiveRecord *record, QString *error);

/// Builds and writes a compressed macro file in one write; an old file stays whole on failure.
bool writeArchiveFile(const QString &archivePath, const QList<ArchiveRecord> &records, QString *error);

/// Packs the given macro files, in order, into a compressed macro file.
bool packFiles(const QStringList &sourcePaths, const QString &archivePath, QString *error);

/// Reads and takes apart a compressed macro file, and checks that every record's name
/// is a bare file name. `error` names the file and the problem.
bool readArchiveFile(const QString &archivePath, QList<ArchiveRecord> *records, QString *error,
                     QByteArray *decoded = nullptr);

/// Takes apart the bytes of a compressed macro file already read, as readArchiveFile
/// does; `archivePath` names where they came from in messages.
bool takeApartArchiveFile(QByteArrayView bytes, const QString &archivePath, QList<ArchiveRecord> *records,
                          QString *error, QByteArray *decoded = nullptr);

} // namespace glyphsmith
