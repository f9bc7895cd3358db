#!/usr/bin/env bash
# Under a real X server and window manager on a 1366 × 768 screen: "Verifica
# &EN 13384-1" opens the EN 13384-1 window with its frame inside the screen,
# and a project opens by keyboard through "Apri…" (Ctrl+O).
# Usage: verification_window_test.sh SOVELO ARCHIVE_FOLDER EXAMPLE [SCREENSHOT]
set -euo pipefail
example=$(realpath "$3")
screenshot=${4:-}
screen_width=$(xwininfo -root | awk '/Width:/ {print $2}')
screen_height=$(xwininfo -root | awk '/Height:/ {print $2}')

source "$(dirname "$0")/x_session.sh" "$1" "$2"
export HOME=$work XDG_CONFIG_HOME=$work/config

wait_for "Sovelo - canale da fumo e camino"
xdotool key alt+e
wait_for "Verifica UNI EN 13384-1 - Senza nome"
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
[[ "$bottom" =~ ^[0-9]+$ ]] || fail "the window has no frame from the window manager"
read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
if [ $((x + w + right)) -gt "$screen_width" ] || [ $((y + h + bottom)) -gt "$screen_height" ] || [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ]; then
  fail "the window's frame ($((x - left)),$((y - top)) to $((x + w + right)),$((y + h + bottom))) leaves the screen ${screen_width}x${screen_height}"
fi
echo "window ${w}x${h} at $x,$y on ${screen_width}x${screen_height}"

xdotool key ctrl+o
wait_for "Apri"
xdotool type --delay 20 "$example"
xdotool key Return
wait_for "Verifica UNI EN 13384-1 - $(basename "$example")"
if [ -n "$screenshot" ]; then
  sleep 1
  xwd -id "$window" -frame | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot"
fi
