#!/usr/bin/env bash
# Builds the video benchmark, makes its source movies with the ffmpeg command (never kept in
# the repository) and runs each case on one core, each in a process of its own so that each
# peak memory figure belongs to that case alone.
#
#   bench/run_video_bench.sh [--long] [PICTURE]
#     --long    also a 10-minute source, to see that memory stays flat over a long run
#     PICTURE   the picture the source is panned and zoomed over (default: bench/data/chelsea.png)
#   BUILD_DIR=... picks another build folder (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

long=0
if [[ ${1:-} == --long ]]; then
  long=1
  shift
fi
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
  -t 10 -c:v libx264 -pix_fmt yuv420p "$work/source-10s.mp4"
movies=("$work/source-10s.mp4")
if (( long )); then
  ffmpeg -v error -stream_loop 59 -i "$work/source-10s.mp4" -c copy "$work/source-10min.mp4"
  movies+=("$work/source-10min.mp4")
fi

# One core, as the figures are stated for one core.
run=(taskset -c 0)
command -v taskset >/dev/null || run=()
bench=$build_dir/bin/quill_bench_video
header=()
for movie in "${movies[@]}"; do
  for mode in mosaic ascii; do
    args=()
    [[ $mode == ascii ]] && args=(--ascii)
    "${run[@]}" "$bench" "$movie" "${args[@]}" "${header[@]}"
    header=(--no-header)
  done
done
