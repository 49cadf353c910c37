#pragma once

// What the benchmarks of the windows and the pictures share: their main, on the
// offscreen platform, and the heap they hold.

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace glyphsmith::bench {

/// Bytes allocated and not yet freed (glibc), the large mapped blocks included. Unlike
/// the resident size it drops when memory is freed, so each measurement sees its own.
inline size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Runs the registered benchmarks inside an `App` (QApplication or QGuiApplication),
/// after `prepare` (what the program does to its application at start). The offscreen
/// platform is used unless the environment names another, or always with `forceOffscreen`.
template <typename App>
int runBenchmarks(int argc, char **argv, bool forceOffscreen = false, void (*prepare)() = nullptr)
{
    if (forceOffscreen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace glyphsmith::bench
