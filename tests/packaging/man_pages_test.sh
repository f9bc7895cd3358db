#!/usr/bin/env bash
# The manual pages as the package installs them: each renders with no warning
# from groff or man and has a whatis entry; the sovelo-cli page has a
# subsection for each command its --help lists, holding every option of that
# command's --help; the sovelo-render page names each command.
# Usage: man_pages_test.sh SOVELO_CLI MAN_FOLDER
set -euo pipefail
cli=$1
folder=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The page as a reader sees it, in lines wide enough to keep each option whole;
# a minus sign read as the "-" typed in a command.
rendered() { LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" | sed 's/\xe2\x88\x92/-/g'; }

for program in sovelo sovelo-cli sovelo-render sovelo-launcher; do
  page="$folder/$program.1.gz"
  if [ ! -f "$page" ]; then fail "$page missing"; continue; fi
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $program.1: $warnings"
  warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns on $program.1: $warnings"
  whatis=$(lexgrog "$page") || fail "lexgrog finds no whatis entry in $program.1"
  [[ $whatis == *"\"$program - "* ]] || fail "whatis entry of $program.1: $whatis"
done

commands=$("$cli" --help | awk '/^Comandi:$/ { list = 1; next } /^$/ { list = 0 } list && /^  [^ ]/ { print $1 }')
[ -n "$commands" ] || fail "sovelo-cli --help lists no command"
cli_page=$(rendered "$folder/sovelo-cli.1.gz")
render_page=$(rendered "$folder/sovelo-render.1.gz")
for command in $commands; do
  # From the subsection's heading to the next heading, of a section or a subsection.
  section=$(awk -v heading="   $command" '$0 == heading { inside = 1; next } /^[^ ]/ || /^   [^ ]/ { inside = 0 } inside' <<<"$cli_page")
  [ -n "$section" ] || fail "sovelo-cli.1 has no subsection $command"
  for option in $("$cli" "$command" --help | grep -o -E -- '--[a-z0-9-]+' | sort -u); do
    grep -q -E -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" <<<"$section" ||
      fail "sovelo-cli.1, subsection $command: $option of its --help is missing"
  done
  grep -q -E "^ +$command( |\$)" <<<"$render_page" || fail "sovelo-render.1 does not name the command $command"
done

[ "$failures" -eq 0 ] && echo "manual pages: all checks passed"
exit $((failures > 0))
