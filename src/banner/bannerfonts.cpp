/*
 * Finds and loads FIGlet fonts (.flf and .tlf) from two folders, the user's data folder and then
 * /usr/share/figlet. bannerFonts lists one entry per name and findBannerFont resolves a name or
 * path to a file. loadBannerFont reads a file, unpacks it first when it is a zip archive, and
 * parses it into a FigFont.
 */
#include "banner/bannerfonts.h"

#include "banner/fontarchive.h"
#include "text/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace glyphsmith {

QString userBannerFontFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/glyphsmith/fonts");
}

QStringList bannerFontFolders()
{
    return {userBannerFontFolder(), QStringLiteral("/usr/share/figlet")};
}

QList<BannerFontFile> bannerFonts()
{
    QList<BannerFontFile> fonts;
    for (const QString &folder : bannerFontFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.flf"), QStringLiteral("*.tlf")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &file : files) {
            const QString name = file.completeBaseName();
            // Names compare case-sensitively and the earlier folder wins, so a user font hides a
            // system font of the same name.
            const bool taken = std::any_of(fonts.cbegin(), fonts.cend(),
                                           [&name](const BannerFontFile &f) { return f.name == name; });
            if (!taken)
                fonts.append({name, file.filePath()});
        }
    }
    // Sorted case-insensitively after duplicates are dropped, so "Big" and "banner" come out as
    // banner, Big.
    std::sort(fonts.begin(), fonts.end(), [](const BannerFontFile &a, const BannerFontFile &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return fonts;
}

QString findBannerFont(const QString &name, QString *error)
{
    const bool fileName = name.endsWith(QLatin1String(".flf")) || name.endsWith(QLatin1String(".tlf"));
    // A name with a slash is used as a path as it stands, even if missing, and loading then
    // reports the problem; a bare .flf or .tlf name counts as a path only when it exists in the
    // working folder.
    if (name.contains(QLatin1Char('/')) || (fileName && QFileInfo::exists(name)))
        return name;
    // "slant.flf" names the font slant too, as long as no such file is in the working folder.
    const QString wanted = fileName ? name.chopped(4) : name;
    for (const BannerFontFile &font : bannerFonts()) {
        if (font.name == wanted)
            return font.path;
    }
    *error = QStringLiteral("No banner font is named \"%1\": the fonts are those of %2")
                 .arg(name, bannerFontFolders().join(QLatin1String(" and ")));
    return {};
}

bool loadBannerFont(const QString &path, FigFont *font, QString *error)
{
    QByteArray bytes;
    if (!readWholeFileWithinLimit(path, &bytes, error))
        return false;
    QString problem;
    bool ok = true;
    if (isZipArchive(bytes)) {
        QByteArray unpacked;
        ok = unpackFirstFile(bytes, kMaxFigFontBytes, &unpacked, &problem);
        // After a failed unpack, ok is false, so the parse below is skipped by the && and the
        // unpack problem is reported.
        bytes = unpacked;
    }
    ok = ok && font->parse(bytes, &problem);
    // The message uses displayPath of the file and the problem from the unpack or the parse,
    // whichever failed.
    if (!ok)
        *error = QStringLiteral("Cannot use the font \"%1\": it %2.").arg(displayPath(path), problem);
    return ok;
}

} // namespace glyphsmith
