#pragma once

// The layout of a banner: a text's characters put side by side in a FIGlet font by the
// font's own rules (full width, kerning, smushing by its horizontal rules or universal
// smushing), lines broken at the width as FIGlet breaks them.

#include "banner/figfont.h"

#include <QString>
#include <QStringList>

#include <string_view>

namespace glyphsmith {

/// The most characters a banner's text may have.
inline constexpr qsizetype kMaxBannerText = 4096;
/// The most cells a banner may have, every line counted.
inline constexpr qsizetype kMaxBannerCells = 16 << 20;

/// How the lines of a right-to-left font are padded on the left.
enum class RightToLeftPadding {
    ToWidth,  ///< to the width less one, as FIGlet prints them
    ToWidest, ///< to the widest line of the banner
};

struct BannerLayout
{
    QStringList lines; ///< the rows of every line of the banner, hard blanks made spaces
    QString error;     ///< set when the text or the banner is beyond the limits; no lines then
};

/// Lays `text` (code points) out in `font` as `figlet -w width` prints it: a space or tab is
/// a blank, LF, CR, VT and FF break the line, other control characters are left out, and a
/// character the font lacks is the font's character 0 (usually nothing). Lines are broken
/// at the last blank before the width, or at the width within a word. The work is linear in
/// the text and the banner; a text longer than kMaxBannerText characters, or a banner of
/// more than kMaxBannerCells cells, is refused with a message.
BannerLayout layOutBanner(const FigFont &font, std::u32string_view text, int width = 32767,
                          RightToLeftPadding padding = RightToLeftPadding::ToWidth);

} // namespace glyphsmith
