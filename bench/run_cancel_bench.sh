#!/usr/bin/env bash
# How long quillomat takes to stop after Ctrl+C: each case is started, interrupted with SIGINT
# after a delay (several delays, to catch it in different steps) and timed from the signal to
# the end of the process. A cancelled run still writes what it drew: that writing is part of
# the figure.
#
#   bench/run_cancel_bench.sh [SIDE] [CASE...]
#     SIDE   the output's side in pixels for the picture modes (default 8000)
#     CASE   only these cases (default all): mosaic circular ascii word word-long-text crazy
#            draw texture textart frame video
#   DELAYS="0.3 1 2" sets the delays in seconds; BUILD_DIR=... another build folder;
#   FORMAT=bmp writes the pictures as BMP (default png), which takes less time to write, so that
#   the figure comes closer to the time the run itself needs to stop.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

side=${1:-8000}
shift || true
cases=("$@")
((${#cases[@]})) ||
  cases=(mosaic circular ascii word word-long-text crazy draw texture textart frame video)
read -r -a delays <<<"${DELAYS:-0.3 1 2}"
command -v ffmpeg >/dev/null || { echo "run_cancel_bench.sh: the ffmpeg command is needed" >&2; exit 1; }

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

small=$(( (side + 7) / 8 ))
ffmpeg -v error -i "$picture" -vf "scale=${small}:${small}" -frames:v 1 "$work/small.png"
ffmpeg -v error -i "$picture" -vf "scale=${side}:${side}" -frames:v 1 "$work/full.png"
ffmpeg -v error -i "$picture" -vf "scale=$((side / 10)):$((side / 10)),edgedetect,negate" \
  -frames:v 1 "$work/lines.png"
# A movie of 4000 frames (also as a transport stream, which is counted when opened and read
# forward to a frame), and a text of a million short lines.
ffmpeg -v error -loop 1 -i "$picture" -vf "scale=640:360,format=yuv420p" -t 160 -r 25 \
  -c:v libx264 -g 250 "$work/movie.mp4"
ffmpeg -v error -i "$work/movie.mp4" -c copy "$work/movie.ts"
awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++) { n = 1 + int(rand() * 4); line = "";
  for (j = 0; j < n; j++) line = line (j ? " " : "") substr("alphabetagammadeltaepsilonzeta", 1 + int(rand() * 20), 3 + int(rand() * 6));
  print line } }' >"$work/million.txt"

args_for() {
  local out=$work/out.${FORMAT:-png}
  case $1 in
    mosaic) echo mosaic "$work/small.png" -o "$out" --set SizeBar=16 ;;
    circular) echo mosaic "$work/small.png" -o "$out" --set SizeBar=16 --circular ;;
    ascii) echo ascii "$work/small.png" -o "$out" --set SizeBar2=16 --font-size 8 ;;
    word) echo word "$work/small.png" -o "$out" --set SizeBar3=16 ;;
    word-long-text) echo word "$work/small.png" -o "$out" --text "$work/million.txt" ;;
    crazy) echo crazy "$work/full.png" -o "$out" --runs 20 ;;
    draw) echo draw "$work/lines.png" -o "$out" --size "${side}x${side}" --font-size 8 ;;
    texture) echo texture "$work/full.png" --texture data/t_brick.jpg -o "$out" ;;
    textart) echo textart QUILLOMAT -o "$out" --set MacroSizeBar=256 --set MicroSizeBar=8 ;;
    frame) echo frame "$work/movie.ts" --at 3999 -o "$out" ;;
    video) echo video "$work/movie.mp4" -o "$work/out.avi" ;;
    *) echo "run_cancel_bench.sh: unknown case $1" >&2; return 1 ;;
  esac
}

now() { date +%s.%N; }
printf '%-15s %8s %12s %5s  %s\n' CASE "DELAY S" "STOPPED IN S" EXIT "LAST MESSAGE"
for case in "${cases[@]}"; do
  read -r -a args <<<"$(args_for "$case")"
  for delay in "${delays[@]}"; do
    "$quillomat" "${args[@]}" >/dev/null 2>"$work/stderr.txt" &
    pid=$!
    sleep "$delay"
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || true
      printf '%-15s %8s %12s %5s  %s\n' "$case" "$delay" - - "ended before the signal"
      continue
    fi
    start=$(now)
    if ! kill -INT "$pid" 2>/dev/null; then # it ended just now
      wait "$pid" || true
      printf '%-15s %8s %12s %5s  %s\n' "$case" "$delay" - - "ended before the signal"
      continue
    fi
    code=0
    wait "$pid" || code=$?
    end=$(now)
    printf '%-15s %8s %12.3f %5s  %s\n' "$case" "$delay" "$(echo "$end - $start" | bc)" "$code" \
      "$(tail -1 "$work/stderr.txt" | cut -c1-70)"
  done
done
