#!/usr/bin/env bash
# Builds the Windows pelomir-convert (mingw-w64, Release) and packs
# build/windows-release/pelomir-convert-<version>-win64.zip: the program, the two codec DLLs
# it loads from its own folder, and the README's command-line part as README.txt. Before
# packing, the staged program converts a WAV file and, with --exact, an MP3 file under wine.
# Prints the archive's path as its last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
deps="$("$root/scripts/windows-deps.sh" | tail -1)"
build="$root/build/windows-release"
version="$(sed -nE 's/^project\(Pelomir VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DPELOMIR_CLI_ONLY=ON -DPELOMIR_BUILD_TESTS=OFF \
  -DPELOMIR_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" >/dev/null
cmake --build "$build" -j"$(nproc)" --target pelomir-convert

name="pelomir-convert-$version-win64"
stage="$build/$name"
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage"
cp "$build/bin/libsndfile-1.dll" "$build/bin/libsoxr.dll" "$stage/"
x86_64-w64-mingw32-strip -o "$stage/pelomir-convert.exe" "$build/bin/pelomir-convert.exe"
# The command-line sections and the Windows one, with Windows line ends.
awk '/^## /{ keep = ($0 ~ /^## (Command-line converter|From any sound file|In a game build|Windows)$/) } keep' \
  "$root/README.md" | sed 's/$/\r/' >"$stage/README.txt"

# The staged folder as a user gets it: the designed path, and the exact one through the DLLs.
smoke="$(mktemp -d)"
trap 'rm -rf "$smoke"' EXIT
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cp "$root/fuzz/corpus/fuzz_wav/canonical_8bit_mono.wav" "$root/fuzz/corpus/fuzz_exact/mp3_mono.mp3" "$smoke/"
(cd "$smoke" && wine "$stage/pelomir-convert.exe" -q canonical_8bit_mono.wav &&
  wine "$stage/pelomir-convert.exe" -q -x mp3_mono.mp3 &&
  [ -s canonical_8bit_mono.bin ] && [ -s mp3_mono.bin ]) ||
  { echo "windows-release.sh: the staged pelomir-convert.exe failed under wine" >&2; exit 1; }

(cd "$build" && zip -q -r "$name.zip" "$name")
echo "$build/$name.zip"
