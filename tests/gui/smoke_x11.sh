#!/usr/bin/env bash
# Starts the desktop program on a real X server (Xvfb, the xcb platform, not offscreen), makes a
# mosaic of the bundled picture and saves a picture of the window.
#   smoke_x11.sh PROGRAM PICTURE
set -euo pipefail
program=$1
picture=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
out=$home/window.png
xvfb-run -a -s "-screen 0 1280x1024x24" \
  timeout 120 "$program" --open "$picture" --tab mosaic --run --grab "$out"
size=$(stat -c %s "$out")
if ((size < 20000)); then
  echo "smoke_x11: the window picture $out has only $size bytes" >&2
  exit 1
fi
echo "smoke_x11: window picture of $size bytes"
