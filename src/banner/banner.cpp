/*
 * Builds a banner in two steps. makeBanner maps each Windows-1252 byte to Unicode, lays the text
 * out in the FIGlet font, and best-fit encodes the lines back to Windows-1252. fitBannerToFont
 * then refits those CR LF lines to the document font.
 */
#include "banner/banner.h"

#include "effects/linelayout.h"
#include "effects/monospacefit.h"
#include "text/codec.h"

namespace glyphsmith {

Banner makeBanner(const FigFont &font, QByteArrayView text, RightToLeftPadding padding)
{
    Banner banner;
    // Text over the limit is rejected before any layout, with both the limit and its length in the
    // message.
    if (text.size() > kMaxBannerText) {
        banner.error = QStringLiteral("The text of a banner may have at most %1 characters; this one has %2")
                           .arg(kMaxBannerText)
                           .arg(text.size());
        return banner;
    }
    std::u32string characters;
    characters.reserve(size_t(text.size()));
    for (char byte : text)
        characters.push_back(cp1252::toUnicode(uchar(byte)));
    const BannerLayout layout = layOutBanner(font, characters, 32767, padding);
    if (!layout.error.isEmpty()) {
        banner.error = layout.error;
        return banner;
    }
    QString lines;
    for (const QString &line : layout.lines)
        lines += line + QLatin1String("\r\n");
    banner.fit = bestFitEncode(lines);
    // The encoded bytes move into banner.text and are cleared from fit, which keeps only the
    // fitted and unknown counts.
    banner.text = banner.fit.bytes;
    banner.fit.bytes.clear();
    return banner;
}

QByteArray fitBannerToFont(QByteArray monospaceLines, const LineWidths &widths, double pointSize)
{
    if (monospaceLines.isEmpty())
        return monospaceLines;
    // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and an empty last piece; that piece is dropped and
    // the CRs chopped, so fitting sees "a" and "b".
    QList<QByteArray> lines = monospaceLines.split('\n');
    if (lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    QByteArray fitted;
    for (const QByteArray &line : fitMonospaceLines(lines, pointSize, widths).lines)
        fitted += line + "\r\n";
    return fitted;
}

} // namespace glyphsmith
