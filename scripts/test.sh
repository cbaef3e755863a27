#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build, an
# AddressSanitizer+UBSan build, a ThreadSanitizer build of the sound layers, a bounded
# libFuzzer run of every fuzz target, and the Windows build of pelomir-convert with its
# tests under wine, compared with the Linux build. Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${PELOMIR_FUZZ_SECONDS:-60}"
"$root/scripts/install-deps.sh"

stage() { echo; echo "=== $* ==="; }

# Runs ctest, keeping its output so the total can be reported at the end.
ctest_log="$(mktemp)"
trap 'rm -f "$ctest_log"' EXIT
run_ctest() { ctest "$@" 2>&1 | tee -a "$ctest_log"; }

stage "normal build"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELOMIR_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build/test" -j"$jobs"
run_ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DPELOMIR_SANITIZER=asan \
  -DPELOMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/asan" -j"$jobs"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  run_ctest --test-dir "$root/build/asan" --output-on-failure -j"$jobs"

stage "ThreadSanitizer build (sound layers)"
cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Debug -DPELOMIR_SANITIZER=tsan \
  -DPELOMIR_BUILD_GUI=OFF -DPELOMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/tsan" -j"$jobs"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  run_ctest --test-dir "$root/build/tsan" --output-on-failure -j"$jobs" -L sound

# Every libFuzzer target, each fuzzed from a copy of fuzz/corpus/<target>/; they share
# the fuzzing time evenly. A new target is one more line here.
fuzz_targets=(
  fuzz_wav
  fuzz_wav_file
  fuzz_exact
)
seconds_each=$(( fuzz_seconds / ${#fuzz_targets[@]} ))
(( seconds_each > 0 )) || seconds_each=1
stage "libFuzzer (${fuzz_seconds} s over ${#fuzz_targets[@]} targets)"
cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DPELOMIR_BUILD_FUZZ=ON -DPELOMIR_BUILD_GUI=OFF \
  -DPELOMIR_BUILD_TESTS=OFF -DPELOMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/fuzz" -j"$jobs" --target "${fuzz_targets[@]}"
for target in "${fuzz_targets[@]}"; do
  echo "--- $target (${seconds_each} s)"
  corpus="$root/build/fuzz/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$root/build/fuzz/corpus" && cp -r "$root/fuzz/corpus/$target" "$corpus"
  # libFuzzer keeps inputs within the largest seed but never above 1 MiB unless told: a
  # larger seed (fuzz_exact's long file) is taken whole.
  largest="$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)"
  max_len=()
  (( ${largest:-0} > 1048576 )) && max_len=(-max_len="$largest")
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds_each" -timeout=10 \
    -print_final_stats=1 "${max_len[@]}" "$corpus"
done

# The Windows command line: cross-built with mingw-w64 against codec libraries built from
# Debian's sources (scripts/windows-deps.sh, cached in build/windows-deps/), its tests run
# under wine in a wine prefix of the build's own.
stage "Windows build (mingw-w64), tested under wine"
windows_deps="$("$root/scripts/windows-deps.sh" | tail -1)"
export WINEPREFIX="$root/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# One server for the whole stage, started before wineboot (whose own server would still be
# running, and a second one refuses to start); one left from an earlier run goes first.
wineserver --kill >/dev/null 2>&1 || true
wineserver --persistent
trap 'wineserver --kill >/dev/null 2>&1 || true; rm -f "$ctest_log"' EXIT
wineboot --init >/dev/null 2>&1
# Configured afresh: pkg-config's answers stay in the cache and would name an older prefix.
cmake --fresh -S "$root" -B "$root/build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DPELOMIR_CLI_ONLY=ON -DPELOMIR_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$windows_deps" -DCMAKE_FIND_ROOT_PATH="$windows_deps" >/dev/null
cmake --build "$root/build/windows" -j"$jobs"
run_ctest --test-dir "$root/build/windows" --output-on-failure -j"$jobs"

stage "Windows pelomir-convert against Linux's"
# Its lines go to the output as they come and into a file for the count (tee /dev/stderr
# would open a log that stderr is redirected to afresh and empty it).
compare_log="$(mktemp)"
trap 'wineserver --kill >/dev/null 2>&1 || true; rm -f "$ctest_log" "$compare_log"' EXIT
"$root/scripts/compare-windows.sh" "$root/build/test/cli/pelomir-convert" \
  "$root/build/windows/bin/pelomir-convert.exe" | tee "$compare_log"
compared="$(sed -nE 's/.*: ([0-9]+) passed, 0 failed$/\1/p' "$compare_log")"

passed="$(sed -nE 's/.*tests passed, 0 tests failed out of ([0-9]+).*/\1/p' "$ctest_log" | awk '{ total += $1 } END { print total + 0 }')"
echo
echo "All test stages passed (the fuzzers found nothing in ${fuzz_seconds} s)."
echo "Total: $(( passed + ${compared:-0} )) passed, 0 failed"
