#pragma once

#include "text/fileio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace glyphsmith {

/// The largest text a document may hold: its file, the text and CR LF, can be saved and
/// opened again. Commands that make a text larger than this (Replace All, Mirror, Align
/// Lines) refuse before they change anything.
inline constexpr qint64 kMaxDocumentText = kMaxFileBytes - 2;

/// Reads a document file: its bytes, exactly, as the document's text.
bool readDocumentFile(const QString &path, QByteArray *text, QString *error);

/// The bytes of a document file: the text followed by CR LF.
QByteArray documentFileBytes(QByteArrayView text);

/// Writes a document file (the text followed by CR LF) through writeWholeFile: an
/// existing file keeps its contents when the write fails. A document whose file would be
/// larger than kMaxFileBytes, which could not be opened again, is refused and nothing is
/// written.
bool writeDocumentFile(const QString &path, QByteArrayView text, QString *error);

} // namespace glyphsmith
