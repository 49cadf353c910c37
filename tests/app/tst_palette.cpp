/*
 * Checks the fixed list of 190 byte strings that paletteItems returns, each addressed by a 1-based
 * item number, so item n sits at index n - 1. Items 1 to 159 are single bytes in four ascending
 * runs, which leave out the bytes 00 to 22, the digits, and the upper-case and lower-case letters.
 * Items 160 to 190 are multi-byte fragments. Each data-driven slot takes its rows from the
 * matching _data table, and the fragment test also decodes each item with cp1252::decode to match
 * the text as shown.
 */
#include "testmain.h"

#include "app/palette.h"
#include "text/codec.h"

#include <QSet>

using namespace glyphsmith;

class TestPalette : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void holds190DistinctItems()
    {
        const QList<QByteArray> &items = paletteItems();
        QCOMPARE(items.size(), 190);
        // Any repeated item is found through this set, and the failure message gives the 1-based
        // number of the later copy.
        QSet<QByteArray> seen;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QVERIFY2(!items[i].isEmpty(), qPrintable(QStringLiteral("item %1 is empty").arg(i + 1)));
            QVERIFY2(!seen.contains(items[i]),
                     qPrintable(QStringLiteral("item %1 repeats an earlier item").arg(i + 1)));
            seen.insert(items[i]);
        }
    }

    // The single characters come in four runs of ascending bytes.
    void singleCharacterRuns_data()
    {
        QTest::addColumn<int>("firstItem");
        QTest::addColumn<int>("firstByte");
        QTest::addColumn<int>("lastByte");
        // The runs fit end to end: 0x23 to 0x2F is 13 items (1 to 13), 0x3A to 0x40 is 7 (14 to
        // 20), and 0x5B to 0x60 is 6 (21 to 26).
        QTest::newRow("# to /") << 1 << 0x23 << 0x2F;
        QTest::newRow(": to @") << 14 << 0x3A << 0x40;
        QTest::newRow("[ to `") << 21 << 0x5B << 0x60;
        // 0x7B to 0xFF is 133 bytes, so this run fills items 27 to 159, leaving 160 to 190 for the
        // multi-byte items.
        QTest::newRow("{ to the last byte") << 27 << 0x7B << 0xFF;
    }
    void singleCharacterRuns()
    {
        QFETCH(int, firstItem);
        QFETCH(int, firstByte);
        QFETCH(int, lastByte);
        const QList<QByteArray> &items = paletteItems();
        for (int b = firstByte; b <= lastByte; ++b) {
            // For example, in the ": to @" run the byte 0x3C is item 14 + (0x3C - 0x3A) = 16, read
            // at index 15.
            const int item = firstItem + (b - firstByte);
            QCOMPARE(items.at(item - 1), QByteArray(1, char(b)));
        }
    }

    void namedItems_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1 is #") << 1 << QByteArray("#");
        QTest::newRow("30 is ~") << 30 << QByteArray("~");
        QTest::newRow("31 is DEL") << 31 << QByteArray("\x7F");
        // The last run starts at 0x7B as item 27, so DEL is item 31 and the soft hyphen is 31 +
        // (0xAD - 0x7F) = 77, which must hold the one byte and nothing more.
        QTest::newRow("soft hyphen is one byte") << 31 + (0xAD - 0x7F) << QByteArray("\xAD");
        QTest::newRow("159 is y diaeresis") << 159 << QByteArray("\xFF");
        QTest::newRow("160") << 160 << QByteArray("(\\/");
        QTest::newRow("190") << 190 << QByteArray("\xA8`\xB7.,\xB8,.\xB7\xB4\xA8");
    }
    void namedItems()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, bytes);
        QCOMPARE(paletteItems().at(item - 1), bytes);
    }

    // Each fragment against both its byte list and its text as shown.
    void fragments_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("hex");
        // Each row is named by its item number and holds the text as UTF-8, decoded into a
        // QString, together with the expected bytes written as spaced hex.
        auto row = [](int item, const char *utf8, const char *hex) {
            QTest::newRow(QByteArray::number(item).constData())
                << item << QString::fromUtf8(utf8) << QByteArray(hex);
        };
        row(160, "(\\/", "28 5C 2F");
        row(161, "¯\\/", "AF 5C 2F");
        row(162, "/²›", "2F B2 9B");
        row(163, "\\›", "5C 9B");
        row(164, "·.·", "B7 2E B7");
        row(165, "\\/\\/", "5C 2F 5C 2F");
        row(166, "|-|", "7C 2D 7C");
        row(167, "/<", "2F 3C");
        row(168, "|<", "7C 3C");
        row(169, "´¯¯`", "B4 AF AF 60");
        row(170, "·´`·", "B7 B4 60 B7");
        row(171, "|2", "7C 32");
        row(172, "v^v", "76 5E 76");
        row(173, "(V¯)", "28 56 AF 29");
        row(174, "/X\\", "2F 58 5C");
        row(175, "\\X/", "5C 58 2F");
        row(176, "\\\\'", "5C 5C 27");
        row(177, ".·´¯`·.", "2E B7 B4 AF 60 B7 2E");
        row(178, "_,)\\_", "5F 2C 29 5C 5F");
        row(179, "¯`)/¯¯", "AF 60 29 2F AF AF");
        row(180, "¯`'¯)", "AF 60 27 AF 29");
        row(181, "·´\\/`·", "B7 B4 5C 2F 60 B7");
        row(182, ":·.", "3A B7 2E");
        row(183, "'˜¨`'~·", "27 98 A8 60 27 7E B7");
        row(184, "¸,.-~·", "B8 2C 2E 2D 7E B7");
        row(185, "~-.,¸", "7E 2D 2E 2C B8");
        row(186, "¸.·´\\¸.", "B8 2E B7 B4 5C B8 2E");
        row(187, "¸.-~··´'´¨", "B8 2E 2D 7E B7 B7 B4 27 B4 A8");
        row(188, "¸..-·~·-.", "B8 2E 2E 2D B7 7E B7 2D 2E");
        row(189, "¸,.-~~-,¸", "B8 2C 2E 2D 7E 7E 2D 2C B8");
        row(190, "¨`·.,¸,.·´¨", "A8 60 B7 2E 2C B8 2C 2E B7 B4 A8");
    }
    void fragments()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QByteArray, hex);
        const QByteArray bytes = paletteItems().at(item - 1);
        // QByteArray::fromHex skips the spaces between the hex pairs, so "28 5C 2F" becomes three
        // bytes.
        QCOMPARE(bytes, QByteArray::fromHex(hex));
        // Both sides must agree: the raw bytes, and the text they decode to, which is what the
        // user sees.
        QCOMPARE(cp1252::decode(bytes), text);
    }
};

GLYPHSMITH_TEST(TestPalette)
#include "tst_palette.moc"
