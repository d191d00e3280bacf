#!/usr/bin/env bash
# What logging costs the model runner: entities per second of examples/md1.json with its five
# logged signals (without and with a CSV file) against the same model with none logged, and the
# ratios. Goals: at least 0.6 of the unlogged rate without a CSV file, at least 0.4 with one.
# Runs are interleaved and repeated, and the medians used, so that a busy spell on a shared
# machine hits every variant alike.
# The CSV file goes to a temporary folder, or to HX_CSV_DIR (a RAM disk, say, to leave the
# machine's disk out of the figures).
#   bash bench/runner_rates.sh [path/to/hx_run] [stop time] [repetitions]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/release/runner/hx_run}
stop=${2:-1e6}
repetitions=${3:-5}
model=$root/examples/md1.json
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "${HX_CSV_DIR:-$work}/hx_runner_rates.csv"' EXIT

# The same model without its logged signals.
python3 - "$model" "$work/unlogged.json" <<'PY'
import json, sys
model = json.load(open(sys.argv[1]))
model.pop("log", None)
json.dump(model, open(sys.argv[2], "w"))
PY

# Seconds the runner reports for compiling, linking and simulating.
seconds() {
  "$runner" "$@" --stop "$stop" | sed -n 's/^Simulated to t = .* in \([0-9.e+-]*\) s$/\1/p'
}
entities=$("$runner" "$model" --stop "$stop" | awk '$1 == "generated" { print $2 }')
declare -A times
for ((r = 0; r < repetitions; ++r)); do
  times[unlogged]+="$(seconds "$work/unlogged.json") "
  times[logged]+="$(seconds "$model") "
  times[csv]+="$(seconds "$model" --csv "${HX_CSV_DIR:-$work}/hx_runner_rates.csv") "
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
unlogged=$(median <<<"${times[unlogged]}")
logged=$(median <<<"${times[logged]}")
csv=$(median <<<"${times[csv]}")

rate() { awk -v n="$entities" -v s="$1" 'BEGIN { printf "%.3f", n / s / 1e6 }'; }
echo "examples/md1.json to t = $stop: $entities entities, medians of $repetitions runs"
printf '%-34s %7s million entities/s\n' "no signal logged" "$(rate "$unlogged")"
printf '%-34s %7s million entities/s\n' "five signals logged" "$(rate "$logged")"
printf '%-34s %7s million entities/s\n' "five signals logged, with --csv" "$(rate "$csv")"
ratio_logged=$(awk -v a="$unlogged" -v b="$logged" 'BEGIN { printf "%.2f", a / b }')
ratio_csv=$(awk -v a="$unlogged" -v b="$csv" 'BEGIN { printf "%.2f", a / b }')
echo "ratio logged / unlogged: $ratio_logged (goal at least 0.6)"
echo "ratio logged with CSV / unlogged: $ratio_csv (goal at least 0.4)"
awk -v a="$ratio_logged" -v b="$ratio_csv" 'BEGIN { exit !(a >= 0.6 && b >= 0.4) }'
