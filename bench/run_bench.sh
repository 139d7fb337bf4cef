#!/usr/bin/env bash
# Builds the mosaic benchmark and runs each case in a process of its own, so that each peak
# memory figure belongs to that case alone.
#
#   bench/run_bench.sh [PICTURE]     (BUILD_DIR=... picks another build folder; default build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=${BUILD_DIR:-build}
# The benchmarks are built only with QUILL_BUILD_BENCH.
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_BUILD_BENCH=ON
elif ! grep -q '^QUILL_BUILD_BENCH:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  cmake -S . -B "$build_dir" -DQUILL_BUILD_BENCH=ON
fi
cmake --build "$build_dir" -j2 --target quill_bench_mosaic

bench=$build_dir/bin/quill_bench_mosaic
header=()
for style in normal emboss blend circular; do
  "$bench" "$@" --style "$style" "${header[@]}"
  header=(--no-header)
done
