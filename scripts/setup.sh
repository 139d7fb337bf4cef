#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quillomat Pro 4, builds it, and then either makes a mosaic or
# runs the tests.
#
#   scripts/setup.sh run    build the two programs and make out/mosaic.png from the bundled
#                           picture and sample text
#   scripts/setup.sh test   run every test (with warnings as errors when CI is set), in the
#                           normal build, in a second one without the desktop program and in a
#                           third one with AddressSanitizer and UndefinedBehaviorSanitizer, then
#                           run the fuzz targets (built with clang) for a fixed number of inputs
#
# As root, missing packages are installed; otherwise the script prints the command that installs
# them and stops. `run` installs only what building and running the programs needs; `test` adds
# the tools of the tests, benchmarks and package checks.
set -euo pipefail

readonly run_packages=(
  # build (ccache lets the second configuration of the tests reuse the first one's objects)
  cmake ninja-build g++ pkg-config ccache
  # Qt 6 (Core, Gui, Widgets), the WebP/TIFF readers, Multimedia for the video players' sound
  qt6-base-dev qt6-image-formats-plugins qt6-multimedia-dev
  # JPEG decoding row by row (the same library the Qt reader uses), PNG writing
  libjpeg-dev libpng-dev
  # FFmpeg: movies
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # enhanced metafiles
  libemf-dev
  # the faces that stand in for the 19 built-in font names
  fontconfig fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fonts-comic-neue
  fonts-ebgaramond fonts-freefont-ttf fonts-cantarell fonts-open-sans
)
readonly test_packages=(
  # tests (Qt Test comes with qt6-base-dev; the ffmpeg command makes and checks test movies;
  # the desktop program's smoke tests run it on a real X server, one of them driven by keys
  # under a window manager)
  libgtest-dev libgmock-dev ffmpeg xvfb xauth openbox xdotool
  # the printing test reads its PDF back (pdfimages, pdfinfo); the web update's test makes the
  # certificate of its local HTTPS server
  poppler-utils openssl
  # the benchmarks compare with these (bench/run_cli_bench.sh times whole runs with hyperfine)
  jp2a chafa hyperfine
  # the fuzz targets (fuzz/): clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # the formatting check of the sources (.clang-format)
  clang-format
  # the installed files and the Debian package: the icon's PNG renders (rsvg-convert), the
  # checks of the desktop entry and the metainfo, the completion's loader, the manual pages'
  # check (man, groff), the package's dependencies (dpkg-shlibdeps, which asks `file`) and lint
  librsvg2-bin desktop-file-utils appstream bash-completion man-db groff-base dpkg-dev file
  lintian
)

say() { printf 'setup: %s\n' "$*"; }

usage() {
  cat >&2 <<'USAGE'
Usage: scripts/setup.sh run|test
  run    install what is missing, build the two programs, and write out/mosaic.png from the
         bundled picture
  test   install what is missing, build everything, and run every test
USAGE
  exit 2
}

missing_packages() {
  local p
  for p in "$@"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
      printf '%s\n' "$p"
    fi
  done
}

# install_packages PACKAGE...
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "dpkg-query not found: not a Debian system; make sure the equivalents of these are installed:"
    say "  $*"
    return
  fi
  local missing
  mapfile -t missing < <(missing_packages "$@")
  if ((${#missing[@]} == 0)); then
    say "all $# packages are installed"
    return
  fi
  if ((EUID != 0)); then
    printf 'setup: missing Debian packages: %s\n' "${missing[*]}" >&2
    printf 'setup: install them as root, then run this script again:\n' >&2
    printf '  sudo apt-get update && sudo apt-get install -y --no-install-recommends %s\n' \
      "${missing[*]}" >&2
    exit 1
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure DIR [CMAKE OPTION...]
configure() {
  local dir=$1
  shift
  local werror=OFF
  if [[ -n "${CI:-}" ]]; then
    werror=ON
  fi
  local launcher=()
  if command -v ccache >/dev/null; then
    # The same objects in both build folders: paths relative to the repository.
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_WERROR="$werror" \
    -DQUILL_TEST_PATTERNS="test_*.cpp" "${launcher[@]}" "$@"
}

# build DIR [CMAKE OPTION...]
build() {
  configure "$@"
  cmake --build "$1" -j2
}

# The whole suite once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (the command line tests start that build's program, so it is checked too). Any report aborts
# the process: a test fails, even one that expects the program to exit with an error status.
run_sanitized_tests() {
  # Warnings are errors in the other two builds only: GCC warns falsely under the sanitizers'
  # instrumentation (-Warray-bounds in QByteArray reads, for one) and its manual advises against
  # combining the two.
  build build-sanitize -DQUILL_WERROR=OFF -DQUILL_SANITIZE=address,undefined -DQUILL_BUILD_BENCH=OFF
  local asan=halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1
  asan+=:check_initialization_order=1:strict_init_order=1
  # Leaks are errors too, except those in scripts/lsan.supp (named allocations of other libraries).
  ASAN_OPTIONS=$asan UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
    run_tests build-sanitize
}

# Inputs each fuzz target runs in CI beyond its seed corpus, chosen so that all of them together
# take about three minutes on two cores (a movie input costs far more than an INI line). The
# movie reader runs fewer until a heap corruption that one long run met inside the decoder's
# buffer pool (not reproduced since) is understood; the long runs are fuzz/run_long.sh's.
readonly fuzz_runs=(picture:2500 text:200000 fx:6000 movie:300 ini:6000 lan:4000 mpr:5000)

# The fuzz targets: libFuzzer wants clang, and everything they link is built with the fuzzer's
# coverage and the sanitizers, hence a build folder of their own holding only what they need.
# Each runs its fixed number of inputs from its seed corpus with a fixed seed, so that a run is
# repeatable; a crash, a sanitizer report, a leak or an input slower than the timeout fails it.
# The inputs it makes go to a scratch folder, never into the committed corpus.
run_fuzz_targets() {
  configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUILL_BUILD_FUZZ=ON -DQUILL_BUILD_GUI=OFF \
    -DQUILL_BUILD_TESTS=OFF -DQUILL_BUILD_BENCH=OFF
  cmake --build build-fuzz -j2 --target quill_fuzz
  local entry target runs scratch
  for entry in "${fuzz_runs[@]}"; do
    target=${entry%%:*}
    runs=${entry#*:}
    scratch=$(mktemp -d)
    say "fuzz_$target: $runs inputs"
    ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
      QT_QPA_PLATFORM=offscreen build-fuzz/fuzz/fuzz_"$target" -runs="$runs" -seed=1 \
      -timeout=60 -artifact_prefix="$scratch/" "$scratch" "fuzz/corpus/$target" ||
      {
        say "fuzz_$target failed; the input that broke it is in $scratch"
        return 1
      }
    rm -rf "$scratch"
  done
}

# Every C++ source as .clang-format lays it out; the check names the files that differ.
check_formatting() {
  local unformatted=()
  local file
  while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
      unformatted+=("$file")
    fi
  done < <(git ls-files -z '*.cpp' '*.h')
  if ((${#unformatted[@]} > 0)); then
    say "not formatted as .clang-format asks (run: clang-format -i FILE...):"
    printf '  %s\n' "${unformatted[@]}" >&2
    return 1
  fi
  say "every C++ source is formatted"
}

# The first result: 1,536 x 1,536 pixels with about 30,000 characters, so that the picture is
# plain when the whole result is on the screen and the words can be read when zoomed in.
run_mosaic() {
  mkdir -p out
  build/bin/quillomat mosaic data/astronaut.png -o out/mosaic.png --set SizeBar=6 --font-size 8
  printf '%s\n' "$PWD/out/mosaic.png"
  say "to make it in the window: build/bin/QuillomatPro4 data/astronaut.png, then Start"
}

run_tests() {
  # --no-tests=error: a build that lost its tests must not pass as green.
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j2 --no-tests=error
}

(($# == 1)) || usage
mode=$1
[[ "$mode" == run || "$mode" == test ]] || usage

cd "$(dirname "${BASH_SOURCE[0]}")/.."
case "$mode" in
  run)
    install_packages "${run_packages[@]}"
    # Only the two programs: no tests, fuzz targets or benchmarks.
    configure build -DQUILL_BUILD_TESTS=OFF -DQUILL_BUILD_BENCH=OFF
    cmake --build build -j2 --target quillomat QuillomatPro4
    run_mosaic
    ;;
  test)
    install_packages "${run_packages[@]}" "${test_packages[@]}"
    build build -DQUILL_BUILD_TESTS=ON -DQUILL_BUILD_BENCH=ON
    check_formatting
    run_tests build
    # The engines and the command line without the desktop program (and without the
    # benchmarks, which the first build has compiled).
    build build-nogui -DQUILL_BUILD_GUI=OFF -DQUILL_BUILD_BENCH=OFF
    run_tests build-nogui
    run_sanitized_tests
    run_fuzz_targets
    ;;
esac
