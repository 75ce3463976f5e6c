#!/usr/bin/env bash
# Command-line conventions of both programs: --help and --version on standard
# output with status 0; a wrong argument gives the usage on standard error
# and status 2, with nothing on standard output.
#   conventions.sh TESSEL19_CLI TESSEL19 VERSION
set -uo pipefail
cli=$1 gui=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessel19-conventions.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_CONFIG_HOME="$tmp/config"
failures=0

# program | arguments | status | stream that must hold the text (out/err) | text
cases=(
  "cli|--help|0|out|usage:"
  "cli|-h|0|out|  tessel19-cli print IN.rf9"
  "cli|help|0|out|Exit status"
  "cli|--version|0|out|tessel19-cli $version"
  "cli|print --help|0|out|  tessel19-cli print IN.rf9 [-o OUT.rtf]"
  "cli|calc in.rf9 -h|0|out|  tessel19-cli calc IN.rf9 OUT.rf9 [--passes N]"
  "cli||2|err|usage:"
  "cli|frobnicate|2|err|unknown command 'frobnicate'"
  "cli|calc in.rf9 out.rf9 --fast|2|err|unknown option '--fast'"
  "cli|summary|2|err|usage: tessel19-cli summary"
  "cli|print in.rf9|2|err|usage: tessel19-cli print"
  "gui|--help|0|out|usage: tessel19 [CLIENT_FILE.rf9]"
  "gui|-h|0|out|--version"
  "gui|--version|0|out|tessel19 $version"
  "gui|--frobnicate|2|err|unknown option '--frobnicate'"
  "gui|one.rf9 two.rf9|2|err|usage: tessel19"
)

for case in "${cases[@]}"; do
  IFS='|' read -r which args want stream text <<<"$case"
  program=$cli
  if [ "$which" = gui ]; then
    [ -n "$gui" ] || continue
    program=$gui
  fi
  read -ra argv <<<"$args"
  (cd "$tmp" && timeout 60 "$program" "${argv[@]}" >"$tmp/out" 2>"$tmp/err")
  status=$?
  problem=""
  if [ "$status" -ne "$want" ]; then
    problem="status $status, expected $want"
  elif ! grep -qF -- "$text" "$tmp/$stream"; then
    problem="standard $stream lacks '$text'"
  elif [ "$want" -eq 0 ] && [ -s "$tmp/err" ]; then
    problem="standard error is not empty"
  elif [ "$want" -ne 0 ] && [ -s "$tmp/out" ]; then
    problem="standard output is not empty"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $(basename "$program") $args: $problem"
    sed 's/^/  out: /' "$tmp/out"
    sed 's/^/  err: /' "$tmp/err"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "command-line conventions hold" || exit 1
