#!/usr/bin/env bash
# Builds the library, the stand-in host and the model runner (installing missing packages
# first), then simulates a model file: the one given, or the runner's built-in M/D/1 model.
# Every argument goes to the runner (`scripts/run.sh --help` lists its options). The build
# shows its progress only when it fails, or always with HX_VERBOSE=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
hx_install_deps
build() {
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build "$root/build/release" -j "$(nproc)" --target hx_run
}
if [[ "${HX_VERBOSE:-0}" == 1 ]]; then
  build
else
  log=$(mktemp)
  if ! build >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
exec "$root/build/release/runner/hx_run" "$@"
