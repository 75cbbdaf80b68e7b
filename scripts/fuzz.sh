#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 600) on the
# sanitizer build, three at a time, starting from the seeds, and prints each
# target's executions, coverage, longest input and findings.
#
#   scripts/fuzz.sh [seconds] [build folder]
#
# The build folder defaults to build-sanitize/ (configured and built here as
# ./test.sh does it). Each run has a folder of its own, named by its start
# time, so earlier runs and their findings stay: <build>/fuzz-runs/<run>/
# <target>/ holds the target's log, its new inputs (corpus/, so the seeds stay
# as committed) and its findings: a crash, timeout, leak or memory blow-up.
#
# The seeds are the committed ones (fuzz/seeds/<target>/) and the long ones
# the build makes for some readers (<build>/fuzz/seeds/<target>/). The file
# readers take inputs up to 128 KiB, the machine replies and the picture
# tracer up to 4 KiB; every target may reach that length from the start
# (libFuzzer otherwise grows it slowly from the longest seed and stays near
# it for hours).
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

# This run's folder; a second run started in the same second gets a suffix.
mkdir -p "$build/fuzz-runs"
stamp="$(date +%Y-%m-%d_%H%M%S)"
run="$build/fuzz-runs/$stamp"
n=1
while ! mkdir "$run" 2>/dev/null; do
  n=$((n + 1))
  run="$build/fuzz-runs/$stamp-$n"
done

max_len() {
  case "$1" in
  fuzz_gerber_file | fuzz_excellon | fuzz_dxfpolyline | fuzz_project_file | fuzz_settings_file)
    echo 131072 ;;
  *) echo 4096 ;;
  esac
}

# One target: a fresh corpus in this run's folder, the seeds read-only; an
# input that runs longer than 5 s counts as a finding (a timeout).
run_one() {
  local name="$1" out="$run/$1"
  local seeds=("$here/fuzz/seeds/$name")
  if [ -d "$build/fuzz/seeds/$name" ]; then
    seeds+=("$build/fuzz/seeds/$name")
  fi
  mkdir -p "$out/corpus"
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" -len_control=0 \
    -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" \
    "$out/corpus" "${seeds[@]}" >"$out/log" 2>&1 || true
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

echo "Each target ran $seconds s; logs and findings are in $run/."
printf '%-22s %12s %8s %8s %8s  %s\n' target executions cov ft longest findings
for name in "${targets[@]}"; do
  out="$run/$name"
  # The last status line carries the final coverage; the final stats the runs.
  status=$(grep -E '^#[0-9]+' "$out/log" | tail -n 1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$status")
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$out/log")
  longest=$(find "$out/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
  findings=$(cd "$out" && ls -d crash-* timeout-* leak-* oom-* slow-unit-* 2>/dev/null | tr '\n' ' ' || true)
  printf '%-22s %12s %8s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${longest:-0}" \
    "${findings:-none}"
done
