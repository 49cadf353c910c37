/*
 * Formats glyph tooltips as rich text: one line per character of a GlyphEntry with its name, code
 * point and byte, then a line with the width that documentAdvance measures in the document font.
 */
#include "glyphtip.h"

#include "render/render.h"
#include "text/codec.h"
#include "text/glyphdata.h"

#include <QFontMetrics>

namespace glyphsmith {

int documentAdvance(const QString &text)
{
    // The metrics are made on the first call, for the default render style's font size, and every
    // later call reuses them.
    static const QFontMetrics metrics(documentFont(RenderStyle().fontSize));
    return metrics.horizontalAdvance(text);
}

QString glyphToolTip(const GlyphEntry &entry)
{
    // Rich text, so that a name such as "<control-0081>" shows as it is.
    QStringList lines;
    for (qsizetype i = 0; i < entry.text.size(); ++i) {
        const char32_t ch = entry.text[i].unicode();
        const QString where =
            QStringLiteral("%1, byte %2")
                .arg(codePointText(ch), QString::number(uchar(entry.bytes[i]), 16).toUpper());
        const QString name = i < entry.names.size() ? entry.names[i] : QString();
        lines.append(entry.text.size() == 1
                         ? name.toHtmlEscaped() + QStringLiteral("<br>") + where
                         : QStringLiteral("%1  %2 (%3)")
                               .arg(QString(entry.text[i]).toHtmlEscaped(), name.toHtmlEscaped(), where));
    }
    const int width = documentAdvance(entry.text);
    lines.append(entry.text.size() == 1
                     ? QStringLiteral("%1 px wide").arg(width)
                     : QStringLiteral("%1 characters, %2 px wide").arg(entry.text.size()).arg(width));
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

} // namespace glyphsmith
