/*
 * These tests cover plain-text search over UTF-8 text. The needle is given in Windows-1252
 * together with a match-case flag. find walks the UTF-8 text forward or backward and hands each
 * match's start and end byte offsets to a callback. The first match the callback accepts is
 * returned, and a start of -1 means none was accepted. A step counter kept by the search lets the
 * tests check that the work stays linear in the text.
 */
#include "testmain.h"

#include "text/codec.h"
#include "text/plainsearch.h"

using namespace glyphsmith;

namespace {

// Where every match of `needle` (Windows-1252) lies in `text` (Windows-1252), found in its
// UTF-8 as the editor keeps it: start and end in UTF-8 bytes, forward or backward.
QList<std::pair<qsizetype, qsizetype>> matches(const QByteArray &text, const QByteArray &needle,
                                               bool matchCase, bool forward)
{
    const PlainTextSearch search(needle, matchCase);
    const QByteArray utf8 = cp1252::toUtf8(text);
    QList<std::pair<qsizetype, qsizetype>> out;
    // The callback rejects every match, so the search goes on and every match is collected.
    search.find(utf8, forward, [&](qsizetype start, qsizetype end) {
        out.append({start, end});
        return false;
    });
    return out;
}

} // namespace

class TestPlainSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsEveryMatch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QList<int>>("starts"); // in UTF-8 bytes, forward order
        // Matches overlap: after a match at 0, the search tries again at 1, not after the match.
        QTest::newRow("overlapping") << QByteArray("aaaa") << QByteArray("aa") << true << QList<int>{0, 1, 2};
        QTest::newRow("ASCII case") << QByteArray("Ab aB ab") << QByteArray("ab") << false
                                    << QList<int>{0, 3, 6};
        QTest::newRow("ASCII case kept")
            << QByteArray("Ab aB ab") << QByteArray("ab") << true << QList<int>{6};
        // \xC9/\xE9, \x8A/\x9A and \x9F/\xFF are each one letter in two cases.
        QTest::newRow("upper half, case ignored")
            << QByteArray("\xc9t\xe9 \x8a\x9f \x9a\xff") << QByteArray("\xe9T\xe9") << false << QList<int>{0};
        // Each byte of the upper half takes two UTF-8 bytes, so in "\x8a\x9f \x9a\xff" the second
        // pair starts at byte 2+2+1 = 5.
        QTest::newRow("upper half pairs")
            << QByteArray("\x8a\x9f \x9a\xff") << QByteArray("\x9a\xff") << false << QList<int>{0, 5};
        QTest::newRow("upper half, case kept")
            << QByteArray("\x8a\x9f \x9a\xff") << QByteArray("\x9a\xff") << true << QList<int>{5};
        // "SS" is not matched, since case is folded one character to one character.
        QTest::newRow("sharp s has no other case")
            << QByteArray("SS \xdf") << QByteArray("\xdf") << false << QList<int>{3};
        // The euro sign takes three UTF-8 bytes, so the match that starts at the text's second
        // byte begins at UTF-8 offset 3.
        QTest::newRow("euro and quotes")
            << QByteArray("\x80\x84\x80\x84") << QByteArray("\x84\x80") << true << QList<int>{3};
        QTest::newRow("longer than the text")
            << QByteArray("ab") << QByteArray("abc") << true << QList<int>{};
        // A partial match at 0 fails at "ab" + 'a' against 'x', and the search must still find the
        // match at 2.
        QTest::newRow("prefix that repeats")
            << QByteArray("abababx ababx") << QByteArray("ababx") << true << QList<int>{2, 8};
    }
    void findsEveryMatch()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, needle);
        QFETCH(bool, matchCase);
        QFETCH(QList<int>, starts);
        // The end is the start plus the needle's UTF-8 length. This holds because each case pair
        // used here has the same UTF-8 length in both cases.
        const qsizetype length = cp1252::toUtf8(needle).size();
        QList<std::pair<qsizetype, qsizetype>> expected;
        for (const int start : starts)
            expected.append({start, start + length});
        QCOMPARE(matches(text, needle, matchCase, true), expected);
        // A backward search reports the same matches in reverse order.
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(matches(text, needle, matchCase, false), expected);
    }

    void firstAcceptedMatchOnly()
    {
        const PlainTextSearch search("ab", true);
        const PlainMatch found =
            search.find("xab ab ab", true, [](qsizetype start, qsizetype) { return start > 1; });
        QCOMPARE(found.start, 4);
        QCOMPARE(found.end, 6);
        // Without a callback, the first match found is returned: the last one when searching
        // backward.
        QCOMPARE(search.find("xab ab ab", false).start, 7);
        QCOMPARE(search.find("xa b", true).start, -1);
        QVERIFY(PlainTextSearch("", true).isEmpty());
        QCOMPARE(PlainTextSearch("", true).find("abc", true).start, -1);
    }

    // The work grows with the text, not with the text searched for: a needle that almost
    // matches everywhere costs as much per character of the text as a plain one.
    void workIsLinearInTheText_data()
    {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<char>("filler");
        // Each needle agrees with the filler in all but one character, so a naive search would
        // compare about 1000 characters at every position.
        QTest::newRow("a run and x") << QByteArray(1000, 'a') + 'x' << true << 'a';
        QTest::newRow("x and a run") << 'x' + QByteArray(1000, 'a') << true << 'a';
        // With case ignored, every \xC9 of the filler matches \xE9, so only the final 'x' fails.
        QTest::newRow("folded run and x") << QByteArray(1000, '\xe9') + 'x' << false << '\xc9';
    }
    void workIsLinearInTheText()
    {
        QFETCH(QByteArray, needle);
        QFETCH(bool, matchCase);
        QFETCH(char, filler);
        qint64 steps[2] = {};
        for (const int i : {0, 1}) {
            const PlainTextSearch search(needle, matchCase);
            // The texts are 100000 and 200000 characters long, and since no needle's 'x' appears
            // in them, neither search finds anything.
            const QByteArray text = cp1252::toUtf8(QByteArray((i + 1) * 100000, filler));
            QCOMPARE(search.find(text, true).start, -1);
            QCOMPARE(search.find(text, false).start, -1);
            steps[i] = search.steps();
        }
        // The first text must take at most 800000 steps across both searches.
        QVERIFY2(steps[0] <= 4 * 2 * 100000, qPrintable(QString::number(steps[0])));
        // Doubling the text may at most double the steps, with slack of twice the needle's length.
        QVERIFY2(steps[1] <= 2 * steps[0] + 2 * needle.size(), qPrintable(QString::number(steps[1])));
    }
};

GLYPHSMITH_TEST(TestPlainSearch)
#include "tst_plainsearch.moc"
