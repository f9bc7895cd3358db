#!/usr/bin/env bash
# Under a real X server and window manager, every covering form keeps its
# frame, and so its buttons, inside the screen: the main form, the data entry
# form and the report viewer after "&Calcola".
# Usage: frames_fit_test.sh SOVELO ARCHIVE_FOLDER  (run through xvfb-run)
set -euo pipefail
sovelo=$(realpath "$1")
archives=$(realpath "$2")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$archives"/cannefumarie.dat "$archives"/discontinuita.dat "$archives"/temp_invernali.txt "$work"
screen_height=$(xwininfo -root | awk '/Height:/ {print $2}')

openbox >/dev/null 2>&1 &
# The program must start under the window manager, not before it.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
unset QT_QPA_PLATFORM
(cd "$work" && exec "$sovelo") >/dev/null 2>&1 &

# Fails unless the active window, named $1, has its frame within the screen.
check_active() {
  local name=$1 window bottom top_extent bottom_extent
  window=$(xdotool getactivewindow)
  [ "$(xdotool getwindowname "$window")" = "$name" ] || { echo "active window is not \"$name\""; exit 1; }
  read -r _ _ top_extent bottom_extent < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
  [[ "$bottom_extent" =~ ^[0-9]+$ ]] || { echo "\"$name\" has no frame from the window manager"; exit 1; }
  bottom=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ {y=$4} /Height:/ {h=$2} END {print y + h}')
  if [ $((bottom + bottom_extent)) -gt "$screen_height" ]; then
    echo "\"$name\": frame ends at $((bottom + bottom_extent)) on a screen $screen_height high"
    exit 1
  fi
  echo "\"$name\": frame ends at $((bottom + bottom_extent)) of $screen_height (title bar $top_extent)"
}

# Waits until the window named $1 is the active one.
wait_for() {
  for _ in $(seq 300); do
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ] && { sleep 0.5; return; }
    sleep 0.1
  done
  echo "no window \"$1\""
  exit 1
}

wait_for "Sovelo - canale da fumo e camino"
check_active "Sovelo - canale da fumo e camino"
xdotool key alt+i
wait_for "IMMISSIONE DATI"
check_active "IMMISSIONE DATI"
xdotool key alt+c
wait_for "About"
check_active "About"
