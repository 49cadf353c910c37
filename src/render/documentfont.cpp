#include "documentfont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtEndian>

#include <array>

namespace glyphsmith {
namespace {

// Debian's fonts-liberation: Liberation Sans 1.07.
constexpr const char *kLiberationFolder = "/usr/share/fonts/truetype/liberation/";
// The name the Liberation Sans 1.07 faces are loaded under, which no installed font has.
constexpr const char *kLoadedFamily = "Glyphsmith Liberation Sans";

quint32 readU32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

void writeU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

void appendU16(QByteArray &bytes, quint16 value)
{
    char be[2];
    qToBigEndian(value, be);
    bytes.append(be, 2);
}

// A TrueType table's checksum: the sum of its 32-bit words, the last one padded with zeros.
quint32 tableChecksum(QByteArray table)
{
    table.append((4 - table.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += readU32(table, i);
    return sum;
}

// A naming table that gives the face `family` and `style`, in the Windows platform's
// English records that font libraries read.
QByteArray namingTable(const QString &family, const QString &style)
{
    const QString postScript = QString(family).remove(QLatin1Char(' ')) + QLatin1Char('-') + style;
    const std::array<std::pair<quint16, QString>, 4> names = {
        std::pair<quint16, QString>{1, family},
        {2, style},
        {4, family + QLatin1Char(' ') + style},
        {6, postScript},
    };
    QByteArray records;
    QByteArray strings;
    for (const auto &[id, text] : names) {
        const qsizetype offset = strings.size();
        for (const QChar c : text)
            appendU16(strings, c.unicode());
        for (const quint16 field :
             {quint16(3), quint16(1), quint16(0x409), id, quint16(strings.size() - offset), quint16(offset)})
            appendU16(records, field);
    }
    QByteArray table;
    appendU16(table, 0);
    appendU16(table, quint16(names.size()));
    appendU16(table, quint16(6 + records.size()));
    return table + records + strings;
}

// The font file with its naming table replaced by one for `family` and `style`: the new
// table goes at the end and the table directory points at it. Empty when the bytes are not
// a TrueType font with a naming table.
QByteArray renamedFont(QByteArray font, const QString &family, const QString &style)
{
    if (font.size() < 12)
        return {};
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    if (font.size() < 12 + 16 * qsizetype(tables))
        return {};
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (font.mid(record, 4) != "name")
            continue;
        const QByteArray table = namingTable(family, style);
        font.append((4 - font.size() % 4) % 4, '\0');
        writeU32(font, record + 4, tableChecksum(table));
        writeU32(font, record + 8, quint32(font.size()));
        writeU32(font, record + 12, quint32(table.size()));
        font.append(table);
        font.append((4 - font.size() % 4) % 4, '\0');
        return font;
    }
    return {};
}

// Loads a Liberation Sans 1.07 face under kLoadedFamily; false when it cannot be.
bool loadLiberationFace(const char *file, const char *style)
{
    QFile in(QLatin1String(kLiberationFolder) + QLatin1String(file));
    if (!in.open(QIODevice::ReadOnly) || in.size() > (qint64(16) << 20))
        return false;
    const QByteArray font = renamedFont(in.readAll(), QLatin1String(kLoadedFamily), QLatin1String(style));
    if (font.isEmpty())
        return false;
    const int id = QFontDatabase::addApplicationFontFromData(font);
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(kLoadedFamily));
}

QString chooseFamily()
{
    // A system may give Liberation Sans, or anything, when asked for Arial: only a font
    // that calls itself Arial is Arial.
    const QString arial = QStringLiteral("Arial");
    if (QFontInfo(QFont(arial)).family().compare(arial, Qt::CaseInsensitive) == 0)
        return arial;
    if (!loadLiberationFace("LiberationSans-Regular.ttf", "Regular"))
        return arial;
    loadLiberationFace("LiberationSans-Bold.ttf", "Bold"); // the splash window's title
    return QLatin1String(kLoadedFamily);
}

} // namespace

QString documentFontFamily()
{
    static const QString family = chooseFamily();
    return family;
}

QFont documentFont(double pointSize)
{
    QFont font(documentFontFamily());
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace glyphsmith
