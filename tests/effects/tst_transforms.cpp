/*
 * Checks byte-level text transforms: reversing a whole text with fn5128, the Compress substitution
 * in fn5198 and its detail variant, mirroring each line in place with flipText, and the fixed
 * flame block with the effect that prepends it. Compress is also written out here, slowly and
 * position by position, so the fast code can be checked against the table it follows. Most tests
 * pair a _data slot, which adds named rows, with a slot of the same name that fetches each row and
 * compares. The random tests use fixed seeds, so each run draws the same texts and any failure
 * repeats.
 */
#include "testmain.h"

#include "effects/transforms.h"
#include "text/codec.h"

#include <random>

using namespace glyphsmith;

namespace {

// The Compress substitution exactly as its rules read, one position at a time with
// the three-, two- and one-character windows: the yardstick for the real one.
QByteArray compressByTheRules(const QByteArray &text)
{
    // One line of the substitution table: a pattern and the bytes that replace it.
    struct Row
    {
        QByteArray pattern, replacement;
    };
    // The three-character rows are tried before any two-character row at a position, so " / "
    // gives ";/;" and not the ";/" of the shorter row.
    const Row rows3[] = {{" / ", ";/;"}, {" \\ ", ";\\;"}};
    const Row rows2[] = {{" /", ";/"},       {"\\ ", "\\;"},    {" <", "\x8B<"}, {"> ", ">\x9B"},
                         {"O ", "O)"},       {" O", "(O"},      {"0 ", "0)"},    {" 0", "(0"},
                         {" \xA6", "'\xA6"}, {"\xA6 ", "\xA6'"}};
    QByteArray out;
    // skip counts the characters already covered by the last replacement, which must not be copied
    // again as singles.
    int skip = 0;
    for (qsizetype i = 1; i <= text.size() + 1; ++i) {
        // mid clips at the end of the text, so near the end w3 and w2 are shorter than their rows
        // and cannot match them; "a /" thus ends in ";/" from the two-character row.
        const QByteArray w3 = text.mid(i - 1, 3), w2 = text.mid(i - 1, 2), w1 = text.mid(i - 1, 1);
        bool matched = false;
        // skip does not stop matching: each position is still tried against every row, which is
        // how overlapping matches share characters. " O O O " gives "(O" at 0, "O)" at 1, "(O" at
        // 2 and so on, "(OO)(OO)(OO)", and the last space is dropped as covered.
        for (const Row &r : rows3) {
            if (!matched && w3 == r.pattern) {
                out += r.replacement;
                skip = 2;
                matched = true;
            }
        }
        for (const Row &r : rows2) {
            if (!matched && w2 == r.pattern) {
                out += r.replacement;
                skip = 1;
                matched = true;
            }
        }
        if (!matched) {
            if (skip > 0)
                --skip;
            else
                out += w1;
        }
    }
    return out;
}

// All 256 byte values in ascending order, NUL and the upper half included.
QByteArray allBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

} // namespace

class TestTransforms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row is a text and the same bytes in reverse order; CR LF turns into LF CR, since lines
    // are not kept together.
    void reverse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("reversed");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one") << QByteArray("a") << QByteArray("a");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("cba");
        QTest::newRow("line break turns round") << QByteArray("ab\r\n") << QByteArray("\n\rba");
        QTest::newRow("NUL and high bytes") << QByteArray("\x00\xAB\xFF", 3) << QByteArray("\xFF\xAB\x00", 3);
        QByteArray all = allBytes();
        QByteArray back = all;
        std::reverse(back.begin(), back.end());
        QTest::newRow("all bytes") << all << back;
    }
    void reverse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, reversed);
        // fn5128 is expected to return the bytes in reverse order, whatever they are.
        QCOMPARE(fn5128(text), reversed);
    }

    // 40000 bytes cycling through a to z: the ends swap, the size stays, and reversing twice gives
    // the text back.
    void reverseLongText()
    {
        QByteArray text;
        for (int n = 0; n < 40000; ++n)
            text.append(char('a' + n % 26));
        const QByteArray r = fn5128(text);
        QCOMPARE(r.size(), text.size());
        QCOMPARE(r.front(), text.back());
        QCOMPARE(r.back(), text.front());
        QCOMPARE(fn5128(r), text);
    }

    // Each row is a text and what the Compress substitution makes of it.
    void compress_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("result");
        // One row of the table at a time.
        QTest::newRow("row 1") << QByteArray("a / b") << QByteArray("a;/;b");
        QTest::newRow("row 2, then row 4 on its tail") << QByteArray("a \\ b") << QByteArray("a;\\;\\;b");
        QTest::newRow("row 3") << QByteArray("a /b") << QByteArray("a;/b");
        QTest::newRow("row 4") << QByteArray("x\\ y") << QByteArray("x\\;y");
        QTest::newRow("row 5") << QByteArray("a <") << QByteArray("a\x8B<");
        QTest::newRow("row 6") << QByteArray("> a")
                               << QByteArray(">\x9B"
                                             "a");
        QTest::newRow("row 7") << QByteArray("O a") << QByteArray("O)a");
        QTest::newRow("row 7 and 8") << QByteArray("O O") << QByteArray("O)(O");
        QTest::newRow("row 8") << QByteArray("x O") << QByteArray("x(O");
        QTest::newRow("rows 9 and 10") << QByteArray("0 1 0") << QByteArray("0)1(0");
        QTest::newRow("row 11") << QByteArray("a \xA6") << QByteArray("a'\xA6");
        QTest::newRow("row 12") << QByteArray("\xA6 a") << QByteArray("\xA6'a");
        // Overlapping matches share their characters.
        QTest::newRow("two slashes") << QByteArray("a / / b") << QByteArray("a;/;;/;b");
        QTest::newRow("three O") << QByteArray(" O O O ") << QByteArray("(OO)(OO)(OO)");
        QTest::newRow("three then two") << QByteArray(" / O") << QByteArray(";/;(O");
        QTest::newRow("angles") << QByteArray("a < b > c")
                                << QByteArray("a\x8B< b >\x9B"
                                              "c");
        // Nothing to do.
        QTest::newRow("lower case o") << QByteArray("o o") << QByteArray("o o");
        QTest::newRow("no pattern") << QByteArray("Put Text Here") << QByteArray("Put Text Here");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("line breaks stay")
            << QByteArray("a / b\r\nO \r\n\r\n 0") << QByteArray("a;/;b\r\nO)\r\n\r\n(0");
        QTest::newRow("no match across a line break") << QByteArray("O\r\n O") << QByteArray("O\r\n(O");
        // The text ends where a pattern could begin.
        QTest::newRow("ends in a space") << QByteArray("ab ") << QByteArray("ab ");
        QTest::newRow("ends in a backslash") << QByteArray("x\\") << QByteArray("x\\");
        QTest::newRow("ends in O") << QByteArray("xO") << QByteArray("xO");
        QTest::newRow("ends in half of row 1") << QByteArray("a /") << QByteArray("a;/");
        QTest::newRow("ends in row 1") << QByteArray("a / ") << QByteArray("a;/;");
        QTest::newRow("only a space") << QByteArray(" ") << QByteArray(" ");
        // Long lines, where the work goes many characters at a time: a character shared by
        // two matches on every other position, and row 2 again on every last space of row 2.
        QTest::newRow("O between spaces all along a line") << QByteArray(" O").repeated(40) + " "
                                                           << "(OO" + QByteArray(")(OO").repeated(39) + ")";
        QTest::newRow("row 2 on the tail of row 2 all along a line")
            << QByteArray(" \\").repeated(40) + " "
            << ";\\;" + QByteArray("\\;;\\;").repeated(39) + "\\;";
    }
    void compress()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, result);
        // Every row is checked against fn5198, its detail variant and the rule-by-rule version, so
        // all three must agree on each case.
        QCOMPARE(fn5198(text), result);
        QCOMPARE(detail::fn5198WithoutAvx2(text), result);
        QCOMPARE(compressByTheRules(text), result);
    }

    // Random texts over the characters the patterns are made of, against the rules.
    void compressFollowsTheRules()
    {
        // The space appears three times so the patterns, most of which hold a space, come up
        // often; CR and LF are in so that matches next to line ends are tried too.
        const char alphabet[] = {' ', ' ', ' ', '/', '\\', '<', '>', 'O', '0', '\xA6', 'a', 'o', '\r', '\n'};
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 1);
        // uniform_int_distribution includes both bounds, so lengths run from 0 to 40 and the empty
        // text is drawn as well.
        std::uniform_int_distribution<int> length(0, 40);
        for (int n = 0; n < 3000; ++n) {
            QByteArray text;
            for (int k = length(random); k > 0; --k)
                text.append(alphabet[pick(random)]);
            const QByteArray expected = compressByTheRules(text);
            QCOMPARE(fn5198(text), expected);
            QCOMPARE(detail::fn5198WithoutAvx2(text), expected);
        }
    }

    void compressLongText()
    {
        // Far beyond 32,767 characters, with patterns right to the end.
        const QByteArray unit = "a / b O O\r\n";
        // Eleven bytes times 4000 plus " O" is 44002 bytes. Each unit gives "a;/;b(OO)(O\r\n": the
        // space between the two O's is shared by "O)" and "(O" and is not copied on its own.
        const QByteArray text = unit.repeated(4000) + " O";
        QVERIFY(text.size() > 40000);
        const QByteArray result = fn5198(text);
        QCOMPARE(result, QByteArray("a;/;b(OO)(O\r\n").repeated(4000) + "(O");
        QCOMPARE(result, compressByTheRules(text));
        QCOMPARE(detail::fn5198WithoutAvx2(text), result);

        // A long random text, with overlapping matches all along it.
        const char alphabet[] = {' ', ' ', '/', '\\', 'O', '0', '<', '>', '\xA6', 'x', '\r', '\n'};
        std::mt19937 random(99);
        QByteArray mixed;
        for (int n = 0; n < 50000; ++n)
            mixed.append(alphabet[random() % sizeof alphabet]);
        const QByteArray expected = compressByTheRules(mixed);
        QCOMPARE(fn5198(mixed), expected);
        QCOMPARE(detail::fn5198WithoutAvx2(mixed), expected);
    }

    // Each row is a text and its flip: every line mirrors in place, each line end stays where it
    // was, and leading empty lines are dropped, so a text of only a line end comes back empty.
    void flip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("two lines") << QByteArray("ab\r\ncd") << QByteArray("ba\r\ndc");
        QTest::newRow("empty line between") << QByteArray("ab\r\n\r\ncd") << QByteArray("ba\r\n\r\ndc");
        QTest::newRow("final line break kept") << QByteArray("ab\r\n") << QByteArray("ba\r\n");
        QTest::newRow("two final line breaks kept") << QByteArray("ab\r\n\r\n") << QByteArray("ba\r\n\r\n");
        QTest::newRow("one line") << QByteArray("abc") << QByteArray("cba");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("leading empty lines dropped")
            << QByteArray("\r\n\r\nab\r\ncd") << QByteArray("ba\r\ndc");
        QTest::newRow("only a line break") << QByteArray("\r\n") << QByteArray();
        // A text made elsewhere ends its lines with LF or a lone CR: each line still
        // mirrors in place and keeps its own end.
        QTest::newRow("LF lines") << QByteArray("ab\ncd") << QByteArray("ba\ndc");
        QTest::newRow("lone CR lines") << QByteArray("ab\rcd\r") << QByteArray("ba\rdc\r");
        QTest::newRow("mixed line ends kept")
            << QByteArray("ab\ncd\r\nef\rgh\n") << QByteArray("ba\ndc\r\nfe\rhg\n");
        QTest::newRow("empty LF line between") << QByteArray("ab\n\ncd") << QByteArray("ba\n\ndc");
        QTest::newRow("leading LF lines dropped") << QByteArray("\n\r\n\rab\ncd\n") << QByteArray("ba\ndc\n");
        QTest::newRow("LF CR is two line ends") << QByteArray("ab\n\rcd") << QByteArray("ba\n\rdc");
        QTest::newRow("high bytes") << QByteArray("\xAB\x97\xB7\r\n\xB7")
                                    << QByteArray("\xB7\x97\xAB\r\n\xB7");
    }
    void flip()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, result);
        QCOMPARE(flipText(text), result);
    }

    void flipTwiceGivesTheTextBack()
    {
        const QByteArray long_line = QByteArray("\xB7\xB4\xAF`").repeated(10000);
        // None of these texts begins with a line end, since flipText drops leading empty lines and
        // such a text would not come back. Each long line is 40000 bytes of high bytes and a
        // backquote.
        const QList<QByteArray> texts = {"ab\r\ncd",
                                         "ab\r\n\r\ncd\r\n",
                                         "abc",
                                         "x\r\n\r\n\r\n",
                                         "a\rb\nc\r\nd",
                                         "ab\n\ncd\r\r",
                                         long_line + "\r\n" + long_line + "x"};
        for (const QByteArray &text : texts)
            QCOMPARE(flipText(flipText(text)), text);
    }

    void flameBlockLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("hex");
        // Each row holds one line of the flame block: its number, its length without CR LF, its
        // text as Unicode and its bytes in hex.
        auto row = [](int line, int length, const char *text, const char *hex) {
            QTest::addRow("line %d", line) << line << length << QString::fromUtf8(text) << QByteArray(hex);
        };
        // QByteArray::fromHex skips characters that are not hex digits, so the spaces between the
        // bytes are there only for reading.
        row(1, 64, "\u00A0    ·          ,  ¸   ·¸            ·  ·  .¸    ,¸  '      ·,¸ ",
            "A0 20 20 20 20 B7 20 20 20 20 20 20 20 20 20 20 2C 20 20 B8 20 20 20 B7 B8 20 20 20 20 20 20 20 "
            "20 20 20 20 20 B7 20 20 B7 20 20 2E B8 20 20 20 20 2C B8 20 20 27 20 20 20 20 20 20 B7 2C B8 "
            "20");
        row(2, 69, "\u00A0      ';¸  ¸.·´,' ,' `·,,'`·,   '  ¸·´',      `,`·, ',`·,      `;`·,",
            "A0 20 20 20 20 20 20 27 3B B8 20 20 B8 2E B7 B4 2C 27 20 2C 27 20 60 B7 2C 2C 27 60 B7 2C 20 20 "
            "20 27 20 20 B8 B7 B4 27 2C 20 20 20 20 20 20 60 2C 60 B7 2C 20 27 2C 60 B7 2C 20 20 20 20 20 20 "
            "60 3B 60 B7 2C");
        row(3, 72, "\u00A0    ¸.' '·´    '-.,¸,.,' ;:: `·-·´    `·,¸ ,-'   '`,;   ',,¸,.·''   '·¸",
            "A0 20 20 20 20 B8 2E 27 20 27 B7 B4 20 20 20 20 27 2D 2E 2C B8 2C 2E 2C 27 20 3B 3A 3A 20 60 B7 "
            "2D B7 B4 20 20 20 20 60 B7 2C B8 20 2C 2D 27 20 20 20 27 60 2C 3B 20 20 20 27 2C 2C B8 2C 2E B7 "
            "27 27 20 20 20 27 B7 B8");
        row(4, 73, " ¸·´ ;;; ,'';    ;; ,·'     ;;;,'·,    ;;;;`'     , '   ,'\\     ;¦;¦;  ';",
            "20 B8 B7 B4 20 3B 3B 3B 20 2C 27 27 3B 20 20 20 20 3B 3B 20 2C B7 27 20 20 20 20 20 3B 3B 3B 2C "
            "27 B7 2C 20 20 20 20 3B 3B 3B 3B 60 27 20 20 20 20 20 2C 20 27 20 20 20 2C 27 5C 20 20 20 20 20 "
            "3B A6 3B A6 3B 20 20 27 3B");
        row(5, 71, ",'    `·,   ',   ';;;;'     ;;;         ;;          ¸·´   `·,¸     '¸·´",
            "2C 27 20 20 20 20 60 B7 2C 20 20 20 27 2C 20 20 20 27 3B 3B 3B 3B 27 20 20 20 20 20 3B 3B 3B 20 "
            "20 20 20 20 20 20 20 20 3B 3B 20 20 20 20 20 20 20 20 20 20 B8 B7 B4 20 20 20 60 B7 2C B8 20 20 "
            "20 20 20 27 B8 B7 B4");
    }
    void flameBlockLines()
    {
        QFETCH(int, line);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QByteArray, hex);
        // The block ends in a line feed, so splitting on '\n' gives the five lines and an empty
        // piece after them.
        const QList<QByteArray> lines = flameBlock().split('\n');
        QCOMPARE(lines.size(), 6); // five lines and nothing after the last line feed
        QByteArray bytes = lines.at(line - 1);
        QVERIFY2(bytes.endsWith('\r'), "every line ends in CR LF");
        // Chopping the CR lets length and bytes be compared without the line end.
        bytes.chop(1);
        QCOMPARE(bytes.size(), length);
        QCOMPARE(bytes, QByteArray::fromHex(hex));
        // The decoded bytes must equal the UTF-8 literal of the row, so each byte is the code page
        // 1252 form of the character shown.
        QCOMPARE(cp1252::decode(bytes), text);
    }

    void flameBlockShape()
    {
        const QByteArray block = flameBlock();
        // 359 is the five line lengths, 64 + 69 + 72 + 73 + 71 = 349, plus the two bytes of CR LF
        // at the end of each of the five lines.
        QCOMPARE(block.size(), 359);
        QVERIFY(block.endsWith("\r\n"));
        QCOMPARE(block.count("\r\n"), 5);
        // Equal counts of CR, LF and CR LF mean the block holds no lone CR or LF.
        QCOMPARE(block.count('\r'), 5);
        QCOMPARE(block.count('\n'), 5);
        // Lines 1 to 3 begin with a no-break space, line 4 with a plain one.
        const QList<QByteArray> lines = block.split('\n');
        QCOMPARE(lines.at(0).front(), '\xA0');
        QCOMPARE(lines.at(1).front(), '\xA0');
        QCOMPARE(lines.at(2).front(), '\xA0');
        QCOMPARE(lines.at(3).front(), ' ');
        QCOMPARE(block.count('\xA0'), 3);
        QVERIFY(lines.at(3).contains(";\xA6;\xA6;"));
        QCOMPARE(block.count('\xA6'), 2);
        QVERIFY(lines.at(0).endsWith("\xB8 \r")); // line 1 ends with a space
    }

    // Texts to put under the flame: empty, plain, and one with line ends followed by all 256
    // bytes.
    void flameEffect_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("abc") << QByteArray("abc");
        QTest::newRow("lines and every byte") << QByteArray("\r\n\r\nx\r\n") + allBytes();
    }
    void flameEffect()
    {
        QFETCH(QByteArray, text);
        const QByteArray once = applyFlame(text);
        // The effect is expected to prepend the block and leave the text as it is, so applying it
        // a second time stacks a second block on top of the first.
        QCOMPARE(once, flameBlock() + text);
        // The text now starts on line 6, unchanged.
        QCOMPARE(once.split('\n').size(), text.split('\n').size() + 5);
        const QByteArray twice = applyFlame(once);
        QCOMPARE(twice, flameBlock() + flameBlock() + text);
    }
};

GLYPHSMITH_TEST(TestTransforms)
#include "tst_transforms.moc"
