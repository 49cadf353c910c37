/*
 * Checks the byte coding for compressed macro text against its table, kCodingTable. The first test
 * checks the table's own rules: ten distinct sources including CR and LF, and ten distinct low
 * control-byte targets. The next test runs all 256 bytes through fn5320, which turns each source
 * into its target, and fn5208, which turns each target back into its source. A data-driven round
 * trip shows that coding keeps the length, removes every line break and decodes back to the input.
 * The last test shows the one case that does not round trip: a target byte already in the plain
 * text.
 */
#include "testmain.h"

#include "compression/coding.h"
#include "text/codec.h"

#include <QSet>

using namespace glyphsmith;

namespace {

// Bytes 0 to 255 in order, so the index of each byte equals its value.
QByteArray allBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

bool isAlphanumeric(uchar b)
{
    // The byte is read as a code page 1252 character, so high bytes are judged by the letter they
    // show, not by their raw value.
    return QChar(cp1252::toUnicode(b)).isLetterOrNumber();
}

} // namespace

class TestCoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableFollowsItsRules()
    {
        // Sets drop repeats, so a table with a duplicated source or target would give fewer than
        // ten and fail the size checks.
        QSet<uchar> sources, targets;
        for (const CodingPair &p : kCodingTable) {
            sources.insert(uchar(p.source));
            targets.insert(uchar(p.target));
        }
        QCOMPARE(sources.size(), 10);
        QCOMPARE(targets.size(), 10);
        QVERIFY(sources.contains('\r'));
        QVERIFY(sources.contains('\n'));
        for (uchar s : sources) {
            if (s == '\r' || s == '\n')
                continue;
            // Printable, and a stroke or dot rather than a letter or digit.
            const QChar ch(cp1252::toUnicode(s));
            QVERIFY2(s > 0x20 && ch.isPrint() && !ch.isSpace() && !ch.isLetterOrNumber(),
                     qPrintable(QString::number(s, 16)));
        }
        // Bytes a target may never be, even though they lie in the 0x01 to 0x1F range checked
        // below.
        const QList<uchar> keptOut = {0x00, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1A, 0x1B};
        for (uchar t : targets) {
            QVERIFY2(t >= 0x01 && t <= 0x1F, qPrintable(QString::number(t, 16)));
            QVERIFY2(!keptOut.contains(t), qPrintable(QString::number(t, 16)));
            // A byte that is both a target and a source would make decoding ambiguous, so the two
            // sets must not overlap.
            QVERIFY2(!sources.contains(t), qPrintable(QString::number(t, 16)));
        }
        // isCodingTarget must agree with the table for every byte value, not only for the ten
        // targets.
        for (int b = 0; b < 256; ++b)
            QCOMPARE(isCodingTarget(char(b)), targets.contains(uchar(b)));
    }

    // Every byte: a source becomes its target, every other byte passes through, both ways.
    void everyByteCodes()
    {
        const QByteArray all = allBytes();
        // Both directions are applied to the same raw 256 bytes, so coding and decoding are each
        // checked alone, not only as a pair.
        const QByteArray coded = fn5320(all);
        const QByteArray decoded = fn5208(all);
        QCOMPARE(coded.size(), 256);
        QCOMPARE(decoded.size(), 256);
        for (int b = 0; b < 256; ++b) {
            char expectCoded = char(b), expectDecoded = char(b);
            for (const CodingPair &p : kCodingTable) {
                if (uchar(p.source) == b)
                    expectCoded = p.target;
                if (uchar(p.target) == b)
                    expectDecoded = p.source;
            }
            QCOMPARE(coded.at(b), expectCoded);
            QCOMPARE(decoded.at(b), expectDecoded);
            // Letters and digits are never sources, so coding leaves them as they are.
            if (isAlphanumeric(uchar(b)))
                QCOMPARE(coded.at(b), char(b));
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("letters and digits") << QByteArray("Put Text Here 0123456789");
        QTest::newRow("glyph art") << QByteArray(
            "\xB8.\xB7\xB4\xAF`\xB7.,\xB8\r\n/\\_/\\ -- \xA8`\xB7.,\r\n");
        QTest::newRow("only line breaks") << QByteArray("\r\n\r\n\n\r");
        QByteArray nonTargets;
        for (int b = 0; b < 256; ++b) {
            if (!isCodingTarget(char(b)))
                nonTargets.append(char(b));
        }
        // Targets are left out because a target in plain text decodes to its source (see the last
        // test); repeating the bytes 300 times gives a long input.
        QTest::newRow("every byte that is not a target") << nonTargets.repeated(300);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray coded = fn5320(plain);
        // Coding swaps one byte for one byte, so the length never changes. CR and LF are both
        // sources, so neither can survive coding.
        QCOMPARE(coded.size(), plain.size());
        QVERIFY(!coded.contains('\r'));
        QVERIFY(!coded.contains('\n'));
        QCOMPARE(fn5208(coded), plain);
    }

    // A target character already in the plain text comes back as its source.
    void targetInPlainTextDecodesToItsSource()
    {
        for (const CodingPair &p : kCodingTable) {
            const QByteArray plain = QByteArray("a") + p.target + "b";
            // A target is not a source, so coding passes it through unchanged.
            QCOMPARE(fn5320(plain), plain);
            // Decoding cannot tell that target from a coded byte, so "a<target>b" comes back as
            // "a<source>b" and does not round trip.
            QCOMPARE(fn5208(fn5320(plain)), QByteArray("a") + p.source + "b");
        }
    }
};

GLYPHSMITH_TEST(TestCoding)
#include "tst_coding.moc"
