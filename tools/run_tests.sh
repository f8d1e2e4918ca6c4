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
# -O1 without full debug info: a quicker build and quicker tests; line tables keep the reports'
# file:line.
cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DWG_SANITIZE=ON -DWG_BENCH=OFF -DWG_GAMES=ON >/dev/null || exit 1
cmake --build build-asan -j"$JOBS" || exit 1
run_ctest build-asan "sanitized tests"

echo "== fuzz targets, ${FUZZ_SECONDS}s each $(elapsed)"
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz $(generator build-fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DWG_FUZZ=ON -DWG_TESTS=OFF -DWG_BENCH=OFF -DWG_GAMES=ON >/dev/null || exit 1
  cmake --build build-fuzz -j"$JOBS" --target fuzz_all || exit 1
  for f in build-fuzz/fuzz/*_fuzz; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="fuzz/seeds/${name%_fuzz}"
    args=("$corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    if "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=4096 -print_final_stats=1 "${args[@]}" >"build-fuzz/$name.log" 2>&1; then
      passed_total=$((passed_total + 1)); echo "fuzz $name: ok"
    else
      failed_total=$((failed_total + 1)); failed=1; echo "fuzz $name: FAILED"; tail -40 "build-fuzz/$name.log"
    fi
  done
else
  echo "clang++ missing: run ./setup.sh first"; failed=1
fi

echo "all: ${passed_total} passed, ${failed_total} failed $(elapsed)"
exit $failed
