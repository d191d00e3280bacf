#!/usr/bin/env bash
# Builds the library, the stand-in host and the model runner (installing missing packages
# first), then simulates a model file: the one given, or the runner's built-in M/D/1 model.
# Every argument goes to the runner (`scripts/run.sh --help` lists its options).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
hx_install_deps
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target hx_run
exec "$root/build/release/runner/hx_run" "$@"
