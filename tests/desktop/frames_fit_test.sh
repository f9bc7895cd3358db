#!/usr/bin/env bash
# Under a real X server and window manager, every covering form keeps its
# frame, and so its buttons, inside the screen: the main form, the data entry
# form and the report viewer after "&Calcola".
# Usage: frames_fit_test.sh SOVELO ARCHIVE_FOLDER
# (through xvfb-run with -noreset: without it the server resets whenever its
# last client leaves, and a client connecting then is refused)
set -euo pipefail
sovelo=$(realpath "$1")
archives=$(realpath "$2")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$archives"/cannefumarie.dat "$archives"/discontinuita.dat "$archives"/temp_invernali.txt "$work"
screen_height=$(xwininfo -root | awk '/Height:/ {print $2}')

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

# Fails unless the window found last, named $1, has its frame within the screen.
check_frame() {
  local name=$1 bottom top_extent bottom_extent
  read -r _ _ top_extent bottom_extent < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
  [[ "$bottom_extent" =~ ^[0-9]+$ ]] || fail "\"$name\" has no frame from the window manager"
  bottom=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ {y=$4} /Height:/ {h=$2} END {print y + h}')
  if [ $((bottom + bottom_extent)) -gt "$screen_height" ]; then
    echo "\"$name\": frame ends at $((bottom + bottom_extent)) on a screen $screen_height high"
    exit 1
  fi
  echo "\"$name\": frame ends at $((bottom + bottom_extent)) of $screen_height (title bar $top_extent)"
}

wait_for "Sovelo - canale da fumo e camino"
check_frame "Sovelo - canale da fumo e camino"
xdotool key alt+i
wait_for "IMMISSIONE DATI"
check_frame "IMMISSIONE DATI"
xdotool key alt+c
wait_for "About"
check_frame "About"
