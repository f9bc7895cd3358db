#!/usr/bin/env bash
# Whole-process time of `sovelo-cli report` on the built-in example, and of
# `sovelo-cli en13384` on the pellet-stove example (air-supply duct, three
# pipe and four chimney segments), against /bin/true, measured side by side with hyperfine (no shell in between), and
# their ratio; the machine is shared, so only the ratio means anything.
# Usage: bench/cli_startup.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/archives/cannefumarie.dat" "$build/archives/discontinuita.dat" "$work/"
cp "$root/tests/app/example.svl" "$work/ESEMPIO.SVL"
cp "$root/data/examples/pellet_stove_outdoor.json" "$work/en13384.json"
cd "$work"
"$build/app/sovelo-cli" report ESEMPIO.SVL >/dev/null
"$build/app/sovelo-cli" en13384 en13384.json >/dev/null

# Several short rounds, each measuring both commands, so that a change in the
# load of the machine affects both sides of a ratio alike.
rounds=${ROUNDS:-5}
for round in $(seq "$rounds"); do
  hyperfine --shell=none --warmup 50 --runs "${RUNS:-300}" --export-csv "round$round.csv" \
    --command-name true --command-name sovelo-cli --command-name en13384 \
    /bin/true "$build/app/sovelo-cli report ESEMPIO.SVL" "$build/app/sovelo-cli en13384 en13384.json" >/dev/null
  # CSV: command,mean,stddev,median,user,system,min,max (seconds)
  awk -F, -v round="$round" '$1 == "true" { t = $4 } $1 == "sovelo-cli" { s = $4 } $1 == "en13384" { e = $4 }
    END { printf "round %d: median /bin/true %.3f ms, sovelo-cli report %.3f ms, en13384 %.3f ms, ratios %.2f %.2f\n",
          round, t * 1000, s * 1000, e * 1000, s / t, e / t }' "round$round.csv"
done | tee ratios.txt
for column in 1 0; do
  awk -v c="$column" '{ print $(NF - c) }' ratios.txt | sort -n
done | awk -v n="$rounds" '{ r[NR] = $1 } END {
  printf "median ratio report %.2f, en13384 %.2f (target <= 3)\n", r[int((n + 1) / 2)], r[n + int((n + 1) / 2)] }'
