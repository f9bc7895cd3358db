#!/usr/bin/env bash
# Runs the fit test program of the EN 13384-1 window on the X server of
# xvfb-run under openbox, as on a user's desktop; with SHOT_FOLDER it leaves
# the window's pictures there.
# Usage: verification_fit_test.sh FIT_TEST [SHOT_FOLDER] (through xvfb-run with -noreset)
set -euo pipefail
fit_test=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
openbox >"$work/openbox.log" 2>&1 &
for _ in $(seq 300); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && break
  sleep 0.1
done
[[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] || { cat "$work/openbox.log"; echo "openbox did not start"; exit 1; }
[ -z "${2:-}" ] || export SOVELO_SHOTS=$(realpath "$2")
QT_QPA_PLATFORM=xcb HOME=$work XDG_CONFIG_HOME=$work/config "$fit_test"
