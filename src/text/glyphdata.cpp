#include "glyphdata.h"

#include "app/palette.h"
#include "text/codec.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace glyphsmith {
namespace {

QString icuName(char32_t ch, UCharNameChoice choice)
{
    char buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(ch), choice, buffer, int32_t(sizeof buffer), &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromLatin1(buffer, qMin<int32_t>(length, int32_t(sizeof buffer)));
}

GlyphGroup groupOf(uchar byte)
{
    const char32_t ch = cp1252::toUnicode(byte);
    if (!blankLabel(byte).isEmpty())
        return byte == 0x20 || byte == 0xA0 || byte == 0xAD ? GlyphGroup::Blanks : GlyphGroup::Control;
    if (byte >= '0' && byte <= '9')
        return GlyphGroup::Digits;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return GlyphGroup::Letters;
    if (u_isalpha(UChar32(ch)))
        return GlyphGroup::Accented;
    if (u_ispunct(UChar32(ch)))
        return GlyphGroup::Punctuation;
    return GlyphGroup::Symbols;
}

GlyphEntry entryFor(GlyphGroup group, const QByteArray &bytes)
{
    GlyphEntry entry;
    entry.group = group;
    entry.bytes = bytes;
    entry.text = cp1252::decode(bytes);
    if (bytes.size() == 1)
        entry.label = blankLabel(uchar(bytes[0]));
    for (const char byte : bytes)
        entry.names.append(unicodeName(cp1252::toUnicode(uchar(byte))));
    return entry;
}

// The hex digits of a query that names a code point or a byte ("U+00B0", "0xb0", "b0"), or -1.
int codeOf(const QString &query)
{
    QString digits = query;
    if (digits.startsWith(QLatin1String("U+"), Qt::CaseInsensitive) ||
        digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.isEmpty() || digits.size() > 6)
        return -1;
    bool ok = false;
    const int code = digits.toInt(&ok, 16);
    return ok ? code : -1;
}

// True when `word` begins a word of `name`: at its start, or after a character that is
// neither a letter nor a digit ("line" begins a word of "LOW LINE", not of "MASCULINE").
bool beginsAWord(const QString &name, const QString &word)
{
    for (qsizetype at = name.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = name.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !name[at - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

// The shapes people look for in the map that Windows-1252 has no character for, and what
// text art draws them with instead. A search that finds nothing offers these when one of
// its words begins with a row's word ("arrows" finds the arrow row), or begins it and is
// three letters or more ("hea"). The glyphs are Windows-1252 bytes; a stand-in may take
// several characters, as "<3" for a heart.
struct StandInRow
{
    const char *word;
    const char *shape;  // as the message names what the code page lacks
    const char *glyphs; // the stand-ins, each followed by a space
};
const StandInRow kStandIns[] = {
    {"box", "box drawing characters", "+ - | \xA6 \xAF _ # = "},
    {"corner", "corner characters", "+ . ' ` , \xB8 "},
    {"line", "line drawing characters", "- _ \xAF | \xA6 / \\ = ~ \x96 \x97 "},
    {"block", "block characters", "# @ % \xA4 \x95 "},
    {"arrow", "arrows", "< > ^ v \xAB \xBB <- -> <= => "},
    {"heart", "hearts", "<3 "},
    {"star", "stars", "* \xA4 \xB0 \xB7 \xD7 + "},
};

} // namespace

StandIns standInsFor(const QString &query)
{
    StandIns out;
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const StandInRow &row : kStandIns) {
        const QString rowWord = QLatin1String(row.word);
        const bool asked = std::any_of(words.begin(), words.end(), [&](const QString &word) {
            return word.startsWith(rowWord, Qt::CaseInsensitive) ||
                   (word.size() >= 3 && rowWord.startsWith(word, Qt::CaseInsensitive));
        });
        if (!asked)
            continue;
        out.shape = QLatin1String(row.shape);
        for (const QByteArray &glyph : QByteArray(row.glyphs).split(' ')) {
            if (!glyph.isEmpty())
                out.glyphs.append(entryFor(GlyphGroup::Palette, glyph));
        }
        return out;
    }
    return out;
}

QString noGlyphFoundText(const QString &query)
{
    const QString found = QStringLiteral("No glyph is found for \"%1\".").arg(query.trimmed());
    const StandIns standIns = standInsFor(query);
    if (standIns.glyphs.isEmpty())
        return found;
    QStringList glyphs;
    for (const GlyphEntry &entry : standIns.glyphs)
        glyphs.append(entry.text);
    return found + QStringLiteral(" Windows-1252 has no %1; text art draws them with: %2")
                       .arg(standIns.shape, glyphs.join(QLatin1Char(' ')));
}

QString glyphGroupTitle(GlyphGroup group)
{
    switch (group) {
    case GlyphGroup::Palette:
        return QStringLiteral("Palette");
    case GlyphGroup::Letters:
        return QStringLiteral("Letters");
    case GlyphGroup::Digits:
        return QStringLiteral("Digits");
    case GlyphGroup::Punctuation:
        return QStringLiteral("Punctuation");
    case GlyphGroup::Symbols:
        return QStringLiteral("Symbols");
    case GlyphGroup::Accented:
        return QStringLiteral("Accented letters");
    case GlyphGroup::Blanks:
        return QStringLiteral("Blanks");
    case GlyphGroup::Control:
        return QStringLiteral("Control bytes");
    }
    return {};
}

QString unicodeName(char32_t ch)
{
    for (const UCharNameChoice choice : {U_UNICODE_CHAR_NAME, U_CHAR_NAME_ALIAS, U_EXTENDED_CHAR_NAME}) {
        const QString name = icuName(ch, choice);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString blankLabel(uchar byte)
{
    switch (byte) {
    case 0x20:
        return QStringLiteral("SP");
    case 0x7F:
        return QStringLiteral("DEL");
    case 0xA0:
        return QStringLiteral("NBSP");
    case 0xAD:
        return QStringLiteral("SHY");
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return QString::number(byte, 16).toUpper();
    default:
        return byte < 0x20 ? QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'))
                           : QString();
    }
}

const QList<GlyphEntry> &glyphMapEntries()
{
    static const QList<GlyphEntry> entries = [] {
        QList<GlyphEntry> out;
        for (const QByteArray &item : paletteItems())
            out.append(entryFor(GlyphGroup::Palette, item));
        for (const GlyphGroup group :
             {GlyphGroup::Letters, GlyphGroup::Digits, GlyphGroup::Punctuation, GlyphGroup::Symbols,
              GlyphGroup::Accented, GlyphGroup::Blanks, GlyphGroup::Control}) {
            for (int b = 0x20; b <= 0xFF; ++b) {
                if (groupOf(uchar(b)) == group)
                    out.append(entryFor(group, QByteArray(1, char(b))));
            }
        }
        return out;
    }();
    return entries;
}

bool glyphMatches(const GlyphEntry &entry, const QString &query)
{
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return true;
    if (entry.text == query || entry.text == wanted)
        return true;
    // Every word of the query begins a word of one name.
    const QStringList words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : entry.names) {
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &word) { return beginsAWord(name, word); }))
            return true;
    }
    if (!entry.label.isEmpty() && entry.label.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    if (const int code = codeOf(wanted); code >= 0 && entry.bytes.size() == 1) {
        const uchar byte = uchar(entry.bytes[0]);
        return code == int(cp1252::toUnicode(byte)) ||
               (!wanted.startsWith(QLatin1String("U+"), Qt::CaseInsensitive) && code == byte);
    }
    return false;
}

QString codePointText(char32_t ch)
{
    return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace glyphsmith
