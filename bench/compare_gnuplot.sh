#!/usr/bin/env bash
# Times, in one run, gnuplot drawing a polyline of 1,000,000 points into a 791 x 765 PNG against our
# batch of one redraw plus PNG encoding of the same list, and prints the figures and their ratios.
#
#   bench/compare_gnuplot.sh [BUILD_DIR]     (after building bench_render_png)
#
# RENDER may name another batch renderer that takes "LIST.txt OUT.png"; POINTS and RUNS change the
# size of the list and how many runs of each command the best time is taken from.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render=${RENDER:-$build/bench/bench_render_png}
points=${POINTS:-1000000}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A random walk inside what the designed drawing area shows at the designed settings (origin at
# pixel (500, 400), 20 pixels a unit: x from -25 to 14.55, y from -18.25 to 20), one "x;y" a line.
awk -v n="$points" 'BEGIN {
    srand(7); x = -5; y = 1
    for (i = 0; i < n; i++) {
        x += rand() - 0.5; y += rand() - 0.5
        if (x < -24.9) x = -24.9; if (x > 14.4) x = 14.4
        if (y < -18.2) y = -18.2; if (y > 19.9) y = 19.9
        printf "%.4f;%.4f\n", x, y
    }
}' > "$work/walk.txt"

cat > "$work/walk.gp" <<GP
set terminal png size 791,765
set output '$work/gnuplot.png'
set datafile separator ';'
unset key
set xrange [-25:14.55]
set yrange [-18.25:20]
plot '$work/walk.txt' with lines lc rgb 'red'
GP

# The best wall time in milliseconds of $runs runs of a command.
best_ms() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end ms
        start=$(date +%s%N)
        "$@" > /dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }

gnuplot_ms=$(best_ms gnuplot "$work/walk.gp")
ours_ms=$(best_ms "$render" "$work/walk.txt" "$work/ours.png")
# Our phases, and the best of ten redraws of the list once parsed.
phases=$("$build/bench/bench_render_png" "$work/walk.txt" "$work/phases.png" 10)
redraw_ms=$(sed -n 's/.*redraw_ms=\([0-9.]*\).*/\1/p' <<< "$phases")

echo "list: $points points, $(wc -c < "$work/walk.txt") bytes; picture 791 x 765"
echo "gnuplot (png terminal), whole run:         ${gnuplot_ms} ms  ($(wc -c < "$work/gnuplot.png") bytes of PNG)"
echo "ours, whole run (read, parse, draw, PNG):  ${ours_ms} ms  ($(wc -c < "$work/ours.png") bytes of PNG)  gnuplot/ours = $(ratio "$gnuplot_ms" "$ours_ms")  (target >= 3)"
echo "ours, redraw of the parsed list:           ${redraw_ms} ms  gnuplot/redraw = $(ratio "$gnuplot_ms" "$redraw_ms")  (target >= 10)"
echo "ours, phases: $phases"
