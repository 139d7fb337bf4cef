#!/usr/bin/env bash
# Drives the desktop program on a real X server under a window manager with the keyboard alone,
# as a user would: Ctrl+O and a path typed into the file dialog, Ctrl+Return to make a mosaic,
# Ctrl+S and a name typed into the save dialog, Ctrl+Q to quit. Checks the saved picture.
#   smoke_keys_x11.sh PROGRAM PICTURE
set -euo pipefail
program=$1
picture=$2

if [[ ${1:-} != --inside ]]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
  export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$program" "$picture"
fi
program=$2
picture=$3
out=$HOME/saved.jpg

fail() {
  echo "smoke_keys_x11: $*" >&2
  exit 1
}
# Waits up to $1 seconds for a window whose title matches $2; prints its id.
window_named() {
  local id
  for ((i = 0; i < $1 * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --clearmodifiers --delay 50 "$@"; }

openbox >/dev/null 2>&1 &
wm=$!
"$program" >"$HOME/program.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true' EXIT

main=$(window_named 60 '^Quillomat Pro 4$') || fail "the main window did not appear"
xdotool windowactivate --sync "$main"

keys ctrl+o
dialog=$(window_named 20 '^Open picture$') || fail "Ctrl+O opened no file dialog"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 20 "$picture"
keys Return
name=$(basename "$picture")
main=$(window_named 30 "^$name - Quillomat Pro 4\$") || fail "the picture typed did not open"
xdotool windowactivate --sync "$main"

keys ctrl+Return
# Save waits for the result: Ctrl+S brings its dialog once the mosaic is made.
dialog=""
for ((t = 0; t < 120; t++)); do
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  keys ctrl+s
  dialog=$(window_named 1 '^Save file$' || true)
  [[ -n $dialog ]] && break
done
[[ -n $dialog ]] || fail "Ctrl+S brought no save dialog after Ctrl+Return"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 20 "$out"
keys Return
for ((t = 0; t < 100; t++)); do
  [[ -s $out ]] && break
  sleep 0.1
done
[[ -s $out ]] || fail "nothing was saved as $out"
[[ $(head -c 3 "$out" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "$out is not a JPEG"

xdotool windowactivate --sync "$main"
keys ctrl+q
for ((t = 0; t < 100; t++)); do
  kill -0 $app 2>/dev/null || break
  sleep 0.1
done
kill -0 $app 2>/dev/null && fail "Ctrl+Q did not quit the program"
wait $app || fail "the program exited with $?"
echo "smoke_keys_x11: opened, made and saved $(stat -c %s "$out") bytes by keys"
