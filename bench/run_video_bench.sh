#!/usr/bin/env bash
# Builds the video benchmark, makes its source movies with the ffmpeg command (never kept in
# the repository) and times whole video runs on all the machine's cores, each run in a process
# of its own so that each peak memory figure belongs to that run alone. Each case runs several
# times; the medians are printed, and beside them the codec floor: the ffmpeg command decoding
# the same source and compressing its frames with the same compressor (MJPEG, quantiser 3) and
# no drawing, and our time as a multiple of it.
#
#   bench/run_video_bench.sh [--long] [--runs N] [--one-thread] [PICTURE]
#     --long        also a 10-minute 1920 x 1080 source, to see that memory stays flat
#     --runs N      runs of each case (default 5)
#     --one-thread  also the run with decoding, drawing and compressing on one thread
#     PICTURE       the picture the small source pans and zooms over (default:
#                   bench/data/chelsea.png)
#   BUILD_DIR=... picks another build folder (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

long=0
runs=5
threads=(pipelined)
while (( $# )); do
  case $1 in
    --long) long=1 ;;
    --runs) runs=$2; shift ;;
    --one-thread) threads+=(one-thread) ;;
    *) break ;;
  esac
  shift
done
picture=${1:-bench/data/chelsea.png}
[[ -f $picture ]] || picture=data/astronaut.png
command -v ffmpeg >/dev/null || { echo "run_video_bench.sh: the ffmpeg command is needed" >&2; exit 1; }

build_dir=${BUILD_DIR:-build}
# The benchmarks are built only with QUILL_BUILD_BENCH.
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_BUILD_BENCH=ON
elif ! grep -q '^QUILL_BUILD_BENCH:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  cmake -S . -B "$build_dir" -DQUILL_BUILD_BENCH=ON
fi
cmake --build "$build_dir" -j2 --target quill_bench_video

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 640 x 360 at 24 fps for 10 seconds: a slow zoom into the picture, so that every frame differs.
ffmpeg -v error -loop 1 -i "$picture" \
  -vf "scale=1920:1080:force_original_aspect_ratio=increase,crop=1920:1080,zoompan=z='min(zoom+0.002,1.6)':d=1:x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':s=640x360:fps=24" \
  -t 10 -c:v libx264 -pix_fmt yuv420p "$work/source-360p.mp4"
# 1920 x 1080 at 30 fps for 10 seconds: ffmpeg's moving test pattern.
ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=30 -t 10 -c:v libx264 -pix_fmt yuv420p \
  "$work/source-1080p.mp4"
movies=("$work/source-360p.mp4" "$work/source-1080p.mp4")
if (( long )); then
  ffmpeg -v error -stream_loop 59 -i "$work/source-1080p.mp4" -c copy "$work/source-1080p-10min.mp4"
  movies+=("$work/source-1080p-10min.mp4")
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The codec floor of a movie: median wall seconds of decoding and compressing every frame.
floor_of() {
  local movie=$1 i
  for (( i = 0; i < runs; ++i )); do
    /usr/bin/time -f %e ffmpeg -v error -i "$movie" -c:v mjpeg -q:v 3 -f null - 2>&1 | tail -n 1
  done | median
}

bench=$build_dir/bin/quill_bench_video
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; medians of $runs runs"
printf '%-26s %-7s %-10s %7s %8s %8s %8s %8s %6s\n' movie mode threads frames "run s" fps \
  "peak MB" "floor s" ratio
for movie in "${movies[@]}"; do
  floor=$(floor_of "$movie")
  for mode in mosaic ascii; do
    for how in "${threads[@]}"; do
      args=()
      [[ $mode == ascii ]] && args+=(--ascii)
      [[ $how == one-thread ]] && args+=(--one-thread)
      rows=$work/rows
      : >"$rows"
      for (( i = 0; i < runs; ++i )); do
        "$bench" "$movie" "${args[@]}" --no-header >>"$rows"
      done
      # Columns of a row: movie mode size frames seconds fps peak-MB.
      frames=$(awk 'NR == 1 { print $4 }' "$rows")
      seconds=$(awk '{ print $5 }' "$rows" | median)
      peak=$(awk '{ print $7 }' "$rows" | median)
      awk -v m="$(basename "$movie")" -v mode=$mode -v how=$how -v f="$frames" -v s="$seconds" \
        -v p="$peak" -v fl="$floor" 'BEGIN {
          printf "%-26s %-7s %-10s %7d %8.2f %8.1f %8.0f %8.2f %6.2f\n", m, mode, how, f, s,
                 f / s, p, fl, s / fl }'
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
