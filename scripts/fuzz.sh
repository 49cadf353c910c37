#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each of them for the given number of seconds, starting from its seed corpus in
# tests/fuzz/corpus. New inputs go to <build>/fuzz-corpus, findings to
# <build>/fuzz-findings; the checked-in seeds are never changed.
#
#   scripts/fuzz.sh SECONDS [TARGET...]      TARGET: archive project codepage compress flip roundtrip unicode layout journal figfont
#
# Environment: GLYPHSMITH_FUZZ_BUILD_DIR (default build-fuzz), FUZZ_PARALLEL (targets run
# at the same time, default 1), FUZZ_BUILD=0 to use the build as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
seconds=$1
shift
all=(archive project codepage compress flip roundtrip unicode layout journal figfont)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build=${GLYPHSMITH_FUZZ_BUILD_DIR:-build-fuzz}
parallel=${FUZZ_PARALLEL:-1}

if [ "${FUZZ_BUILD:-1}" != 0 ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLYPHSMITH_FUZZ=ON -DGLYPHSMITH_BUILD_GUI=OFF -DGLYPHSMITH_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"
fi

mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
run_one() {
  local name=$1
  local corpus="$build/fuzz-corpus/$name"
  local log="$build/fuzz-logs/$name.log"
  mkdir -p "$corpus"
  set +e
  "$build/tests/fuzz/fuzz_$name" "$corpus" "tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$name-" >"$log" 2>&1
  local rc=$?
  set -e
  local runs cov ft
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  if [ $rc -eq 0 ]; then
    echo "$name: ${runs:-?} runs in ${seconds}s, coverage ${cov:-?} edges, ${ft:-?} features, no finding"
  else
    echo "$name: FINDING (exit $rc) after ${runs:-?} runs; see $log and $build/fuzz-findings/"
  fi
  return $rc
}

status=0
pids=()
names=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  names+=("$name")
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
