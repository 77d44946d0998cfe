#!/usr/bin/env bash
# Times skribel-render --check as a teacher runs it, as a whole process: a class of 30 lists of 300
# lines (a walk with a circle every tenth line, a few points of each list slipped) against their
# answer, and prints the median wall time of the runs, the report and the summary lines' count.
#
#   bench/check_class.sh [BUILD_DIR]     (after building skribel-render)
#
# PUPILS, LINES and RUNS change the class, the lists' length and the runs (default 30, 300, 11).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render=$build/render/skribel-render
pupils=${PUPILS:-30}
lines=${LINES:-300}
runs=${RUNS:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The answer, and each pupil's list: the answer with x and y swapped on every (10 + pupil)th point.
walk() { # PUPIL (0: the answer)
    awk -v n="$lines" -v pupil="$1" 'BEGIN {
        srand(5); x = -5; y = 1
        for (i = 0; i < n; i++) {
            x += rand() - 0.5; y += rand() - 0.5
            if (i % 10 == 9) { printf "%.4f;%.4f;%.3f\n", x, y, 0.1 + rand(); continue }
            if (pupil > 0 && i % (10 + pupil) == pupil) printf "%.4f;%.4f\n", y, x
            else printf "%.4f;%.4f\n", x, y
        }
    }'
}
walk 0 > "$work/answer.txt"
for ((p = 1; p <= pupils; p++)); do walk "$p" > "$work/pupil$p.txt"; done

times=()
for ((r = 0; r < runs; r++)); do
    start=$(date +%s%N)
    "$render" --decimal-separator=. --check "$work/answer.txt" "$work"/pupil*.txt > "$work/report.txt" || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "$pupils lists of $lines lines: median ${median} us of $runs runs ($(wc -l < "$work/report.txt") report lines)"
grep -c 'верно' "$work/report.txt" | sed 's/^/summary lines: /'
