#!/usr/bin/env bash
# A long fuzzing run of one target, niced, in the build-fuzz folder (configured and built as
# scripts/setup.sh does it). The corpus grows in build-fuzz/fuzz-work/TARGET/corpus (seeded from
# fuzz/corpus/TARGET, which stays as committed); crashes land in .../TARGET/artifacts/. A file
# that breaks a reader goes into tests/data/bad/ once the reader is mended.
#
#   fuzz/run_long.sh TARGET MINUTES [LIBFUZZER OPTION...]
set -euo pipefail

if (($# < 2)); then
  echo "usage: fuzz/run_long.sh TARGET MINUTES [LIBFUZZER OPTION...]" >&2
  exit 2
fi
target=$1
minutes=$2
shift 2
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program=build-fuzz/fuzz/fuzz_$target
if [[ ! -x "$program" ]]; then
  echo "$program not built: run scripts/setup.sh test once (it configures build-fuzz), then cmake --build build-fuzz --target quill_fuzz" >&2
  exit 1
fi
work=build-fuzz/fuzz-work/$target
mkdir -p "$work/corpus" "$work/artifacts"
# Qt's one-time allocations are not leaks of ours (the same list as the sanitizer tests).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen
exec nice -n 19 "$program" -max_total_time=$((minutes * 60)) -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "fuzz/corpus/$target"
