#pragma once

// The chats that glyph art is pasted into, and how much of a text each takes.

#include <QByteArrayView>
#include <QString>

#include <span>

namespace glyphsmith {

/// A chat that a text is copied for: how many characters one message may hold, and, where
/// the chat shows messages in a column of a known width, that width in pixels of the
/// document font (0 when it is not known).
struct ChatTarget
{
    QString name;
    int budget = 0;
    int widthPixels = 0;
};

/// The chats known to the program, in the order the View menu lists them.
std::span<const ChatTarget> builtInChatTargets();

/// The largest budget and width a target of the user's own may have.
inline constexpr int kMaxChatBudget = 1'000'000;
inline constexpr int kMaxChatWidth = 100'000;

/// How many characters Copy for Chat puts on the clipboard for the Windows-1252 `text`:
/// one for each byte, but one for each CR LF, and none for the last line end.
qsizetype chatLength(QByteArrayView text);

/// The same for a text held as UTF-8, as the editor holds it: one for each character.
qsizetype chatLengthOfUtf8(QByteArrayView utf8);

} // namespace glyphsmith
