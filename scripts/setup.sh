#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quillomat Pro 4, builds it, and then either makes a mosaic or
# runs the tests.
#
#   scripts/setup.sh run    make out/mosaic.png from the bundled picture and sample text
#   scripts/setup.sh test   run every test (with warnings as errors when CI is set)
#
# As root, missing packages are installed; otherwise the script prints the command that installs
# them and stops.
set -euo pipefail

readonly packages=(
  # build
  cmake ninja-build g++ pkg-config
  # Qt 6 (Core, Gui, Test) and the WebP/TIFF readers
  qt6-base-dev qt6-image-formats-plugins
  # JPEG decoding row by row (the same library the Qt reader uses), PNG writing
  libjpeg-dev libpng-dev
  # FFmpeg: movies
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # enhanced metafiles
  libemf-dev
  # tests (the ffmpeg command makes and checks test movies)
  libgtest-dev libgmock-dev ffmpeg
  # the character benchmark compares with these
  jp2a chafa
  # the faces that stand in for the 19 built-in font names
  fontconfig fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fonts-comic-neue
  fonts-ebgaramond fonts-freefont-ttf fonts-cantarell fonts-open-sans
)

say() { printf 'setup: %s\n' "$*"; }

usage() {
  cat >&2 <<'USAGE'
Usage: scripts/setup.sh run|test
  run    install what is missing, build, and write out/mosaic.png from the bundled picture
  test   install what is missing, build, and run every test
USAGE
  exit 2
}

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
      printf '%s\n' "$p"
    fi
  done
}

install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "dpkg-query not found: not a Debian system; make sure the equivalents of these are installed:"
    say "  ${packages[*]}"
    return
  fi
  local missing
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]} == 0)); then
    say "all ${#packages[@]} packages are installed"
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

build() {
  local werror=OFF
  if [[ -n "${CI:-}" ]]; then
    werror=ON
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_WERROR="$werror" \
    -DQUILL_TEST_PATTERNS="test_*.cpp"
  cmake --build build -j2
}

run_mosaic() {
  mkdir -p out
  build/bin/quillomat mosaic data/astronaut.png -o out/mosaic.png
  printf '%s\n' "$PWD/out/mosaic.png"
}

run_tests() {
  cd build
  # --no-tests=error: a build that lost its tests must not pass as green.
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --no-tests=error
}

(($# == 1)) || usage
mode=$1
[[ "$mode" == run || "$mode" == test ]] || usage

cd "$(dirname "${BASH_SOURCE[0]}")/.."
install_packages
build
case "$mode" in
  run) run_mosaic ;;
  test) run_tests ;;
esac
