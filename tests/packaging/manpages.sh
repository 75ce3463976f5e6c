#!/usr/bin/env bash
# The manual pages render without a warning, and say what --help says: every
# command and option that a program's --help (and each command's --help)
# names is in its manual page.
#   manpages.sh MAN_DIR TESSEL19_CLI [TESSEL19]
set -uo pipefail
man_dir=$1 cli=$2 gui=${3:-}
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed (package groff-base); manual pages not checked"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The options a text names: words such as -o, --pages, -platform.
options_in() { grep -oE '(^|[][ |,(])--?[a-z][a-z-]*' | sed -E 's/^[][ |,(]//' | sort -u; }
# A manual page as text, with roff's \- read as -.
source_text() { sed 's/\\-/-/g' "$1"; }

check_page() {  # PAGE PROGRAM HELP_TEXT
  local page=$1 program=$2 help=$3 warnings opt text
  text=$(source_text "$page")
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page") has warnings: $warnings"
  grep -q '^\.SH NAME' "$page" && grep -q '^\.SH SYNOPSIS' "$page" ||
    fail "$(basename "$page") lacks NAME or SYNOPSIS"
  while read -r opt; do
    [ -z "$opt" ] && continue
    grep -qE -- "(^|[^a-z-])$opt([^a-z-]|$)" <<<"$text" ||
      fail "$(basename "$page") does not name $opt, which $program --help names"
  done < <(options_in <<<"$help")
}

help=$("$cli" --help)
commands=$(sed -nE 's/^  tessel19-cli ([a-z][a-z-]*) .*/\1/p' <<<"$help")
[ -n "$commands" ] || fail "tessel19-cli --help names no command"
for command in $commands; do
  help+=$'\n'$("$cli" "$command" --help)
  grep -q "^\.B tessel19\\\\-cli $command\$" "$man_dir/tessel19-cli.1" ||
    fail "tessel19-cli.1 has no synopsis line for $command"
  grep -qE "^\.BI? $command( |\$)" "$man_dir/tessel19-cli.1" ||
    fail "tessel19-cli.1 does not describe the command $command"
done
check_page "$man_dir/tessel19-cli.1" tessel19-cli "$help"

if [ -n "$gui" ]; then
  check_page "$man_dir/tessel19.1" tessel19 "$("$gui" --help)"
fi

[ "$failures" -eq 0 ] && echo "manual pages agree with --help" || exit 1
