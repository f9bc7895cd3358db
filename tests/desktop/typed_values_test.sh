#!/usr/bin/env bash
# Under a real X server and window manager, what is typed in the data entry
# form reaches the report: 24 typed in row 0 stays after a click on another
# cell, "9,5" typed in "Lunghezza camino" is 9.5, and a minimize and restore of
# the form keeps them. The report is saved from the viewer as RTF and read
# with unrtf.
# Usage: typed_values_test.sh SOVELO ARCHIVE_FOLDER (through xvfb-run with -noreset)
set -euo pipefail

source "$(dirname "$0")/x_session.sh" "$@"

# Clicks the value cell of a row of the data entry grid (rows 24 pixels high,
# the label column half the form wide).
click_value() {
  local left top width
  read -r left top width < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} END {print x, y, w}')
  xdotool mousemove --sync $((left + width / 2 + 40)) $((top + 2 + $1 * 24 + 12)) click 1
  sleep 0.3
}

wait_for "Sovelo - canale da fumo e camino"
xdotool key alt+i
wait_for "IMMISSIONE DATI"
entry=$window
xdotool type --delay 50 "24"
click_value 2
# A chimney no longer than its effective height: both typed with a decimal comma.
click_value 9
xdotool type --delay 50 "9,5"
click_value 11
xdotool type --delay 50 "9,5"
xdotool key Tab
sleep 0.3

xdotool windowminimize --sync "$entry"
sleep 0.5
xdotool windowactivate --sync "$entry"
sleep 0.5

xdotool key alt+c
wait_for "About"
viewer=$window
xdotool key alt+s
for _ in $(seq 100); do
  active=$(xdotool getactivewindow 2>/dev/null || true)
  [ -n "$active" ] && [ "$active" != "$viewer" ] && break
  sleep 0.1
done
[ "$active" != "$viewer" ] || fail "no file dialog from \"&Salva\""
sleep 0.5
xdotool type --delay 20 "$work/report.rtf"
xdotool key Return
wait_for_file "$work/report.rtf" "the report was not saved"

report=$(unrtf --text "$work/report.rtf")
status=0
grep -qF "Potenza al focolare[kw]:    24.0" <<<"$report" || { echo "row 0 did not keep 24"; status=1; }
grep -qF "Lunghezza         [m]:     9.5" <<<"$report" || { echo "\"9,5\" in \"Lunghezza camino\" is not 9.5"; status=1; }
[ $status -eq 0 ] || grep -E "Potenza al focolare|Lunghezza" <<<"$report"
[ $status -eq 0 ] && echo "row 0 kept 24, the chimney is 9.5 m long, after a minimize and restore"
exit $status
