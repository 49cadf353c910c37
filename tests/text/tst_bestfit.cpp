/*
 * Checks bestFitEncode, which turns a QString into Windows-1252 bytes and counts two kinds of
 * character: "fitted" ones, written as a look-alike byte sequence, and "unknown" ones, written as
 * "?". A character the code page already holds is kept and is not counted. Table-driven rows go
 * through characters(), which also adds each row's character count to one of three totals that
 * cleanupTestCase reports as percentages. The other tests check every row of bestfit::table()
 * against cp1252::encode, the round trip of all 256 bytes, counts over mixed text, that
 * normalization work grows linearly with long runs of marks, and the line breaks
 * bestFitClipboardText writes.
 */
#include "testmain.h"

#include "text/bestfit.h"
#include "text/bestfittable.h"
#include "text/codec.h"

using namespace glyphsmith;

class TestBestFit : public QObject
{
    Q_OBJECT
    qsizetype m_kept = 0;
    // Together with m_kept, these sum the characters of every characters() row by expected kind,
    // so the totals cover all rows run before cleanupTestCase.
    qsizetype m_fitted = 0;
    qsizetype m_unknown = 0;

private Q_SLOTS:
    // Characters text art uses, one at a time, and what each becomes. A surrogate pair and
    // a base with its marks are one character each.
    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<char>("kind"); // k kept, f best fitted, u "?"
        QTest::addColumn<int>("characters");
        // Every code point is a character, but for a mark after another one.
        const auto row = [](const char *name, const QString &text, const QByteArray &bytes, char kind = 'f') {
            // Counts the characters in the row's text, so each row needs only its name, text and
            // bytes.
            int characters = 0;
            const QList<uint> points = text.toUcs4();
            for (qsizetype i = 0; i < points.size(); ++i) {
                const bool mark = (points[i] >= 0x300 && points[i] <= 0x36F) || points[i] == 0xFE0F;
                characters += i == 0 || !mark;
            }
            // Rows whose expected output is "?" become kind 'u' whatever kind was passed, so
            // no-fit rows need no kind argument.
            QTest::newRow(name) << text << bytes << (bytes == "?" ? 'u' : kind) << characters;
        };
        // Box drawing.
        row("light horizontal", QStringLiteral("\u2500"), "-");
        row("light vertical", QStringLiteral("\u2502"), "\xA6");
        row("light corners", QStringLiteral("\u250C\u2510\u2514\u2518"), "++++");
        row("light tees and cross", QStringLiteral("\u251C\u2524\u252C\u2534\u253C"), "+++++");
        row("heavy lines", QStringLiteral("\u2501\u2503"), "=|");
        row("double lines", QStringLiteral("\u2550\u2551"), "=|");
        row("double corners", QStringLiteral("\u2554\u2557\u255A\u255D\u256C"), "+++++");
        row("round corners", QStringLiteral("\u256D\u256E\u2570\u256F"), "..''");
        row("diagonals", QStringLiteral("\u2571\u2572\u2573"), "/\\X");
        row("dashed", QStringLiteral("\u2504\u2506"), "-\xA6");
        // Block elements.
        row("full block", QStringLiteral("\u2588"), "#");
        row("shades", QStringLiteral("\u2591\u2592\u2593"), ".:%");
        row("halves", QStringLiteral("\u2580\u2584\u258C\u2590"), "\"_[]");
        row("quadrants", QStringLiteral("\u2596\u2598\u259A\u259E\u259F"), ",'\\/#");
        // Arrows.
        row("right arrow", QStringLiteral("\u2192"), "->");
        row("left arrow", QStringLiteral("\u2190"), "<-");
        row("up and down", QStringLiteral("\u2191\u2193"), "^v");
        row("double right arrow", QStringLiteral("\u21D2"), "=>");
        row("long right arrow", QStringLiteral("\u27F6"), "-->");
        row("heavy arrow", QStringLiteral("\u279C"), "->");
        row("triangles", QStringLiteral("\u25B6\u25C0\u25B2\u25BC"), "><^v");
        // Dashes and quotes.
        row("en and em dash", QStringLiteral("\u2013\u2014"), "\x96\x97", 'k');
        row("hyphen and figure dash", QStringLiteral("\u2010\u2012"), "--");
        row("minus", QStringLiteral("\u2212"), "-");
        row("horizontal bar", QStringLiteral("\u2015"), "\x97");
        row("curly quotes", QStringLiteral("\u201C\u201D\u2018\u2019"), "\x93\x94\x91\x92", 'k');
        row("primes", QStringLiteral("\u2032\u2033"), "'\"");
        row("ornament quotes", QStringLiteral("\u275D\u275E"), "\"\"");
        // Stars, hearts, bullets, shapes, ticks.
        row("stars", QStringLiteral("\u2605\u2606\u2726\u2731"), "****");
        row("hearts", QStringLiteral("\u2665\u2661"), "<3<3");
        row("heart with emoji selector", QStringLiteral("\u2764\uFE0F"), "<3");
        row("bullet", QStringLiteral("\u2022"), "\x95", 'k');
        row("round bullets", QStringLiteral("\u25E6\u2219\u25CF\u25CB"), "o\xB7\x95o");
        row("square bullet", QStringLiteral("\u25AA"), "\x95");
        row("squares", QStringLiteral("\u25A0\u25A1"), "#[]");
        row("diamond", QStringLiteral("\u25C6"), "<>");
        row("ticks", QStringLiteral("\u2713\u2717"), "vx");
        row("ballot boxes", QStringLiteral("\u2610\u2611\u2612"), "[ ][v][x]");
        // What the libraries give: the converter's fallback and the decomposition.
        row("fullwidth letter", QStringLiteral("\uFF21"), "A");
        row("A macron", QStringLiteral("\u0100"), "A");
        row("fi ligature", QStringLiteral("\uFB01"), "fi");
        row("circled digit", QStringLiteral("\u2460"), "1");
        // The literal is split in two because "\xB0C" would read the C as a further hex digit of
        // the escape.
        row("degrees Celsius", QStringLiteral("\u2103"),
            "\xB0"
            "C");
        row("u diaeresis acute keeps the diaeresis", QStringLiteral("\u01D8"), "\xFC");
        row("em space", QStringLiteral("\u2003"), " ");
        row("ideographic space", QStringLiteral("\u3000"), " ");
        // The output is empty, but the character is still counted as one fitted character.
        row("zero width space", QStringLiteral("\u200B"), "");
        // Bases with marks.
        row("e and acute compose", QStringLiteral("e\u0301"), "\xE9", 'k');
        row("q and tilde", QStringLiteral("q\u0303"), "q");
        // The mark after a box corner is dropped, and the pair counts as one fitted character.
        row("box corner and mark", QStringLiteral("\u250C\u0301"), "+");
        // No fit.
        row("club suit", QStringLiteral("\u2663"), "?");
        row("CJK", QStringLiteral("\u4E2D"), "?");
        row("emoji, a surrogate pair", QStringLiteral("\U0001F600"), "?");
        row("braille", QStringLiteral("\u283F"), "?");
        // toUcs4 yields one code point for the lone surrogate, so it is one unknown character.
        row("lone surrogate", QString(QChar(0xD800)), "?");
        row("lone mark", QStringLiteral("\u0301"), "?");
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(char, kind);
        QFETCH(int, characters);
        const BestFit fit = bestFitEncode(text);
        QCOMPARE(fit.bytes, bytes);
        // A row's character count must appear only in the counter of its own kind; kept rows
        // expect both counters to be zero.
        QCOMPARE(fit.fitted, kind == 'f' ? characters : 0);
        QCOMPARE(fit.unknown, kind == 'u' ? characters : 0);
        (kind == 'k' ? m_kept : kind == 'f' ? m_fitted : m_unknown) += characters;
    }

    // Boxes and block pictures keep their width: every box drawing and block element is one byte,
    // and every row of the table gives what it says, in Windows-1252.
    void tableRowsFit()
    {
        // U+2500 to U+259F covers box drawing and block elements. Each must give exactly one byte
        // that is not "?" and count as fitted, so a drawing's columns stay aligned.
        for (char32_t ch = 0x2500; ch <= 0x259F; ++ch) {
            const BestFit fit = bestFitEncode(QString::fromUcs4(&ch, 1));
            QVERIFY2(fit.bytes.size() == 1 && fit.bytes != "?" && fit.fitted == 1,
                     qPrintable(QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0'))));
        }
        for (const bestfit::TableRow &row : bestfit::table()) {
            // Encoding row.fit with cp1252 itself, and requiring zero unmappable characters, means
            // every fit in the table is pure Windows-1252.
            const cp1252::Encoded expected = cp1252::encode(QStringView(row.fit));
            QCOMPARE(expected.unmappable, 0);
            // Every code point in the inclusive range first..last must give exactly the table's
            // bytes.
            for (char32_t ch = row.first; ch <= row.last; ++ch) {
                const BestFit fit = bestFitEncode(QString::fromUcs4(&ch, 1));
                QVERIFY2(fit.bytes == expected.bytes && fit.unknown == 0,
                         qPrintable(QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0'))));
            }
        }
    }

    // Every byte a Windows-1252 text holds, line breaks too, comes back as it was, directly
    // and through UTF-8.
    void windows1252TextStays()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Mixed CR LF, LF and lone CR are appended, so bestFitEncode must leave line ends exactly
        // as they are.
        all.append("\r\n\n\r\r\nend");
        // Decoding every byte and encoding it again must give the same bytes, with nothing counted
        // as fitted or unknown.
        const BestFit direct = bestFitEncode(cp1252::decode(all));
        QCOMPARE(direct.bytes, all);
        QCOMPARE(direct.fitted, 0);
        QCOMPARE(direct.unknown, 0);
        // The same bytes must also survive a trip through UTF-8.
        const BestFit viaUtf8 = bestFitEncode(QString::fromUtf8(cp1252::toUtf8(all)));
        QCOMPARE(viaUtf8.bytes, all);
    }

    void mixedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fitted");
        QTest::addColumn<int>("unknown");
        // Ten fitted characters: four corners, four horizontals and two verticals. The letters and
        // line breaks are kept.
        QTest::newRow("a box") << QStringLiteral(
                                      "\u250C\u2500\u2500\u2510\n\u2502hi\u2502\n\u2514\u2500\u2500\u2518")
                               << QByteArray("+--+\n\xA6hi\xA6\n+--+") << 10 << 0;
        QTest::newRow("marks, pairs and plain text")
            << QStringLiteral("na\u0303o \U0001F600 \u2192 x\u0301\u0302!") << QByteArray("n\xE3o ? -> x!")
            << 2 << 1;
    }
    void mixedText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, fitted);
        QFETCH(int, unknown);
        const BestFit fit = bestFitEncode(text);
        QCOMPARE(fit.bytes, bytes);
        QCOMPARE(fit.fitted, fitted);
        QCOMPARE(fit.unknown, unknown);
    }

    // A long run of marks: the character takes the first kMaxMarks of them and the rest
    // are left out, so the work grows with the run and not with its square.
    void longRunsOfMarks_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("e") << QStringLiteral("e") << QByteArray("e");
        QTest::newRow("e, acute first") << QStringLiteral("e\u0301") << QByteArray("e");
        QTest::newRow("arrow") << QStringLiteral("\u2192") << QByteArray("->");
    }
    void longRunsOfMarks()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, bytes);
        qint64 work[2] = {};
        for (const int i : {0, 1}) {
            // Each run alternates two marks; the second pass doubles the run's length.
            const QString marks = QStringLiteral("\u0301\u0316").repeated((i + 1) * 20000);
            // A run follows both the base and the "x", so each gives one fitted character whose
            // marks are dropped.
            const BestFit fit = bestFitEncode(base + marks + QStringLiteral("x") + marks);
            QCOMPARE(fit.bytes, bytes + "x");
            QCOMPARE(fit.fitted, 2);
            QCOMPARE(fit.unknown, 0);
            work[i] = fit.normalizationWork;
        }
        // Doubling the runs may at most double the work, plus a slack of 1000, so work that grows
        // with the square of the run fails.
        QVERIFY2(work[0] > 0 && work[1] <= 2 * work[0] + 1000, qPrintable(QString::number(work[1])));
        // Right at the limit nothing is left out.
        const QString atLimit = QStringLiteral("e") + QString(kMaxMarks, QChar(0x301));
        QCOMPARE(bestFitEncode(atLimit).bytes, QByteArray("e"));
        // A single acute composes to the kept byte, so nothing is counted as fitted.
        QCOMPARE(bestFitEncode(QStringLiteral("e\u0301")).bytes, QByteArray("\xE9"));
        QCOMPARE(bestFitEncode(QStringLiteral("e\u0301")).fitted, 0);
    }

    void clipboardLineBreaks()
    {
        // LF, CR LF and lone CR each become CR LF. Line breaks are not counted, so only the arrow
        // is fitted.
        const BestFit fit = bestFitClipboardText(QStringLiteral("a\nb\r\nc\rd\u2192"));
        QCOMPARE(fit.bytes, QByteArray("a\r\nb\r\nc\r\nd->"));
        QCOMPARE(fit.fitted, 1);
    }

    void cleanupTestCase()
    {
        const qsizetype all = m_kept + m_fitted + m_unknown;
        // The guard avoids dividing by zero when no characters() row ran.
        if (all > 0)
            qInfo("Text-art characters of the table: %lld, kept %.0f%%, best fitted %.0f%%, \"?\" %.0f%%",
                  qlonglong(all), 100.0 * double(m_kept) / double(all),
                  100.0 * double(m_fitted) / double(all), 100.0 * double(m_unknown) / double(all));
    }
};

GLYPHSMITH_TEST(TestBestFit)
#include "tst_bestfit.moc"
