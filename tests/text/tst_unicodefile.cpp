/*
 * Checks that unicodefile::detect sorts raw file bytes into a Form and that unicodefile::decode
 * turns them into text while reporting where the first bad input lies. Each data function fills a
 * QTest table whose rows the matching test fetches by column name, so names and types must agree
 * between the two.
 */
#include "testmain.h"

#include "text/unicodefile.h"

using namespace glyphsmith;
using unicodefile::Form;

// Registering Form with the meta-type system lets it serve as a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(unicodefile::Form)

class TestUnicodeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Form>("form");
        // Empty and pure ASCII input both expect None, so Utf8 is reported only once a multi-byte
        // sequence appears.
        QTest::newRow("empty") << QByteArray() << Form::None;
        QTest::newRow("ASCII") << QByteArray("+--+\r\n|  |\r\n+--+\r\n") << Form::None;
        QTest::newRow("UTF-8 box") << QByteArray("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n") << Form::Utf8;
        QTest::newRow("UTF-8 emoji") << QByteArray("hi \xF0\x9F\x98\x80") << Form::Utf8;
        // A BOM alone decides Utf8WithBom, even with nothing or only ASCII after it.
        QTest::newRow("UTF-8 BOM, ASCII after") << QByteArray("\xEF\xBB\xBFplain") << Form::Utf8WithBom;
        QTest::newRow("UTF-8 BOM only") << QByteArray("\xEF\xBB\xBF") << Form::Utf8WithBom;
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE\x50\x25", 4) << Form::Utf16Le;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x25\x50", 4) << Form::Utf16Be;
        // Windows-1252 glyph art: lead bytes C2-DF followed by something that is no
        // continuation byte, and high bytes alone.
        QTest::newRow("1252 art, lead byte then space")
            << QByteArray(" \xB8\xB7\xB4 ;;; ,'';  \xC2 \xDC! \xA6;\xA6;\r\n") << Form::None;
        QTest::newRow("1252 art, two lead bytes") << QByteArray("\xC3\xC3\xDF\xDF") << Form::None;
        QTest::newRow("1252 word at the end") << QByteArray("caf\xE9") << Form::None;
        QTest::newRow("1252 lead byte at the end") << QByteArray("art \xC2") << Form::None;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << Form::None;
        QTest::newRow("surrogate in UTF-8") << QByteArray("\xED\xA0\x80") << Form::None;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << Form::None;
        // One stray continuation byte after valid UTF-8 rejects the whole input, not just its
        // tail.
        QTest::newRow("UTF-8 then a stray byte") << QByteArray("\xE2\x94\x80 \x80") << Form::None;
        // Windows-1252 that happens to be valid UTF-8 reads as UTF-8; the window asks.
        QTest::newRow("1252 that is valid UTF-8") << QByteArray("\xC3\xA9") << Form::Utf8;
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Form, form);
        QCOMPARE(unicodefile::detect(bytes), form);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // firstInvalid is a byte offset into the whole input, BOM included, with -1 when every
        // byte decoded; each invalid spot becomes U+FFFD.
        QTest::addColumn<int>("firstInvalid");
        QTest::newRow("UTF-8") << QByteArray("\xE2\x95\x90x") << QStringLiteral("\u2550x") << -1;
        QTest::newRow("UTF-8, BOM dropped")
            << QByteArray("\xEF\xBB\xBF\xE2\x95\x90x") << QStringLiteral("\u2550x") << -1;
        // The BOM takes offsets 0 to 2 and 'a' offset 3, so the bad byte sits at offset 4.
        QTest::newRow("BOM, invalid byte") << QByteArray("\xEF\xBB\xBF"
                                                         "a\xFF"
                                                         "b")
                                           << QStringLiteral("a\uFFFDb") << 4;
        // A truncated sequence starting at offset 3 yields one U+FFFD, not one per byte.
        QTest::newRow("BOM, cut sequence counts once")
            << QByteArray("\xEF\xBB\xBF\xE2\x95") << QStringLiteral("\uFFFD") << 3;
        QTest::newRow("UTF-16 LE, pair") << QByteArray("\xFF\xFE"
                                                       "A\0\x3D\xD8\x00\xDE",
                                                       8)
                                         << QStringLiteral("A\U0001F600") << -1;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x25\x50\x00\x0A", 6) << QStringLiteral("\u2550\n")
                                   << -1;
        // After the two-byte BOM and 'A' at offsets 2 and 3, the lone byte at offset 4 becomes one
        // U+FFFD.
        QTest::newRow("UTF-16 LE, odd byte") << QByteArray("\xFF\xFE"
                                                           "A\0B",
                                                           5)
                                             << QStringLiteral("A\uFFFD") << 4;
        // The unpaired low surrogate is the first unit after the BOM, hence offset 2, and the 'A'
        // after it survives.
        QTest::newRow("UTF-16 LE, lone surrogate") << QByteArray("\xFF\xFE\x00\xDC"
                                                                 "A\0",
                                                                 6)
                                                   << QStringLiteral("\uFFFDA") << 2;
        // Without a BOM and with invalid UTF-8, detect gives None and decode reads Windows-1252,
        // where 0x80 is the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("\x80\xA6") << QStringLiteral("\u20AC\u00A6") << -1;
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, firstInvalid);
        // Feeding detect's verdict into decode means each row tests both functions together.
        const unicodefile::Decoded decoded = unicodefile::decode(bytes, unicodefile::detect(bytes));
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.firstInvalid, firstInvalid);
    }
};

GLYPHSMITH_TEST(TestUnicodeFile)
#include "tst_unicodefile.moc"
