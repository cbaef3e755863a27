#!/usr/bin/env bash
# Runs the Linux and the Windows pelomir-convert (under wine) on the same inputs and
# arguments, each in a folder of its own, and checks that both leave the same files with
# the same bytes, print the same standard output and error and exit the same way.
#   compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM
# Inputs are the fuzz corpora: the designed path's WAV files (good and bad) and a file of
# every format the exact path reads. Exits non-zero when any case differs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
linux="$(realpath "$1")"
windows="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# wine reads the command line in the locale's encoding: UTF-8, so non-ASCII names get through.
export LC_ALL=C.UTF-8 WINEDEBUG=-all

same=0
differ=0
# One case: a name, an input file to copy in (relative to the repository, or absolute; a
# folder ending in /. brings its contents; "-" for none), then the arguments.
run_case() {
  local name="$1" input="$2" side
  shift 2
  for side in linux windows; do
    local dir="$work/$name/$side"
    mkdir -p "$dir/files"
    case "$input" in
      -) ;;
      /*) cp -r "$input" "$dir/files/" ;;
      *) cp "$root/$input" "$dir/files/" ;;
    esac
    local program=("$linux")
    [ "$side" = windows ] && program=(wine "$windows")
    set +e
    (cd "$dir/files" && "${program[@]}" "$@" >"$dir/stdout" 2>"$dir/stderr" </dev/null)
    echo "$?" >"$dir/status"
    set -e
  done
  if diff -r "$work/$name/linux" "$work/$name/windows" >"$work/$name.diff" 2>&1; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFERS: $name (pelomir-convert $*)"
    head -20 "$work/$name.diff"
  fi
}

for file in "$root"/fuzz/corpus/fuzz_wav/*; do
  input="fuzz/corpus/fuzz_wav/$(basename "$file")"
  base="$(basename "$file")"
  run_case "designed-$base" "$input" "$base"
  run_case "designed-t0-$base" "$input" -t 0 -k 5 --preview p.wav -o o.bin "$base"
done
for file in "$root"/fuzz/corpus/fuzz_exact/*; do
  input="fuzz/corpus/fuzz_exact/$(basename "$file")"
  base="$(basename "$file")"
  run_case "exact-$base" "$input" -x "$base"
  run_case "exact-dither-$base" "$input" -x --dither -r 8000 "$base"
  run_case "exact-raw-$base" "$input" -x --no-normalize -t 0 --preview p.wav "$base"
done
mkdir -p "$work/named"
cp "$root/fuzz/corpus/fuzz_wav/canonical_8bit_mono.wav" "$work/named/hangminta ő é.wav"
run_case "non-ASCII name" "$work/named/hangminta ő é.wav" "hangminta ő é.wav"
run_case "non-ASCII output" "$work/named/hangminta ő é.wav" -o "kimenet ű.bin" --preview "előnézet.wav" "hangminta ő é.wav"
mkdir -p "$work/named-many/ki ő"
cp "$work/named/hangminta ő é.wav" "$work/named-many/"
run_case "non-ASCII, many inputs" "$work/named-many/." -O "ki ő" --preview-dir "ki ő" \
  "hangminta ő é.wav" "nincs ű.wav"
mkdir -p "$work/batch/out"
cp "$root"/fuzz/corpus/fuzz_wav/{canonical_8bit_mono,stereo_8bit,no_fmt}.wav "$work/batch/"
cp "$root"/fuzz/corpus/fuzz_exact/{flac_16_mono.flac,mp3_mono.mp3} "$work/batch/"
run_case "many inputs" "$work/batch/." -O out --preview-dir out -j 2 \
  canonical_8bit_mono.wav stereo_8bit.wav no_fmt.wav
run_case "many inputs, exact" "$work/batch/." -x --strict --total-max-bytes 100000 \
  flac_16_mono.flac mp3_mono.mp3 canonical_8bit_mono.wav
run_case "missing input" - nincs.wav
run_case "unknown option" - --bogus x.wav
run_case "skip with exact" - -x -s 2 x.wav
run_case "version" - --version

echo "Windows against Linux: $same passed, $differ failed"
[ "$differ" -eq 0 ]
