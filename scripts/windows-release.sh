#!/usr/bin/env bash
# Builds the Windows pelomir-convert (mingw-w64, Release) and packs
# build/windows-release/pelomir-convert-<version>-win64.zip: the program, the two codec DLLs
# it loads from its own folder, and the README's command-line part as README.txt. Before
# packing, the staged program converts a WAV file and, with --exact, an MP3 file under wine.
#   windows-release.sh [--window]
# With --window it also builds the window program against Qt and SDL2 cross-built from
# Debian's sources and packs pelomir-<version>-win64.zip (pelomir.exe, its DLLs, Qt's
# Windows plugins and Hungarian translation, the README), after a smoke test of the staged
# folder under wine on a virtual X display: the window opens a file given on its command
# line, Ctrl+S ("Mentés") writes the .bin the Linux pelomir-convert writes, and "TVC hang
# lejátszása" sends the sound SDL's disk driver captures as the Linux window's does.
# Prints each archive's path on a line of its own, last.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
window=0
case "${1:-}" in
  "") ;;
  --window) window=1 ;;
  *) echo "usage: windows-release.sh [--window]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
deps_args=()
[ "$window" -eq 1 ] && deps_args=(--window)
deps="$("$root/scripts/windows-deps.sh" "${deps_args[@]}" | tail -1)"
build="$root/build/windows-release"
version="$(sed -nE 's/^project\(Pelomir VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
jobs="${PELOMIR_JOBS:-$(nproc)}"
# Each configured afresh: pkg-config's answers stay in the cache and would name an older prefix.
cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
  -DPELOMIR_BUILD_TESTS=OFF -DPELOMIR_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$deps"
  -DCMAKE_FIND_ROOT_PATH="$deps")

export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
smoke="$(mktemp -d)"
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wineserver --kill >/dev/null 2>&1 || true
  rm -rf "$smoke"
}
trap cleanup EXIT
fail() { echo "windows-release.sh: $*" >&2; exit 1; }

# The README's command-line sections and the Windows one, with Windows line ends.
readme_part() {
  awk '/^## /{ keep = ($0 ~ /^## (Command-line converter|From any sound file|In a game build|Windows)$/) } keep' \
    "$root/README.md" | sed 's/$/\r/'
}

# --- pelomir-convert
cmake --fresh -S "$root" -B "$build" "${cross[@]}" -DPELOMIR_CLI_ONLY=ON >/dev/null
cmake --build "$build" -j"$jobs" --target pelomir-convert

name="pelomir-convert-$version-win64"
stage="$build/$name"
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage"
cp "$build/bin/libsndfile-1.dll" "$build/bin/libsoxr.dll" "$stage/"
x86_64-w64-mingw32-strip -o "$stage/pelomir-convert.exe" "$build/bin/pelomir-convert.exe"
readme_part >"$stage/README.txt"

# The staged folder as a user gets it: the designed path, and the exact one through the DLLs.
mkdir -p "$smoke/cli"
cp "$root/fuzz/corpus/fuzz_wav/canonical_8bit_mono.wav" "$root/fuzz/corpus/fuzz_exact/mp3_mono.mp3" "$smoke/cli/"
(cd "$smoke/cli" && wine "$stage/pelomir-convert.exe" -q canonical_8bit_mono.wav &&
  wine "$stage/pelomir-convert.exe" -q -x mp3_mono.mp3 &&
  [ -s canonical_8bit_mono.bin ] && [ -s mp3_mono.bin ]) ||
  fail "the staged pelomir-convert.exe failed under wine"

(cd "$build" && zip -q -r "$name.zip" "$name")
archives=("$build/$name.zip")

if [ "$window" -eq 1 ]; then
  # --- pelomir.exe, and the Linux programs the smoke test holds it to
  wbuild="$build/window"
  cmake --fresh -S "$root" -B "$wbuild" "${cross[@]}" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
  cmake --build "$wbuild" -j"$jobs" --target pelomir
  lbuild="$build/linux"
  cmake -S "$root" -B "$lbuild" -DCMAKE_BUILD_TYPE=Release -DPELOMIR_BUILD_TESTS=OFF \
    -DPELOMIR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$lbuild" -j"$jobs" --target pelomir pelomir-convert

  wname="pelomir-$version-win64"
  wstage="$build/$wname"
  rm -rf "$wstage" "$build/$wname.zip"
  mkdir -p "$wstage/plugins/platforms" "$wstage/plugins/styles" "$wstage/translations"
  x86_64-w64-mingw32-strip -o "$wstage/pelomir.exe" "$wbuild/bin/pelomir.exe"
  cp "$wbuild/bin/libsndfile-1.dll" "$wbuild/bin/libsoxr.dll" "$deps/bin/SDL2.dll" \
    "$deps/bin/Qt6Core.dll" "$deps/bin/Qt6Gui.dll" "$deps/bin/Qt6Widgets.dll" "$wstage/"
  cp "$deps/plugins/platforms/qwindows.dll" "$wstage/plugins/platforms/"
  cp "$deps/plugins/styles/qwindowsvistastyle.dll" "$wstage/plugins/styles/"
  find "$wstage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
  # Qt's own Hungarian texts (dialog buttons), as Debian ships them.
  cp /usr/share/qt6/translations/qtbase_hu.qm "$wstage/translations/"
  printf '[Paths]\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$wstage/qt.conf"
  sed 's/$/\r/' "$root/README.md" >"$wstage/README.txt"

  # --- the smoke test: a 2 s tone, opened, saved and played by both windows
  le32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
  le16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
  tone_wav() {  # path, rate, frames: a fading 8-bit mono tone
    local rate="$2" frames="$3"
    { printf 'RIFF'; le32 $((36 + frames)); printf 'WAVEfmt '; le32 16; le16 1; le16 1
      le32 "$rate"; le32 "$rate"; le16 1; le16 8; printf 'data'; le32 "$frames"
      LC_ALL=C awk -v n="$frames" 'BEGIN { for (i = 0; i < n; i++) printf "%c", 128 + int(90 * sin(i * 0.3) * (1 - i / n)) }'
    } >"$1"
  }
  # The first `bytes` bytes of a disk capture (16-bit stereo) from its first non-silent frame.
  capture_sound() {  # capture, bytes
    local frame
    frame="$( (od -An -v -tx1 -w4 "$1" 2>/dev/null || true) | grep -n -m1 -v '^ 00 00 00 00$' | cut -d: -f1 || true)"
    [ -n "$frame" ] || return 0
    dd if="$1" bs=4 skip=$((frame - 1)) count=$(($2 / 4)) status=none
  }
  heard_bytes=176400  # one second at the output's 44.1 kHz
  # Runs one window program on hang.wav in folder $1, saves with Ctrl+S and plays the TVC
  # sound by a click on its button; leaves hang.bin and capture.raw there.
  drive() {
    local folder="$1" pid win i
    shift
    (cd "$folder" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=capture.raw "$@" hang.wav) &
    pid=$!
    win=""
    for i in $(seq 600); do
      win="$(xdotool search --onlyvisible --name Pelomir 2>/dev/null | head -1)" && [ -n "$win" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    [ -n "$win" ] || fail "no window from $*"
    sleep 2  # the file given on the command line opens after the first paint
    xdotool windowfocus --sync "$win" key ctrl+s
    for i in $(seq 100); do [ -s "$folder/hang.bin" ] && break; sleep 0.2; done
    [ -s "$folder/hang.bin" ] || fail "Ctrl+S wrote no hang.bin in $*"
    xdotool mousemove --window "$win" 682 55 click 1  # "TVC hang lejátszása"
    for i in $(seq 100); do
      [ "$(capture_sound "$folder/capture.raw" "$heard_bytes" | wc -c)" -ge "$heard_bytes" ] && break
      sleep 0.2
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  }

  mkdir -p "$smoke/linux" "$smoke/windows"
  tone_wav "$smoke/linux/hang.wav" 8000 16000
  cp "$smoke/linux/hang.wav" "$smoke/windows/"
  "$lbuild/cli/pelomir-convert" -q "$smoke/linux/hang.wav" -o "$smoke/expected.bin"
  exec {display_fd}>"$smoke/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for i in $(seq 100); do [ -s "$smoke/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$smoke/display")"
  smoke_start=$SECONDS
  XDG_CONFIG_HOME="$smoke/config" QT_QPA_PLATFORM=xcb drive "$smoke/linux" "$lbuild/app/pelomir"
  drive "$smoke/windows" wine "$wstage/pelomir.exe"
  cmp -s "$smoke/windows/hang.bin" "$smoke/expected.bin" ||
    fail "pelomir.exe saved another .bin than the Linux pelomir-convert"
  cmp -s "$smoke/linux/hang.bin" "$smoke/expected.bin" ||
    fail "the Linux window saved another .bin than its pelomir-convert"
  capture_sound "$smoke/linux/capture.raw" "$heard_bytes" >"$smoke/linux.heard"
  capture_sound "$smoke/windows/capture.raw" "$heard_bytes" >"$smoke/windows.heard"
  [ "$(wc -c <"$smoke/linux.heard")" -eq "$heard_bytes" ] || fail "the Linux window played no TVC sound"
  cmp -s "$smoke/linux.heard" "$smoke/windows.heard" ||
    fail "pelomir.exe played another TVC sound than the Linux window"
  echo "Smoke test of $wname passed under wine in $((SECONDS - smoke_start)) s" >&2

  (cd "$build" && zip -q -r "$wname.zip" "$wname")
  archives+=("$build/$wname.zip")
fi

printf '%s\n' "${archives[@]}"
