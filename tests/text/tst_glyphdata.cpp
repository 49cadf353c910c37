/*
 * These tests check the glyph map's data without a window. The map lists the palette items first
 * and then one entry per byte from 0x20 to 0xFF, grouped in order. Each entry carries its bytes,
 * its decoded text, one Unicode name per character, a label and a group. The tests also cover
 * searching entries by name, code point, byte or glyph; the shapes offered for searches the code
 * page cannot answer, with their message; and how code points are written.
 */
#include "testmain.h"

#include "app/palette.h"
#include "text/codec.h"
#include "text/glyphdata.h"

using namespace glyphsmith;

namespace {

// Palette entries are skipped so that the entry for the byte itself is found even when a palette
// item is that same single byte. The function returns null if no entry matches.
const GlyphEntry *singleByte(uchar byte)
{
    for (const GlyphEntry &entry : glyphMapEntries()) {
        if (entry.group != GlyphGroup::Palette && entry.bytes == QByteArray(1, char(byte)))
            return &entry;
    }
    return nullptr;
}

// The texts of the entries that answer a search, without the palette's copies.
QStringList found(const QString &query)
{
    QStringList out;
    // The search walks every entry in map order, palette entries included.
    for (const GlyphEntry &entry : glyphMapEntries()) {
        if (glyphMatches(entry, query))
            out.append(entry.text);
    }
    return out;
}

} // namespace

// What the glyph map knows of each glyph, without a window.
class TestGlyphData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theMapHoldsThePaletteThenEveryByteOnce()
    {
        const QList<GlyphEntry> &entries = glyphMapEntries();
        const QList<QByteArray> &palette = paletteItems();
        // That is 0xE0, or 224, byte entries: bytes 0x20 to 0xFF, since the control bytes below
        // 0x20 have no entry.
        QCOMPARE(entries.size(), palette.size() + 0xE0);
        QList<int> seen(256, 0);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const GlyphEntry &entry = entries[i];
            if (i < palette.size()) {
                QCOMPARE(entry.group, GlyphGroup::Palette);
                // The palette entries mirror paletteItems in the same order.
                QCOMPARE(entry.bytes, palette[i]);
            } else {
                QVERIFY(entry.group != GlyphGroup::Palette);
                QCOMPARE(entry.bytes.size(), 1);
                ++seen[uchar(entry.bytes[0])];
                // The groups come in their order.
                QVERIFY(int(entry.group) >= int(entries[i - 1].group));
            }
            QCOMPARE(entry.text, cp1252::decode(entry.bytes));
            // There is one name per UTF-16 unit of the text. Every Windows-1252 character is a
            // single unit, so this is one name per byte.
            QCOMPARE(entry.names.size(), entry.text.size());
            for (const QString &name : entry.names)
                QVERIFY2(!name.isEmpty(), entry.bytes.toHex().constData());
        }
        for (int b = 0; b < 256; ++b)
            QVERIFY2(seen[b] == (b >= 0x20 ? 1 : 0), qPrintable(QString::number(b, 16)));
    }

    void eachByteHasItsNameGroupAndLabel_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("group");
        // The group is stored as an int, so rows and results compare as plain numbers.
        auto row = [](const char *title, int byte, const char *name, const char *label, GlyphGroup group) {
            QTest::newRow(title) << byte << QString::fromUtf8(name) << QString::fromUtf8(label) << int(group);
        };
        row("degree", 0xB0, "DEGREE SIGN", "", GlyphGroup::Symbols);
        row("euro", 0x80, "EURO SIGN", "", GlyphGroup::Symbols);
        row("letter", 'g', "LATIN SMALL LETTER G", "", GlyphGroup::Letters);
        row("digit", '7', "DIGIT SEVEN", "", GlyphGroup::Digits);
        row("accented", 0xE9, "LATIN SMALL LETTER E WITH ACUTE", "", GlyphGroup::Accented);
        row("punctuation", 0xA7, "SECTION SIGN", "", GlyphGroup::Punctuation);
        row("symbol", 0xB1, "PLUS-MINUS SIGN", "", GlyphGroup::Symbols);
        row("space", 0x20, "SPACE", "SP", GlyphGroup::Blanks);
        row("no-break space", 0xA0, "NO-BREAK SPACE", "NBSP", GlyphGroup::Blanks);
        row("soft hyphen", 0xAD, "SOFT HYPHEN", "SHY", GlyphGroup::Blanks);
        // ICU names no control character; it gives them a descriptive name.
        row("delete", 0x7F, "<control-007F>", "DEL", GlyphGroup::Control);
        // Byte 0x81 decodes to U+0081, so it is named like a control character and labelled with
        // its hex digits.
        row("byte without a glyph", 0x81, "<control-0081>", "81", GlyphGroup::Control);
    }
    void eachByteHasItsNameGroupAndLabel()
    {
        QFETCH(int, byte);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(int, group);
        const GlyphEntry *entry = singleByte(uchar(byte));
        QVERIFY(entry);
        QCOMPARE(entry->names, QStringList{name});
        QCOMPARE(entry->label, label);
        QCOMPARE(int(entry->group), group);
        // The map's name must be what unicodeName gives for the decoded code point, so both use
        // the same source.
        QCOMPARE(unicodeName(cp1252::toUnicode(uchar(byte))), entry->names.constFirst());
    }

    void aPaletteItemNamesEachCharacter()
    {
        for (const GlyphEntry &entry : glyphMapEntries()) {
            // Only palette items can be longer than one byte, because every byte entry has exactly
            // one byte. The first such item is checked for one name per byte, with its first name
            // taken from its first byte.
            if (entry.bytes.size() > 1) {
                QCOMPARE(entry.names.size(), entry.bytes.size());
                QCOMPARE(entry.names.constFirst(), unicodeName(cp1252::toUnicode(uchar(entry.bytes[0]))));
                return;
            }
        }
        QSKIP("the palette has no item of several characters");
    }

    void searchMatchesNamesCodesAndGlyphs_data()
    {
        QTest::addColumn<QString>("query");
        // The present column must be among the results and the absent column must not. An empty
        // present column means the search must find nothing at all.
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("name") << "degree"
                              << "°"
                              << "a";
        QTest::newRow("name, any case") << "Section"
                                        << "§"
                                        << "°";
        QTest::newRow("a word of a name") << "dot"
                                          << "·"
                                          << "°";
        QTest::newRow("words from their start") << "line"
                                                << "_"
                                                << "º";
        QTest::newRow("the start of a word") << "masc"
                                             << "º"
                                             << "_";
        QTest::newRow("words in any order") << "sign deg"
                                            << "°"
                                            << "§";
        QTest::newRow("not inside a word") << "star"
                                           << ""
                                           << "*";
        // A code point query must match only that code point, not the digits in it, so "U+00B0"
        // must not find "0".
        QTest::newRow("code point") << "U+00B0"
                                    << "°"
                                    << "0";
        QTest::newRow("code point, small") << "u+20ac"
                                           << "€"
                                           << "°";
        QTest::newRow("byte in hex") << "b0"
                                     << "°"
                                     << "€";
        QTest::newRow("byte with 0x") << "0x80"
                                      << "€"
                                      << "°";
        QTest::newRow("the glyph itself") << "€"
                                          << "€"
                                          << "°";
        QTest::newRow("a label") << "nbsp"
                                 << "\u00A0"
                                 << "°";
        QTest::newRow("nothing answers") << "zzzzqq"
                                         << ""
                                         << "°";
    }
    void searchMatchesNamesCodesAndGlyphs()
    {
        QFETCH(QString, query);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        const QStringList texts = found(query);
        if (present.isEmpty())
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char(' '))));
        else
            QVERIFY2(texts.contains(present), qPrintable(texts.join(QLatin1Char(' '))));
        QVERIFY2(!texts.contains(absent), qPrintable(texts.join(QLatin1Char(' '))));
        // An empty query matches every entry of the map, palette entries included.
        QCOMPARE(found(QString()).size(), glyphMapEntries().size());
    }

    // A search that finds nothing says so, and for the shapes the code page lacks offers what
    // text art draws them with.
    void standInsForWhatTheCodePageLacks_data()
    {
        QTest::addColumn<QString>("query");
        // The offered glyphs are compared as their texts joined by single spaces. An empty message
        // column leaves the message unchecked for that row.
        QTest::addColumn<QString>("standIns");
        QTest::addColumn<QString>("message");
        QTest::newRow("box") << "box"
                             << "+ - | ¦ ¯ _ # ="
                             << "No glyph is found for \"box\". Windows-1252 has no box drawing "
                                "characters; text art draws them with: + - | ¦ ¯ _ # =";
        QTest::newRow("corners, plural") << "corners"
                                         << "+ . ' ` , ¸"
                                         << "";
        QTest::newRow("a line of two words") << "double line"
                                             << "- _ ¯ | ¦ / \\ = ~ – —"
                                             << "";
        QTest::newRow("block") << "Block"
                               << "# @ % ¤ •"
                               << "";
        QTest::newRow("arrow, begun") << "arr"
                                      << "< > ^ v « » <- -> <= =>"
                                      << "";
        // The spaces around the query are dropped, both when matching and when the query is quoted
        // in the message.
        QTest::newRow("heart") << "  heart "
                               << "<3"
                               << "No glyph is found for \"heart\". Windows-1252 has no hearts; text "
                                  "art draws them with: <3";
        QTest::newRow("star") << "star"
                              << "* ¤ ° · × +"
                              << "";
        QTest::newRow("nothing to offer") << "zzzzqq"
                                          << ""
                                          << "No glyph is found for \"zzzzqq\".";
        // A query of two letters is too short to offer any shapes.
        QTest::newRow("two letters are too few") << "he"
                                                 << ""
                                                 << "";
    }
    void standInsForWhatTheCodePageLacks()
    {
        QFETCH(QString, query);
        QFETCH(QString, standIns);
        QFETCH(QString, message);
        const StandIns found = standInsFor(query);
        QStringList texts;
        for (const GlyphEntry &entry : found.glyphs) {
            texts.append(entry.text);
            // Each offered glyph is a full entry: its text decodes from its bytes and it has one
            // name per character, so "<-" carries two names.
            QCOMPARE(cp1252::decode(entry.bytes), entry.text);
            QCOMPARE(entry.names.size(), entry.text.size());
        }
        QCOMPARE(texts.join(QLatin1Char(' ')), standIns);
        // The shape is empty exactly when no glyphs are offered.
        QCOMPARE(found.shape.isEmpty(), standIns.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(noGlyphFoundText(query), message);
    }

    void codePointsAreWrittenAsUPlus()
    {
        QCOMPARE(codePointText(0xB0), QStringLiteral("U+00B0"));
        // The code point is padded to four hex digits in upper case after "U+".
        QCOMPARE(codePointText(0x20AC), QStringLiteral("U+20AC"));
    }
};

GLYPHSMITH_TEST(TestGlyphData)
#include "tst_glyphdata.moc"
