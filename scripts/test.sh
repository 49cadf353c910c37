#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root), builds everything and runs the whole test
# suite headless through CTest; then builds the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it there, the fuzz seed corpora included (label
# fuzz-replay), where any sanitizer report fails the run.
#
# Both builds treat compiler warnings as errors (GLYPHSMITH_WERROR). Both are Clang's, as
# the program's own build is (scripts/run.sh): Clang builds this code about three times
# faster than GCC, which builds it too. Debug information is kept to what a backtrace
# needs (line tables), which halves the time spent writing and linking it. Both are unity
# builds (a few sources of a target compiled as one file), which take about 40 % less of
# the processors' time; the few files that cannot join their neighbours are listed in
# CMakeLists.txt. CTest runs two tests at a time, the longest first.
#
# Environment: GLYPHSMITH_BUILD_DIR (default build) names the normal build folder; the
# sanitizer build goes to the same name with -asan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
build=${GLYPHSMITH_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHSMITH_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2

# The sanitizer run: every report stops the program that made it, so the test fails.
cmake -S . -B "$build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHSMITH_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
  -DGLYPHSMITH_SANITIZE=ON -DGLYPHSMITH_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
cmake --build "$build-asan"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build-asan" --output-on-failure -j2
