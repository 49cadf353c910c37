// The UTF-8 texts the program hands out: a file for other editors, with the line end the
// user chose, and a chat message whose spaces a chat program cannot collapse.

#include "testmain.h"

#include "text/chattargets.h"
#include "text/chattext.h"
#include "text/codec.h"

using namespace glyphsmith;

// Registers LineEnd so it can be used as a QTest data column type.
Q_DECLARE_METATYPE(glyphsmith::LineEnd)

class TestChatText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<QByteArray>("utf8");
        // Each of CR LF, LF and lone CR must become the chosen line end, while the high bytes are
        // decoded as Windows-1252 into UTF-8.
        const QByteArray mixed("\xC9\r\n\x95\n\x80\r\xA0");
        QTest::newRow("CR LF") << mixed << LineEnd::CrLf
                               << QByteArray("\xC3\x89\r\n\xE2\x80\xA2\r\n\xE2\x82\xAC\r\n\xC2\xA0");
        QTest::newRow("LF") << mixed << LineEnd::Lf
                            << QByteArray("\xC3\x89\n\xE2\x80\xA2\n\xE2\x82\xAC\n\xC2\xA0");
        // A lone CR followed by CR LF is two line breaks.
        QTest::newRow("CR CR LF is two breaks")
            << QByteArray("a\r\r\nb") << LineEnd::Lf << QByteArray("a\n\nb");
        // The explicit length keeps the NUL byte. Bytes without a glyph become the matching C1
        // code points, written as two UTF-8 bytes each.
        QTest::newRow("NUL and the bytes without a glyph")
            << QByteArray("\0\x81\x9D", 3) << LineEnd::Lf << QByteArray("\0\xC2\x81\xC2\x9D", 5);
        QTest::newRow("empty") << QByteArray() << LineEnd::CrLf << QByteArray();
    }
    void exportText()
    {
        QFETCH(QByteArray, text);
        QFETCH(LineEnd, lineEnd);
        QFETCH(QByteArray, utf8);
        QCOMPARE(utf8ExportText(text, lineEnd), utf8);
    }

    void chat_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("noBreak");
        QTest::addColumn<QByteArray>("plain");
        // The UTF-8 encoding of U+00A0, the no-break space.
        const QByteArray nbsp("\xC2\xA0");
        QTest::newRow("single spaces stay")
            << QByteArray("a b c") << QByteArray("a b c") << QByteArray("a b c");
        // A space at the start of a line becomes a no-break space even when it stands alone.
        // Within a run, every space becomes one.
        QTest::newRow("leading space, alone too")
            << QByteArray(" x\r\n  y") << nbsp + "x\n" + nbsp + nbsp + "y" << QByteArray(" x\n  y");
        // Runs of two or more spaces, inside a line or at its end, become no-break spaces, while a
        // single space between words stays plain.
        QTest::newRow("runs inside and at the end")
            << QByteArray("|  |   |\r\nz  ")
            << "|" + nbsp + nbsp + "|" + nbsp + nbsp + nbsp + "|\nz" + nbsp + nbsp
            << QByteArray("|  |   |\nz  ");
        QTest::newRow("every line break becomes LF")
            << QByteArray("a\r\nb\rc\nd") << QByteArray("a\nb\nc\nd") << QByteArray("a\nb\nc\nd");
        QTest::newRow("a line of spaces only")
            << QByteArray("a\r\n \r\nb") << "a\n" + nbsp + "\nb" << QByteArray("a\n \nb");
        QTest::newRow("Windows-1252 glyphs as UTF-8")
            << QByteArray("\xA6 \x95") << QByteArray("\xC2\xA6 \xE2\x80\xA2")
            << QByteArray("\xC2\xA6 \xE2\x80\xA2");
        QTest::newRow("tabs are left alone")
            << QByteArray("\t\ta") << QByteArray("\t\ta") << QByteArray("\t\ta");
        // A chat sends on Enter: the last line end goes, whichever it is, and only the last.
        QTest::newRow("last CR LF dropped")
            << QByteArray("  a\r\n") << nbsp + nbsp + "a" << QByteArray("  a");
        QTest::newRow("last lone CR dropped") << QByteArray("a\r") << QByteArray("a") << QByteArray("a");
        QTest::newRow("last LF dropped") << QByteArray("a\n") << QByteArray("a") << QByteArray("a");
        // Only one trailing line end is dropped, so the blank line before it stays as an LF.
        QTest::newRow("one blank line kept")
            << QByteArray("a\r\n\r\n") << QByteArray("a\n") << QByteArray("a\n");
        QTest::newRow("a line end alone") << QByteArray("\r\n") << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    }
    void chat()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, noBreak);
        QFETCH(QByteArray, plain);
        // With no mode given, chatText behaves as in NoBreak mode.
        QCOMPARE(chatText(text), noBreak);
        QCOMPARE(chatText(text, ChatSpaces::NoBreak), noBreak);
        QCOMPARE(chatText(text, ChatSpaces::Plain), plain);
        // A chat's budget counts the characters of what Copy for Chat copies, from the
        // document's bytes and from the editor's UTF-8 alike.
        QCOMPARE(chatLength(text), QString::fromUtf8(noBreak).size());
        // The count from the editor's UTF-8 must equal the count from the document's bytes, and
        // both equal the QString length of the NoBreak result.
        QCOMPARE(chatLengthOfUtf8(cp1252::toUtf8(text)), QString::fromUtf8(noBreak).size());
    }
};

GLYPHSMITH_TEST(TestChatText)
#include "tst_chattext.moc"
