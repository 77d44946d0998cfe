#!/usr/bin/env bash
# The start of the real window with a long list beside it, against the same start with an empty
# list, interleaved in one run: the time from the program's start to its first complete picture on a
# private X server (Xvfb with openbox), and the peak resident memory at that moment and once the list
# box has its text as well. Prints the medians, their ratios to the empty start, and the peaks' ratios
# to the list file's size.
#
#   bench/startup.sh [BUILD_DIR]     (after building skribel and bench_startup_probe)
#
# RUNS sets the rounds (default 5), LINES the list sizes (default "200000 1000000"), BENCH_DISPLAY
# the X display to start (default :97).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/app/skribel
probe=$build/bench/bench_startup_probe
runs=${RUNS:-5}
sizes=${LINES:-200000 1000000}
display=${BENCH_DISPLAY:-:97}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# One program folder per case (the program reads koord.txt beside itself). A list is a random walk
# of "x;y" lines with four decimals around the origin, then a pen lift and a short segment far from
# the walk: its red pixel at (120, 700) shows that the whole list has been drawn. The empty start's
# picture is complete with its plane: the y axis is black at (500, 100).
cases=(empty)
mkdir -p "$work/empty"
cp "$program" "$work/empty/"
for n in $sizes; do
    cases+=("$n")
    mkdir -p "$work/$n"
    cp "$program" "$work/$n/"
    awk -v n="$n" 'BEGIN {
        srand(7); x = 0; y = 0
        for (i = 0; i < n; i++) {
            x += rand() - 0.5; y += rand() - 0.5
            if (x < -10) x = -10; if (x > 10) x = 10
            if (y < -10) y = -10; if (y > 10) y = 10
            printf "%.4f;%.4f\r\n", x, y
        }
        printf "\r\n-20;-15\r\n-18;-15\r\n"
    }' > "$work/$n/koord.txt"
done

probe_case() {
    if [ "$1" = empty ]; then
        DISPLAY=$display "$probe" "$work/empty/skribel" "$work/empty" 500 100 000000
    else
        DISPLAY=$display "$probe" "$work/$1/skribel" "$work/$1" 120 700 ff0000
    fi
}

for ((round = 1; round <= runs; round++)); do
    for c in "${cases[@]}"; do
        probe_case "$c" >> "$work/$c.times"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
empty_ms=$(cut -d' ' -f1 "$work/empty.times" | median)
empty_kb=$(cut -d' ' -f2 "$work/empty.times" | median)
empty_settled_kb=$(cut -d' ' -f3 "$work/empty.times" | median)
printf 'medians of %d interleaved runs, start to the first complete picture; peak memory then and once the box has its text\n' "$runs"
printf '%-16s %8s %7s %10s %7s %12s %7s\n' list ms ratio "peak MB" "x file" "settled MB" "x file"
awk -v ms="$empty_ms" -v kb="$empty_kb" -v settled="$empty_settled_kb" \
    'BEGIN { printf "%-16s %8.0f %7.2f %10.1f %7s %12.1f %7s\n", "empty", ms, 1, kb / 1024, "-", settled / 1024, "-" }'
for n in $sizes; do
    ms=$(cut -d' ' -f1 "$work/$n.times" | median)
    kb=$(cut -d' ' -f2 "$work/$n.times" | median)
    settled=$(cut -d' ' -f3 "$work/$n.times" | median)
    bytes=$(stat -c %s "$work/$n/koord.txt")
    awk -v n="$n lines" -v ms="$ms" -v e="$empty_ms" -v kb="$kb" -v settled="$settled" -v bytes="$bytes" \
        'BEGIN { printf "%-16s %8.0f %7.2f %10.1f %7.2f %12.1f %7.2f\n", n, ms, ms / e, kb / 1024, kb * 1024 / bytes,
                 settled / 1024, settled * 1024 / bytes }'
done
