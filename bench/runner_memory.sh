#!/usr/bin/env bash
# Peak resident memory of the model runner on a long run: examples/md1.json (five logged
# signals) at stop 4e6, without and with a CSV file. The rows are not kept, so the peak must not
# grow with the run; the goal is below 64 MB either way.
#   bash bench/runner_memory.sh [path/to/hx_run]   (default: the release build's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/release/runner/hx_run}
model=$root/examples/md1.json
stop=4e6
limit_kb=$((64 * 1024))
csv=$(mktemp --suffix=.csv)
trap 'rm -f "$csv"' EXIT

failed=0
peak() {  # label, then the runner's arguments
  local label=$1 kb
  shift
  kb=$( { /usr/bin/time -f '%M' "$runner" "$model" --stop "$stop" --quiet "$@" >/dev/null; } 2>&1 | tail -n 1)
  awk -v l="$label" -v kb="$kb" 'BEGIN { printf "%-28s %8.1f MB\n", l, kb / 1024 }'
  if (( kb >= limit_kb )); then failed=1; fi
}
echo "hx_run $(basename "$model") --stop $stop: peak resident memory"
peak "without --csv"
peak "with --csv" --csv "$csv"
awk -v b="$(stat -c %s "$csv")" 'BEGIN { printf "%-28s %8.1f MB\n", "(CSV file written)", b / 1048576 }'
if (( failed )); then
  echo "above the goal of 64 MB"
  exit 1
fi
echo "below the goal of 64 MB"
