#!/usr/bin/env bash
# The desktop program's figures (bench/gui_bench.cpp), each case in a process of its own.
#   bench/run_gui_bench.sh [BUILD_DIR]
set -euo pipefail
bin=${1:-build}/bin/quill_bench_gui
for i in 1 2 3; do "$bin" startup; done
for i in 1 2 3; do "$bin" startup-12mp; done
"$bin" preview
for i in 1 2 3; do "$bin" eventloop; done
"$bin" memory
for i in 1 2 3 4 5; do "$bin" pen; done
