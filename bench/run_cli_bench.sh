#!/usr/bin/env bash
# Times whole quillomat runs with hyperfine on the bundled picture enlarged to a 3072 x 3072
# JPEG: the text mosaic saved as BMP and as PNG (with the files' sizes). Given another quillomat
# (an older build, say), times the same runs of it side by side, in the same hyperfine call.
# The character modes against jp2a and chafa are quill_bench_chars' part.
#
#   bench/run_cli_bench.sh [OTHER_QUILLOMAT]   (BUILD_DIR=... picks the build folder; default
#                                               build; RUNS=N the runs per case, default 7)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

for tool in hyperfine ffmpeg; do
  command -v "$tool" >/dev/null ||
    { echo "run_cli_bench.sh: the $tool command is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir" -j2 --target quillomat

programs=("$build_dir/bin/quillomat")
names=(this)
if (($# > 0)); then
  programs+=("$1")
  names+=(other)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jpeg=$work/source.jpg
ffmpeg -loglevel error -i data/astronaut.png -vf scale=3072:3072:flags=lanczos -q:v 3 "$jpeg"

for format in bmp png; do
  args=()
  for i in "${!programs[@]}"; do
    args+=(--command-name "${names[$i]}: mosaic -o .$format"
      "${programs[$i]} mosaic $jpeg -o $work/${names[$i]}.$format --seed 1 -q")
  done
  hyperfine -N --warmup 1 --runs "${RUNS:-7}" "${args[@]}"
  for name in "${names[@]}"; do
    printf '%s.%s: %s bytes\n' "$name" "$format" "$(stat -c %s "$work/$name.$format")"
  done
done
