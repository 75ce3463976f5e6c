#!/usr/bin/env bash
# The bash completion of tessel19-cli, run as bash runs it: commands, each
# command's options (at least those the command's --help names), the values of
# --pages, and the file names each place takes.
#   completion.sh COMPLETION_FILE TESSEL19_CLI
set -uo pipefail
completion=$1 cli=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessel19-completion.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
touch a.rf9 B.RF9 'with space.rf9' c.rtf d.pdf e.txt
mkdir sub
failures=0

# The completions of the last word, sorted, joined by commas.
complete_words() {
  bash --norc --noprofile -c '
    source "$0" || exit 1
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _tessel19_cli tessel19-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' "$completion" tessel19-cli "$@" | grep -v '^$' | LC_ALL=C sort | paste -sd, -
}
expect() {  # EXPECTED WORDS...
  local want=$1 got
  shift
  got=$(complete_words "$@")
  if [ "$got" != "$want" ]; then
    echo "FAIL: tessel19-cli $*<TAB>: got '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}
options_in() { grep -oE '(^|[][ |,(])--?[a-z][a-z-]*' | sed -E 's/^[][ |,(]//'; }

# Commands and options as the program's help names them.
help=$("$cli" --help)
commands=$(sed -nE 's/^  tessel19-cli ([a-z][a-z-]*) .*/\1/p' <<<"$help")
expect "$( (echo "$commands"; echo --help; echo --version) | LC_ALL=C sort | paste -sd, -)" ""
# Every option a command's --help names is offered after the command.
for command in $commands; do
  offered=",$(complete_words "$command" -),"
  for option in $("$cli" "$command" --help | options_in) --help; do
    if [[ $offered != *",$option,"* ]]; then
      echo "FAIL: tessel19-cli $command -<TAB> does not offer $option"
      failures=$((failures + 1))
    fi
  done
done

# words before the one completed | expected
cases=(
  "pr|print"
  "print |B.RF9,a.rf9,sub,with space.rf9"
  "calc a.rf9 w|with space.rf9"
  "print a.rf9 --p|--pages,--pdf"
  "print a.rf9 --pages |all,auto,none,statements"
  "print a.rf9 -o |c.rtf,sub"
  "print a.rf9 --output |c.rtf,sub"
  "print a.rf9 --pdf |d.pdf,sub"
  "print a.rf9 --data |sub"
  "calc a.rf9 b.rf9 --passes |"
  "summary a.rf9 --j|--json"
  "print a.rf9 --o|--output"
  "frobnicate |"
)
for case in "${cases[@]}"; do
  IFS='|' read -r line want <<<"$case"
  read -ra words <<<"$line"
  [[ $line == *" " || -z $line ]] && words+=("")
  expect "$want" "${words[@]}"
done

[ "$failures" -eq 0 ] && echo "bash completion completes as expected" || exit 1
