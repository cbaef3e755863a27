#!/usr/bin/env bash
# Whole-process speed of pelomir-convert beside sox doing the same work: each command run
# 100 times under `perf stat` (mean wall time), taken in turns, two rounds.
#   - the exact path on 44100 Hz 16-bit stereo to 8000 Hz, beside sox's very-high-quality
#     resampler (`rate -v`, libsoxr's recipe that the exact path uses) with sox's dither off
#     (-D): once on 8 s, which fits whole in the 65535-byte output, and once on 10 s, of which
#     both convert the first 8.2 s (sox: trim 0 8.2; pelomir-convert cuts at the output);
#   - the designed path on 262144 bytes of 8000 Hz 8-bit mono (the largest file it takes),
#     beside sox copying it.
# Needs sox and perf (apt-get install sox linux-perf; for measuring only). Without an
# argument it builds pelomir-convert in build/bench as README.md's benchmark section does:
#   bash bench/exact/vs_sox.sh [path/to/pelomir-convert]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [[ $# -ge 1 ]]; then
  convert="$1"
else
  cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DPELOMIR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" -j"$(nproc)" --target pelomir-convert >/dev/null
  convert="$root/build/bench/cli/pelomir-convert"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The rate before -n is the rate synth makes: the files are made at their own rate, not
# resampled from sox's default one.
sox -r 44100 -n -b 16 -c 2 "$work/in8s.wav" synth 8 sine 440 sine 660 gain -6
sox -r 44100 -n -b 16 -c 2 "$work/in10s.wav" synth 10 sine 440 sine 660 gain -6
sox -r 8000 -n -b 8 -e unsigned-integer -c 1 "$work/in8.wav" synth 262144s sine 440 gain -6
[[ "$(stat -c %s "$work/in8.wav")" -eq $((262144 + 44)) ]] || { echo "in8.wav: not 262144 samples" >&2; exit 1; }

timed() {  # label, command...: mean wall time of 100 runs
  local label="$1"; shift
  local seconds
  seconds="$(perf stat -r 100 -- "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { print $1 }')"
  printf '%-62s %7.3f ms\n' "$label" "$(echo "$seconds * 1000" | bc -l)"
}

for round in 1 2; do
  echo "--- round $round"
  timed "pelomir-convert -x -r 8000 (8 s, 44.1 kHz 16-bit stereo)" \
    "$convert" -q -x -r 8000 -o "$work/x8.bin" "$work/in8s.wav"
  timed "sox -D in8s.wav -r 8000 -b 8 -c 1 out.wav rate -v" \
    sox -D "$work/in8s.wav" -r 8000 -b 8 -c 1 "$work/x8.wav" rate -v
  timed "pelomir-convert -x -r 8000 (10 s, cut at 8.2 s)" \
    "$convert" -q -x -r 8000 -o "$work/x10.bin" "$work/in10s.wav"
  timed "sox -D in10s.wav -r 8000 -b 8 -c 1 out.wav trim 0 8.2 rate -v" \
    sox -D "$work/in10s.wav" -r 8000 -b 8 -c 1 "$work/x10.wav" trim 0 8.2 rate -v
  timed "pelomir-convert (262144-byte 8-bit)" "$convert" -q -o "$work/d.bin" "$work/in8.wav"
  timed "sox in8.wav -b 8 -e unsigned-integer" sox "$work/in8.wav" -b 8 -e unsigned-integer "$work/d.raw"
done
