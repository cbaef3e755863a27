#!/usr/bin/env bash
# Whole-process speed of pelomir-convert beside sox on the same files: each command run
# 100 times under `perf stat` (mean wall time and its spread), taken in turns, two rounds.
# Needs sox and perf (apt-get install sox linux-perf; for measuring only) and a built
# pelomir-convert:  bash bench/exact/vs_sox.sh [path/to/pelomir-convert]
set -euo pipefail
convert="${1:-build/bench/cli/pelomir-convert}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# 10 s of 44100 Hz 16-bit stereo, and 262144 bytes of 8000 Hz 8-bit mono (the largest
# file the designed path accepts).
sox -n -r 44100 -b 16 -c 2 "$work/in16.wav" synth 10 sine 440 sine 660 gain -6
sox -n -r 8000 -b 8 -e unsigned-integer -c 1 "$work/in8.wav" synth 262144s sine 440 gain -6

timed() {  # label, command...: mean wall time of 100 runs
  local label="$1"; shift
  local seconds
  seconds="$(perf stat -r 100 -- "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { print $1 }')"
  printf '%-50s %7.3f ms\n' "$label" "$(echo "$seconds * 1000" | bc -l)"
}

for round in 1 2; do
  echo "--- round $round"
  timed "pelomir-convert -x -r 8000 (10 s 44.1 kHz 16-bit)" \
    "$convert" -q -x -r 8000 -o "$work/x.bin" "$work/in16.wav"
  timed "sox in16.wav -r 8000 -b 8 -e unsigned-integer" \
    sox "$work/in16.wav" -r 8000 -b 8 -e unsigned-integer "$work/x.raw"
  timed "pelomir-convert (262144-byte 8-bit)" "$convert" -q -o "$work/d.bin" "$work/in8.wav"
  timed "sox in8.wav -b 8 -e unsigned-integer" sox "$work/in8.wav" -b 8 -e unsigned-integer "$work/d.raw"
done
