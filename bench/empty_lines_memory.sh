#!/usr/bin/env bash
# The peak memory of skribel-render opening a list of 2^24 empty lines (CR LF, 2^25 bytes), against
# the file's size: the list keeps values only for points and circles.
#
#   bench/empty_lines_memory.sh [BUILD_DIR]     (after building skribel-render)
#
# LINES changes the number of lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lines=${LINES:-16777216}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN { ORS = ""; for (i = 0; i < n; i++) print "\r\n" }' > "$work/empty.txt"
bytes=$(wc -c < "$work/empty.txt")
/usr/bin/time -f '%M %e' -o "$work/time" "$build/render/skribel-render" "$work/empty.txt" "$work/out.png"
read -r peak_kb wall < "$work/time"
awk -v kb="$peak_kb" -v bytes="$bytes" -v lines="$lines" -v wall="$wall" 'BEGIN {
    printf "skribel-render, %d empty lines (%d bytes): peak RSS %.1f MB = %.2fx the file (target <= 8), %.2f s\n",
           lines, bytes, kb / 1024, kb * 1024 / bytes, wall
}'
