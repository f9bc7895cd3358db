# The desktop the tests share, sourced with the test's arguments SOVELO
# ARCHIVE_FOLDER: copies the archives into a fresh folder $work, starts
# openbox, then the program under it in $work; wait_for finds a window by name.
# shellcheck shell=bash

sovelo=$(realpath "$1")
archives=$(realpath "$2")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$archives"/cannefumarie.dat "$archives"/discontinuita.dat "$archives"/temp_invernali.txt "$work"

fail() {
  echo "$1; the named windows are:"
  xwininfo -root -tree | grep -E '^ +0x' | grep -v '(has no name)' | head -20 || true
  echo "window manager: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
  cat "$work/openbox.log"
  exit 1
}

openbox >"$work/openbox.log" 2>&1 &
# The program must start under the window manager, not before it.
for _ in $(seq 300); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && break
  sleep 0.1
done
[[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] || fail "openbox did not start"
unset QT_QPA_PLATFORM
(cd "$work" && exec "$sovelo") >/dev/null 2>&1 &

# Waits for the shown window named $1 and gives it the focus, as a click on
# it would: a window manager need not focus a new window by itself.
window=
wait_for() {
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    if [ -n "$window" ]; then
      sleep 0.5
      xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
      return
    fi
    sleep 0.1
  done
  fail "no window \"$1\""
}

# Waits up to 10 s for the file $1 to be written, else fails with $2.
wait_for_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return
    sleep 0.1
  done
  fail "$2"
}
