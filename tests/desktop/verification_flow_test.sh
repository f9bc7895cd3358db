#!/usr/bin/env bash
# Under a real X server and window manager, a user's round in the EN 13384-1
# window from an empty project: the appliance typed, the locality taken from
# the climate archive by keyboard, a chimney segment added
# and its height typed (the verdicts change), three edits undone, a refused
# efficiency typed and left (the figure before comes back, the verdicts stay
# those of the plant), the project saved, reopened from "Apri recenti", sized ("Dimensiona", "Usa"), the liner's
# λ taken from the materials list, a fitting's ζ taken from the archive, the
# zones typed in metres and the project saved again, its report
# printed ("Stampa…") through the print dialog on the cups-pdf default printer
# and exported as PDF, both read with pdftotext. Without a cups-pdf default queue the printing is skipped.
# Usage: verification_flow_test.sh SOVELO ARCHIVE_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail
shots=${3:-}
[ -z "$shots" ] || shots=$(realpath "$shots")

source "$(dirname "$0")/x_session.sh" "$1" "$2"
export HOME=$work XDG_CONFIG_HOME=$work/config

# The window's right half, where the verdicts and the charts are, as a picture
# (above the status bar, whose messages may reach into it).
results() {
  local w h
  read -r w h < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  xwd -id "$window" | xwdtopnm 2>/dev/null | pnmcut -left $((w / 2)) -width $((w / 2)) -top 0 -height $((h - 40))
}
shot() {
  [ -z "$shots" ] || { sleep 0.5; xwd -id "$window" -frame | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1"; }
}
# Types a figure and leaves the field, as the user does.
enter() {
  xdotool type --delay 30 "$1"
  xdotool key Tab
}

wait_for "Sovelo - canale da fumo e camino"
xdotool key alt+e
wait_for "Verifica UNI EN 13384-1 - Senza nome"
vw=$window
read -r width < <(xwininfo -id "$vw" | awk '/Width:/ {print $2}')

# "&Apparecchio": the nominal load's output is the fourth stop of the focus chain.
xdotool key alt+a
sleep 0.3
xdotool key Tab Tab Tab Tab
enter 24
enter 92
enter "8,5"
enter 140
xdotool key Tab Tab
enter 3
enter 40

# "&Sito": the locality from the climate archive, found by typing part of its name.
xdotool key alt+s
sleep 0.3
xdotool key alt+l
wait_for "Località"
xdotool type --delay 30 "Bergamo"
xdotool key Return
wait_for "Verifica UNI EN 13384-1 - Senza nome\\*"

# "Cam&ino": a segment added in its grid, then its figures, cell by cell.
xdotool key alt+i
sleep 0.3
xdotool mousemove --window "$vw" $((width / 6)) 200 click 1
xdotool key Insert
sleep 0.3
enter 9
xdotool key Tab
enter 100
sleep 0.5
before=$(results | md5sum)
xdotool key shift+Tab shift+Tab
enter 9
sleep 0.5
after=$(results | md5sum)
[ "$before" != "$after" ] || fail "typing the chimney height left the verdicts as they were"
# Three edits to take back through "&Modifica": a wider chimney, its boiler-room share, the project's title.
enter 130
xdotool key Tab
enter 2
xdotool key alt+p
sleep 0.3
xdotool key Tab
enter "Prova"
for _ in 1 2 3; do
  xdotool key alt+m Return
  sleep 0.3
done

# 123 typed over the efficiency of 92 (over 120 %): refused at once, and none
# of its beginnings ("12") stays in the plant; Tab brings 92 back.
sleep 0.5
shown=$(results | md5sum)
xdotool key alt+a
sleep 0.3
# A click in the nominal load's "Rendimento", where a 1366 × 768 screen shows it.
xdotool mousemove --window "$vw" 250 166 click 1
xdotool key ctrl+a
xdotool type --delay 30 123
sleep 0.5
shot refused_figure.png
[ "$(results | md5sum)" != "$shown" ] || fail "an efficiency of 123 % stopped nothing"
xdotool key Tab
sleep 0.5
shot refused_figure_left.png
[ "$(results | md5sum)" = "$shown" ] || fail "after a refused efficiency the verdicts are not those of the plant shown"

xdotool key ctrl+s
wait_for "Salva con nome"
xdotool type --delay 20 "$work/bozza"
xdotool key Return
wait_for "Verifica UNI EN 13384-1 - bozza.json"
project=$(cat "$work/bozza.json")
check() { jq -e "$1" <<<"$project" >/dev/null || fail "the saved project has not $1: $(jq -c "{project, site, nominal, chimney}" <<<"$project")"; }
check '.nominal.heat_output_kw == 24 and .nominal.efficiency_percent == 92 and .nominal.co2_percent == 8.5 and .nominal.max_draught_pa == 40'
check '.chimney | length == 1'
check '.chimney[0].height_m == 9 and .chimney[0].diameter_m == 0.1'
check '.project.title == "" and .chimney[0].roughness_m == 0'

xdotool key ctrl+n
wait_for "Verifica UNI EN 13384-1 - Senza nome"
xdotool key alt+f r 1
wait_for "Verifica UNI EN 13384-1 - bozza.json"
shot verification_window.png

xdotool key ctrl+d
wait_for "Dimensionamento EN 13384-1"
sleep 0.5
shot sizing.png
xdotool key alt+u
wait_for "Verifica UNI EN 13384-1 - bozza.json\\*"

# The liner's λ from the materials list ("λ da &un materiale…"), a chimney entry's ζ
# from the fittings list ("ζ dall'arc&hivio…"), then saved again.
xdotool key alt+i
sleep 0.3
xdotool key alt+u
wait_for "Materiale dello strato 1 del tratto 1"
xdotool type --delay 30 "austenitico"
xdotool key Return
sleep 0.5
xdotool key alt+h
wait_for "ζ dall'archivio delle discontinuità"
xdotool type --delay 30 "imbocco a spigolo"
xdotool key Return
wait_for "Verifica UNI EN 13384-1 - bozza.json\\*"
# The zones in metres: of the 9 m, 7 heated and 2 not; the file keeps the shares.
xdotool mousemove --window "$vw" $((width / 6)) 200 click 1
xdotool key ctrl+Home Tab Tab Tab Tab Tab
enter 7
enter 2
sleep 0.5
xdotool key ctrl+s
wait_for "Verifica UNI EN 13384-1 - bozza.json"
project=$(cat "$work/bozza.json")
check '.site.locality == "Bergamo" and .site.altitude_m == 249'
check '.chimney[0].zetas == [0.5]'
check '.chimney[0].wall[0].conductivity_w_mk == 17'
check '(.chimney[0].zones.heated - 7 / 9 | fabs) < 1e-9 and (.chimney[0].zones.unheated - 2 / 9 | fabs) < 1e-9'

# The printed report is found among the cups-pdf files by a title no other job has.
if spool=$("$(dirname "$0")/../cups_pdf_folder.sh" 2>/dev/null); then
  token="Stampa-$$-$RANDOM"
  xdotool key alt+p
  sleep 0.3
  xdotool key Tab
  enter "$token"
  before=$(ls "$spool"/*.pdf 2>/dev/null || true)
  xdotool key ctrl+p
  # The print dialog offers the default printer: Enter prints there.
  wait_for "Stampa"
  xdotool key Return
  printed=
  for _ in $(seq 600); do
    for pdf in "$spool"/*.pdf; do
      [ -f "$pdf" ] && ! grep -qxF "$pdf" <<<"$before" || continue
      pdftotext "$pdf" - 2>/dev/null | grep -F "$token" >/dev/null && printed=$pdf && break 2
    done
    sleep 0.1
  done
  [ -n "$printed" ] || fail "no printed report with \"$token\" in $spool"
  text=$(pdftotext -layout "$printed" -)
  rm -f "$printed"
  grep -qF "VERIFICA DEL CAMINO SECONDO UNI EN 13384-1" <<<"$text" || fail "the printed PDF is not the report: $text"
  for words in "Profilo delle pressioni, carico nominale" "Profilo delle temperature, carico minimo" "Tiraggio minimo" "H [m]"; do
    grep -qF "$words" <<<"$text" || fail "the printed report has no \"$words\" of its charts' pages"
  done
  echo "printed into $spool"
else
  echo "SKIPPED printing: $("$(dirname "$0")/../cups_pdf_folder.sh" 2>&1 >/dev/null)"
fi

xdotool key alt+f p
wait_for "Esporta PDF"
xdotool type --delay 20 "$work/relazione"
xdotool key Return
wait_for_file "$work/relazione.pdf" "no PDF exported"
report=$(pdftotext -layout "$work/relazione.pdf" -)
grep -qF "VERIFICA DEL CAMINO SECONDO UNI EN 13384-1" <<<"$report" || fail "the PDF is not the report: $report"
echo "typed, undone, saved, reopened, sized, printed and exported"
