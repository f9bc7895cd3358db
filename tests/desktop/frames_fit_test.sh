#!/usr/bin/env bash
# Under a real X server and window manager, every covering form keeps its
# frame, and so its buttons, inside the screen: the main form, the data entry
# form and the report viewer after "&Calcola".
# Usage: frames_fit_test.sh SOVELO ARCHIVE_FOLDER
# (through xvfb-run with -noreset: without it the server resets whenever its
# last client leaves, and a client connecting then is refused)
set -euo pipefail
screen_height=$(xwininfo -root | awk '/Height:/ {print $2}')

source "$(dirname "$0")/x_session.sh" "$@"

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
