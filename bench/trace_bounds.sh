#!/usr/bin/env bash
# Traces the pictures that have no bound but the grid's with skribel-render --trace, as a whole
# process, and prints each one's wall time and peak memory (/usr/bin/time): an A4 page scanned at
# 600 dpi (grey and colour), a colour page of 8000 x 8000, a checkerboard of single pixels, colour
# noise of 5700 x 5700 (33 MB as PNG), and a line of 2 x 100,000 pixels, each at the default fit and
# at the widest (1000 units, halves, 100,000 points). The pictures are made with ImageMagick.
#
#   bench/trace_bounds.sh [BUILD_DIR]     (after building skribel-render)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render=$(realpath "$build/render/skribel-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

drawing='fill black circle 2400,3000 2400,1500 fill white circle 2400,3000 2400,1900
         fill none stroke black stroke-width 6 rectangle 1000,5000 3900,6500
         stroke-width 3 line 1000,4700 3900,4700'
convert -size 4961x7016 xc:white -draw "$drawing" -colorspace Gray -depth 8 page-grey.png
convert -size 4961x7016 xc:'#f4f0e8' -draw "$drawing" -fill '#c04080' -draw 'circle 2400,3000 2400,2300' page-colour.png
convert -size 8000x8000 xc:'#30a030' -fill '#ffb0c0' -draw 'ellipse 4000,4000 2500,1800 0,360' -fill black \
    -draw 'circle 3000,3500 3000,3300' big-colour.png
convert -size 2048x2048 pattern:gray50 -bordercolor white -border 1 checkerboard.png
convert -size 5700x5700 xc:white +noise Random noise.png
convert -size 2x100000 xc:black tall.png

printf '%-16s %-8s %8s %10s  %s\n' picture fit seconds 'peak MB' outcome
for picture in page-grey page-colour big-colour checkerboard noise tall; do
    for fit in default widest; do
        options=()
        [ "$fit" = widest ] && options=(--width 1000 --step 0.5 --points 100000)
        [ "$fit" = widest ] && [ "$picture" = tall ] && options=(--width 2 --step 0.5 --points 100000)
        outcome=written
        /usr/bin/time -f '%e %M' -o time.txt "$render" --trace "${options[@]}" "$picture.png" out.txt 2>err.txt ||
            outcome=$(cut -c1-60 err.txt)
        read -r seconds kilobytes < <(tail -1 time.txt)
        printf '%-16s %-8s %8s %10s  %s\n' "$picture" "$fit" "$seconds" "$((kilobytes / 1024))" "$outcome"
    done
done
