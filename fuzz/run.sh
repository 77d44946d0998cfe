#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, default 60 seconds:
#   fuzz/run.sh [seconds-per-target]
# Each target starts from its seeds in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/, so a later run goes on from there; an input that crashes a target or
# breaks its property is kept as build-fuzz/artifacts/<target>-crash-*. Prints, for each target, how
# long it ran and how many inputs it executed; fails when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: fuzz/run.sh [seconds-per-target]" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSKRIBEL_FUZZ=ON \
  -DSKRIBEL_WERROR=ON -DSKRIBEL_BUILD_APP=OFF -DSKRIBEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target skribel_fuzzers

mkdir -p build-fuzz/artifacts build-fuzz/logs
failed=()
summary=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  found="build-fuzz/corpus/$target"
  log="build-fuzz/logs/$target.log"
  mkdir -p "$found"
  echo "== $target: $seconds s"
  status=0
  "build-fuzz/fuzz/$target" "$found" "$seeds" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" >"$log" 2>&1 || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  ran="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    tail -n 40 "$log"
    summary+=("$(printf '%-28s FAILED (exit %d) after %s executions; log: %s' "$target" "$status" "${executions:-?}" "$log")")
  else
    summary+=("$(printf '%-28s %6s s  %12s executions' "$target" "${ran:-?}" "${executions:-?}")")
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
