// glyphsmith-cli end to end: the real tool runs on small files in a temporary folder, and
// the tests look at what a user sees: the bytes on standard output, the files written,
// the exit status and the message on standard error.

#include "testmain.h"

#include "app/palette.h"
#include "compression/coding.h"
#include "effects/framelines.h"
#include "effects/generator.h"
#include "effects/transforms.h"
#include "glyphsmith/version.h"
#include "text/codec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// Set when the tool is built with AddressSanitizer (GCC says so with __SANITIZE_ADDRESS__, Clang
// through __has_feature). endlessLine then runs without its address-space limit, because the
// sanitizer reserves far more address space than 1 GiB.
#define GLYPHSMITH_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPHSMITH_TEST_ASAN 1
#endif
#endif

namespace {

using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

// What one run of the tool gave; when ran is false, problem says why and the other fields keep
// their defaults.
struct Result
{
    bool ran = false;
    QString problem; ///< why the tool could not be run to its end
    // Stays -1 unless the tool ends on its own; a crash or a timeout leaves it there.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the tool built as GLYPHSMITH_CLI with `args`, in `folder` when one is given, feeds it
// `input` and waits up to a minute. With `outputFile`, standard output goes to that file and `out`
// stays empty.
Result runCli(const QStringList &args, const QByteArray &input = {}, const QString &folder = {},
              const QString &outputFile = {})
{
    Result r;
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(GLYPHSMITH_CLI), args);
    if (!p.waitForStarted()) {
        r.problem = p.errorString();
        return r;
    }
    p.write(input);
    // Closing standard input lets a tool that reads it see the end, even when `input` is empty.
    p.closeWriteChannel();
    // A run that times out or ends by a signal gives no result, and ran stays false.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        r.problem = QStringLiteral("the tool did not finish: ") + p.errorString();
        // Killed and waited for, so no tool process is left running after the test.
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ran = true;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Every file and folder under `root` with its contents: equal snapshots mean nothing was
// written, created or removed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Folders are recorded with a marker in place of contents, so a new empty folder also changes
    // the snapshot. Hidden and system entries count too, such as a written .bashrc.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are paths relative to `root`, so two snapshots of the same folder compare entry by
        // entry.
        files.insert(base.relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<folder>") : readFile(path));
    }
    return files;
}

// A compressed macro file from a plain archive text, coded as the format wants.
QByteArray codedArchive(const QByteArray &plain)
{
    // The archive file is one line ended by CR LF, which packListUnpack also checks of what the
    // tool writes.
    return glyphsmith::fn5320(plain) + "\r\n";
}

// The lines of a text whose every line ends in CR LF.
QList<QByteArray> splitCrLf(QByteArrayView text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Each piece before a CR LF is a line; the search resumes two bytes after the pair it found.
    for (qsizetype end; (end = text.indexOf("\r\n", start)) >= 0; start = end + 2)
        lines.append(text.sliced(start, end - start).toByteArray());
    // Bytes after the last CR LF become a marker line, so "a\r\nb" gives "a" and the marker. A
    // missing line end then shows in a comparison of lines instead of being lost.
    if (start != text.size())
        lines.append("<no CR LF at the end>");
    return lines;
}

// `end` follows every line, the last one included.
QByteArray joinLines(const QList<QByteArray> &lines, const char *end)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out.append(line).append(end);
    return out;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A path inside the temporary folder that init made for the current test function.
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }

private Q_SLOTS:
    void init();

    void filters_data();
    void filters();
    void longInputs_data();
    void longInputs();
    void utf8PieceBoundaries_data();
    void utf8PieceBoundaries();
    void endlessLine_data();
    void endlessLine();
    void encodeDecodeRoundTrip();
    void generateSeeded();
    void generateFromClock();
    void packListUnpack();
    void unpackBesideArchive();
    void projectMakeList();
    void listingsEscapeControlCharacters_data();
    void listingsEscapeControlCharacters();
    void standardInputListsAndUnpacks();
    void packReplacesOnlyAnArchive();
    void palette();
    void measuringCommands();
    void frameCommand();
    void frameUsageMessages_data();
    void frameUsageMessages();
    void unicodeText_data();
    void unicodeText();
    void unicodeRoundTrips();
    void utf8Note_data();
    void utf8Note();
    void encodingAfterCommand_data();
    void encodingAfterCommand();
    void help_data();
    void help();
    void version();

    void failures_data();
    void failures();
    void unwritableStandardOutput();
    void usageErrors_data();
    void usageErrors();
};

// Each test gets a fresh folder with the fixtures the failure cases work on.
void TestCli::init()
{
    // QtTest calls init before each test function, so every test starts from a new folder;
    // replacing the pointer deletes the previous one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // "out" is where unpack is sent with -C, and it is also the existing folder that a record
    // named "out" runs into.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
    // Each archive's second record meets one obstacle: in exists.cpr the present good.gly, in
    // folder.cpr the folder out, in self.cpr the archive itself. ctrl.gly holds byte 0x01 and
    // end.gly the text ">~)", and pack refuses both. latin.txt has the Windows-1252 byte 0xE9 at
    // offset 3, which is invalid in UTF-8, and badbom.txt has 0xFF at offset 6, after a 3-byte
    // byte-order mark and a 3-byte character.
    const QList<std::pair<QString, QByteArray>> fixtures = {
        {"good.gly", "one\r\ntwo"},
        {"end.gly", "a>~)b"},
        {"ctrl.gly", QByteArray("a\x01"
                                "b")},
        {"good.cpr", codedArchive("^/^.1)^}^\r\n+.:/1:/. a.gly/.:one>~)\r\n")},
        // Claims two records but holds one: unpacking must not write the first.
        {"short.cpr", codedArchive("^/^.2)^}^\r\n+.:/1:/. a.gly/.:one>~)\r\n")},
        {"plain.cpr", "hello\r\n"},
        // A harmless first record and a second that would escape the chosen folder.
        {"evil.cpr", codedArchive("^/^.2)^}^\r\n+.:/1:/. fine.gly/.:ok>~)\r\n"
                                  "+.:/2:/. ../evil/.:owned>~)\r\n")},
        {"exists.cpr", codedArchive("^/^.2)^}^\r\n+.:/1:/. new.gly/.:x>~)\r\n+.:/2:/. good.gly/.:x>~)\r\n")},
        {"folder.cpr", codedArchive("^/^.2)^}^\r\n+.:/1:/. new.gly/.:x>~)\r\n+.:/2:/. out/.:x>~)\r\n")},
        {"self.cpr", codedArchive("^/^.2)^}^\r\n+.:/1:/. new.gly/.:x>~)\r\n+.:/2:/. self.cpr/.:x>~)\r\n")},
        {"hidden.cpr", codedArchive("^/^.1)^}^\r\n+.:/1:/. .bashrc/.:x>~)\r\n")},
        {"zero.cpr", codedArchive("^/^.0)^}^\r\n")},
        {"nocomma.mrp", "C:\\Macros\\a.gly"},
        {"latin.txt", "caf\xE9 \xA6"},
        {"badbom.txt", "\xEF\xBB\xBF\xE2\x94\x80\xFF"},
    };
    // Every fixture is written again before each test, so a test may change or remove them.
    for (const auto &[name, bytes] : fixtures)
        QVERIFY(writeFile(path(name), bytes));
}

// How filters hands the input to the tool: on standard input with no file argument, on standard
// input named by "-", or as input.txt in the test's folder.
enum class Input { StandardInput, Dash, File };

void TestCli::filters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Input>("how");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const QStringList flip = {"effect", "flip"};
    const QStringList compress = {"effect", "compress"};
    QTest::newRow("flip, standard input")
        << flip << Input::StandardInput << QByteArray("ab\r\ncd") << QByteArray("ba\r\ndc");
    QTest::newRow("flip, dash") << flip << Input::Dash << QByteArray("ab\r\n\r\ncd\r\n")
                                << QByteArray("ba\r\n\r\ndc\r\n");
    // Empty lines at the start of the text do not appear in the output.
    QTest::newRow("flip, file, leading empty lines dropped")
        << flip << Input::File << QByteArray("\r\n\r\nab\r\ncd") << QByteArray("ba\r\ndc");
    // The length is given because of the NUL. A lone LF or CR also ends a line: "\x00\xff" is
    // reversed, while "\x1a" alone and both line ends stay where they are.
    QTest::newRow("flip keeps every byte")
        << flip << Input::File << QByteArray("\x00\xff\n\x1a\r", 5) << QByteArray("\xff\x00\n\x1a\r", 5);
    QTest::newRow("flip, empty") << flip << Input::StandardInput << QByteArray() << QByteArray();
    QTest::newRow("compress, standard input")
        << compress << Input::StandardInput << QByteArray("a / b") << QByteArray("a;/;b");
    QTest::newRow("compress, file, overlaps")
        << compress << Input::File << QByteArray("O O\r\n O O O ") << QByteArray("O)(O\r\n(OO)(OO)(OO)");
    // Flame puts flameBlock before the text; with empty input only the block is printed.
    QTest::newRow("flame, file") << QStringList{"effect", "flame"} << Input::File << QByteArray("x\r\n")
                                 << glyphsmith::flameBlock() + "x\r\n";
    QTest::newRow("flame, dash") << QStringList{"effect", "flame"} << Input::Dash << QByteArray()
                                 << glyphsmith::flameBlock();
    QTest::newRow("encode") << QStringList{"encode"} << Input::StandardInput << QByteArray("a.b,\r\n/x\\-")
                            << QByteArray("a\x03"
                                          "b\x04\x01\x02\x05x\x06\x0E");
    // High bytes outside the coding, such as 0xE9 here, pass through unchanged.
    QTest::newRow("encode, high strokes") << QStringList{"encode"} << Input::File
                                          << QByteArray("\xb7\xb4\xaf\xe9") << QByteArray("\x0F\x10\x11\xe9");
    QTest::newRow("decode") << QStringList{"decode"} << Input::Dash
                            << QByteArray("a\x03"
                                          "b\x01\x02")
                            << QByteArray("a.b\r\n");
}

void TestCli::filters()
{
    QFETCH(QStringList, args);
    QFETCH(Input, how);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    // Only the standard input and the file argument differ between the three ways; the expected
    // output is the same.
    QByteArray standardInput;
    switch (how) {
    case Input::StandardInput:
        standardInput = input;
        break;
    case Input::Dash:
        args << QStringLiteral("-");
        standardInput = input;
        break;
    case Input::File:
        QVERIFY(writeFile(path("input.txt"), input));
        args << QStringLiteral("input.txt");
        break;
    }
    const Result r = runCli(args, standardInput, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    // A filter that succeeds prints nothing on standard error.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
}

// Several megabytes, so that the tool reads and writes them in more than one piece.
// The tool reads files a mebibyte at a time; the text puts at those boundaries what a
// careless cut would break: empty lines at the top running past the first read, a CR LF
// cut between the second and the third read followed by empty lines, and overlapping
// Compress patterns across the fourth.
static QByteArray longText()
{
    // One read of the tool is 1 MiB, and the layout below depends on this value.
    constexpr qsizetype kRead = 1 << 20;
    const QByteArray line = "ab O O / \\ 0 < > \xA6 . , -\r\n";
    QByteArray text;
    // Appends whole lines while they fit, then pads with 'x' to exactly `size` bytes; `size` must
    // not be below the current length, which the steps below respect.
    auto fillUpTo = [&](qsizetype size) {
        while (text.size() + line.size() <= size)
            text.append(line);
        text.append(size - text.size(), 'x');
    };
    // 600000 CR LF pairs are 1,200,000 bytes, past the end of the first read at 1,048,576.
    for (int i = 0; i < 600000; ++i)
        text.append("\r\n");
    // The text now ends 3 bytes short of the second read's end. The four CR LF pairs take offsets
    // 2097149 to 2097156, and the second pair's CR at 2097151 is the last byte of that read, with
    // its LF the first of the next.
    fillUpTo(2 * kRead - 3);
    text.append("\r\n\r\n\r\n\r\n"); // the second CR LF is cut by the reads
    // The pattern " O O " then starts 2 bytes before 3 MiB, so it straddles the boundary into the
    // fourth read.
    fillUpTo(3 * kRead - 2);
    text.append(" O O \r\n");
    for (int i = 0; i < 10000; ++i)
        text.append(line);
    // Lines made elsewhere: LF ends and lone CRs, one of them the last byte of a read.
    for (int i = 0; i < 20000; ++i)
        text.append("ab /\ncd\rO \n\n");
    // The CR after this fill is byte 4 MiB - 1, the last byte of the fourth read.
    fillUpTo(4 * kRead - 1);
    text.append("\rx\n");
    return text.append("O O end");
}

void TestCli::longInputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Input>("how");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray text = longText();
    const QStringList flip = {"effect", "flip"};
    const QStringList compress = {"effect", "compress"};
    // Each expected output is the core function applied to the whole text in memory, and the
    // tool's piecewise reading must match it byte for byte.
    QTest::newRow("flip, file") << flip << Input::File << glyphsmith::flipText(text);
    QTest::newRow("flip, standard input") << flip << Input::StandardInput << glyphsmith::flipText(text);
    QTest::newRow("compress, file") << compress << Input::File << glyphsmith::fn5198(text);
    QTest::newRow("compress, standard input") << compress << Input::StandardInput << glyphsmith::fn5198(text);
    QTest::newRow("encode, file") << QStringList{"encode"} << Input::File << glyphsmith::fn5320(text);
    QTest::newRow("decode, standard input")
        << QStringList{"decode"} << Input::StandardInput << glyphsmith::fn5208(text);
}

void TestCli::longInputs()
{
    QFETCH(QStringList, args);
    QFETCH(Input, how);
    QFETCH(QByteArray, expected);

    const QByteArray text = longText();
    QByteArray standardInput = text;
    if (how == Input::File) {
        QVERIFY(writeFile(path("long.txt"), text));
        args << QStringLiteral("long.txt");
        standardInput.clear();
    }
    const Result r = runCli(args, standardInput, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // Sizes are compared first and then a plain == is used, so that a mismatch does not print
    // megabytes of bytes.
    QCOMPARE(r.out.size(), expected.size());
    QVERIFY(r.out == expected);
}

// With --encoding utf-8 the streaming effects read a file a mebibyte at a time; a character
// across a read, or a letter at the end of one and its combining accent at the start of the
// next, comes out as converting the whole file first gives it.
void TestCli::utf8PieceBoundaries_data()
{
    QTest::addColumn<QStringList>("effect");
    QTest::addColumn<QByteArray>("text");

    constexpr qsizetype kRead = 1 << 20;
    // Fills with 8-byte lines up to 64 bytes before `before`, then pads with 'x' to exactly
    // `before`, so `character` starts at that offset; a Compress pattern and an é follow it.
    auto across = [](qsizetype before, const QByteArray &character) {
        QByteArray text;
        while (text.size() + 8 <= before - 64)
            text.append("ab O O\r\n");
        text.append(before - text.size(), 'x');
        return text + character + "z O O\r\n\xC3\xA9nd";
    };
    // At kRead - 1 the two-byte sequence is split 1 and 1 across the read, at kRead - 2 the
    // three-byte one 2 and 1, and at kRead - 1 the four-byte one 1 and 3. For the accents, 'e' is
    // the last byte of the read at kRead - 1. At kRead - 2 the accent's two bytes are split. At
    // kRead - 3 the first accent ends the read and the second starts the next.
    const QList<std::pair<const char *, QByteArray>> texts = {
        {"two-byte sequence", across(kRead - 1, "\xC3\xA9")},
        {"three-byte sequence", across(kRead - 2, "\xE2\x94\x80")},
        {"four-byte sequence", across(kRead - 1, "\xF0\x9F\x98\x80")},
        {"e, U+0301 after the read", across(kRead - 1, "e\xCC\x81")},
        {"e, U+0301 across the read", across(kRead - 2, "e\xCC\x81")},
        {"e, U+0301 U+0323 after the read", across(kRead - 3, "e\xCC\x81\xCC\xA3")},
    };
    // Every case runs under all three streaming effects.
    for (const char *effect : {"flame", "flip", "compress"}) {
        for (const auto &[name, text] : texts)
            QTest::addRow("%s, %s", effect, name) << QStringList{"effect", effect} << text;
    }
}

void TestCli::utf8PieceBoundaries()
{
    QFETCH(QStringList, effect);
    QFETCH(QByteArray, text);

    QVERIFY(writeFile(path("across.txt"), text));
    // The whole file converted, the effect on its bytes, and the result back in UTF-8.
    const Result whole =
        runCli({"convert", "--to", "windows-1252", "--best-fit", "across.txt"}, {}, m_dir->path());
    QCOMPARE(whole.exitCode, 0);
    const Result applied = runCli(effect, whole.out);
    QCOMPARE(applied.exitCode, 0);
    const Result expected = runCli({"convert", "--to", "utf-8"}, applied.out);
    QCOMPARE(expected.exitCode, 0);

    const Result r =
        runCli(QStringList{"--encoding", "utf-8"} + effect + QStringList{"across.txt"}, {}, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    // The streaming run must print the same best-fit note as the whole conversion, so the note
    // counts the same replacements.
    QCOMPARE(r.err, whole.err);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), expected.out.size());
    // Same size and same content, without printing megabytes on a mismatch.
    QVERIFY(r.out == expected.out);
}

// A line that never ends is held no further than the longest document, then refused.
void TestCli::endlessLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");

    // The name the message gives: "standard input" for a pipe, and the quoted path for a named
    // file.
    const QString standardInput = QStringLiteral("standard input");
    QTest::newRow("flip") << QStringList{"effect", "flip"} << standardInput;
    QTest::newRow("flip in UTF-8") << QStringList{"--encoding", "utf-8", "effect", "flip"} << standardInput;
    QTest::newRow("compress") << QStringList{"effect", "compress"} << standardInput;
    QTest::newRow("flip, the device named")
        << QStringList{"effect", "flip", "/dev/zero"} << QStringLiteral("\"/dev/zero\"");
}

void TestCli::endlessLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    if (!QFileInfo::exists("/dev/zero"))
        QSKIP("needs /dev/zero");

    QProcess p;
#ifndef GLYPHSMITH_TEST_ASAN
    // Memory stays far below what a whole line would take: the tool runs in 1 GiB.
    p.setChildProcessModifier([] {
        // The modifier runs in the child before the tool starts, so only the tool is limited and
        // the test is not.
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    // /dev/zero never ends and holds no line end, so its first line never ends.
    p.setStandardInputFile(QStringLiteral("/dev/zero"));
    // Output is thrown away; only standard error and the exit status are checked.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(GLYPHSMITH_CLI), args);
    // Two minutes, since the tool reads 64 MB before refusing.
    QVERIFY2(p.waitForFinished(120000), "the tool did not end");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(
        QString::fromUtf8(p.readAllStandardError()),
        QStringLiteral("glyphsmith-cli: Cannot read %1: a line is longer than 64 MB, and longer lines are "
                       "not read.\n")
            .arg(input));
    // Refused input ends with status 1, as the other failures do.
    QCOMPARE(p.exitCode(), 1);
}

void TestCli::encodeDecodeRoundTrip()
{
    // Every byte the coding leaves alone or codes, through a file one way and a pipe back.
    QByteArray all;
    // Coding targets are left out; only the other bytes are expected back unchanged.
    for (int b = 0; b < 256; ++b) {
        if (!glyphsmith::isCodingTarget(char(b)))
            all.append(char(b));
    }
    QVERIFY(writeFile(path("all.bin"), all));
    const Result coded = runCli({"encode", "all.bin"}, {}, m_dir->path());
    QVERIFY2(coded.ran, qPrintable(coded.problem));
    QCOMPARE(coded.exitCode, 0);
    // One output byte for each input byte.
    QCOMPARE(coded.out.size(), all.size());
    // No source byte of any coding pair remains in the coded text.
    for (const glyphsmith::CodingPair &pair : glyphsmith::kCodingTable)
        QVERIFY2(!coded.out.contains(pair.source), "a coded text still holds a source character");

    // The way back goes through a pipe rather than a file.
    const Result plain = runCli({"decode"}, coded.out);
    QVERIFY2(plain.ran, qPrintable(plain.problem));
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.out, all);
}

void TestCli::generateSeeded()
{
    const Result five = runCli({"generate", "--count", "5", "--seed", "12345"});
    QVERIFY2(five.ran, qPrintable(five.problem));
    QCOMPARE(five.exitCode, 0);

    // The seed starts the same sequence of draws as the core's seeded sequence.
    std::uint64_t state = 12345;
    QByteArray expected;
    // Builds the five lines the way the tool should, from draws on `state`, which starts at the
    // seed.
    for (int i = 0; i < 5; ++i)
        expected.append(glyphsmith::buildDecoratedLine(glyphsmith::drawsFromSequence(state))).append("\r\n");
    QCOMPARE(five.out, expected);

    // Reproducible, a shorter run is a prefix, and another seed draws other lines.
    const Result again = runCli({"generate", "--seed=12345", "--count=5"});
    QCOMPARE(again.out, five.out);
    const Result two = runCli({"generate", "--count", "2", "--seed", "12345"});
    QCOMPARE(splitCrLf(two.out).size(), 2);
    QVERIFY(five.out.startsWith(two.out));
    const Result other = runCli({"generate", "--count", "5", "--seed", "54321"});
    QCOMPARE(other.exitCode, 0);
    QVERIFY(other.out != five.out);

    // The largest 64-bit value, 2^64 - 1, is a valid seed, and one past it is refused in
    // usageErrors; without --count one line is printed.
    const Result one = runCli({"generate", "--seed", "18446744073709551615"});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(splitCrLf(one.out).size(), 1);
}

void TestCli::generateFromClock()
{
    // Without --seed the lines come from the clock, so only their shape is checked.
    const Result r = runCli({"generate", "--count", "40"});
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.endsWith("\r\n"));
    const QList<QByteArray> lines = splitCrLf(r.out);
    QCOMPARE(lines.size(), 40);
    for (const QByteArray &line : lines) {
        QVERIFY2(!line.contains('\r') && !line.contains('\n'), line.constData());
        // Every line is 29 to 71 bytes long and holds the placeholder.
        QVERIFY2(line.size() >= 29 && line.size() <= 71, line.constData());
        QVERIFY2(line.contains(glyphsmith::kPlaceholder), line.constData());
    }

    // A count of 0 prints nothing and succeeds.
    const Result none = runCli({"generate", "--count", "0"});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, QByteArray());
}

void TestCli::packListUnpack()
{
    const QString dir = m_dir->path();
    // A name with a Windows-1252 letter, content with strokes the coding changes, NUL and
    // a line break at the end.
    QVERIFY(writeFile(path(QStringLiteral("caf\u00e9.gly")), QByteArray("/\\ \xb7. \x00-\r\n", 10)));
    QVERIFY(writeFile(path("empty.gly"), QByteArray()));

    // "out/../empty.gly" is stored under its file name alone, as the listing shows.
    Result r =
        runCli({"pack", "set.cpr", "good.gly", QStringLiteral("caf\u00e9.gly"), "out/../empty.gly"}, {}, dir);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    const QByteArray archive = readFile(path("set.cpr"));
    QVERIFY(archive.endsWith("\r\n"));
    // chopped(2) drops the final CR LF, and nothing before it may hold a LF.
    QVERIFY2(!archive.chopped(2).contains('\n'), "a compressed macro file is one line");

    r = runCli({"list", "set.cpr"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // Each record prints as number, name and size in bytes, separated by tabs; good.gly's
    // "one\r\ntwo" is 8 bytes.
    QCOMPARE(r.out, QByteArray("1\tgood.gly\t8\n2\tcaf\xc3\xa9.gly\t10\n3\tempty.gly\t0\n")); // UTF-8

    r = runCli({"unpack", "set.cpr", "-C", "out"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(QDir(path("out")).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("caf\u00e9.gly"), "empty.gly", "good.gly"}));
    // Each unpacked file gains a CR LF at its end: 8 bytes become 10, 10 become 12, and the empty
    // file becomes "\r\n".
    QCOMPARE(readFile(path("out/good.gly")), QByteArray("one\r\ntwo\r\n"));
    QCOMPARE(readFile(path(QStringLiteral("out/caf\u00e9.gly"))), QByteArray("/\\ \xb7. \x00-\r\n\r\n", 12));
    QCOMPARE(readFile(path("out/empty.gly")), QByteArray("\r\n"));

    // Unpacking again replaces nothing without --force, and names what is in the way.
    QVERIFY(writeFile(path("out/good.gly"), "changed"));
    // Taken after the change, so the check below shows that the refused run left everything as it
    // was.
    const auto before = snapshot(dir);
    r = runCli({"unpack", "--directory", "out", "set.cpr"}, {}, dir);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    // The three names come in the archive's order, and nothing is written when any one of them is
    // in the way.
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("glyphsmith-cli: Cannot unpack into \"out\": 3 files there would be replaced: "
                            "\"good.gly\", \"caf\u00e9.gly\", \"empty.gly\". Nothing was written; --force "
                            "replaces them.\n"));
    QCOMPARE(snapshot(dir), before);

    // With --force it replaces them; -v prints each file written, one path a line.
    r = runCli({"unpack", "--force", "-v", "--directory", "out", "set.cpr"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // The printed paths start with the folder as it was given to --directory.
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("out/good.gly\nout/caf\u00e9.gly\nout/empty.gly\n"));
    QCOMPARE(readFile(path("out/good.gly")), QByteArray("one\r\ntwo\r\n"));
    // Only the three files are in out, so nothing else was left behind.
    QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

void TestCli::unpackBesideArchive()
{
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    QVERIFY(QFile::copy(path("good.cpr"), path("sub/x.cpr")));
    // Started elsewhere: the files go next to the archive, not into the working folder.
    const Result r = runCli({"unpack", path("sub/x.cpr")}, {}, path("out"));
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // good.cpr's one record is a.gly holding "one", which unpacks with a CR LF added.
    QCOMPARE(readFile(path("sub/a.gly")), QByteArray("one\r\n"));
    QVERIFY(QDir(path("out")).isEmpty());
}

void TestCli::projectMakeList()
{
    const QString dir = m_dir->path();
    // Entries are the given files resolved to absolute paths; end.gly is given absolute, and
    // out/../good.gly is the same file as the first entry.
    Result r = runCli({"project", "make", "p.mrp", "good.gly", path("end.gly"), "out/../good.gly"}, {}, dir);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    const QByteArray good = QFile::encodeName(path("good.gly"));
    const QByteArray end = QFile::encodeName(path("end.gly"));
    // Each entry, the last one too, is followed by a comma, and the names are in the file system's
    // encoding.
    QCOMPARE(readFile(path("p.mrp")), good + ',' + end + ',' + good + ',');

    r = runCli({"project", "list", "p.mrp"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, good + '\n' + end + '\n' + good + '\n');

    // Entries are printed as text, spaces trimmed: UTF-8, a backslash doubled.
    QVERIFY(writeFile(path("hand.mrp"), " C:\\Macros\\caf\xe9.gly , ,x"));
    r = runCli({"project", "list", "hand.mrp"}, {}, dir);
    QCOMPARE(r.exitCode, 0);
    // The blank entry is skipped; é comes out in UTF-8 and each backslash is doubled.
    QCOMPARE(r.out, QByteArray("C:\\\\Macros\\\\caf\xc3\xa9.gly\nx\n"));

    // A project of nothing but a comma is valid and lists nothing.
    QVERIFY(writeFile(path("comma.mrp"), ","));
    r = runCli({"project", "list", "comma.mrp"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
}

// A listing cannot move the terminal's cursor: every control character, the C1 ones the
// unassigned bytes stand for included, shows as \xHH, and a backslash as \\.
void TestCli::listingsEscapeControlCharacters_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("cursor up and erase line")
        << QByteArray("a\x1b[1A\x1b[2Kb") << QByteArray("a\\x1b[1A\\x1b[2Kb");
    QTest::newRow("NUL, tab, CR, LF and DEL")
        << QByteArray("a\x00\t\r\n\x7f", 6) << QByteArray("a\\x00\\x09\\x0d\\x0a\\x7f");
    QTest::newRow("unassigned bytes")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QByteArray("\\x81\\x8d\\x8f\\x90\\x9d");
    // Assigned high bytes, such as the euro sign at 0x80, print as their characters in UTF-8.
    QTest::newRow("high characters in UTF-8")
        << QByteArray("\x80\x9f\xa0\xff") << QByteArray("\u20ac\u0178\u00a0\u00ff");
    // A backslash is doubled, so "\x1b" written in a name cannot pass for an escape.
    QTest::newRow("a backslash, and one before x") << QByteArray("C:\\x1b") << QByteArray("C:\\\\x1b");
}

void TestCli::listingsEscapeControlCharacters()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, shown);
    // The entry sits between two plain ones, so the output shows it as one line however many
    // control bytes it holds.
    QVERIFY(writeFile(path("odd.mrp"), "first," + entry + ",last"));
    const Result r = runCli({"project", "list", "odd.mrp"}, {}, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "first\n" + shown + "\nlast\n");
}

// "-" is standard input for list, project list and unpack.
void TestCli::standardInputListsAndUnpacks()
{
    const QString dir = m_dir->path();
    // good.cpr read from standard input lists its one record, a.gly of 3 bytes.
    Result r = runCli({"list", "-"}, readFile(path("good.cpr")), dir);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("1\ta.gly\t3\n"));

    // The project on standard input has a trailing comma and a space before the second name.
    r = runCli({"project", "list", "-"}, "a.gly, b.gly,", dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("a.gly\nb.gly\n"));

    r = runCli({"unpack", "-", "-C", "out"}, readFile(path("good.cpr")), dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(readFile(path("out/a.gly")), QByteArray("one\r\n"));

    // Without -C, the working folder; the file from before is replaced only by consent.
    r = runCli({"unpack", "-"}, readFile(path("good.cpr")), path("out"));
    QCOMPARE(r.exitCode, 1);
    r = runCli({"unpack", "--force", "-"}, readFile(path("good.cpr")), path("out"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList{"a.gly"});

    // Plain text on standard input is refused, with "standard input" in place of a file name.
    r = runCli({"list", "-"}, "hello\r\n", dir);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("glyphsmith-cli: \"standard input\" is not a compressed macro file"),
             r.err.constData());
}

// "pack doc1.gly doc2.gly", the archive's name forgotten, replaces nothing; an archive is
// replaced as before, and --force replaces anything.
void TestCli::packReplacesOnlyAnArchive()
{
    const QString dir = m_dir->path();
    QVERIFY(writeFile(path("doc1.gly"), "one"));
    QVERIFY(writeFile(path("doc2.gly"), "two"));
    // good.cpr is an archive, so it is replaced without --force; the listing then shows only
    // doc2.gly.
    Result r = runCli({"pack", "good.cpr", "doc2.gly"}, {}, dir);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    r = runCli({"list", "good.cpr"}, {}, dir);
    QCOMPARE(r.out, QByteArray("1\tdoc2.gly\t3\n"));

    // With --force the first argument is taken as the archive even though doc1.gly is a text, and
    // it now lists doc2.gly.
    r = runCli({"pack", "--force", "doc1.gly", "doc2.gly"}, {}, dir);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    r = runCli({"list", "doc1.gly"}, {}, dir);
    QCOMPARE(r.out, QByteArray("1\tdoc2.gly\t3\n"));

    // A file packed into itself, forced: every input is read before anything is written.
    r = runCli({"pack", "--force", "doc2.gly", "doc2.gly"}, {}, dir);
    QCOMPARE(r.exitCode, 0);
    r = runCli({"list", "doc2.gly"}, {}, dir);
    QCOMPARE(r.out, QByteArray("1\tdoc2.gly\t3\n"));
}

void TestCli::palette()
{
    const Result r = runCli({"palette"});
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    // The palette starts with "#", "$" and "%", one item a line.
    QVERIFY(r.out.startsWith("#\n$\n%\n"));
    // 190 items, each ended by LF, not by CR LF.
    QCOMPARE(r.out.count('\n'), 190);
    // The same list as the core's paletteItems.
    QCOMPARE(r.out, joinLines(glyphsmith::paletteItems(), "\n"));
}

// Text in UTF-8 and UTF-16: convert, and --encoding utf-8 on the text commands.
// width, align and effect mirror measure lines in pixels of the document font; the tool's
// own width command checks what align made.
void TestCli::measuringCommands()
{
    // Five lines ended by CR LF; the third is empty and the last holds Windows-1252 bytes.
    const QByteArray art = "  (\\_/)\r\n (='.'=)\r\n\r\n(\")_(\")  <-- AVA\r\n\xab\xa4\xb0`\xb0\xa4\xbb\r\n";
    QVERIFY(writeFile(path("art.txt"), art));
    // Reads one width in pixels per line of output; empty pieces, such as the one after the final
    // LF, are skipped.
    auto widths = [](const QByteArray &out) {
        QList<int> numbers;
        for (const QByteArray &line : out.split('\n')) {
            if (!line.isEmpty())
                numbers.append(line.toInt());
        }
        return numbers;
    };
    Result r = runCli({"width", path("art.txt")});
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    const QList<int> before = widths(r.out);
    QCOMPARE(before.size(), 5);
    // The empty third line measures 0.
    QCOMPARE(before[2], 0);
    QVERIFY(before[0] > 20 && before[3] > before[0]);
    r = runCli({"width", "--max"}, art);
    // With --max only the widest line's width is printed, here read from standard input.
    QCOMPARE(r.out, QByteArray::number(*std::max_element(before.cbegin(), before.cend())) + '\n');
    r = runCli({"width", "--font-size", "19.5", path("art.txt")});
    const QList<int> large = widths(r.out);
    // At 19.5 points every width is within 2 px of twice the default one.
    for (int i = 0; i < before.size(); ++i)
        QVERIFY(std::abs(large[i] - 2 * before[i]) <= 2);

    // A middle dot is as wide as a period in the document font, as in Arial.
    r = runCli({"width"}, QByteArray(40, '\xB7') + "\r\n" + QByteArray(40, '.'));
    QCOMPARE(r.exitCode, 0);
    // 40 of either character measure 144 px, which is 3.6 px each.
    QCOMPARE(r.out, QByteArray("144\n144\n"));

    // Right-aligned, every line but the empty one ends within half a space (about 2 px)
    // of the widest; nothing but blanks changed.
    r = runCli({"align", "--right", path("art.txt")});
    QCOMPARE(r.exitCode, 0);
    // Removing every space from the output and from the input leaves the same bytes.
    QCOMPARE(QByteArray(r.out).replace(' ', ""), QByteArray(art).replace(' ', ""));
    const QList<int> aligned = widths(runCli({"width"}, r.out).out);
    const int widest = *std::max_element(before.cbegin(), before.cend());
    // The indices skip the empty line, which stays at 0.
    for (int i : {0, 1, 3, 4})
        QVERIFY2(std::abs(aligned[i] - widest) <= 2, qPrintable(QString::number(aligned[i])));
    // Left alignment to 150 px, filled with non-breaking spaces (0xA0 in Windows-1252): each
    // non-empty line ends within 2 px of 150, and the filler goes after the text.
    r = runCli({"align", "--left", "--width", "150", "--filler", "nbsp"}, art);
    for (const int width : widths(runCli({"width"}, r.out).out))
        QVERIFY(width == 0 || std::abs(width - 150) <= 2);
    QVERIFY(r.out.contains("(='.'=)\xa0\xa0"));
    // No line starts with a blank, and no regular space is left at the end of a line.
    for (const QByteArray &line : splitCrLf(r.out))
        QVERIFY(!line.startsWith(' ') && !line.startsWith('\xa0') && !line.endsWith(' '));

    // Mirror, twice the text again; in UTF-8 in and out.
    r = runCli({"effect", "mirror", path("art.txt")});
    QCOMPARE(r.exitCode, 0);
    // The arrow "<--" turns into "-->" and the order of the words reverses.
    QVERIFY(r.out.contains("AVA --> "));
    // Mirroring the mirrored text gives back the original bytes.
    QCOMPARE(runCli({"effect", "mirror"}, r.out).out, art);
    // In UTF-8, the arrow, which has no Windows-1252 form, becomes "->" by best fit before
    // mirroring, and the result is written back in UTF-8.
    r = runCli({"--encoding", "utf-8", "effect", "mirror"}, QByteArray("\u00ab(\u00b0)\u2192\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("<-(\u00b0)\u00bb\n"));

    // Fit: nothing but blanks change, and the cell used is told; a given cell is used.
    r = runCli({"fit", path("art.txt")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QByteArray(r.out).replace(' ', ""), QByteArray(art).replace(' ', ""));
    QVERIFY(r.out != art);
    QVERIFY2(r.err.startsWith("glyphsmith-cli: Fitted to cells of ") &&
                 r.err.endsWith(" pixels, the width that places the most characters.\n"),
             r.err.constData());
    r = runCli({"fit", "--cell", "8"}, "|  |\r\n|__|\r\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray("glyphsmith-cli: Fitted to cells of 8 pixels.\n"));
    // A bar is 3.4 px wide, a space 3.6 and an underscore 7.2: the bars stand at 0 and 24.
    QCOMPARE(r.out, QByteArray("|      |\r\n| __ |\r\n"));
    // The UTF-8 characters are fitted by their best fits, so the text without spaces is "+-+" on
    // both lines.
    r = runCli({"--encoding", "utf-8", "fit", "--cell", "8"},
               QByteArray("\u250c\u2500\u2510\n\u2514\u2500\u2518\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QByteArray(r.out).replace(' ', ""), QByteArray("+-+\n+-+\n"));

    // A result larger than a document may be is refused with its size; nothing is written.
    QVERIFY(writeFile(path("far.txt"), "a" + QByteArray(31 << 20, ' ') + "b"));
    // One line of "a", 31 MiB of spaces and "b". Fitting it would make more than the 67,108,862
    // bytes a document holds, so it is refused and nothing is printed.
    r = runCli({"fit", path("far.txt")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("Fit Monospace Art would make a text of ") &&
                 r.err.contains(
                     "bytes, and a document holds at most 64 MB (67108862 bytes). Nothing was changed."),
             r.err.constData());
    // A line of a million W's followed by a thousand short lines; both mirror and align would make
    // more than a document holds.
    QVERIFY(writeFile(path("wide.txt"), QByteArray(1000000, 'W') + "\n" + QByteArray("x\n").repeated(1000)));
    // Right-aligning 70000 short lines to 32767 px takes about 9,100 spaces of 3.6 px per line,
    // some 640 MB in all.
    const QByteArray shortLines = QByteArray("ab\n").repeated(70000);
    for (const auto &[args, input] :
         {std::pair{QStringList{"effect", "mirror", path("wide.txt")}, QByteArray()},
          std::pair{QStringList{"align", "--right", path("wide.txt")}, QByteArray()},
          std::pair{QStringList{"align", "--right", "--width", "32767"}, shortLines}}) {
        r = runCli(args, input);
        QVERIFY2(r.ran, qPrintable(r.problem));
        // Each one is refused with status 1 and no output, and the message names the size limit.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(
                     "bytes, and a document holds at most 64 MB (67108862 bytes). Nothing was changed."),
                 r.err.constData());
    }
}

// frame: the styles listed one a line, name first; a frame framed again stays one frame,
// in another style too; a frame too large for a document is refused.
void TestCli::frameCommand()
{
    Result r = runCli({"frame", "--list-styles"});
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    QByteArray listed;
    // Each style is listed as name, glyphs and description, separated by tabs and ended by LF; the
    // description is plain Latin-1 text.
    for (const glyphsmith::FrameStyle &style : glyphsmith::builtInFrameStyles())
        listed += style.name + '\t' + glyphsmith::frameStyleGlyphs(style) + '\t' +
                  style.description.toLatin1() + '\n';
    QCOMPARE(r.out, listed);
    QVERIFY(r.out.startsWith("ascii\t+-+ || +-+\t"));
    r = runCli({"frame", "--list-styles", "--encoding", "utf-8"});
    // The line style's bottom edge, 0xAF, shows as U+00AF in UTF-8.
    QVERIFY(r.out.contains("line\t___ || \u00af\u00af\u00af\t"));

    const QByteArray sign = "Hello, world\r\nA sign\r\n";
    QVERIFY(writeFile(path("sign.txt"), sign));
    r = runCli({"frame", "--style", "rounded", "--align", "right", "--padding", "0", path("sign.txt")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // Lines end in CR LF, so splitting at LF leaves "\r" on each line and an empty piece after the
    // last; 4 lines give 5 pieces.
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(".--") && lines[0].endsWith("-.\r"));
    // With padding 0 the widest line touches both edges, and "A sign" is pushed right.
    QCOMPARE(lines[1], QByteArray("|Hello, world|\r"));
    QVERIFY(lines[2].startsWith("| ") && lines[2].endsWith(" A sign|\r"));
    QVERIFY(lines[3].startsWith("'--") && lines[3].endsWith("-'\r"));
    QCOMPARE(lines[4], QByteArray());
    const QByteArray rounded = r.out;
    // Framing the framed text again with the same options gives the same bytes.
    QCOMPARE(runCli({"frame", "--style", "rounded", "--align", "right", "--padding", "0"}, rounded).out,
             rounded);
    // Another style and padding in place of the frame; left keeps the lines where they were.
    const QByteArray ascii = runCli({"frame", "--align", "right", path("sign.txt")}).out;
    QVERIFY(ascii.startsWith("+--"));
    // Framing the rounded frame in the default ascii style replaces it, just as framing the plain
    // text does.
    QCOMPARE(runCli({"frame", "--align", "right"}, rounded).out, ascii);
    const QByteArray left = runCli({"frame"}, rounded).out;
    // Left alignment keeps each line where it stood inside the old frame, so "A sign" keeps its
    // leading spaces.
    QCOMPARE(left.count("\r\n"), 4);
    QVERIFY(left.startsWith("+--") && left.contains("| Hello, world |") && left.contains("      A sign |"));
    QCOMPARE(runCli({"frame"}, left).out, left);
    // The corners, given in UTF-8 on the command line, become Windows-1252 bytes, with 0xAB at the
    // top left.
    const QStringList custom = {"frame", "--corners", "\u00ab\u00bb\u00ab\u00bb", "--edges", "~!"};
    r = runCli(custom, sign);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("\xab~~") && r.out.contains("\r\n! Hello, world"));
    QCOMPARE(runCli(custom, r.out).out, r.out);
    // In UTF-8 the input arrow becomes "->", and the frame comes out in UTF-8.
    r = runCli(QStringList{"--encoding", "utf-8"} + custom, QByteArray("\u2192 x\n"));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("\u00ab~~") && r.out.contains("\n! -> x "));

    // The same wide file as in measuringCommands; framing it would go past what a document holds.
    QVERIFY(writeFile(path("wide.txt"), QByteArray(1000000, 'W') + "\n" + QByteArray("x\n").repeated(1000)));
    r = runCli({"frame", path("wide.txt")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.startsWith("glyphsmith-cli: Cannot frame \"") &&
                 r.err.contains("Frame Lines would make a text of ") &&
                 r.err.endsWith(
                     "bytes, and a document holds at most 64 MB (67108862 bytes). Nothing was changed.\n"),
             r.err.constData());
}

void TestCli::frameUsageMessages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown style")
        << QStringList{"frame", "--style", "fancy"}
        << QByteArray("There is no frame style \"fancy\" (frame --list-styles lists them)");
    QTest::newRow("style and corners")
        << QStringList{"frame", "--style", "ascii", "--corners", "++++", "--edges", "-|"}
        << QByteArray("Give --style, or --corners with --edges, not both");
    QTest::newRow("corners alone") << QStringList{"frame", "--corners", "++++"}
                                   << QByteArray("A custom frame needs both --corners and --edges");
    QTest::newRow("three corners") << QStringList{"frame", "--corners", "+++", "--edges", "-|"}
                                   << QByteArray(
                                          "The corners are four glyphs (top left, top right, bottom left, "
                                          "bottom right), not 3");
    QTest::newRow("a blank edge")
        << QStringList{"frame", "--corners", "++++", "--edges", "- "}
        << QByteArray("An edge must be a visible glyph, not a blank or the soft hyphen (0x20)");
    QTest::newRow("an edge outside the code page")
        << QStringList{"frame", "--corners", "++++", "--edges", "-\u2502"}
        << QByteArray("--edges: \"\u2502\" is not a character of Windows-1252");
    QTest::newRow("negative padding")
        << QStringList{"frame", "--padding", "-1"}
        << QByteArray("--padding needs a number of pixels from 0 to 1000, not \"-1\"");
    QTest::newRow("padding not a number")
        << QStringList{"frame", "--padding", "wide"}
        << QByteArray("--padding needs a number of pixels from 0 to 1000, not \"wide\"");
    QTest::newRow("unknown alignment") << QStringList{"frame", "--align", "middle"}
                                       << QByteArray("--align is left, center or right, not \"middle\"");
    QTest::newRow("two files") << QStringList{"frame", "a", "b"}
                               << QByteArray("frame takes one file at most");
    QTest::newRow("styles of a file")
        << QStringList{"frame", "--list-styles", "a"} << QByteArray("--list-styles takes no file");
    QTest::newRow("font size") << QStringList{"frame", "--font-size", "0"}
                               << QByteArray("--font-size needs a number of points from 1 to 500, not \"0\"");
}

// A bad value gets one line naming it, the command's help pointed at, and exit status 2;
// nothing is read or printed.
void TestCli::frameUsageMessages()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    // Input is given, but nothing is read or printed when the arguments are refused.
    const Result r = runCli(args, "x\n");
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    // One line: the tool's name, the message, and a pointer to the frame command's help.
    QCOMPARE(r.err, "glyphsmith-cli: " + message + ". Try \"glyphsmith-cli frame --help\".\n");
}

void TestCli::unicodeText_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("note"); // the line on standard error, without the tool's name

    const QByteArray box = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n"; // ┌─┐
    const QStringList to1252 = {"convert", "--to", "windows-1252"};
    // None of the three characters has a Windows-1252 form, so each becomes "?", and the note
    // counts them.
    QTest::newRow("to windows-1252, plain") << to1252 << box << QByteArray("???\n")
                                            << QByteArray("Standard input: 3 characters replaced by \"?\"");
    // Four characters have a best fit, and one has none and becomes "?"; é has a Windows-1252 form
    // and is not counted.
    QTest::newRow("to windows-1252, best fit")
        << to1252 + QStringList{"--best-fit"} << box + "\xE2\x86\x92 \xE4\xB8\xAD caf\xC3\xA9"
        << QByteArray("+-+\n-> ? caf\xE9")
        << QByteArray("Standard input: 5 characters replaced: 4 by a best fit, 1 by \"?\"");
    QTest::newRow("to windows-1252, one character")
        << to1252 + QStringList{"--best-fit"} << QByteArray("\xE2\x86\x90") << QByteArray("<-")
        << QByteArray("Standard input: 1 character replaced by a best fit");
    // A UTF-8 byte-order mark is dropped without a note.
    QTest::newRow("UTF-8 byte-order mark dropped")
        << to1252 << QByteArray("\xEF\xBB\xBF\xC2\xA6x") << QByteArray("\xA6x") << QByteArray();
    // A UTF-16 byte-order mark selects little-endian UTF-16, with the length given because of the
    // NULs; the character without a Windows-1252 form becomes "=" by best fit.
    QTest::newRow("UTF-16 LE") << to1252 + QStringList{"--best-fit"}
                               << QByteArray("\xFF\xFE\x50\x25\x0D\x00\x0A\x00", 8) << QByteArray("=\r\n")
                               << QByteArray("Standard input: 1 character replaced by a best fit");
    // Big-endian UTF-16 is read from its byte-order mark.
    QTest::newRow("UTF-16 BE") << to1252 << QByteArray("\xFE\xFF\x00\xE9", 4) << QByteArray("\xE9")
                               << QByteArray();
    QTest::newRow("ASCII stays") << to1252 << QByteArray("a+b\r\n") << QByteArray("a+b\r\n") << QByteArray();
    QTest::newRow("empty") << to1252 << QByteArray() << QByteArray() << QByteArray();
    // The target name is matched without regard to case.
    QTest::newRow("to utf-8") << QStringList{"convert", "--to", "UTF-8"} << QByteArray("\x80\xA6\r\n")
                              << QByteArray("\xE2\x82\xAC\xC2\xA6\r\n") << QByteArray();
    // The byte-order mark is dropped, the character after "ab" becomes "=", and then the line is
    // reversed; é stays é in UTF-8.
    QTest::newRow("flip in UTF-8") << QStringList{"--encoding", "utf-8", "effect", "flip"}
                                   << QByteArray("\xEF\xBB\xBF"
                                                 "ab\xE2\x95\x90\r\n\xC3\xA9")
                                   << QByteArray("=ba\r\n\xC3\xA9")
                                   << QByteArray("Standard input: 1 character replaced by a best fit");
    // Flame's block is Windows-1252 and comes out converted to UTF-8, before the text.
    QTest::newRow("flame in UTF-8") << QStringList{"--encoding=utf-8", "effect", "flame"}
                                    << QByteArray("\xC2\xB7")
                                    << glyphsmith::cp1252::toUtf8(glyphsmith::flameBlock()) + "\xC2\xB7"
                                    << QByteArray();
    // With Windows-1252 chosen, the four UTF-8 bytes are four characters and are reversed as such.
    QTest::newRow("flip in Windows-1252")
        << QStringList{"--encoding", "windows-1252", "effect", "flip"} << QByteArray("a\xE2\x95\x90")
        << QByteArray("\x90\x95\xE2"
                      "a")
        << QByteArray();
}

void TestCli::unicodeText()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, note);

    const Result r = runCli(args, input, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
    // The note, when there is one, is one line after the tool's name.
    QCOMPARE(r.err, note.isEmpty() ? QByteArray() : "glyphsmith-cli: " + note + '\n');
}

// Every byte to UTF-8 and back; the printing commands in UTF-8 print what they print in
// Windows-1252, each character in UTF-8; a picture of UTF-8 text is the picture of its best fit.
void TestCli::unicodeRoundTrips()
{
    // All 256 bytes and every kind of line end.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all.append("\r\n\n\r");
    QVERIFY(writeFile(path("all.bin"), all));
    const Result utf8 = runCli({"convert", "--to", "utf-8", "all.bin"}, {}, m_dir->path());
    QCOMPARE(utf8.exitCode, 0);
    // The UTF-8 is what the core's Windows-1252 decoding gives for the same bytes.
    QCOMPARE(utf8.out, QString(glyphsmith::cp1252::decode(all)).toUtf8());
    const Result back = runCli({"convert", "--to", "windows-1252"}, utf8.out);
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(back.err, QByteArray());
    // Converting back gives every byte, the unassigned ones included, with no note.
    QCOMPARE(back.out, all);

    for (const QStringList &args :
         {QStringList{"palette"}, QStringList{"generate", "--count", "20", "--seed", "7"}}) {
        const Result plain = runCli(args);
        const Result inUtf8 = runCli(QStringList{"--encoding", "utf-8"} + args);
        QCOMPARE(inUtf8.exitCode, 0);
        QVERIFY(!plain.out.isEmpty());
        // In UTF-8 each printing command gives its Windows-1252 output converted; the seed keeps
        // generate's lines equal between the two runs.
        QCOMPARE(inUtf8.out, glyphsmith::cp1252::toUtf8(plain.out));
    }

    // The three UTF-8 characters convert by best fit to "+-+", so their PNG equals that of "+-+"
    // typed plainly; "-o -" writes the picture to standard output.
    const Result fitted =
        runCli({"--encoding", "utf-8", "render", "-o", "-"}, "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90");
    const Result plain = runCli({"render", "-o", "-"}, "+-+");
    QCOMPARE(fitted.exitCode, 0);
    QVERIFY(fitted.out.startsWith("\x89PNG"));
    QCOMPARE(fitted.out, plain.out);
}

// UTF-8 read without --encoding: the result stays that of the bytes, and one line on standard
// error says how to read the text as UTF-8.
void TestCli::utf8Note_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("noted");

    const QByteArray utf8 = "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 (\xC2\xB0)\r\nO O\r\n";
    QByteArray longUtf8;
    // Over 3 MiB, so the tool reads the UTF-8 in several pieces.
    while (longUtf8.size() < 3 << 20)
        longUtf8.append(utf8);
    const QList<std::pair<const char *, QStringList>> commands = {
        {"effect flip", {"effect", "flip"}},
        {"effect compress", {"effect", "compress"}},
        {"effect flame", {"effect", "flame"}},
        {"effect mirror", {"effect", "mirror"}},
        {"width", {"width"}},
        {"align", {"align", "--right"}},
        {"render", {"render", "-o", "-"}},
    };
    for (const auto &[name, args] : commands)
        QTest::newRow(name) << args << utf8 << true;
    QTest::newRow("flip, megabytes") << QStringList{"effect", "flip"} << longUtf8 << true;
    // One Windows-1252 byte at the very end makes the whole input not UTF-8, so there is no note,
    // and the first reads alone cannot decide it.
    QTest::newRow("flip, invalid at the end of megabytes")
        << QStringList{"effect", "flip"} << longUtf8 + "caf\xE9" << false;
    // Windows-1252 input and ASCII-only input get no note.
    QTest::newRow("width, Windows-1252") << QStringList{"width"} << QByteArray("caf\xE9\r\n") << false;
    QTest::newRow("flip, ASCII only") << QStringList{"effect", "flip"} << QByteArray("a (b)\r\n") << false;
    // A chosen encoding, before or after the command, also silences the note.
    QTest::newRow("flip, Windows-1252 chosen")
        << QStringList{"--encoding", "windows-1252", "effect", "flip"} << utf8 << false;
    QTest::newRow("width, Windows-1252 chosen after the command")
        << QStringList{"width", "--encoding", "windows-1252"} << utf8 << false;
}

void TestCli::utf8Note()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(bool, noted);

    const Result r = runCli(args, input);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    // Either the note word for word, or nothing.
    QCOMPARE(r.err,
             noted ? QByteArray("glyphsmith-cli: Standard input looks like UTF-8 text; its bytes were "
                                "taken as Windows-1252 characters. --encoding utf-8 reads it as UTF-8.\n")
                   : QByteArray());
    // The same command with Windows-1252 chosen explicitly must give the same output with no note,
    // so the note changes only standard error.
    QStringList asBytes = args;
    asBytes.removeAll(QStringLiteral("--encoding"));
    asBytes.removeAll(QStringLiteral("windows-1252"));
    const Result bytes = runCli(QStringList{"--encoding", "windows-1252"} + asBytes, input);
    QCOMPARE(bytes.exitCode, 0);
    QCOMPARE(bytes.err, QByteArray());
    QVERIFY(r.out == bytes.out);
}

// --encoding after the command works as before it.
void TestCli::encodingAfterCommand_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    const QStringList utf8 = {"--encoding", "utf-8"};
    QTest::newRow("effect flip") << utf8 + QStringList{"effect", "flip"}
                                 << QStringList{"effect", "flip", "--encoding", "utf-8"};
    // "--encoding=UTF-8" may stand between effect and the effect's name, written in any case.
    QTest::newRow("before the effect's name")
        << utf8 + QStringList{"effect", "flame"} << QStringList{"effect", "--encoding=UTF-8", "flame"};
    QTest::newRow("effect mirror") << utf8 + QStringList{"effect", "mirror"}
                                   << QStringList{"effect", "mirror", "--encoding", "utf-8"};
    QTest::newRow("width") << utf8 + QStringList{"width"} << QStringList{"width", "--encoding", "utf-8"};
    QTest::newRow("align") << utf8 + QStringList{"align", "--right"}
                           << QStringList{"align", "--encoding", "utf-8", "--right"};
    QTest::newRow("fit") << utf8 + QStringList{"fit"} << QStringList{"fit", "--encoding", "utf-8"};
    QTest::newRow("render") << utf8 + QStringList{"render", "-o", "-"}
                            << QStringList{"render", "-o", "-", "--encoding", "utf-8"};
    QTest::newRow("generate") << utf8 + QStringList{"generate", "--count", "3", "--seed", "5"}
                              << QStringList{"generate", "--count",    "3",    "--seed",
                                             "5",        "--encoding", "utf-8"};
    QTest::newRow("palette") << utf8 + QStringList{"palette"}
                             << QStringList{"palette", "--encoding", "utf-8"};
}

void TestCli::encodingAfterCommand()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    // UTF-8 text holding characters both outside and inside Windows-1252.
    const QByteArray text = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\r\n(\xC2\xB0)\r\n";
    const Result expected = runCli(before, text);
    QCOMPARE(expected.exitCode, 0);
    const Result r = runCli(after, text);
    QVERIFY2(r.ran, qPrintable(r.problem));
    // The same note and the same output in both positions.
    QCOMPARE(r.err, expected.err);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out == expected.out);
}

void TestCli::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("usage");
    QTest::addColumn<QByteArray>("holds"); // a phrase of the help, its lines joined

    QTest::newRow("tool") << QStringList{"--help"} << QByteArray("Usage: glyphsmith-cli [options] COMMAND")
                          << QByteArray("--encoding <ENCODING> The encoding of the text that effect,");
    // -h gives the same usage; an empty phrase always matches.
    QTest::newRow("tool, short") << QStringList{"-h"} << QByteArray("Usage: glyphsmith-cli [options] COMMAND")
                                 << QByteArray();
    for (const char *command : {"effect", "generate", "convert", "encode", "decode", "pack", "unpack", "list",
                                "project", "palette", "width", "align", "frame", "fit"}) {
        QTest::addRow("%s", command) << QStringList{command, "--help"}
                                     << QByteArray("Usage: glyphsmith-cli [options] ") + command
                                     << QByteArray();
    }
    QTest::newRow("effect: what flip does")
        << QStringList{"effect", "--help"} << QByteArray("Usage: glyphsmith-cli [options] effect")
        << QByteArray("flip (reverse the characters of every line), compress");
    QTest::newRow("width: --encoding after the command")
        << QStringList{"width", "--help"} << QByteArray("Usage: glyphsmith-cli [options] width")
        << QByteArray("--encoding <ENCODING> The encoding of the text that");
    // -h is honoured even though pack has no archive or files, which would otherwise be a usage
    // error.
    QTest::newRow("help wins over missing arguments")
        << QStringList{"pack", "-h"} << QByteArray("Usage: glyphsmith-cli [options] pack ARCHIVE")
        << QByteArray();
}

void TestCli::help()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, usage);
    QFETCH(QByteArray, holds);
    const Result r = runCli(args);
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(usage), r.out.constData());
    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase the help
    // wraps across lines still matches.
    QVERIFY2(r.out.simplified().contains(holds), r.out.constData());
}

void TestCli::version()
{
    const Result r = runCli({"--version"});
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 0);
    // The version string is the compile-time GLYPHSMITH_VERSION, after the tool's name.
    QCOMPARE(r.out, QByteArray("glyphsmith-cli " GLYPHSMITH_VERSION "\n"));
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("message");      // parts the one line on standard error holds
    QTest::addColumn<QStringList>("mustNotExist"); // beyond the folder itself, which must stay as it was

    const QStringList none;
    QTest::newRow("effect: missing file")
        << QStringList{"effect", "flip", "missing.gly"} << QStringList{"\"missing.gly\""} << none;
    QTest::newRow("encode: missing file")
        << QStringList{"encode", "missing.gly"} << QStringList{"\"missing.gly\""} << none;
    QTest::newRow("decode: a folder")
        << QStringList{"decode", "out"} << QStringList{"\"out\"", "folder"} << none;
    QTest::newRow("pack: missing source") << QStringList{"pack", "new.cpr", "good.gly", "missing.gly"}
                                          << QStringList{"\"missing.gly\""} << none;
    QTest::newRow("pack: into a missing folder")
        << QStringList{"pack", "nofolder/new.cpr", "good.gly"} << QStringList{"\"nofolder/new.cpr\""} << none;
    // end.gly holds ">~)", and good.cpr must stay as it was, which the snapshot checks.
    QTest::newRow("pack: end marker in a text, old archive kept")
        << QStringList{"pack", "good.cpr", "good.gly", "end.gly"} << QStringList{"\"good.cpr\"", ">~)"}
        << none;
    QTest::newRow("pack: coding character in a text")
        << QStringList{"pack", "new.cpr", "ctrl.gly"} << QStringList{"\"new.cpr\"", "0x01"} << none;
    QTest::newRow("unpack: missing archive")
        << QStringList{"unpack", "missing.cpr", "-C", "out"} << QStringList{"\"missing.cpr\""} << none;
    QTest::newRow("unpack: record missing") << QStringList{"unpack", "short.cpr", "-C", "out"}
                                            << QStringList{"\"short.cpr\"", "record 2"} << none;
    QTest::newRow("unpack: not an archive")
        << QStringList{"unpack", "plain.cpr"} << QStringList{"\"plain.cpr\""} << none;
    // With -C out, the second record's "../evil" would leave out, and the harmless first record is
    // not written either.
    QTest::newRow("unpack: name leaving the folder")
        << QStringList{"unpack", "evil.cpr", "-C", "out"} << QStringList{"\"evil.cpr\"", "../evil"} << none;
    // Without -C the files go beside the archive, so "../evil" lies outside the temporary folder,
    // where the snapshot cannot see it; it is checked by name.
    QTest::newRow("unpack: name leaving the archive's folder")
        << QStringList{"unpack", "evil.cpr"} << QStringList{"\"evil.cpr\"", "../evil"}
        << QStringList{"../evil"};
    QTest::newRow("unpack: a file there, no --force")
        << QStringList{"unpack", "exists.cpr"}
        << QStringList{"a file there would be replaced: \"good.gly\"", "--force"} << none;
    // --force does not replace a folder.
    QTest::newRow("unpack: a record named like a folder, even with --force")
        << QStringList{"unpack", "--force", "folder.cpr"}
        << QStringList{"/out\": a folder of that name is in the way"} << none;
    QTest::newRow("unpack: a record named like the archive")
        << QStringList{"unpack", "--force", "self.cpr"}
        << QStringList{"/self.cpr\": it is the compressed macro file being unpacked"} << none;
    QTest::newRow("unpack: a hidden name")
        << QStringList{"unpack", "hidden.cpr"} << QStringList{"\"hidden.cpr\"", "\".bashrc\" starts with"}
        << none;
    QTest::newRow("unpack: no macros") << QStringList{"unpack", "zero.cpr", "-C", "out"}
                                       << QStringList{"\"zero.cpr\" holds no macros"} << none;
    QTest::newRow("unpack: missing folder")
        << QStringList{"unpack", "good.cpr", "-C", "nofolder"} << QStringList{"\"nofolder\""} << none;
    QTest::newRow("list: record missing")
        << QStringList{"list", "short.cpr"} << QStringList{"\"short.cpr\""} << none;
    QTest::newRow("project list: no comma")
        << QStringList{"project", "list", "nocomma.mrp"}
        << QStringList{"\"nocomma.mrp\"", "Sorry... This is not a valid Macro Project."} << none;
    QTest::newRow("project list: missing file, not created")
        << QStringList{"project", "list", "missing.mrp"} << QStringList{"\"missing.mrp\""} << none;
    // Two texts with no archive name: good.gly is not an archive, so it is not replaced without
    // --force.
    QTest::newRow("pack: the archive's name forgotten")
        << QStringList{"pack", "good.gly", "end.gly"}
        << QStringList{"\"good.gly\"", "not a compressed macro file", "--force"} << none;
    // "./good.cpr" is the archive itself, recognised though written differently.
    QTest::newRow("pack: the archive is one of the files")
        << QStringList{"pack", "good.cpr", "good.gly", "./good.cpr"}
        << QStringList{"\"good.cpr\"", "one of the files to pack", "--force"} << none;
    // p.mrp is named even though it lies inside the folder, because a refused name must leave no
    // project behind.
    QTest::newRow("project make: a comma")
        << QStringList{"project", "make", "p.mrp", "a,b.gly"} << QStringList{"a,b.gly\"", "holds a comma"}
        << QStringList{"p.mrp"};
    QTest::newRow("project make: a space at the end")
        << QStringList{"project", "make", "p.mrp", "good.gly", "sp.gly "}
        << QStringList{"sp.gly \"", "starts or ends with a space"} << QStringList{"p.mrp"};
    // The message shows the line break as "\n", so the message stays one line.
    QTest::newRow("project make: a line break")
        << QStringList{"project", "make", "p.mrp", "two\nlines.gly"}
        << QStringList{"two\\nlines.gly\"", "holds a line break"} << QStringList{"p.mrp"};
    QTest::newRow("project make: outside Windows-1252")
        << QStringList{"project", "make", "p.mrp", QStringLiteral("\u0436.gly")}
        << QStringList{QStringLiteral("\u0436.gly\""), "cannot store"} << QStringList{"p.mrp"};
    // A failed read prints nothing, the flame block included.
    QTest::newRow("effect flame: missing file, no flame printed")
        << QStringList{"effect", "flame", "missing.gly"} << QStringList{"\"missing.gly\""} << none;
    // "caf" is three bytes, so the Windows-1252 é is the byte at offset 3.
    QTest::newRow("convert: Windows-1252 is not UTF-8")
        << QStringList{"convert", "--to", "windows-1252", "latin.txt"}
        << QStringList{"\"latin.txt\" is not valid UTF-8 at byte offset 3."} << none;
    // Offsets count from the start of the file, byte-order mark included: 3 + 3 = 6.
    QTest::newRow("convert: invalid after a byte-order mark")
        << QStringList{"convert", "--to", "windows-1252", "--best-fit", "badbom.txt"}
        << QStringList{"\"badbom.txt\" is not valid UTF-8 with a byte-order mark at byte offset 6."} << none;
    QTest::newRow("convert: missing file")
        << QStringList{"convert", "--to", "utf-8", "missing.txt"} << QStringList{"\"missing.txt\""} << none;
    QTest::newRow("effect in UTF-8: invalid")
        << QStringList{"--encoding", "utf-8", "effect", "flip", "latin.txt"}
        << QStringList{"\"latin.txt\" is not valid UTF-8 at byte offset 3."} << none;
    // x.png must not be created.
    QTest::newRow("render in UTF-8: invalid")
        << QStringList{"--encoding", "utf-8", "render", "latin.txt", "-o", "x.png"}
        << QStringList{"\"latin.txt\" is not valid UTF-8 at byte offset 3."} << QStringList{"x.png"};
    QTest::newRow("project make: into a missing folder")
        << QStringList{"project", "make", "nofolder/p.mrp", "good.gly"} << QStringList{"\"nofolder/p.mrp\""}
        << none;
}

void TestCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, message);
    QFETCH(QStringList, mustNotExist);

    // Taken before the run, so any file written, changed or removed fails the test.
    const auto before = snapshot(m_dir->path());
    const Result r = runCli(args, {}, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    // Exactly one line on standard error, starting with the tool's name.
    QVERIFY2(err.startsWith("glyphsmith-cli: ") && err.endsWith('\n') && err.count('\n') == 1,
             qPrintable(err));
    for (const QString &part : message)
        QVERIFY2(err.contains(part), qPrintable(err));
    QCOMPARE(snapshot(m_dir->path()), before);
    // Names are checked one by one, including those outside the folder.
    for (const QString &name : mustNotExist)
        QVERIFY2(!QFileInfo::exists(path(name)), qPrintable(name));
}

void TestCli::unwritableStandardOutput()
{
    // On Linux /dev/full accepts no data, and every write to it fails.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("needs /dev/full");
    for (const QStringList &args : {QStringList{"generate", "--count", "3"}, QStringList{"palette"}}) {
        // Standard output goes to /dev/full; the tool must notice the failed write and exit 1 with
        // one line.
        const Result r = runCli(args, {}, {}, QStringLiteral("/dev/full"));
        QVERIFY2(r.ran, qPrintable(r.problem));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("glyphsmith-cli: Cannot write standard output: ") && r.err.count('\n') == 1,
                 r.err.constData());
    }
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("hint");

    // The tool's own help, pointed at when the command is missing or unknown, or when the problem
    // is a global option.
    const QString tool = QStringLiteral("Try \"glyphsmith-cli --help\".");
    auto of = [](const char *command) {
        return QStringLiteral("Try \"glyphsmith-cli %1 --help\".").arg(command);
    };
    QTest::newRow("no command") << QStringList{} << tool;
    QTest::newRow("unknown command") << QStringList{"shrink", "a.gly"} << tool;
    QTest::newRow("unknown tool option") << QStringList{"--frob"} << tool;
    QTest::newRow("effect without a name") << QStringList{"effect"} << of("effect");
    QTest::newRow("unknown effect") << QStringList{"effect", "blur"} << of("effect");
    QTest::newRow("effect, two files") << QStringList{"effect", "flip", "a", "b"} << of("effect");
    QTest::newRow("count not a number") << QStringList{"generate", "--count", "many"} << of("generate");
    QTest::newRow("count negative") << QStringList{"generate", "--count", "-3"} << of("generate");
    QTest::newRow("count without value") << QStringList{"generate", "--count"} << of("generate");
    QTest::newRow("seed not a number") << QStringList{"generate", "--seed", "0x1z"} << of("generate");
    // 2^64, one past the largest seed, which generateSeeded uses.
    QTest::newRow("seed too large") << QStringList{"generate", "--seed", "18446744073709551616"}
                                    << of("generate");
    QTest::newRow("generate, stray argument") << QStringList{"generate", "5"} << of("generate");
    QTest::newRow("encode, two files") << QStringList{"encode", "a", "b"} << of("encode");
    QTest::newRow("pack without files") << QStringList{"pack", "x.cpr"} << of("pack");
    QTest::newRow("unpack without archive") << QStringList{"unpack"} << of("unpack");
    QTest::newRow("unpack, unknown option") << QStringList{"unpack", "x.cpr", "--into", "d"} << of("unpack");
    QTest::newRow("list without archive") << QStringList{"list"} << of("list");
    QTest::newRow("project without action") << QStringList{"project"} << of("project");
    QTest::newRow("unknown project action") << QStringList{"project", "open", "p.mrp"} << of("project");
    QTest::newRow("project make without files") << QStringList{"project", "make", "p.mrp"} << of("project");
    QTest::newRow("project list, two projects") << QStringList{"project", "list", "a", "b"} << of("project");
    QTest::newRow("palette, stray argument") << QStringList{"palette", "all"} << of("palette");
    QTest::newRow("align without an edge") << QStringList{"align", "a.txt"} << of("align");
    QTest::newRow("align, two edges") << QStringList{"align", "--left", "--right"} << of("align");
    QTest::newRow("align, width of 0") << QStringList{"align", "--left", "--width", "0"} << of("align");
    QTest::newRow("align, unknown blank") << QStringList{"align", "--left", "--filler", "tab"} << of("align");
    QTest::newRow("width, two files") << QStringList{"width", "a", "b"} << of("width");
    QTest::newRow("fit, two files") << QStringList{"fit", "a", "b"} << of("fit");
    QTest::newRow("fit, cell of 0") << QStringList{"fit", "--cell", "0"} << of("fit");
    QTest::newRow("fit, cell not a number") << QStringList{"fit", "--cell", "wide"} << of("fit");
    QTest::newRow("width, font size 0") << QStringList{"width", "--font-size", "0"} << of("width");
    QTest::newRow("mirror, font size not a number")
        << QStringList{"effect", "mirror", "--font-size", "big"} << of("effect");
    // latin1 is not an encoding the tool accepts.
    QTest::newRow("unknown encoding") << QStringList{"--encoding", "latin1", "palette"} << tool;
    // --encoding is refused for commands that work on bytes, such as encode and list, whether it
    // comes before or after the command, and the hint points at the tool's help.
    QTest::newRow("encoding of a byte coding") << QStringList{"--encoding", "utf-8", "encode"} << tool;
    QTest::newRow("encoding of an archive") << QStringList{"--encoding", "utf-8", "list", "good.cpr"} << tool;
    QTest::newRow("encoding after a byte coding") << QStringList{"encode", "--encoding", "utf-8"} << tool;
    QTest::newRow("unknown encoding after the command")
        << QStringList{"effect", "flip", "--encoding", "latin1"} << tool;
    QTest::newRow("convert without --to") << QStringList{"convert", "a.txt"} << of("convert");
    QTest::newRow("convert to UTF-16") << QStringList{"convert", "--to", "utf-16"} << of("convert");
    QTest::newRow("convert, two files") << QStringList{"convert", "--to", "utf-8", "a", "b"} << of("convert");
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, hint);

    const auto before = snapshot(m_dir->path());
    const Result r = runCli(args, {}, m_dir->path());
    QVERIFY2(r.ran, qPrintable(r.problem));
    // Usage errors exit with 2, unlike failures while running a command, which exit with 1.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.startsWith("glyphsmith-cli: ") && err.endsWith(hint + '\n') && err.count('\n') == 1,
             qPrintable(err));
    // Nothing in the folder changed.
    QCOMPARE(snapshot(m_dir->path()), before);
}

GLYPHSMITH_TEST(TestCli)
#include "tst_cli.moc"
