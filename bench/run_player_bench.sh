#!/usr/bin/env bash
# The Video tab's figures: playback of a 1280 x 720, 30 fps movie with sound in the player on
# one core (how late the frames come, how many are dropped), and the conversion of that movie
# from the window against the command line's.
#
#   bench/run_player_bench.sh [SECONDS]     (default 60 s of playback)
#   BUILD_DIR=... picks another build folder (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
command -v ffmpeg >/dev/null || { echo "run_player_bench.sh: the ffmpeg command is needed" >&2; exit 1; }
build_dir=${BUILD_DIR:-build}
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_BUILD_BENCH=ON
elif ! grep -q '^QUILL_BUILD_BENCH:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  cmake -S . -B "$build_dir" -DQUILL_BUILD_BENCH=ON
fi
cmake --build "$build_dir" -j2 --target quill_bench_player quillomat QuillomatPro4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
movie=$work/hd.mp4
ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -f lavfi -i sine=frequency=440 \
  -t 10 -c:v mjpeg -q:v 3 -c:a aac "$movie"

echo "== playback, one core"
taskset -c 0 "$build_dir/bin/quill_bench_player" "$movie" "$seconds"

echo "== conversion of the 10-second movie: window against command line"
export QT_QPA_PLATFORM=offscreen
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 5 \
    -n "command line" "$build_dir/bin/quillomat video $movie -o $work/cli.avi --seed 1 -q" \
    -n "window" "$build_dir/bin/QuillomatPro4 --open-movie $movie --tab video --run --save $work/win.avi"
else
  /usr/bin/time -f "command line %e s" "$build_dir/bin/quillomat" video "$movie" -o "$work/cli.avi" -q
  /usr/bin/time -f "window %e s" "$build_dir/bin/QuillomatPro4" --open-movie "$movie" --tab video \
    --run --save "$work/win.avi"
fi
