#!/usr/bin/env bash
# Makes the Debian package from a build (CPack, as `cmake --build BUILD --target package` does),
# checks its name, fields and files, unpacks it into a scratch root with `dpkg -x` and runs both
# programs from there, with no display, then lints it: lintian must report no error.
#
#   package_test.sh BUILD_DIR VERSION GUI(ON|OFF)
set -euo pipefail
build=$1 version=$2 gui=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/pkg/quillomat_${version}_amd64.deb
[[ -f "$deb" ]] || fail "no $deb; cpack made: $(ls "$work/pkg")"

# The FFmpeg libraries are opened at run time: the package must name them itself.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libavformat libavcodec libavutil libswscale; do
  [[ "$depends" =~ (^|[ ,])$library[0-9]+ ]] || fail "Depends lacks $library: $depends"
done
[[ "$depends" == *libqt6core6* ]] || fail "Depends lacks what dpkg-shlibdeps finds: $depends"
[[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" == \
  "Package: quillomat Version: $version Architecture: amd64 " ]] || fail "wrong control fields"
zcat <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quillomat/changelog.gz) |
  head -1 | grep -q "^quillomat ($version)" || fail "the changelog's first entry is not $version"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
expected=(/usr/bin/quillomat /usr/share/quillomat/astronaut.png /usr/share/quillomat/sample.txt
  /usr/share/quillomat/t_brick.jpg /usr/share/quillomat/LICENSES.md
  /usr/share/quillomat/Languages/English.lan /usr/share/quillomat/Languages/Deutsch.lan
  /usr/share/man/man1/quillomat.1.gz /usr/share/bash-completion/completions/quillomat
  /usr/share/doc/quillomat/copyright /usr/share/doc/quillomat/changelog.gz)
app=org.quillomat.QuillomatPro4
if [[ "$gui" == ON ]]; then
  expected+=(/usr/bin/QuillomatPro4 /usr/share/man/man1/QuillomatPro4.1.gz
    "/usr/share/applications/$app.desktop" "/usr/share/metainfo/$app.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$app.svg")
  for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/$app.png")
  done
fi
for file in "${expected[@]}"; do
  grep -qxF "$file" "$work/contents" || fail "not in the package: $file"
done
! grep -q '/quill_bench_' "$work/contents" || fail "the benchmarks are in the package"

# Both programs from the unpacked tree, with a home of their own and no display.
root=$work/root
dpkg -x "$deb" "$root"
mkdir -p -m 700 "$work/home"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_RUNTIME_DIR="$work/home" "$@"
}
picture=$root/usr/share/quillomat/astronaut.png
run "$root/usr/bin/quillomat" mosaic "$picture" -o "$work/mosaic.png" --set SizeBar=2 --seed 1 -q ||
  fail "the packaged quillomat failed"
(($(stat -c %s "$work/mosaic.png") > 10000)) || fail "the packaged quillomat wrote too little"
if [[ "$gui" == ON ]]; then
  [[ "$(run "$root/usr/bin/QuillomatPro4" --version)" == "QuillomatPro4 $version" ]] ||
    fail "QuillomatPro4 --version: $(run "$root/usr/bin/QuillomatPro4" --version 2>&1)"
  run "$root/usr/bin/QuillomatPro4" "$picture" --grab "$work/window.png" ||
    fail "the packaged QuillomatPro4 failed"
  (($(stat -c %s "$work/window.png") > 20000)) || fail "the window picture is too small"
fi

# Lint: errors fail; the warnings and notes are shown.
if ! command -v lintian >/dev/null; then
  fail "lintian not found (package lintian; scripts/setup.sh test installs it)"
fi
lintian --fail-on error --display-info "$deb" | tee "$work/lintian.log" ||
  fail "lintian reports errors"
echo "package_test: $(basename "$deb"): $(grep -c '^W:' "$work/lintian.log" || true) lintian warnings"
