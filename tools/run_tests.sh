#!/usr/bin/env bash
# Every test: the normal build, the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# and each fuzz target for a bounded time. Expects ./setup.sh to have installed and built.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
START=$SECONDS
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
passed_total=0
failed_total=0

run_ctest() {  # dir label
  local log
  log=$(mktemp)
  (cd "$1" && ctest --output-on-failure -j"$JOBS" --timeout 600) | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    local total fails
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed_total=$((passed_total + total - fails))
    failed_total=$((failed_total + fails))
  fi
  rm -f "$log"
  [ "$rc" -eq 0 ] || { echo "FAILED: $2"; failed=1; }
}

echo "== tests"
cmake --build build -j"$JOBS" || exit 1
run_ctest build "tests"

generator() {  # a new build folder uses Ninja; an existing one keeps its generator
  [ -f "$1/CMakeCache.txt" ] || ! command -v ninja >/dev/null || echo "-GNinja"
}
elapsed() { echo "($((SECONDS - START)) s so far)"; }

echo "== tests under ASan + UBSan $(elapsed)"
# One clang build serves the sanitized tests and the fuzz targets: everything is compiled with
# ASan + UBSan and the fuzzers' coverage hooks, which only the fuzz targets link libFuzzer for.
# Unoptimised: with both sanitizers and the hooks, -O1 makes the build about three times as
# long, far more than it saves on the tests; line tables keep the reports' file:line.
if ! command -v clang++ >/dev/null; then
  echo "clang++ missing: run ./setup.sh first"; exit 1
fi
# A folder configured earlier with another compiler is started afresh: CMake keeps the first
# compiler it was given.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
CXX=clang++ cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" \
  -DWG_SANITIZE=ON -DWG_FUZZ=ON -DWG_BENCH=OFF -DWG_GAMES=ON >/dev/null || exit 1
cmake --build build-asan -j"$JOBS" || exit 1
run_ctest build-asan "sanitized tests"

echo "== fuzz targets, ${FUZZ_SECONDS}s each, $JOBS at a time $(elapsed)"
fuzz_one() {  # binary: runs it for FUZZ_SECONDS, its exit status in <log>.rc
  local name corpus seeds log
  name=$(basename "$1")
  corpus="build-asan/corpus/$name"
  seeds="fuzz/seeds/${name%_fuzz}"
  log="build-asan/$name.log"
  mkdir -p "$corpus"
  local args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  "$1" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=4096 -print_final_stats=1 "${args[@]}" >"$log" 2>&1
  echo $? >"$log.rc"
}
fuzzers=()
for f in build-asan/fuzz/*_fuzz; do
  [ -x "$f" ] && fuzzers+=("$f")
done
for f in "${fuzzers[@]}"; do
  rm -f "build-asan/$(basename "$f").log.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  fuzz_one "$f" &
done
wait
for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  log="build-asan/$name.log"
  if [ "$(cat "$log.rc" 2>/dev/null)" = 0 ]; then
    passed_total=$((passed_total + 1)); echo "fuzz $name: ok"
  else
    failed_total=$((failed_total + 1)); failed=1; echo "fuzz $name: FAILED"; tail -40 "$log"
  fi
done

echo "all: ${passed_total} passed, ${failed_total} failed $(elapsed)"
exit $failed
