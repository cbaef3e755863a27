#!/usr/bin/env bash
# Installs what is missing, builds the window program and pelomir-convert, and starts
# the window program (its arguments are passed on: pelomir FILE opens FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DPELOMIR_BUILD_TESTS=OFF -DPELOMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target pelomir pelomir-convert
exec "$root/build/release/app/pelomir" "$@"
