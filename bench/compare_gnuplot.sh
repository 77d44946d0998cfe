#!/usr/bin/env bash
# Times the shipped skribel-render against gnuplot as whole processes, interleaved (A B A B ...), on
# two lists drawn into the same 791 x 765 plot area, and prints the medians of each one's CPU time
# (user + sys, from /usr/bin/time) and wall time, and the ratio of the CPU medians:
#   - a walk of 1,000,000 points in small steps, which stays inside the picture and leaves most of it
#     white and grid, so that the PNG encoding has a real picture to encode (target <= 0.33);
#   - 1,000,000 circles of radius 0.1 to 0.5 units spread over the picture (target <= 0.03).
#
#   bench/compare_gnuplot.sh [BUILD_DIR]     (after building skribel-render)
#
# POINTS changes the size of both lists, RUNS the number of runs of each program (at least 5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render=$build/render/skribel-render
points=${POINTS:-1000000}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The designed settings (origin at pixel (500, 400), 20 pixels a unit) show x from -25 to 14.55 and
# y from -18.25 to 20. Steps of at most 0.02 units (0.4 pixels) keep the walk to a part of that.
awk -v n="$points" 'BEGIN {
    srand(7); x = -5; y = 1
    for (i = 0; i < n; i++) {
        x += (rand() - 0.5) * 0.04; y += (rand() - 0.5) * 0.04
        if (x < -24.9) x = -24.9; if (x > 14.4) x = 14.4
        if (y < -18.2) y = -18.2; if (y > 19.9) y = 19.9
        printf "%.4f;%.4f\n", x, y
    }
}' > "$work/walk.txt"
awk -v n="$points" 'BEGIN {
    srand(11)
    for (i = 0; i < n; i++) printf "%.4f;%.4f;%.3f\n", -24 + rand() * 37.5, -17 + rand() * 36, 0.1 + rand() * 0.4
}' > "$work/circles.txt"

# gnuplot's plot area is the whole picture, at the same ranges; circles as ours: white inside, red outline.
gnuplot_script() { # LIST PLOT
    cat <<GP
set terminal png size 791,765
set output '$work/gnuplot.png'
set datafile separator ';'
set lmargin at screen 0; set rmargin at screen 1; set bmargin at screen 0; set tmargin at screen 1
unset key; unset tics; unset border
set xrange [-25:14.55]
set yrange [-18.25:20]
plot '$1' $2
GP
}
gnuplot_script "$work/walk.txt" "with lines lc rgb 'red'" > "$work/walk.gp"
gnuplot_script "$work/circles.txt" "using 1:2:3 with circles fc rgb 'white' fs solid 1.0 border lc rgb 'red'" \
    > "$work/circles.gp"

# One whole-process run: appends "cpu_seconds wall_seconds" to the file $1.
timed() {
    local out=$1
    shift
    /usr/bin/time -f '%U %S %e' -o "$work/time" "$@" > /dev/null
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$work/time" >> "$out"
}

median() { # FILE COLUMN
    sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

compare() { # NAME LIST GNUPLOT_SCRIPT TARGET
    local name=$1 list=$2 script=$3 target=$4
    : > "$work/ours"
    : > "$work/theirs"
    for _ in $(seq "$runs"); do
        timed "$work/ours" "$render" --decimal-separator . "$list" "$work/ours.png"
        timed "$work/theirs" gnuplot "$script"
    done
    local ours_cpu theirs_cpu
    ours_cpu=$(median "$work/ours" 1)
    theirs_cpu=$(median "$work/theirs" 1)
    echo "$name: $(wc -l < "$list") lines, $(wc -c < "$list") bytes; medians of $runs interleaved runs"
    echo "  skribel-render: cpu ${ours_cpu} s, wall $(median "$work/ours" 2) s, $(wc -c < "$work/ours.png") bytes of PNG"
    echo "  gnuplot:        cpu ${theirs_cpu} s, wall $(median "$work/theirs" 2) s, $(wc -c < "$work/gnuplot.png") bytes of PNG"
    awk -v a="$ours_cpu" -v b="$theirs_cpu" -v t="$target" \
        'BEGIN { printf "  skribel-render / gnuplot, cpu: %.3f (target <= %s)\n", (b > 0 ? a / b : 0), t }'
}

compare "walk" "$work/walk.txt" "$work/walk.gp" 0.33
compare "circles" "$work/circles.txt" "$work/circles.gp" 0.03
