#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 600) on the
# sanitizer build, three at a time, starting from the committed seeds, and
# prints each target's executions, coverage and findings.
#
#   scripts/fuzz.sh [seconds] [build folder]
#
# The build folder defaults to build-sanitize/ (configured and built here as
# ./test.sh does it). New inputs go to <build>/fuzz-runs/<target>/corpus, so
# the seeds stay as committed; a crash, timeout, leak or memory blow-up is
# written to <build>/fuzz-runs/<target>/ and listed under "findings".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
build="${2:-$here/build-sanitize}"
parallel=3

if [ $# -lt 2 ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTF_SANITIZE=ON >/dev/null
  cmake --build "$build" -j "$parallel" >"$build/fuzz-build.log" || {
    cat "$build/fuzz-build.log"
    exit 1
  }
fi

targets=()
for dir in "$here"/fuzz/seeds/*/; do
  targets+=("$(basename "$dir")")
done

# One target: a fresh scratch corpus, the seeds read-only, findings kept; an
# input that runs longer than 5 s counts as a finding (a timeout).
run_one() {
  local name="$1" out="$build/fuzz-runs/$1"
  rm -rf "$out"
  mkdir -p "$out/corpus"
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len=4096 -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" \
    "$out/corpus" "$here/fuzz/seeds/$name" >"$out/log" 2>&1 || true
}

running=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "missing $build/fuzz/$name (clang and -DTF_SANITIZE=ON needed)" >&2
    exit 1
  fi
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

echo "Each target ran $seconds s; logs and findings are in $build/fuzz-runs/."
printf '%-22s %12s %8s %8s  %s\n' target executions cov ft findings
for name in "${targets[@]}"; do
  out="$build/fuzz-runs/$name"
  # The last status line carries the final coverage; the final stats the runs.
  status=$(grep -E '^#[0-9]+' "$out/log" | tail -n 1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$status")
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$out/log")
  findings=$(cd "$out" && ls -d crash-* timeout-* leak-* oom-* slow-unit-* 2>/dev/null | tr '\n' ' ' || true)
  printf '%-22s %12s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${findings:-none}"
done
