// The FIGlet font reader on any bytes, zipped or not: what it accepts is within its limits,
// and a banner laid out in it keeps to the width, to the font's height and to the limits.

#include "fuzzcheck.h"

#include "banner/figlayout.h"
#include "banner/fontarchive.h"

using namespace glyphsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes = fuzzing::bytesOf(data, size);
    QByteArray unpacked;
    QString error;
    if (isZipArchive(bytes)) {
        if (!unpackFirstFile(bytes, kMaxFigFontBytes, &unpacked, &error)) {
            FUZZ_CHECK(!error.isEmpty());
            return 0;
        }
        FUZZ_CHECK(unpacked.size() <= kMaxFigFontBytes);
        bytes = unpacked;
    }
    FigFont font;
    if (!font.parse(bytes, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(font.height() >= 1 && font.height() <= kMaxFigFontHeight);
    FUZZ_CHECK(font.characterCount() <= kMaxFigFontCharacters + 103);
    const std::u32string text = U"Glyph, 42! /\\_|()[]{}<> \u00C4\u00DF\u20AC\tx\ny";
    for (int width : {2, 40, 32767}) {
        for (RightToLeftPadding padding : {RightToLeftPadding::ToWidth, RightToLeftPadding::ToWidest}) {
            const BannerLayout layout = layOutBanner(font, text, width, padding);
            // Tall and wide glyphs may make more than a banner may have: that is refused.
            if (!layout.error.isEmpty()) {
                FUZZ_CHECK(layout.lines.isEmpty() && layout.error.contains(QLatin1String("million")));
                continue;
            }
            FUZZ_CHECK(layout.lines.size() % font.height() == 0);
            for (const QString &line : layout.lines) {
                if (!font.rightToLeft() || padding == RightToLeftPadding::ToWidth)
                    FUZZ_CHECK(line.toStdU32String().size() <= size_t(width - 1));
            }
        }
    }
    return 0;
}
