#include "effects/transforms.h"

#include <benchmark/benchmark.h>

static void BM_fn5128(benchmark::State &state)
{
    const QByteArray text(state.range(0), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphsmith::fn5128(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_fn5128)->Arg(1 << 10)->Arg(1 << 20);

BENCHMARK_MAIN();
