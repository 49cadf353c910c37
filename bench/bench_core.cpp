// Micro-benchmarks of the core's byte transforms and file layouts on glyph art of
// 1 KB, 1 MB and 64 MB. Every benchmark reports bytes per second of input.

#include "app/palette.h"
#include "compression/archive.h"
#include "compression/coding.h"
#include "effects/transforms.h"
#include "projects/projectfile.h"
#include "text/codec.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace glyphsmith;

namespace {

constexpr int64_t kSizes[] = {1 << 10, 1 << 20, 64 << 20};

// A small fixed-seed generator, so every run measures the same bytes.
class SplitMix
{
public:
    explicit SplitMix(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t m_state;
};

// Glyph art as the editor holds it: lines of 40 to 80 characters, CR LF after each,
// made of runs of spaces, palette items, and the strokes, letters and digits that the
// Compress effect works on, so its patterns occur at a realistic rate.
QByteArray makeGlyphArt(qsizetype size, uint64_t seed = 1)
{
    static const char *const kStrokes[] = {"O", "0", "/", "\\", "<", ">", "\xA6"};
    const QList<QByteArray> &items = paletteItems();
    SplitMix rng(seed);
    QByteArray text;
    text.reserve(size + 128);
    QByteArray line;
    while (text.size() < size) {
        const int width = 40 + rng.below(41);
        line.clear();
        while (line.size() < width) {
            const int pick = rng.below(100);
            if (pick < 35)
                line.append(1 + rng.below(6), ' ');
            else if (pick < 60)
                line.append(kStrokes[rng.below(std::size(kStrokes))]);
            else
                line.append(items[rng.below(int(items.size()))]);
        }
        line.truncate(width);
        text.append(line).append("\r\n");
    }
    text.truncate(size);
    return text;
}

// Texts are built once per size and shared by all benchmarks.
const QByteArray &glyphArt(int64_t size)
{
    static std::map<int64_t, QByteArray> cache;
    auto it = cache.find(size);
    if (it == cache.end())
        it = cache.emplace(size, makeGlyphArt(size)).first;
    return it->second;
}

// The glyph art cut into records of about 2 KB at line ends, named like macro files.
// A content may not hold the end marker, so any ">~)" the generator made loses its ")".
QList<ArchiveRecord> archiveRecords(int64_t size)
{
    const QByteArray &text = glyphArt(size);
    QList<ArchiveRecord> records;
    qsizetype start = 0;
    int k = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf("\r\n", std::min(start + 2048, text.size()));
        end = end < 0 ? text.size() : end + 2;
        ArchiveRecord r;
        r.name = "macro" + QByteArray::number(++k).rightJustified(5, '0') + ".gly";
        r.content = text.mid(start, end - start);
        r.content.replace(">~)", ">~(");
        records.append(std::move(r));
        start = end;
    }
    return records;
}

QByteArray archiveFile(int64_t size)
{
    QByteArray bytes;
    QString error;
    if (!encodeArchive(archiveRecords(size), &bytes, &error)) {
        std::fprintf(stderr, "cannot build the archive: %s\n", qPrintable(error));
        std::abort();
    }
    return bytes;
}

// A project text of `size` bytes: paths of about 60 bytes, each followed by a comma.
QByteArray projectText(int64_t size)
{
    static const char *const kFolders[] = {"C:\\Users\\artist\\Documents\\Macros\\",
                                           "D:\\Art\\Glyphs\\Collections\\2003\\",
                                           "C:\\Program Files\\Glyph Art\\Samples\\"};
    static const char *const kWords[] = {"dragon", "castle", "rose", "banner", "skull",
                                         "ship",   "border", "wolf", "tower",  "moon"};
    SplitMix rng(7);
    QByteArray text;
    text.reserve(size + 128);
    while (text.size() < size) {
        text.append(kFolders[rng.below(3)]);
        text.append(kWords[rng.below(10)]).append('-').append(kWords[rng.below(10)]);
        text.append('-').append(QByteArray::number(rng.below(100000)).rightJustified(5, '0'));
        text.append(".gly,");
    }
    text.truncate(size);
    return text;
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int64_t size : kSizes)
        b->Arg(size);
    b->Unit(benchmark::kMicrosecond);
}

void BM_fn5128(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(fn5128(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_fn5128)->Apply(sizes);

void BM_fn5198(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    qsizetype grown = 0;
    for (auto _ : state) {
        QByteArray out = fn5198(text);
        grown = out.size() - text.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    // How much the overlapping matches lengthened the text: shows that patterns occur.
    state.counters["grown%"] = 100.0 * double(grown) / double(text.size());
}
BENCHMARK(BM_fn5198)->Apply(sizes);

// The path of processors without AVX2, to compare with the one above in the same run.
void BM_fn5198WithoutAvx2(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(detail::fn5198WithoutAvx2(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_fn5198WithoutAvx2)->Apply(sizes);

void BM_flipText(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(flipText(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_flipText)->Apply(sizes);

// The document's text into the editor's UTF-8 and back, as Open and Save convert it.
void BM_toUtf8(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(cp1252::toUtf8(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_toUtf8)->Apply(sizes);

void BM_fromUtf8(benchmark::State &state)
{
    const QByteArray utf8 = cp1252::toUtf8(glyphArt(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cp1252::fromUtf8(utf8));
    state.SetBytesProcessed(state.iterations() * utf8.size());
}
BENCHMARK(BM_fromUtf8)->Apply(sizes);

void BM_fn5320(benchmark::State &state)
{
    const QByteArray &text = glyphArt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(fn5320(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_fn5320)->Apply(sizes);

void BM_fn5208(benchmark::State &state)
{
    const QByteArray coded = fn5320(glyphArt(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fn5208(coded));
    state.SetBytesProcessed(state.iterations() * coded.size());
}
BENCHMARK(BM_fn5208)->Apply(sizes);

void BM_encodeArchive(benchmark::State &state)
{
    const QList<ArchiveRecord> records = archiveRecords(state.range(0));
    qsizetype fileSize = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QString error;
        if (!encodeArchive(records, &bytes, &error))
            state.SkipWithError("encodeArchive refused the records");
        fileSize = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
    state.counters["records"] = double(records.size());
}
BENCHMARK(BM_encodeArchive)->Apply(sizes);

void BM_decodeArchive(benchmark::State &state)
{
    const QByteArray bytes = archiveFile(state.range(0));
    const qsizetype expected = archiveRecords(state.range(0)).size();
    for (auto _ : state) {
        QList<ArchiveRecord> records;
        QString error;
        if (!decodeArchive(bytes, &records, &error) || records.size() != expected)
            state.SkipWithError("decodeArchive did not give the records back");
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_decodeArchive)->Apply(sizes);

void BM_parseProjectText(benchmark::State &state)
{
    const QByteArray text = projectText(state.range(0));
    qsizetype entries = 0;
    for (auto _ : state) {
        const auto parsed = parseProjectText(text);
        if (!parsed)
            state.SkipWithError("parseProjectText found no project");
        else
            entries = parsed->size();
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_parseProjectText)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
