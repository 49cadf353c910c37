/*
 * Checks the decorated-line generator: the sizes of its outer, middle and inner decoration tables,
 * every row's left and right pieces, how a line is built around the placeholder, and the seeded
 * and clock-based draws of row values. The decoration tests read rows through the `table`, `left`
 * and `right` helpers, which use the same 1-based values the generator's draws produce, so a table
 * lookup and a built line can be compared byte for byte.
 */
#include "testmain.h"

#include "effects/generator.h"
#include "text/codec.h"

#include <QSet>

#include <array>

using namespace glyphsmith;

namespace {

// Enumerator order must match the `names` array in `decorations_data`, which is indexed by these
// values.
enum Table { Outer, Middle, Inner };

// Any value other than Outer or Middle falls to the inner table.
std::span<const DecorationPair> table(int which)
{
    switch (which) {
    case Outer:
        return outerDecorations();
    case Middle:
        return middleDecorations();
    default:
        return innerDecorations();
    }
}

QByteArray left(int which, int value)
{
    // Values are 1-based, so row 1 is index 0; value must lie between 1 and the table's size.
    return table(which)[value - 1].left;
}
QByteArray right(int which, int value)
{
    return table(which)[value - 1].right;
}

} // namespace

class TestGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableSizes()
    {
        // These counts are the value ranges that the draw tests below expect, such as 1 to 14 for
        // the middle table.
        QCOMPARE(outerDecorations().size(), size_t(11));
        QCOMPARE(middleDecorations().size(), size_t(14));
        QCOMPARE(innerDecorations().size(), size_t(11));
    }

    // Every row against its byte columns and, independently, against its text as shown.
    void decorations_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("leftText");
        QTest::addColumn<QString>("rightText");
        QTest::addColumn<QByteArray>("leftHex");
        QTest::addColumn<QByteArray>("rightHex");
        // Short aliases keep each row on one line; `t` is passed on as an int so the test slot can
        // call `table(which)`.
        const Table o = Outer, m = Middle, i = Inner;
        auto row = [](Table t, int value, const char *l, const char *r, const char *lh, const char *rh) {
            static const char *names[] = {"outer", "middle", "inner"};
            // Names rows such as "middle 6", so a failure names the table and value.
            QTest::addRow("%s %d", names[t], value)
                << int(t) << value << QString::fromUtf8(l) << QString::fromUtf8(r) << QByteArray(lh)
                << QByteArray(rh);
        };
        // Each row gives its text as UTF-8 and its bytes as space-separated hex pairs, so a wrong
        // byte and a wrong decoding fail separately.
        row(o, 1, "«—·", "·—»", "AB 97 B7", "B7 97 BB");
        row(o, 2, "· ·· ···", "··· ·· ·", "B7 20 B7 B7 20 B7 B7 B7", "B7 B7 B7 20 B7 B7 20 B7");
        row(o, 3, "‹–·´`·", "·´`·–›", "8B 96 B7 B4 60 B7", "B7 B4 60 B7 96 9B");
        row(o, 4, "‹«-·´¯`·", "·´¯`·-»›", "8B AB 2D B7 B4 AF 60 B7", "B7 B4 AF 60 B7 2D BB 9B");
        row(o, 5, "‹)—•", "•—(›", "8B 29 97 95", "95 97 28 9B");
        row(o, 6, "\u00AD··.·´`·÷", "÷·´`·.··-", "AD B7 B7 2E B7 B4 60 B7 F7", "F7 B7 B4 60 B7 2E B7 B7 2D");
        row(o, 7, "‹–·˜`·", "·´˜·–›", "8B 96 B7 98 60 B7", "B7 B4 98 B7 96 9B");
        row(o, 8, "«\u00AD._.–", "–._.-»", "AB AD 2E 5F 2E 96", "96 2E 5F 2E 2D BB");
        row(o, 9, "‹/`·–•·", "·•–·´\\›", "8B 2F 60 B7 96 95 B7", "B7 95 96 B7 B4 5C 9B");
        row(o, 10, "•)", "(•", "95 29", "28 95");
        row(o, 11, "·   ·  · ··÷÷", "÷÷·· ·  ·   ·", "B7 20 20 20 B7 20 20 B7 20 B7 B7 F7 F7",
            "F7 F7 B7 B7 20 B7 20 20 B7 20 20 20 B7");
        row(m, 1, "´¯¯`v´¯`", "´¯`v´¯¯`", "B4 AF AF 60 76 B4 AF 60", "B4 AF 60 76 B4 AF AF 60");
        row(m, 2, "÷· ÷", " ÷ ·÷", "F7 B7 20 F7", "20 F7 20 B7 F7");
        row(m, 3, "÷·´¨\\.·", "·./¨`·÷", "F7 B7 B4 A8 5C 2E B7", "B7 2E 2F A8 60 B7 F7");
        row(m, 4, "–·–·", "·–·–", "96 B7 96 B7", "B7 96 B7 96");
        row(m, 5, "·´\\/`·", "·´\\/`·", "B7 B4 5C 2F 60 B7", "B7 B4 5C 2F 60 B7");
        row(m, 6, "‹ ´¯'·.·", "·.·‘¯` ›", "8B 20 B4 AF 27 B7 2E B7", "B7 2E B7 91 AF 60 20 9B");
        row(m, 7, "·.¸.·¨·", "·¨·.¸.·", "B7 2E B8 2E B7 A8 B7", "B7 A8 B7 2E B8 2E B7");
        row(m, 8, "./¯`·", "·´¯\\.", "2E 2F AF 60 B7", "B7 B4 AF 5C 2E");
        row(m, 9, "´`´\\.·÷", " ÷·./`´`", "B4 60 B4 5C 2E B7 F7", "20 F7 B7 2E 2F 60 B4 60");
        row(m, 10, ".·´¯`·.", ".·´¯`·.", "2E B7 B4 AF 60 B7 2E", "2E B7 B4 AF 60 B7 2E");
        row(m, 11, "·´`·", "·´`·", "B7 B4 60 B7", "B7 B4 60 B7");
        row(m, 12, "¨`·.,¸,.·´¨", "¨`·.,¸,.·´¨", "A8 60 B7 2E 2C B8 2C 2E B7 B4 A8",
            "A8 60 B7 2E 2C B8 2C 2E B7 B4 A8");
        row(m, 13, "¸.·´\\¸.", "¸.·´\\¸.", "B8 2E B7 B4 5C B8 2E", "B8 2E B7 B4 5C B8 2E");
        row(m, 14, "'˜¨`'~·", "·~'`¨˜'", "27 98 A8 60 27 7E B7", "B7 7E 27 60 A8 98 27");
        row(i, 1, "·• ", "•·", "B7 95 20", "95 B7");
        row(i, 2, "–( ", " )–", "96 28 20", "20 29 96");
        row(i, 3, "··[ ", " ]··", "B7 B7 5B 20", "20 5D B7 B7");
        row(i, 4, "´`·•", "•·´`", "B4 60 B7 95", "95 B7 B4 60");
        row(i, 5, "-·{", "}·-", "2D B7 7B", "7D B7 2D");
        row(i, 6, "·••", "••·", "B7 95 95", "95 95 B7");
        row(i, 7, "{", "}", "7B", "7D");
        row(i, 8, "–·•", "•·–", "96 B7 95", "95 B7 96");
        row(i, 9, "\u00AD\u00AD‹(", ")›--", "AD AD 8B 28", "29 9B 2D 2D");
        row(i, 10, "·-{)", "(}-·", "B7 2D 7B 29", "28 7D 2D B7");
        row(i, 11, "•)", "(•", "95 29", "28 95");
    }
    void decorations()
    {
        QFETCH(int, which);
        QFETCH(int, value);
        QFETCH(QString, leftText);
        QFETCH(QString, rightText);
        QFETCH(QByteArray, leftHex);
        QFETCH(QByteArray, rightHex);
        // The spaces between hex pairs are skipped by `QByteArray::fromHex`.
        QCOMPARE(left(which, value), QByteArray::fromHex(leftHex));
        QCOMPARE(right(which, value), QByteArray::fromHex(rightHex));
        // Decoding the table bytes as cp1252 must give the UTF-8 text written in the row.
        QCOMPARE(cp1252::decode(left(which, value)), leftText);
        QCOMPARE(cp1252::decode(right(which, value)), rightText);
    }

    void exampleLine()
    {
        const QByteArray line = buildDecoratedLine({1, 4, 7});
        // Outer 1, middle 4 and inner 7 nest outward from the placeholder: the left pieces "«—·",
        // "–·–·" and "{", then the right pieces "}", "·–·–" and "·—»".
        QCOMPARE(cp1252::decode(line), QString::fromUtf8("«—·–·–·{ Put Text Here }·–·–·—»"));
    }

    void innerValueOneIsLopsided()
    {
        const QByteArray line = buildDecoratedLine({10, 4, 1});
        // Inner row 1's left piece ends in a blank and its right piece does not, so the
        // placeholder gets two blanks before it and one after.
        QVERIFY2(line.contains("\x95  Put Text Here \x95"), line.constData());
    }

    // Every combination nests the three pairs around the placeholder in order, each
    // value picks its own row, and no two combinations give the same line.
    void everyLineIsBuiltFromItsOwnRows()
    {
        QSet<QByteArray> lines;
        for (int o = 1; o <= 11; ++o) {
            for (int m = 1; m <= 14; ++m) {
                for (int i = 1; i <= 11; ++i) {
                    const QByteArray line = buildDecoratedLine({o, m, i});
                    // Left pieces go outer to inner and right pieces inner to outer, mirroring the
                    // nesting.
                    const QByteArray expected = left(Outer, o) + left(Middle, m) + left(Inner, i) +
                                                " Put Text Here " + right(Inner, i) + right(Middle, m) +
                                                right(Outer, o);
                    QCOMPARE(line, expected);
                    // The bounds are the sizes of the shortest and longest combinations checked
                    // below.
                    QVERIFY2(line.size() >= 29 && line.size() <= 71,
                             qPrintable(QStringLiteral("%1 %2 %3 gives %4 characters")
                                            .arg(o)
                                            .arg(m)
                                            .arg(i)
                                            .arg(line.size())));
                    lines.insert(line);
                }
            }
        }
        // 11 × 14 × 11 = 1694, so every combination must give a distinct line.
        QCOMPARE(lines.size(), 1694);
        // The extremes are reached: the shortest and the longest combination.
        QCOMPARE(buildDecoratedLine({10, 4, 7}).size(), 29);
        // 13 + 11 + 4 + 15 + 4 + 11 + 13 = 71 with outer 11, middle 12 and inner 9.
        QCOMPARE(buildDecoratedLine({11, 12, 9}).size(), 71);
    }

    void drawsAreInRangeAndCoverEveryValue_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("outer") << 11;
        QTest::newRow("middle") << 14;
        QTest::newRow("inner") << 11;
        QTest::newRow("one") << 1;
    }
    void drawsAreInRangeAndCoverEveryValue()
    {
        QFETCH(int, count);
        // 1000 draws per value, so each value's expected count is exactly 1000, the figure used in
        // the chi-square sum.
        const int draws = 1000 * count;
        // Sized count + 1 so that a value indexes its own slot; slot 0 stays unused.
        QList<int> hits(count + 1, 0);
        for (int seed = 0; seed < draws; ++seed) {
            // Multiplying by 7919 spreads the consecutive seeds, and adding 1 keeps the first seed
            // from being zero.
            const int v = drawFromSeed(std::uint64_t(seed) * 7919u + 1u, count);
            QVERIFY2(v >= 1 && v <= count, qPrintable(QString::number(v)));
            ++hits[v];
        }
        // Chi-square over fixed seeds: deterministic, and far above what a uniform draw
        // gives (the 99.9999th percentile for 13 degrees of freedom is about 47).
        double chi = 0;
        for (int v = 1; v <= count; ++v) {
            QVERIFY2(hits[v] > 0, qPrintable(QStringLiteral("value %1 never drawn").arg(v)));
            // With count 1 every draw lands on value 1, so chi is 0; with 14 values there are 13
            // degrees of freedom.
            chi += double(hits[v] - 1000) * (hits[v] - 1000) / 1000.0;
        }
        QVERIFY2(chi < 60, qPrintable(QString::number(chi)));
    }

    void seededSequenceIsReproducible()
    {
        // The same variables are passed on every iteration, so each call must advance the seed it
        // is given for the sequence to move on.
        std::uint64_t a = 42, b = 42, c = 43;
        QList<int> first, second, other;
        for (int n = 0; n < 200; ++n) {
            const Draws da = drawsFromSequence(a);
            const Draws db = drawsFromSequence(b);
            const Draws dc = drawsFromSequence(c);
            first << da.outer << da.middle << da.inner;
            second << db.outer << db.middle << db.inner;
            other << dc.outer << dc.middle << dc.inner;
            QVERIFY(da.outer >= 1 && da.outer <= 11);
            QVERIFY(da.middle >= 1 && da.middle <= 14);
            QVERIFY(da.inner >= 1 && da.inner <= 11);
        }
        // Equal starting seeds must give identical sequences, and a different seed a different
        // one.
        QCOMPARE(first, second);
        QVERIFY(first != other);
        // The sequence moves on: 200 lines are not all the same line.
        QVERIFY(QSet<int>(first.begin(), first.end()).size() > 5);
    }

    void clockDrawsReachEveryRow()
    {
        std::array<QSet<int>, 3> seen;
        // Clock draws are not reproducible, so 3000 draws give each of the at most 14 values many
        // chances to appear.
        for (int n = 0; n < 3000; ++n) {
            const Draws d = drawsFromClock();
            QVERIFY(d.outer >= 1 && d.outer <= 11);
            QVERIFY(d.middle >= 1 && d.middle <= 14);
            QVERIFY(d.inner >= 1 && d.inner <= 11);
            seen[0].insert(d.outer);
            seen[1].insert(d.middle);
            seen[2].insert(d.inner);
        }
        QCOMPARE(seen[0].size(), 11);
        QCOMPARE(seen[1].size(), 14);
        QCOMPARE(seen[2].size(), 11);
    }
};

GLYPHSMITH_TEST(TestGenerator)
#include "tst_generator.moc"
