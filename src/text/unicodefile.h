#pragma once

// Which Unicode form a file's bytes are in, and their decoding: how Open and
// glyphsmith-cli tell a UTF-8 or UTF-16 file from a Windows-1252 one.

#include <QByteArrayView>
#include <QString>

namespace glyphsmith::unicodefile {

/// The Unicode form a file's bytes are recognised as; None for everything else (Windows-1252).
enum class Form { None, Utf8WithBom, Utf8, Utf16Le, Utf16Be };

/// The form of a file's bytes: a byte-order mark of UTF-8 or UTF-16 decides; without one,
/// bytes that are valid UTF-8 with at least one multi-byte sequence are UTF-8. Empty, plain
/// ASCII and any other bytes are None.
Form detect(QByteArrayView bytes);

/// The byte offset of the first byte that is not part of a valid UTF-8 sequence, or -1
/// when all of `bytes` is valid UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
qsizetype firstInvalidUtf8(QByteArrayView bytes);

/// Decoded text: every invalid sequence became U+FFFD; `firstInvalid` is the byte offset
/// (in the bytes given, byte-order mark included) of the first one, or -1.
struct Decoded
{
    QString text;
    qsizetype firstInvalid = -1;
};

/// Decodes bytes of the given form to text, without its byte-order mark. None decodes as
/// Windows-1252, every byte one character.
Decoded decode(QByteArrayView bytes, Form form);

/// A short name of the form for messages: "UTF-8", "UTF-16 LE", ...
QString formName(Form form);

} // namespace glyphsmith::unicodefile
