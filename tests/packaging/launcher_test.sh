#!/usr/bin/env bash
# The launcher's seeding rules, on a copy laid out as installed (bin/, share/sovelo/)
# with a stand-in program that records the folder it was started in.
# Usage: launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
archives=(cannefumarie.dat discontinuita.dat temp_invernali.txt)

mkdir -p "$root/prefix/bin" "$root/prefix/share/sovelo"
install -m 755 "$launcher" "$root/prefix/bin/sovelo-launcher"
cat > "$root/prefix/bin/sovelo" <<'PROGRAM'
#!/bin/sh
pwd > "$STARTED_IN"
PROGRAM
chmod +x "$root/prefix/bin/sovelo"
for a in "${archives[@]}"; do echo "default $a" > "$root/prefix/share/sovelo/$a"; done

failures=0
fail() { echo "FAIL [$case_name]: $*" >&2; failures=$((failures + 1)); }
expect_file() { # file expected-content
  if [ ! -f "$1" ]; then fail "$1 missing"; elif [ "$(cat "$1")" != "$2" ]; then fail "$1 holds '$(cat "$1")', not '$2'"; fi
}
# Runs the launcher with HOME=$root/home and the given XDG_DATA_HOME ("-" for unset).
launch() {
  rm -f "$root/started"
  local env_args=(HOME="$root/home" STARTED_IN="$root/started")
  [ "$1" != - ] && env_args+=(XDG_DATA_HOME="$1")
  if ! (cd / && env -u XDG_DATA_HOME "${env_args[@]}" "$root/prefix/bin/sovelo-launcher"); then
    fail "launcher exited with an error"
  fi
}
expect_started_in() {
  [ -f "$root/started" ] && [ "$(cat "$root/started")" = "$1" ] || fail "program not started in $1"
  [ -z "$(find "$1" -name '.*.new')" ] || fail "temporary copy left in $1"
}

case_name="missing folder: made and seeded under XDG_DATA_HOME"
launch "$root/data"
for a in "${archives[@]}"; do expect_file "$root/data/sovelo/$a" "default $a"; done
expect_started_in "$root/data/sovelo"

case_name="an edited archive is kept, a missing one seeded again"
echo "edited" > "$root/data/sovelo/cannefumarie.dat"
rm "$root/data/sovelo/discontinuita.dat"
launch "$root/data"
expect_file "$root/data/sovelo/cannefumarie.dat" "edited"
expect_file "$root/data/sovelo/discontinuita.dat" "default discontinuita.dat"
expect_file "$root/data/sovelo/temp_invernali.txt" "default temp_invernali.txt"
expect_started_in "$root/data/sovelo"

for xdg in - "" "relative/data"; do
  case_name="XDG_DATA_HOME '$xdg' falls back to ~/.local/share"
  rm -rf "$root/home"
  launch "$xdg"
  for a in "${archives[@]}"; do expect_file "$root/home/.local/share/sovelo/$a" "default $a"; done
  expect_started_in "$root/home/.local/share/sovelo"
done

case_name="a default that cannot be copied: the others seeded, the program still started"
rm "$root/prefix/share/sovelo/temp_invernali.txt"
launch "$root/other"
expect_file "$root/other/sovelo/cannefumarie.dat" "default cannefumarie.dat"
[ ! -e "$root/other/sovelo/temp_invernali.txt" ] || fail "temp_invernali.txt appeared from nowhere"
expect_started_in "$root/other/sovelo"

case_name="started through a symbolic link, as from a menu or PATH entry"
ln -s "$root/prefix/bin/sovelo-launcher" "$root/link"
echo "default temp_invernali.txt" > "$root/prefix/share/sovelo/temp_invernali.txt"
(cd / && env -u XDG_DATA_HOME HOME="$root/home" STARTED_IN="$root/started" XDG_DATA_HOME="$root/linked" "$root/link") ||
  fail "launcher exited with an error"
expect_file "$root/linked/sovelo/temp_invernali.txt" "default temp_invernali.txt"
expect_started_in "$root/linked/sovelo"

[ "$failures" -eq 0 ] && echo "launcher seeding: all cases passed"
exit $((failures > 0))
