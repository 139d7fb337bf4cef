#!/usr/bin/env bash
# The window's structure, checked on its sources: it reaches the engines only through modes/,
# finds no widget by a name string (outside the UI dump and the language binder, whose tables
# are names), changes the workspace only in Document, and lists its tabs in the mode table alone.
#   tests/check_ui_structure.sh SOURCE_DIR
set -uo pipefail
cd "${1:?source folder}" || exit 2
status=0
fail() {
  printf 'ui structure: %s\n' "$1" >&2
  printf '%s\n' "$2" >&2
  status=1
}
check() { # description, grep output
  [[ -z "$2" ]] || fail "$1" "$2"
}
check "ui/ includes an engine's header (go through modes/ArtModes.h)" \
  "$(grep -rn '#include "engines/' ui/)"
check "ui/ looks a widget up by its name (keep a typed pointer)" \
  "$(grep -rnE 'findChild(ren)?<' ui/ | grep -vE '^ui/(UiDump|LanguageBinder)\.cpp:')"
check "ui/ writes the workspace outside Document" \
  "$(grep -rnE '(\bws\(\)|\bws_?)\.[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)*\s*(=[^=]|\+=|-=|<<)' ui/ |
    grep -v '^ui/Document\.cpp:')"
check "ui/ holds the workspace to change it outside Document" \
  "$(grep -rnE '(^|[^A-Za-z_:])Workspace&' ui/ | grep -v 'const Workspace&' | grep -vE '^ui/Document\.(h|cpp):')"
check "a tab page is named outside the mode table" \
  "$(grep -rnE '"TabSheet[0-9]+"' ui/ app/ | grep -v '^ui/ModeTabs\.cpp:')"
exit $status
