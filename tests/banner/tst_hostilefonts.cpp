// Font files that are not what they claim: each is refused with a message naming the file
// and the problem, in bounded time and memory, and a banner beyond the limits is refused
// before it is made.

#include "testmain.h"

#include "banner/banner.h"
#include "banner/bannerfonts.h"

#include <QTemporaryDir>

#include <zlib.h>

using namespace glyphsmith;
using glyphsmith::testing::writeFile;

namespace {

// A small font of `height` rows whose 102 required characters are "ab" on every row, then
// `extra` code-tagged characters.
QByteArray tinyFont(int height = 2, int extra = 0)
{
    QByteArray font = "flf2a$ " + QByteArray::number(height) + " 1 4 0 1\ncomment\n";
    // The first 102 are the required characters, given in order without a tag. From 102 on, each
    // is tagged 0x100 + i, so the first extra is 358 and the second 359.
    for (int i = 0; i < 102 + extra; ++i) {
        if (i >= 102)
            font += QByteArray::number(0x100 + i) + " tagged\n";
        // Every row ends in "@" and the last row in "@@"; "ab" is 2 columns, within the longest
        // line of 4 that the header gives.
        for (int r = 0; r < height; ++r)
            font += r + 1 == height ? "ab@@\n" : "ab@\n";
    }
    return font;
}

void put16(QByteArray &b, quint32 v)
{
    // Little-endian, as zip stores its numbers; the value is cut to 16 bits.
    b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    // The low half goes first, which gives the little-endian 32-bit value.
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A zip archive of one deflated file, as toilet-fonts packs its fonts.
QByteArray zipOf(const QByteArray &file)
{
    z_stream s{};
    // Level 9 with negative window bits gives raw deflate without the zlib header, the form a zip
    // entry holds.
    deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound makes the buffer large enough for one deflate call with Z_FINISH to finish the
    // stream; the buffer is then cut to total_out.
    QByteArray packed(qsizetype(deflateBound(&s, uLong(file.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.constData()));
    s.avail_in = uInt(file.size());
    s.next_out = reinterpret_cast<Bytef *>(packed.data());
    s.avail_out = uInt(packed.size());
    deflate(&s, Z_FINISH);
    packed.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    // The CRC-32 of the uncompressed file, which both headers carry.
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size())));
    QByteArray zip;
    // Writes the local header (central false) or the central directory entry (central true). Both
    // give compression method 8 (deflate), the same checksum and sizes, and a name length of 1 for
    // the one-byte name "-".
    auto header = [&](quint32 signature, bool central) {
        put32(zip, signature);
        if (central)
            put16(zip, 20);
        for (quint32 v : {20u, 0u, 8u, 0u, 0u})
            put16(zip, v);
        put32(zip, crc);
        put32(zip, quint32(packed.size()));
        put32(zip, quint32(file.size()));
        put16(zip, 1);
        put16(zip, 0);
        if (central) {
            for (int i = 0; i < 4; ++i)
                put16(zip, 0);
            put32(zip, 0);
            put32(zip, 0);
        }
        zip += '-';
    };
    // The local header sits at offset 0 and takes 30 bytes plus the name, so the deflated data
    // starts at offset 31.
    header(0x04034b50, false);
    zip += packed;
    // This offset of the directory, and its size below, are what the end record states.
    const quint32 directory = quint32(zip.size());
    header(0x02014b50, true);
    const quint32 directorySize = quint32(zip.size()) - directory;
    put32(zip, 0x06054b50);
    // Disk numbers 0, and one entry on this disk and in all.
    for (quint32 v : {0u, 0u, 1u, 1u})
        put16(zip, v);
    put32(zip, directorySize);
    put32(zip, directory);
    // No archive comment.
    put16(zip, 0);
    return zip;
}

QByteArray cut(const QByteArray &bytes, qsizetype size)
{
    return bytes.first(size);
}

QByteArray withByte(QByteArray bytes, qsizetype at, char byte)
{
    bytes[at] = byte;
    return bytes;
}

} // namespace

class TestHostileFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void goodFontsRead()
    {
        QTemporaryDir dir;
        // The same font, plain and zipped, must read alike; both are written under the same name
        // tiny.flf.
        for (const QByteArray &bytes : {tinyFont(), zipOf(tinyFont())}) {
            const QString path = dir.filePath(QStringLiteral("tiny.flf"));
            QVERIFY(writeFile(path, bytes));
            FigFont font;
            QString error;
            QVERIFY2(loadBannerFont(path, &font, &error), qPrintable(error));
            QCOMPARE(font.height(), 2);
            // x and y each draw "ab" on both rows, so each row is "abab", ended by CR LF.
            QCOMPARE(makeBanner(font, "xy").text, QByteArray("abab\r\nabab\r\n"));
        }
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const QByteArray font = tinyFont();
        const QByteArray zip = zipOf(font);
        QTest::newRow("empty") << QByteArray()
                               << "it is not a FIGlet font: it does not start with flf2a or tlf2a.";
        QTest::newRow("text") << QByteArray("Hello\n") << "it is not a FIGlet font";
        QTest::newRow("header without counts") << QByteArray("flf2a$ 6 5\n") << "does not give the height";
        QTest::newRow("header without a line end") << QByteArray("flf2a") << "does not give the height";
        QTest::newRow("absurd height")
            << QByteArray("flf2a$ 99999999999 5 16 15 0\n")
            << "asks for characters 2147483648 rows high; a font may have at most 256";
        // The header claims 2147483647 comment lines, the largest int, but the file ends after
        // two.
        QTest::newRow("absurd comment")
            << QByteArray("flf2a$ 1 1 4 0 2147483647 0\nsome\ncomment\n")
            << "ends inside its comment, which the header gives as 2147483647 lines";
        // A third of the way in falls among the untagged characters; the message quotes the one
        // the file ends in.
        QTest::newRow("cut inside the ASCII characters")
            << cut(font, font.size() / 3) << "ends inside the character \"";
        // tinyFont(3, 2) ends with character 359, whose last row "ab@@\n" is 5 bytes. Cutting 5
        // bytes removes that row and leaves 359 one row short.
        QTest::newRow("cut inside a tagged character")
            << cut(tinyFont(3, 2), tinyFont(3, 2).size() - 5) << "ends inside the character 359";
        // replace changes the one row of every character to 5000 x's; the space, as the first
        // character, is the one reported.
        QTest::newRow("row too wide")
            << QByteArray(tinyFont(1).replace("ab@@\n", QByteArray(5000, 'x') + "@@\n"))
            << "draws the character \" \" wider than 4096 columns";
        // 102 + 65537 gives 65639 characters, more than 65536.
        QTest::newRow("too many characters") << tinyFont(1, 65537) << "defines more than 65536 characters";
        // 9 << 20 is 9 MiB of body after the header, over the 8 MB limit.
        QTest::newRow("larger than 8 MB")
            << QByteArray("flf2a$ 1 1 4 0 0\n" + QByteArray(9 << 20, 'x')) << "it is larger than 8 MB";
        // The end record is 22 bytes, so dropping the last 10 leaves it incomplete.
        QTest::newRow("zip cut short")
            << cut(zip, zip.size() - 10) << "it is a damaged zip archive: the directory";
        // Keeps the first 50 bytes (the local header, the name and part of the data), then the
        // directory onward, so the directory starts earlier than the offset in the end record.
        QTest::newRow("zip data cut")
            << cut(zip, 50) + zip.sliced(zip.indexOf("PK\x01\x02"))
            << "it is a damaged zip archive: its directory is not where its end record says";
        // Offset 40 lies in the deflated data, which starts at 31; XOR with 0x55 changes that
        // byte.
        QTest::newRow("zip data changed")
            << withByte(zip, 40, char(zip[40] ^ 0x55)) << "it is a damaged zip archive";
        // Offset 16 of the central directory entry holds its CRC-32; writing 'X' there makes it
        // disagree with the data.
        QTest::newRow("zip checksum wrong")
            << withByte(zip, zip.indexOf("PK\x01\x02") + 16, 'X') << "does not match its checksum";
        QByteArray bomb = zip;
        // Offset 24 of the entry holds the uncompressed size. Writing 0x10 to its top byte adds
        // 0x10 << 24, which is 256 MiB, to the small true size, while the data stays the same.
        const qsizetype size = bomb.indexOf("PK\x01\x02") + 24;
        bomb[size + 3] = 0x10;
        QTest::newRow("zip of 256 MB") << bomb << "more than the 8 MB a font may have";
        // A well-formed zip whose one file is not a font.
        QTest::newRow("zip of something else") << zipOf("<html>") << "it is not a FIGlet font";
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // The name holds a space, and the message must quote the whole path.
        const QString path = dir.filePath(QStringLiteral("bad font.flf"));
        QVERIFY(writeFile(path, bytes));
        FigFont font;
        QString error;
        QVERIFY(!loadBannerFont(path, &font, &error));
        // Every refusal starts by naming the file in quotes, then gives its problem, which must
        // contain the row's phrase.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot use the font \"%1\": ").arg(path)),
                 qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
    }

    void bannerLimits()
    {
        FigFont font;
        QString error;
        QVERIFY2(font.parse(tinyFont(), &error), qPrintable(error));
        // 4097 characters, one more than the limit.
        QCOMPARE(makeBanner(font, QByteArray(4097, 'x')).error,
                 QStringLiteral("The text of a banner may have at most 4096 characters; this one has 4097"));
        // Every line of a right-to-left font is as wide as FIGlet's width: a few hundred line
        // breaks would make more than the limit.
        QByteArray rightToLeft = tinyFont(6);
        // A sixth header number of 1 sets right-to-left printing.
        rightToLeft.replace("flf2a$ 6 1 4 0 1", "flf2a$ 6 1 4 0 1 1");
        QVERIFY2(font.parse(rightToLeft, &error), qPrintable(error));
        QVERIFY(font.rightToLeft());
        // 100 line breaks would give 100 × 6 rows of 32766 characters plus CR LF, which is
        // 19,660,800 bytes, so they are refused; 50 give 9,830,400 bytes and are made.
        QCOMPARE(makeBanner(font, QByteArray(100, '\n')).error,
                 QStringLiteral("The banner would have more than 16 million characters"));
        QCOMPARE(makeBanner(font, QByteArray(50, '\n')).text.size(), 50 * 6 * (32766 + 2));
    }
};

GLYPHSMITH_TEST(TestHostileFonts)
#include "tst_hostilefonts.moc"
