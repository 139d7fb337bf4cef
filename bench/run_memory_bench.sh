#!/usr/bin/env bash
# Peak memory of whole quillomat runs at a large output size, mode by mode: each run in a
# process of its own under /usr/bin/time -v, whose maximum resident set size is divided by the
# output pixels. The program aims at 16 bytes per output pixel at most.
#
#   bench/run_memory_bench.sh [SIDE] [MODE...]
#     SIDE   the output's side in pixels (default 10000: 100 megapixels). At the size limit of
#            400 megapixels (20000) 16 bytes a pixel are 6.4 GB: mind the machine's memory.
#     MODE   only these modes (default all): mosaic blend circular ascii blocks word crazy
#            crazy-filter draw draw-picture texture textart
#   The modes whose output has the size of their input (crazy, texture) are limited by the
#   largest picture read, 256 megapixels, and by what ffmpeg makes here (SIDE 16000 at most).
#   BUILD_DIR=... picks another build folder (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

side=${1:-10000}
shift || true
modes=("$@")
((${#modes[@]})) ||
  modes=(mosaic blend circular ascii blocks word crazy crazy-filter draw draw-picture texture
    textart)
[[ -x /usr/bin/time ]] || { echo "run_memory_bench.sh: /usr/bin/time is needed" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "run_memory_bench.sh: the ffmpeg command is needed" >&2; exit 1; }

build_dir=${BUILD_DIR:-build}
[[ -f "$build_dir/CMakeCache.txt" ]] ||
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j2 --target quillomat >/dev/null
quillomat=$build_dir/bin/quillomat
export QT_QPA_PLATFORM=offscreen

picture=bench/data/chelsea.png
[[ -f $picture ]] || picture=data/astronaut.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sources: a small one that the size multipliers enlarge to SIDE (multiplier 16: eight times),
# and pictures of the full size for the modes whose output is the size of their input.
small=$(( (side + 7) / 8 ))
ffmpeg -v error -i "$picture" -vf "scale=${small}:${small}" -frames:v 1 "$work/small.png"
# Pictures are read up to 256 megapixels: beyond, the modes that need one of the full size are
# left out.
full=0
if ((side <= 16000)); then
  ffmpeg -v error -i "$picture" -vf "scale=${side}:${side}" -frames:v 1 "$work/full.png"
  full=1
fi
ffmpeg -v error -i data/t_brick.jpg -frames:v 1 "$work/texture.png"
# Lines: dark strokes on white, a tenth of the size (draw scales them up).
ffmpeg -v error -i "$picture" -vf "scale=$((side / 10)):$((side / 10)),edgedetect,negate" \
  -frames:v 1 "$work/lines.png"

args_for() {
  local out=$work/out.png
  case $1 in
    mosaic) echo mosaic "$work/small.png" -o "$out" --set SizeBar=16 ;;
    blend) echo mosaic "$work/small.png" -o "$out" --set SizeBar=16 --style blend ;;
    circular) echo mosaic "$work/small.png" -o "$out" --set SizeBar=16 --circular ;;
    ascii) echo ascii "$work/small.png" -o "$out" --set SizeBar2=16 ;;
    blocks) echo blocks "$work/small.png" -o "$out" --set SizeBar2=16 --font-size 8 ;;
    word) echo word "$work/small.png" -o "$out" --set SizeBar3=16 ;;
    crazy) echo crazy "$work/full.png" -o "$out" ;;
    crazy-filter) echo crazy "$work/full.png" -o "$out" --filter dither ;;
    draw) echo draw "$work/lines.png" -o "$out" --size "${side}x${side}" ;;
    draw-picture) echo draw "$work/lines.png" -o "$out" --picture "$work/small.png" \
      --size "${side}x${side}" ;;
    texture) echo texture "$work/full.png" --texture "$work/texture.png" -o "$out" ;;
    # A long word in large letters: about SIDE wide.
    textart) echo textart QUILLOMAT -o "$out" --set MacroSizeBar=256 --set MicroSizeBar=$((side / 1300)) ;;
    *) echo "run_memory_bench.sh: unknown mode $1" >&2; return 1 ;;
  esac
}

printf '%-13s %13s %10s %14s %8s\n' MODE OUTPUT MEGAPIXELS "PEAK MB" "B/PIXEL"
for mode in "${modes[@]}"; do
  if ((!full)) && [[ $mode == crazy* || $mode == texture ]]; then
    echo "$mode: left out (a picture of ${side} x ${side} is more than is read)" >&2
    continue
  fi
  read -r -a args <<<"$(args_for "$mode")"
  if ! /usr/bin/time -v -o "$work/time.txt" "$quillomat" "${args[@]}" >"$work/stdout.txt" \
    2>"$work/stderr.txt"; then
    echo "$mode: failed: $(tail -1 "$work/stderr.txt")" >&2
    continue
  fi
  size=$(grep -o '([0-9]* x [0-9]* pixels' "$work/stdout.txt" | head -1 | tr -d '(' | cut -d' ' -f1,3)
  read -r w h <<<"$size"
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  awk -v m="$mode" -v w="$w" -v h="$h" -v kb="$kb" 'BEGIN {
    px = w * h
    printf "%-13s %13s %10.1f %14.0f %8.1f\n", m, w "x" h, px / 1e6, kb / 1024, kb * 1024 / px
  }'
done
