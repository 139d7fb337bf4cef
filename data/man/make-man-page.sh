#!/usr/bin/env bash
# Makes a manual page from a template and the program's own help, so that the page says what the
# program says. In the template, a line @HELP@ becomes the program's --help (without its usage
# lines, which the template's SYNOPSIS holds) and a line @COMMANDS@ becomes each command's own
# help (quillomat COMMAND --help, without the options of every command, which @HELP@ lists);
# @VERSION@ is replaced by the version. Writes PAGE and PAGE.gz (gzip -9n, as Debian installs
# manual pages).
#
#   make-man-page.sh TEMPLATE PAGE VERSION PROGRAM
#
# The help is read as the programs lay it out: a heading is a line of its own ending in a colon,
# an entry is an indented term followed by two or more spaces and its description (or by the
# description on the next, further indented lines), and the lines after an "Examples:" heading
# are kept as they are.
set -euo pipefail
(($# == 4)) || {
  echo "usage: make-man-page.sh TEMPLATE PAGE VERSION PROGRAM" >&2
  exit 2
}
template=$1 page=$2 version=$3 program=$4

# No window and no leak report: only the help text is wanted (a sanitizer build runs this too).
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8

# help_text ARG...: the program's help without the lines before the first blank line (the usage
# line and, from Qt, the one-line description).
help_text() {
  "$program" "$@" | awk 'started { print } /^$/ { started = 1 }'
}

# Help text on standard input to man(7) requests. HEADING is the request a heading becomes
# (SS, or B inside a command's subsection); STOP is a heading that ends the text.
to_man() {
  awk -v heading="$1" -v stop="${2:-}" '
    function esc(s) {
      gsub(/\\/, "\\e", s)
      gsub(/-/, "\\-", s)
      if (s ~ /^[.\x27]/) s = "\\&" s
      return s
    }
    function indent_of(s) { return match(s, /[^ ]/) - 1 }
    { lines[++n] = $0 }
    END {
      examples = 0; in_entry = 0; pending = 1
      for (i = 1; i <= n; i++) {
        line = lines[i]
        if (line ~ /^[ \t]*$/) {
          if (examples) { print ".fi"; print ".RE"; examples = 0 }
          in_entry = 0; pending = 1; continue
        }
        if (line ~ /^[^ ].*:$/ && length(line) < 60) {
          if (stop != "" && line == stop) break
          if (examples) { print ".fi"; print ".RE"; examples = 0 }
          in_entry = 0; pending = 0
          title = substr(line, 1, length(line) - 1)
          if (heading == "SS") print ".SS \"" esc(title) "\""
          else { print ".PP"; print ".B \"" esc(title) ":\"" }
          if (title == "Examples") { print ".RS"; print ".nf"; examples = 1 }
          continue
        }
        if (examples) { sub(/^  /, "", line); print esc(line); continue }
        indent = indent_of(line)
        body = substr(line, indent + 1)
        if (indent > 0 && in_entry && indent > term_indent + 2) { print esc(body); continue }
        gap = match(body, /  +/)
        # An entry: "  TERM  DESCRIPTION", or "  TERM" with its description further indented on
        # the next line. Any other indented line is text.
        next_indent = (i < n && lines[i + 1] !~ /^[ \t]*$/) ? indent_of(lines[i + 1]) : 0
        if (indent > 0 && (gap || next_indent > indent + 2)) {
          term_indent = indent; in_entry = 1; pending = 0
          print ".TP"
          if (gap) {
            print "\\fB" esc(substr(body, 1, gap - 1)) "\\fR"
            rest = substr(body, gap); sub(/^ +/, "", rest)
            print esc(rest)
          } else {
            print "\\fB" esc(body) "\\fR"
          }
          continue
        }
        if (in_entry || pending) { print ".PP"; in_entry = 0; pending = 0 }
        print esc(body)
      }
      if (examples) { print ".fi"; print ".RE" }
    }'
}

# Each command's own help, from the command list of the main help.
commands_text() {
  local name synopsis
  help_text --help | awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 }
                          on && /^  [a-z]/ { print $1 }' | while read -r name; do
    [[ "$name" == controls ]] && continue
    synopsis=$("$program" "$name" --help | sed -n '1s/^Usage: //p')
    printf '.SS "%s"\n' "$(sed 's/-/\\-/g' <<<"$synopsis")"
    help_text "$name" --help | to_man B "Options of every command:"
  done
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
while IFS= read -r line; do
  case "$line" in
    @HELP@) help_text --help | to_man SS ;;
    @COMMANDS@) commands_text ;;
    *) printf '%s\n' "${line//@VERSION@/$version}" ;;
  esac
done <"$template" >"$tmp"
mv "$tmp" "$page"
trap - EXIT
gzip -9n -c "$page" >"$page.gz"
