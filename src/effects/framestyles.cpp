// The styles of Frame Lines: the built-in ones and the checks of a custom one.

#include "framelines.h"

namespace glyphsmith {
namespace {

FrameStyle style(const char *name, const char *corners, char top, char bottom, char left, char right,
                 const char *description)
{
    FrameStyle s;
    s.name = name;
    s.topLeft = corners[0];
    s.topRight = corners[1];
    s.bottomLeft = corners[2];
    s.bottomRight = corners[3];
    s.top = top;
    s.bottom = bottom;
    s.left = left;
    s.right = right;
    s.description = QString::fromUtf8(description);
    return s;
}

QList<FrameStyle> buildStyles()
{
    return {
        style("ascii", "++++", '-', '-', '|', '|', "plus signs at the corners, hyphens and bars"),
        style("rounded", "..''", '-', '-', '|', '|', "dots and apostrophes for round corners"),
        // The low line sits at the foot of the top line, just above the borders, and the
        // macron at the head of the bottom line, just under them: the edges meet the
        // borders' ends.
        style("line", "__\xAF\xAF", '_', '\xAF', '|', '|', "low lines above, macrons below, bars"),
        style("overline", "\xAF\xAF__", '\xAF', '_', '|', '|', "macrons above, low lines below, bars"),
        style("broken", "__\xAF\xAF", '_', '\xAF', '\xA6', '\xA6',
              "low lines above, macrons below, broken bars"),
    };
}

// Bytes that no glyph of a frame may be: line ends, tabs and the other control
// characters, and the five bytes Windows-1252 leaves without a character.
bool unusable(uchar b)
{
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

QString byteText(uchar b)
{
    return QStringLiteral("0x") + QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

const QList<FrameStyle> &builtInFrameStyles()
{
    static const QList<FrameStyle> styles = buildStyles();
    return styles;
}

const FrameStyle *findFrameStyle(QStringView name)
{
    for (const FrameStyle &s : builtInFrameStyles()) {
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}

bool customFrameStyle(QByteArrayView corners, QByteArrayView edges, FrameStyle *style, QString *error)
{
    if (corners.size() != 4) {
        *error = QStringLiteral("The corners are four glyphs (top left, top right, bottom left, bottom "
                                "right), not %1")
                     .arg(corners.size());
        return false;
    }
    if (edges.size() != 2) {
        *error =
            QStringLiteral("The edges are two glyphs (the horizontal one, then the vertical one), not %1")
                .arg(edges.size());
        return false;
    }
    for (const char c : corners) {
        if (unusable(uchar(c))) {
            *error = QStringLiteral("A corner cannot be the control character %1").arg(byteText(uchar(c)));
            return false;
        }
    }
    for (const char c : edges) {
        const uchar b = uchar(c);
        if (unusable(b)) {
            *error = QStringLiteral("An edge cannot be the control character %1").arg(byteText(b));
            return false;
        }
        if (b == ' ' || b == 0xA0 || b == 0xAD) {
            *error = QStringLiteral("An edge must be a visible glyph, not a blank or the soft hyphen (%1)")
                         .arg(byteText(b));
            return false;
        }
    }
    FrameStyle s;
    s.topLeft = corners[0];
    s.topRight = corners[1];
    s.bottomLeft = corners[2];
    s.bottomRight = corners[3];
    s.top = s.bottom = edges[0];
    s.left = s.right = edges[1];
    s.description = QStringLiteral("custom");
    *style = s;
    return true;
}

QByteArray frameStyleGlyphs(const FrameStyle &style)
{
    QByteArray out;
    out.append(style.topLeft).append(style.top).append(style.topRight).append(' ');
    out.append(style.left).append(style.right).append(' ');
    out.append(style.bottomLeft).append(style.bottom).append(style.bottomRight);
    return out;
}

} // namespace glyphsmith
