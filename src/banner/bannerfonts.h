#pragma once

// The fonts a banner may take: the FIGlet fonts that Debian's figlet and toilet-fonts
// packages install, and those the user puts in the program's data folder, each named by
// its file name without the extension.

#include "banner/figfont.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace glyphsmith {

/// The font a banner takes unless told otherwise.
inline constexpr char kDefaultBannerFont[] = "standard";

/// A font found in one of the folders.
struct BannerFontFile
{
    QString name; ///< the file name without .flf or .tlf
    QString path;
};

/// The folder of the user's own fonts: "glyphsmith/fonts" in the user's data folder
/// (~/.local/share/glyphsmith/fonts), the same for the windows and glyphsmith-cli.
QString userBannerFontFolder();

/// The folders looked in, in order: the user's, then /usr/share/figlet.
QStringList bannerFontFolders();

/// Every .flf and .tlf font of the folders, by name; of two fonts of one name, the first
/// folder's (so a user's font takes the place of an installed one).
QList<BannerFontFile> bannerFonts();

/// The path of the font named `name`, or `name` itself when it is a path (it holds a "/",
/// or it ends in .flf or .tlf and names a file); a name with the extension, such as
/// "slant.flf", names the font of the folders otherwise. Sets `error` and returns an empty
/// string when no font has the name.
QString findBannerFont(const QString &name, QString *error);

/// Reads a font file, unpacking it when it is a zip archive. On failure returns false and
/// sets `error` to a message naming the file and the problem.
bool loadBannerFont(const QString &path, FigFont *font, QString *error);

} // namespace glyphsmith
