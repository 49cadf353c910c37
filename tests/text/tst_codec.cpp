/*
 * These tests cover the Windows-1252 codec. It converts bytes to a QString and back, converts
 * bytes straight to and from UTF-8, and maps one byte or one code point at a time. An encoding
 * result carries the bytes, with '?' for each character that has no byte, a count of those
 * characters, and the position of the first one. The tests check a round trip of all 256 bytes, a
 * table of fixed mappings, how unmappable text and malformed UTF-8 are counted, and that bytes
 * next to runs of ASCII convert as they do alone.
 */
#include "testmain.h"

#include "text/codec.h"

using namespace glyphsmith;

class TestCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyByteRoundTrips()
    {
        QByteArray all;
        // Each of the 256 byte values appears once, so a round trip that drops or merges any byte
        // fails the size check or the comparison.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        const cp1252::Encoded back = cp1252::encode(text);
        QCOMPARE(back.bytes, all);
        QCOMPARE(back.unmappable, 0);
        const QByteArray utf8 = cp1252::toUtf8(all);
        // The direct UTF-8 path must give the same bytes as going through a QString.
        QCOMPARE(utf8, text.toUtf8());
        QCOMPARE(cp1252::fromUtf8(utf8).bytes, all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // The five unassigned bytes decode to the C1 control of the same value, which is what lets
        // every byte come back unchanged.
        QTest::newRow("unassigned 81") << 0x81 << 0x81;
        QTest::newRow("unassigned 8D") << 0x8D << 0x8D;
        QTest::newRow("unassigned 8F") << 0x8F << 0x8F;
        QTest::newRow("unassigned 90") << 0x90 << 0x90;
        QTest::newRow("unassigned 9D") << 0x9D << 0x9D;
        QTest::newRow("single left angle") << 0x8B << 0x2039;
        QTest::newRow("small tilde") << 0x98 << 0x02DC;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("no-break space") << 0xA0 << 0xA0;
        QTest::newRow("middle dot") << 0xB7 << 0xB7;
        QTest::newRow("SUB") << 0x1A << 0x1A;
        QTest::newRow("NUL") << 0x00 << 0x00;
    }
    void knownCharacters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(cp1252::toUnicode(uchar(byte))), unicode);
        QCOMPARE(cp1252::fromUnicode(char32_t(unicode)), byte);
    }

    void unmappableCharactersAreReported_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::newRow("C1 control without a byte")
            << QStringLiteral("a\u0080b") << QByteArray("a?b") << 1 << 1;
        QTest::newRow("CJK") << QStringLiteral("\u00B7\u4E2D\u6587") << QByteArray("\xB7??") << 2 << 1;
        // The emoji is two UTF-16 units but gives one '?' and counts once, so "x😀y☃" gives "x?y?"
        // with a count of 2.
        QTest::newRow("emoji is one character")
            << QStringLiteral("x\U0001F600y\u2603") << QByteArray("x?y?") << 2 << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?") << 1 << 0;
        // When everything maps, the first-unmappable position is -1.
        QTest::newRow("all mappable") << QStringLiteral("\u20AC\u2039") << QByteArray("\x80\x8B") << 0 << -1;
    }
    void unmappableCharactersAreReported()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(int, first);
        const cp1252::Encoded e = cp1252::encode(text);
        QCOMPARE(e.bytes, bytes);
        QCOMPARE(e.unmappable, count);
        QCOMPARE(e.firstUnmappable, first);
        const cp1252::Encoded u = cp1252::fromUtf8(text.toUtf8());
        if (text.at(0).isSurrogate())
            return; // toUtf8 already replaced the lone surrogate
        QCOMPARE(u.bytes, bytes);
        QCOMPARE(u.unmappable, count);
        QCOMPARE(u.firstUnmappable, first);
    }

    void malformedUtf8IsUnmappable()
    {
        // The lead byte \xC3 followed by '(' gives one '?', and the '(' is kept as its own
        // character. The three-byte sequence \xE2\x82 is cut off at the end and gives a second
        // '?'.
        const cp1252::Encoded e = cp1252::fromUtf8(QByteArray("a\xC3\x28z\xE2\x82"));
        QCOMPARE(e.bytes, QByteArray("a?(z?"));
        QCOMPARE(e.unmappable, 2);
        QCOMPARE(e.firstUnmappable, 1);
    }

    // Runs of ASCII go through the conversions many bytes at a time: every byte, after a
    // run of every length and before one, converts as it does alone, both ways, and a
    // fault after a run is found where it is.
    void bytesAfterRunsOfAscii()
    {
        for (int run = 0; run < 20; ++run) {
            for (int b = 0; b < 256; ++b) {
                // The text is always 21 bytes long: byte b lands at every offset from 0 to 19,
                // with ASCII before and after it, and byte 255-b ends it. For example, run 3 and b
                // 0xE9 give "aaa\xE9", 16 newlines, then \x16.
                const QByteArray text =
                    QByteArray(run, 'a') + char(b) + QByteArray(19 - run, '\n') + char(255 - b);
                const QByteArray utf8 = cp1252::toUtf8(text);
                QCOMPARE(utf8, cp1252::decode(text).toUtf8());
                // The predicted length must equal the length actually produced.
                QCOMPARE(cp1252::utf8Length(text), utf8.size());
                // The buffer holds three bytes per input byte plus slack and is prefilled with
                // 0xFF, so only the length returned by the conversion is compared.
                QByteArray buffer(text.size() * 3 + 8, '\xFF');
                QCOMPARE(QByteArrayView(buffer.constData(), cp1252::toUtf8(text, buffer.data())), utf8);
                const cp1252::Encoded back = cp1252::fromUtf8(utf8);
                QCOMPARE(back.bytes, text);
                QCOMPARE(back.unmappable, 0);
            }
            // The faults are a bad continuation byte, a cut-off sequence, U+0080 (valid UTF-8 with
            // no byte), a CJK character and 0xFF (never valid in UTF-8). Each must become one '?'
            // right after the run.
            const QByteArray faults[] = {"\xC3\x28", "\xE2\x82", "\xC2\x80", "\xE4\xB8\xAD", "\xFF"};
            for (const QByteArray &fault : faults) {
                const cp1252::Encoded e = cp1252::fromUtf8(QByteArray(run, 'x') + fault + QByteArray(9, 'y'));
                QCOMPARE(e.firstUnmappable, run);
                QCOMPARE(e.bytes.left(run + 1), QByteArray(run, 'x') + '?');
                // The trailing 'y's show that conversion goes on normally after the fault.
                QVERIFY(e.bytes.endsWith(QByteArray(9, 'y')));
            }
        }
    }
};

GLYPHSMITH_TEST(TestCodec)
#include "tst_codec.moc"
